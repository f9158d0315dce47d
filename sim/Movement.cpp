// Stepping cell by cell toward the destination, around whatever is in the way.
#include "sim/Movement.h"
#include "sim/Sim.h"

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

// Every neighbour blocked: the unit cannot step this tick.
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

// How many living units cover each square of the map, so that a step asks one
// square instead of scanning every slot: the same answer as Blocked for the
// corner of a square, since the units that move stand on square corners. It
// is filled at the start of the movement pass and follows every step of it
// (nothing else in the pass moves a unit, nor makes one live or die). When
// some living unit stands off the grid of square corners, or the squares are
// not the game's, it stays unused and every question goes to Blocked.
constexpr int32_t Cell = MapPixels / MapCells;  // the game's CellSize

// The squares have a ring of one more square around the map, which counts as
// covered: off the map is blocked.
constexpr int32_t Ring = MapCells + 2;

struct Occupancy {
    bool exact = false;
    uint16_t count[Ring][Ring] = {};  // square (x, y) of the map at [y + 1][x + 1]
};

// Adds `delta` to every square of the map under the unit's footprint; the
// parts of it off the map have no square and are left out.
static void Cover(Occupancy& o, const World& w, int32_t s, int delta) {
    int32_t cx = w.PosX[s] / Cell, cy = w.PosY[s] / Cell;
    int32_t x0 = cx < 0 ? 0 : cx, y0 = cy < 0 ? 0 : cy;
    int64_t x1 = int64_t(cx) + w.CellsWide[s], y1 = int64_t(cy) + w.CellsHigh[s];
    if (x1 > MapCells) x1 = MapCells;
    if (y1 > MapCells) y1 = MapCells;
    for (int32_t y = y0; y < y1; y++)
        for (int32_t x = x0; x < x1; x++) o.count[y + 1][x + 1] = uint16_t(o.count[y + 1][x + 1] + delta);
}

static void FillOccupancy(Occupancy& o, const World& w) {
    o.exact = w.CellSize == Cell;
    const int32_t last = w.LastSlot;
    for (int32_t s = NextInUse(w, 0, last); o.exact && s <= last; s = NextInUse(w, s + 1, last))
        if (w.State[s] != Dying && (w.PosX[s] % Cell != 0 || w.PosY[s] % Cell != 0)) o.exact = false;
    if (!o.exact) return;
    for (int32_t i = 0; i < Ring; i++) o.count[0][i] = o.count[Ring - 1][i] = o.count[i][0] = o.count[i][Ring - 1] = 1;
    for (int32_t s = NextInUse(w, 0, last); s <= last; s = NextInUse(w, s + 1, last))
        if (w.State[s] != Dying) Cover(o, w, s, +1);
}

// The movement pass's squares. Blocked is NeighbourBlocked, answered from the
// occupancy where it is exact. Off the map is every point outside 0..339,
// since the point asked is a square corner. Boxed, where the occupancy is
// exact, looks at the eight squares around a unit on the map at once.
namespace {

struct OccupiedSquares {
    Occupancy o;

    bool Blocked(const World& w, int32_t dir, int32_t s) const {
        if (!o.exact) return NeighbourBlocked(w, dir, s);
        if (!Living(w, s) || dir < 0 || dir > 7) return false;
        int32_t cx = w.PosX[s] / Cell + DirDX[dir], cy = w.PosY[s] / Cell + DirDY[dir];
        if (cx < -1 || cy < -1 || cx > MapCells || cy > MapCells) return true;  // beyond the ring
        return o.count[cy + 1][cx + 1] > 0;
    }
    bool Boxed(const World& w, int32_t s) const {
        if (!o.exact) return ::Boxed(w, s);
        int32_t cx = w.PosX[s] / Cell, cy = w.PosY[s] / Cell;
        if (Living(w, s) && cx >= 0 && cy >= 0 && cx < MapCells && cy < MapCells) {
            const uint16_t* above = &o.count[cy][cx];  // the ring puts the unit's square at [cy + 1][cx + 1]
            const uint16_t* level = above + Ring;
            const uint16_t* below = level + Ring;
            return above[0] && above[1] && above[2] && level[0] && level[2] && below[0] && below[1] && below[2];
        }
        for (int32_t dir = 0; dir < 8; dir++)
            if (!Blocked(w, dir, s)) return false;
        return true;
    }
    void Leave(const World& w, int32_t s) {
        if (o.exact) Cover(o, w, s, -1);
    }
    void Enter(const World& w, int32_t s) {
        if (o.exact) Cover(o, w, s, +1);
    }
};

}  // namespace

void UpdateMovement(World& w) {
    OccupiedSquares squares;
    FillOccupancy(squares.o, w);
    MovementPass(w, squares);
}
