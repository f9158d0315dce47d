// A started game with no units at all, for the hand-built scenes of the
// tests and the benchmarks: the World as FormCreate leaves it, but without
// the opening's units (their slots never used, every entry zero).
#pragma once

#include "world/World.h"

inline void StartEmpty(World& w) {
    w = World{};
    w.CellSize = CellPixels;
    w.LastSlot = SlotCount - 1;
    InitFog(w);
    w.Gold = StartGold;
    w.Running = true;
}
