// Unit kinds, spawning and the opening set-up.
#include "world/World.h"

int32_t FreeSlot(const World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (!w.InUse[s]) return s;
    return NoTarget;
}

// A kind is nothing but the starting values written here. Facing,
// TurnClockwise and TrainProgress are never written, and TrainTime only for a
// Baraks, so a unit in a reused slot inherits them from the last occupant.
void SpawnUnit(World& w, int32_t x, int32_t y, uint8_t kind) {
    int32_t s = FreeSlot(w);
    if (s == NoTarget) return;  // every slot is taken: spawn nothing, overwrite nothing

    w.PosX[s] = w.DestX[s] = w.DrawX[s] = Snap(w, x);
    w.PosY[s] = w.DestY[s] = w.DrawY[s] = Snap(w, y);
    w.InUse[s] = true;
    w.Kind[s] = kind;
    w.State[s] = Idle;
    w.Target[s] = NoTarget;
    w.TrainActive[s] = false;
    w.Selected[s] = false;

    if (const KindStats* k = StatsOf(kind)) {
        w.CellsWide[s] = w.CellsHigh[s] = k->Size;
        w.Life[s] = w.MaxLife[s] = k->Life;
        w.DamageMin[s] = k->DamageMin;
        w.DamageMax[s] = k->DamageMax;
        w.Armor[s] = k->Armor;
        w.Speed[s] = k->Speed;
        w.Sight[s] = k->Sight;
        w.Frame[s] = 0;
        w.FrameCount[s] = FrameCycle;
        w.Animating[s] = false;
        w.Enemy[s] = k->Enemy;
        w.Building[s] = k->Building;
        if (k->TrainTime) w.TrainTime[s] = k->TrainTime;
    } else if (kind == Marker) {
        // The marker sets only the animation entries.
        w.Frame[s] = 0;
        w.FrameCount[s] = FrameCycle;
        w.Animating[s] = true;
    }
}

// Fog cells 0..288 lie row by row over the 17 x 17 squares. The wrap tests
// compare with the map width, so after cell 288 both coordinates wrap and
// cell 289 lands on the top-left square a second time.
void InitFog(World& w) {
    int32_t x = 0, y = 0;
    for (int i = 0; i < FogCellCount; i++) {
        w.Fogged[i] = true;
        w.FogX[i] = x;
        w.FogY[i] = y;
        x += w.CellSize;
        if (x == MapPixels) {
            x = 0;
            y += w.CellSize;
            if (y == MapPixels) y = 0;
        }
    }
}

// 17 Footmen along the top row, two Baraks, and two full rows of enemy
// soldiers further down, landing in slots 0..52 in this order.
void SpawnOpening(World& w) {
    for (int32_t i = 0; i <= 16; i++) SpawnUnit(w, i * w.CellSize, 0, Footman);
    SpawnUnit(w, 80, 40, Baraks);
    SpawnUnit(w, 220, 40, Baraks);
    for (int32_t i = 0; i <= 16; i++) SpawnUnit(w, i * w.CellSize, 160, EnemySoldier);
    for (int32_t i = 0; i <= 16; i++) SpawnUnit(w, i * w.CellSize, 200, EnemySoldier);
}
