// Read-only questions about the cell grid.
#include "world/World.h"

// Footprint test on the unsnapped point: the half-open box of the unit.
static bool Covers(const World& w, int32_t s, int32_t x, int32_t y) {
    return w.PosX[s] <= x && x < w.PosX[s] + w.CellsWide[s] * w.CellSize &&
           w.PosY[s] <= y && y < w.PosY[s] + w.CellsHigh[s] * w.CellSize;
}

// Off the map is tested on snapped values, so -19..-1 still count as on the
// map; the occupancy test uses the point as given. Both tests are always made.
bool Blocked(const World& w, int32_t x, int32_t y) {
    int32_t sx = Snap(w, x), sy = Snap(w, y);
    bool off = sx < 0 || sy < 0 || sx > MapPixels - 1 || sy > MapPixels - 1;
    bool covered = false;
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (Living(w, s) && Covers(w, s, x, y)) covered = true;
    return off || covered;
}

// The lowest living slot whose footprint holds the point.
int32_t UnitAt(const World& w, int32_t x, int32_t y) {
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (Living(w, s) && Covers(w, s, x, y)) return s;
    return NoTarget;
}

// Some pixel of Other's footprint lies in the closed square of radius
// Sight * CellSize around the Observer's top-left corner. Other's state is not
// looked at.
bool InSight(const World& w, int32_t observer, int32_t other) {
    if (!Living(w, observer)) return false;
    int32_t r = w.Sight[observer] * w.CellSize;
    return w.PosX[observer] - r < w.PosX[other] + w.CellsWide[other] * w.CellSize &&
           w.PosY[observer] - r < w.PosY[other] + w.CellsHigh[other] * w.CellSize &&
           w.PosX[observer] + r >= w.PosX[other] && w.PosY[observer] + r >= w.PosY[other];
}
