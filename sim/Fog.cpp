// The fog of war: squares uncovered for good once an own unit sees them.
#include "sim/Sim.h"

// Rounding towards minus infinity, for sight squares that reach past the map's
// left or top edge.
static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Every fog cell is asked every tick, covered or not, by the rule of
// PointSeen. The answer is the same as asking PointSeen for each cell, but it
// is worked out the other way round: each own unit marks the map squares whose
// corners lie in its sight square, and a fog cell on a square corner reads the
// mark. A fog cell anywhere else (never, after InitFog) asks PointSeen, and so
// do all of them before start-up has set the cell size of the map's squares.
void RevealFog(World& w) {
    bool anyCovered = false;
    for (int i = 0; i < FogCellCount; i++) anyCovered |= w.Fogged[i];
    if (!anyCovered) return;  // uncovering an uncovered square changes nothing

    constexpr int32_t Cell = MapPixels / MapCells;
    if (w.CellSize != Cell) {
        for (int i = 0; i < FogCellCount; i++)
            if (PointSeen(w, w.FogX[i], w.FogY[i])) w.Fogged[i] = false;
        return;
    }
    bool seen[MapCells][MapCells] = {};
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s] || w.Enemy[s]) continue;
        const int64_t r = int64_t(w.Sight[s]) * Cell;
        // Corners k * Cell with PosX - r <= k * Cell <= PosX + r, likewise Y.
        int64_t x0 = -FloorDiv(-(w.PosX[s] - r), Cell), x1 = FloorDiv(w.PosX[s] + r, Cell);
        int64_t y0 = -FloorDiv(-(w.PosY[s] - r), Cell), y1 = FloorDiv(w.PosY[s] + r, Cell);
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 > MapCells - 1) x1 = MapCells - 1;
        if (y1 > MapCells - 1) y1 = MapCells - 1;
        for (int64_t y = y0; y <= y1; y++)
            for (int64_t x = x0; x <= x1; x++) seen[y][x] = true;
    }
    // InitFog lays the cells out row by row; a cell found elsewhere is asked
    // by its own corner.
    auto reveal = [&](int i, int32_t col, int32_t row) {
        int32_t x = w.FogX[i], y = w.FogY[i];
        bool seenHere;
        if (x == col * Cell && y == row * Cell) seenHere = seen[row][col];
        else if (x >= 0 && y >= 0 && x < MapPixels && y < MapPixels && x % Cell == 0 && y % Cell == 0)
            seenHere = seen[y / Cell][x / Cell];
        else seenHere = PointSeen(w, x, y);
        if (seenHere) w.Fogged[i] = false;
    };
    int i = 0;
    for (int32_t row = 0; row < MapCells; row++)
        for (int32_t col = 0; col < MapCells; col++, i++)
            if (w.Fogged[i]) reveal(i, col, row);
    for (; i < FogCellCount; i++)  // the second cell on the top-left square
        if (w.Fogged[i]) reveal(i, 0, 0);
}

// State is not asked: a dying own unit still sees until its slot is freed.
bool PointSeen(const World& w, int32_t x, int32_t y) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s] || w.Enemy[s]) continue;
        int32_t r = w.Sight[s] * w.CellSize;
        if (w.PosX[s] - r <= x && x <= w.PosX[s] + r && w.PosY[s] - r <= y && y <= w.PosY[s] + r)
            return true;
    }
    return false;
}
