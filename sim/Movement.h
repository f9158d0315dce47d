// The movement pass, written once for any way of answering its one question:
// is the square next to a unit in some direction taken? The game answers it
// from an occupancy of the map's squares (Movement.cpp); the equivalence
// tests answer it by NeighbourBlocked and Boxed, which scan every slot.
#pragma once

#include <cstdint>

#include "sim/Sim.h"
#include "world/World.h"

// What the pass asks of its squares, for a living unit that has landed:
//   bool Blocked(const World&, int32_t dir, int32_t slot)  as NeighbourBlocked
//   bool Boxed(const World&, int32_t slot)                 as Boxed
//   void Leave(const World&, int32_t slot)  the unit is about to step away
//   void Enter(const World&, int32_t slot)  it has stepped onto its new cell
template <typename Squares>
void MovementPass(World& w, Squares& squares) {
    const int32_t last = w.LastSlot;
    for (int32_t s = NextInUse(w, 0, last); s <= last; s = NextInUse(w, s + 1, last)) {
        if (w.State[s] == Dying) continue;

        // 1. Glide, four tests in this order, each on the values the tests
        //    before it left. Any test that fires makes the unit Walking.
        bool glided = false;
        if (w.PosX[s] > w.DrawX[s]) { w.DrawX[s] += w.Speed[s]; glided = true; }
        if (w.PosY[s] > w.DrawY[s]) { w.DrawY[s] += w.Speed[s]; glided = true; }
        if (w.PosX[s] < w.DrawX[s]) { w.DrawX[s] -= w.Speed[s]; glided = true; }
        if (w.PosY[s] < w.DrawY[s]) { w.DrawY[s] -= w.Speed[s]; glided = true; }
        if (glided) {
            w.State[s] = Walking;
            w.Animating[s] = true;
        }

        // 2. The next step is decided only once the sprite has landed.
        if (w.DrawX[s] != w.PosX[s] || w.DrawY[s] != w.PosY[s]) continue;

        // 3. Arrived: facing and state stay as they are.
        int32_t h = HeadingToDest(w, s);
        if (h == DirArrived) continue;

        // 4., 5. Face the heading; wait when every neighbour is blocked.
        w.Facing[s] = h;
        if (squares.Boxed(w, s)) continue;

        // 6. - 8. Rotate from the heading in the detour sense to the first
        //    free neighbour (the opposite direction is the fifth tried), and
        //    step there. Boxed found a free one, so this ends. The step
        //    frees the old cell and takes the new one at once, for the slots
        //    after this one.
        w.State[s] = Walking;
        w.Animating[s] = true;
        while (squares.Blocked(w, w.Facing[s], s)) {
            if (w.TurnClockwise[s]) TurnRight(w, s);
            else TurnLeft(w, s);
        }
        squares.Leave(w, s);
        StepCell(w, w.Facing[s], s);
        squares.Enter(w, s);
    }
}
