// Stepping cell by cell toward the destination, around whatever is in the way.

#include "sim/Sim.h"
#include "world/Check.h"

// Compared rather than subtracted: a destination can be any snapped click.
static int32_t Order(int32_t from, int32_t to) { return (to > from) - (to < from); }

// Only the signs count: diagonal until one coordinate matches, then straight.
int32_t HeadingToDest(const World& w, int32_t s) {
    static constexpr int32_t ByDelta[3][3] = {
        // dy = -1 (dest above), 0, +1 (dest below); rows by dx = -1, 0, +1
        {DirUpLeft, DirLeft, DirDownLeft},
        {DirUp, DirArrived, DirDown},
        {DirUpRight, DirRight, DirDownRight},
    };
    int32_t dx = Order(w.PosX[s], w.DestX[s]);
    int32_t dy = Order(w.PosY[s], w.DestY[s]);
    return ByDelta[dx + 1][dy + 1];
}

void StepCell(World& w, int32_t dir, int32_t s) {
    if (!Living(w, s) || dir < 0 || dir > 7) return;
    w.PosX[s] += DirDX[dir] * w.CellSize;
    w.PosY[s] += DirDY[dir] * w.CellSize;
}

void TurnRight(World& w, int32_t s) {
    if (!Living(w, s)) return;
    w.Facing[s] = w.Facing[s] == 7 ? 0 : w.Facing[s] + 1;
}

void TurnLeft(World& w, int32_t s) {
    if (!Living(w, s)) return;
    w.Facing[s] = w.Facing[s] == 0 ? 7 : w.Facing[s] - 1;
}

void ToggleTurn(World& w, int32_t s) { w.TurnClockwise[s] = !w.TurnClockwise[s]; }

namespace {

// How many living units cover each square of the map, so that a step asks
// one square instead of Blocked's scan of every slot. Every unit stands on
// the map with its corner on a square's corner, so the square next to a
// unit's corner is the whole of what Blocked is asked there. A ring of one
// square around the map counts as covered: off the map is blocked. Filled
// at the start of the pass, it follows every step of it (nothing else in
// the pass moves a unit, nor makes one live or die).
constexpr int32_t Ring = MapCells + 2;

struct Squares {
    uint16_t count[Ring][Ring] = {};  // square (x, y) of the map at [y + 1][x + 1]

    void Cover(const World& w, int32_t s, int delta) {
        const int32_t cx = w.PosX[s] / CellPixels, cy = w.PosY[s] / CellPixels;
        KORVANE_CHECK(w.PosX[s] % CellPixels == 0 && w.PosY[s] % CellPixels == 0);
        KORVANE_CHECK(cx >= 0 && cy >= 0 && cx + w.CellsWide[s] <= MapCells && cy + w.CellsHigh[s] <= MapCells);
        for (int32_t y = cy; y < cy + w.CellsHigh[s]; y++)
            for (int32_t x = cx; x < cx + w.CellsWide[s]; x++) count[y + 1][x + 1] = uint16_t(count[y + 1][x + 1] + delta);
    }

    explicit Squares(const World& w) {
        KORVANE_CHECK(w.CellSize == CellPixels);
        for (int32_t i = 0; i < Ring; i++) count[0][i] = count[Ring - 1][i] = count[i][0] = count[i][Ring - 1] = 1;
        for (int32_t s = 0; s <= w.LastSlot; s++)
            if (Living(w, s)) Cover(w, s, +1);
    }

    // The square next to the unit's corner in direction dir is taken.
    bool NeighbourBlocked(const World& w, int32_t dir, int32_t s) const {
        return count[w.PosY[s] / CellPixels + DirDY[dir] + 1][w.PosX[s] / CellPixels + DirDX[dir] + 1] > 0;
    }

    // Every neighbour blocked: the unit cannot step this tick.
    bool Boxed(const World& w, int32_t s) const {
        for (int32_t dir = 0; dir < 8; dir++)
            if (!NeighbourBlocked(w, dir, s)) return false;
        return true;
    }
};

}  // namespace

void UpdateMovement(World& w) {
    Squares squares(w);
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!Living(w, s)) continue;

        // 1. Glide, four tests in this order, each on the values the tests
        //    before it left. Any test that fires makes the unit Walking.
        bool glided = false;
        if (w.PosX[s] > w.DrawX[s]) { w.DrawX[s] += w.Speed[s]; glided = true; }
        if (w.PosY[s] > w.DrawY[s]) { w.DrawY[s] += w.Speed[s]; glided = true; }
        if (w.PosX[s] < w.DrawX[s]) { w.DrawX[s] -= w.Speed[s]; glided = true; }
        if (w.PosY[s] < w.DrawY[s]) { w.DrawY[s] -= w.Speed[s]; glided = true; }
        if (glided) {
            w.State[s] = Walking;
            w.Animating[s] = true;
        }

        // 2. The next step is decided only once the sprite has landed.
        if (w.DrawX[s] != w.PosX[s] || w.DrawY[s] != w.PosY[s]) continue;

        // 3. Arrived: facing and state stay as they are.
        int32_t h = HeadingToDest(w, s);
        if (h == DirArrived) continue;

        // 4., 5. Face the heading; wait when every neighbour is blocked.
        w.Facing[s] = h;
        if (squares.Boxed(w, s)) continue;

        // 6. - 8. Rotate from the heading in the detour sense to the first
        //    free neighbour (the opposite direction is the fifth tried), and
        //    step there. Boxed found a free one, so this ends. The step
        //    frees the old cell and takes the new one at once, for the slots
        //    after this one.
        w.State[s] = Walking;
        w.Animating[s] = true;
        while (squares.NeighbourBlocked(w, w.Facing[s], s)) {
            if (w.TurnClockwise[s]) TurnRight(w, s);
            else TurnLeft(w, s);
        }
        squares.Cover(w, s, -1);
        StepCell(w, w.Facing[s], s);
        squares.Cover(w, s, +1);
    }
}
