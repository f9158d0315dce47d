// The fog of war: squares uncovered for good once an own unit sees them.
#include <cstring>

#include "sim/Sim.h"

// Rounding towards minus infinity, for sight squares that reach past the map's
// left or top edge.
static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

constexpr int32_t SecondTopLeft = MapCells * MapCells;  // the fog cell laid again on the top-left square

// The flags are read and written eight at a time; a flag is one byte, 0 or 1.
static uint64_t Flags(const bool* at) {
    uint64_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Every fog cell is asked every tick, covered or not, by the rule of
// PointSeen. The answer is the same as asking PointSeen for each cell, but it
// is worked out the other way round: each own unit marks the map squares whose
// corners lie in its sight square, and a fog cell on a square corner reads the
// mark. A fog cell anywhere else (never, after InitFog) asks PointSeen, and so
// do all of them before start-up has set the cell size of the map's squares.
// Laid out as InitFog lays them, the cells read their marks eight at a time.
void RevealFog(World& w) {
    constexpr size_t Words = FogCellCount / 8;
    uint64_t covered = 0;
    for (size_t k = 0; k < Words; k++) covered |= Flags(&w.Fogged[8 * k]);
    for (size_t i = 8 * Words; i < FogCellCount; i++) covered |= w.Fogged[i];
    if (!covered) return;  // uncovering an uncovered square changes nothing

    constexpr int32_t Cell = MapPixels / MapCells;
    if (w.CellSize != Cell) {
        for (int i = 0; i < FogCellCount; i++)
            if (PointSeen(w, w.FogX[i], w.FogY[i])) w.Fogged[i] = false;
        return;
    }
    // The squares some own unit sees, row by row as the fog cells are laid
    // out, and the last entry again for the top-left square.
    alignas(8) bool seen[FogCellCount + 8 - FogCellCount % 8] = {};
    const int32_t last = w.LastSlot;
    for (int32_t s = NextInUse(w, 0, last); s <= last; s = NextInUse(w, s + 1, last)) {
        if (w.Enemy[s]) continue;
        const int64_t r = int64_t(w.Sight[s]) * Cell;
        // Corners k * Cell with PosX - r <= k * Cell <= PosX + r, likewise Y.
        int64_t x0 = -FloorDiv(-(w.PosX[s] - r), Cell), x1 = FloorDiv(w.PosX[s] + r, Cell);
        int64_t y0 = -FloorDiv(-(w.PosY[s] - r), Cell), y1 = FloorDiv(w.PosY[s] + r, Cell);
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 > MapCells - 1) x1 = MapCells - 1;
        if (y1 > MapCells - 1) y1 = MapCells - 1;
        for (int64_t y = y0; y <= y1; y++)
            for (int64_t x = x0; x <= x1; x++) seen[y * MapCells + x] = true;
    }
    seen[SecondTopLeft] = seen[0];

    // Laid out as InitFog lays them, every cell is uncovered by its own
    // square, eight cells at a time: covered and not seen stays covered.
    if (std::memcmp(w.FogX, LaidOutFog.x, sizeof w.FogX) == 0 &&
        std::memcmp(w.FogY, LaidOutFog.y, sizeof w.FogY) == 0) {
        for (size_t k = 0; k < Words; k++) {
            uint64_t fog = Flags(&w.Fogged[8 * k]);
            if (!fog) continue;
            uint64_t kept = fog & ~Flags(&seen[8 * k]);
            if (kept != fog) std::memcpy(&w.Fogged[8 * k], &kept, sizeof kept);
        }
        for (size_t i = 8 * Words; i < FogCellCount; i++)
            if (seen[i]) w.Fogged[i] = false;
        return;
    }
    // A cell found elsewhere is asked by its own corner.
    for (int i = 0; i < FogCellCount; i++) {
        if (!w.Fogged[i]) continue;
        int32_t x = w.FogX[i], y = w.FogY[i];
        bool seenHere;
        if (x >= 0 && y >= 0 && x < MapPixels && y < MapPixels && x % Cell == 0 && y % Cell == 0)
            seenHere = seen[y / Cell * MapCells + x / Cell];
        else seenHere = PointSeen(w, x, y);
        if (seenHere) w.Fogged[i] = false;
    }
}

// State is not asked: a dying own unit still sees until its slot is freed.
bool PointSeen(const World& w, int32_t x, int32_t y) {
    const int32_t last = w.LastSlot;
    for (int32_t s = NextInUse(w, 0, last); s <= last; s = NextInUse(w, s + 1, last)) {
        if (w.Enemy[s]) continue;
        int32_t r = w.Sight[s] * w.CellSize;
        if (w.PosX[s] - r <= x && x <= w.PosX[s] + r && w.PosY[s] - r <= y && y <= w.PosY[s] + r)
            return true;
    }
    return false;
}
