// The phases of the tick that the game answers faster than by scanning the
// slots, written the plain way: one scan of the slots per question, by the
// game's own questions (NeighbourBlocked, Boxed, InSight, ChooseEnemyTarget,
// PointSeen). The equivalence tests compare the game's tick with this one.
#pragma once

#include <cstdint>

#include "sim/Movement.h"
#include "sim/Random.h"
#include "sim/Sim.h"
#include "world/World.h"

// Every question about a neighbouring square scans the slots.
struct PlainSquares {
    bool Blocked(const World& w, int32_t dir, int32_t s) const { return NeighbourBlocked(w, dir, s); }
    bool Boxed(const World& w, int32_t s) const { return ::Boxed(w, s); }
    void Leave(const World&, int32_t) {}
    void Enter(const World&, int32_t) {}
};

inline void PlainUpdateMovement(World& w) {
    PlainSquares squares;
    MovementPass(w, squares);
}

// Each idle own unit asks every slot in ascending order; the last enemy in
// sight wins.
inline void PlainAcquireTargets(World& w) {
    for (int32_t i = 0; i <= w.LastSlot; i++)
        for (int32_t j = 0; j <= w.LastSlot; j++)
            if (Living(w, i) && !w.Enemy[i] && !w.Building[i] && w.State[i] == Idle && Living(w, j) &&
                w.Enemy[j] && InSight(w, i, j))
                w.Target[i] = j;
}

// Each idle enemy soldier asks for its target anew.
inline void PlainEnemyOrders(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (Living(w, s) && w.Enemy[s] && !w.Building[s] && w.State[s] == Idle) w.Target[s] = ChooseEnemyTarget(w);
}

// Each fog cell asks whether its point is seen.
inline void PlainRevealFog(World& w) {
    for (int i = 0; i < FogCellCount; i++)
        if (PointSeen(w, w.FogX[i], w.FogY[i])) w.Fogged[i] = false;
}

// The simulation of a started game (all but fixing the client size and the
// painting), with the plain forms where the game has fast ones.
inline void PlainSimulation(World& w, Pcg32& rng) {
    SettleIdle(w);
    CheckDeaths(w);
    AdvanceFrames(w);
    AdvanceTraining(w);
    UpdateCombat(w, rng);
    PlainUpdateMovement(w);
    PlainAcquireTargets(w);
    PlainEnemyOrders(w);
    PlainRevealFog(w);
}
