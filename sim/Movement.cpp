// Stepping cell by cell toward the destination, around whatever is in the way.
#include "Sim.h"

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

// Only the cell next to the top-left cell is asked: the whole footprint of the
// 1 x 1 units that move, and never inside the unit itself.
bool NeighbourBlocked(const World& w, int32_t dir, int32_t s) {
    if (!Living(w, s) || dir < 0 || dir > 7) return false;
    return Blocked(w, w.PosX[s] + DirDX[dir] * w.CellSize, w.PosY[s] + DirDY[dir] * w.CellSize);
}

bool Boxed(const World& w, int32_t s) {
    for (int32_t dir = 0; dir < 8; dir++)
        if (!NeighbourBlocked(w, dir, s)) return false;
    return true;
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

void UpdateMovement(World& w) {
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
        if (Boxed(w, s)) continue;

        // 6. - 8. Rotate from the heading in the detour sense to the first
        //    free neighbour (the opposite direction is the fifth tried), and
        //    step there. Boxed found a free one, so this ends.
        w.State[s] = Walking;
        w.Animating[s] = true;
        while (NeighbourBlocked(w, w.Facing[s], s)) {
            if (w.TurnClockwise[s]) TurnRight(w, s);
            else TurnLeft(w, s);
        }
        StepCell(w, w.Facing[s], s);
    }
}
