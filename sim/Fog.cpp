// The fog of war: squares uncovered for good once an own unit sees them.
#include <algorithm>

#include "sim/Sim.h"
#include "world/Check.h"

// Every fog cell is asked every tick, covered or not, whether its corner lies
// in the sight square of some own unit in use (a dying one still sees until
// its slot is freed). That is worked out the other way round: each own unit marks the map squares whose
// corners lie in its sight square, and each fog cell reads the mark of the
// square its corner is on. Units and fog cells stand on square corners, so
// the corners in a sight square are whole squares from edge to edge.
void RevealFog(World& w) {
    bool covered = false;
    for (int32_t i = 0; i < FogCellCount; i++) covered |= w.Fogged[i];
    if (!covered) return;  // uncovering an uncovered square changes nothing

    KORVANE_CHECK(w.CellSize == CellPixels);
    bool seen[MapCells][MapCells] = {};
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s] || w.Enemy[s]) continue;
        KORVANE_CHECK(w.PosX[s] % CellPixels == 0 && w.PosY[s] % CellPixels == 0);
        const int32_t r = w.Sight[s] * CellPixels;
        // Corners k * CellPixels with PosX - r <= k * CellPixels <= PosX + r, on the map.
        const int32_t x0 = std::max((w.PosX[s] - r) / CellPixels, 0);
        const int32_t x1 = std::min((w.PosX[s] + r) / CellPixels, MapCells - 1);
        const int32_t y0 = std::max((w.PosY[s] - r) / CellPixels, 0);
        const int32_t y1 = std::min((w.PosY[s] + r) / CellPixels, MapCells - 1);
        for (int32_t y = y0; y <= y1; y++)
            for (int32_t x = x0; x <= x1; x++) seen[y][x] = true;
    }
    for (int32_t i = 0; i < FogCellCount; i++) {
        const int32_t x = w.FogX[i], y = w.FogY[i];
        KORVANE_CHECK(x >= 0 && y >= 0 && x < MapPixels && y < MapPixels && x % CellPixels == 0 && y % CellPixels == 0);
        if (seen[y / CellPixels][x / CellPixels]) w.Fogged[i] = false;
    }
}
