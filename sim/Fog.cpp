// The fog of war: squares uncovered for good once an own unit sees them.
#include "Sim.h"

// Every fog cell is asked every tick, covered or not.
void RevealFog(World& w) {
    for (int i = 0; i < FogCellCount; i++)
        if (PointSeen(w, w.FogX[i], w.FogY[i])) w.Fogged[i] = false;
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
