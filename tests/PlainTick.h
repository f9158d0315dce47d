// The phases of the tick that the game answers faster than by scanning the
// slots, written the plain way: one scan of the slots per question, as the
// rules are written (NeighbourBlocked and Boxed by Blocked, targets by
// InSight and ChooseEnemyTarget, the fog by PointSeen). The equivalence tests compare the game's
// tick with this one.
#pragma once

#include <cstdint>

#include "sim/Random.h"
#include "sim/Sim.h"
#include "world/World.h"

// Blocked at the corner of the cell next to a living slot's corner.
inline bool NeighbourBlocked(const World& w, int32_t dir, int32_t s) {
    if (!Living(w, s) || dir < 0 || dir > 7) return false;
    return Blocked(w, w.PosX[s] + DirDX[dir] * w.CellSize, w.PosY[s] + DirDY[dir] * w.CellSize);
}

// Every neighbour blocked, asked in the order 0..7.
inline bool Boxed(const World& w, int32_t s) {
    for (int32_t dir = 0; dir < 8; dir++)
        if (!NeighbourBlocked(w, dir, s)) return false;
    return true;
}

// The movement pass step by step, every question about a neighbouring
// square a scan of the slots.
inline void PlainUpdateMovement(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!Living(w, s)) continue;
        bool glided = false;
        if (w.PosX[s] > w.DrawX[s]) w.DrawX[s] += w.Speed[s], glided = true;
        if (w.PosY[s] > w.DrawY[s]) w.DrawY[s] += w.Speed[s], glided = true;
        if (w.PosX[s] < w.DrawX[s]) w.DrawX[s] -= w.Speed[s], glided = true;
        if (w.PosY[s] < w.DrawY[s]) w.DrawY[s] -= w.Speed[s], glided = true;
        if (glided) w.State[s] = Walking, w.Animating[s] = true;
        if (w.DrawX[s] != w.PosX[s] || w.DrawY[s] != w.PosY[s]) continue;
        int32_t h = HeadingToDest(w, s);
        if (h == DirArrived) continue;
        w.Facing[s] = h;
        if (Boxed(w, s)) continue;
        w.State[s] = Walking;
        w.Animating[s] = true;
        while (NeighbourBlocked(w, w.Facing[s], s)) {
            if (w.TurnClockwise[s]) TurnRight(w, s);
            else TurnLeft(w, s);
        }
        StepCell(w, w.Facing[s], s);
    }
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

// Some own unit in use has the point in its sight square, bounds included;
// State is not asked.
inline bool PointSeen(const World& w, int32_t x, int32_t y) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s] || w.Enemy[s]) continue;
        int32_t r = w.Sight[s] * w.CellSize;
        if (w.PosX[s] - r <= x && x <= w.PosX[s] + r && w.PosY[s] - r <= y && y <= w.PosY[s] + r) return true;
    }
    return false;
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
