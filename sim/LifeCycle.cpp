// Idling, dying and the animation counter.
#include "sim/Sim.h"

// The drawn position is tested, not the logical one: a unit becomes Idle only
// once its sprite rests on the destination, never while it still glides in.
void SettleIdle(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!Living(w, s)) continue;
        if (w.DrawX[s] == w.DestX[s] && w.DrawY[s] == w.DestY[s] && w.Target[s] == NoTarget &&
            !w.TrainActive[s])
            w.State[s] = Idle;
    }
}

// A dying unit is marked again at every pass and freed by the first pass that
// finds its frame at 20, so its death plays from whatever frame it had.
void CheckDeaths(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s]) continue;
        if (w.Life[s] > w.MaxLife[s]) w.Life[s] = w.MaxLife[s];
        if (w.Life[s] < 1) {
            w.Life[s] = 0;
            w.State[s] = Dying;
            w.Animating[s] = true;
            w.Selected[s] = false;
            if (w.Frame[s] == FrameCycle) w.InUse[s] = false;
        }
    }
}

// Runs before combat and movement, so a counter that has just wrapped is set
// running again in the same tick while the unit still walks or fights.
void AdvanceFrames(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s] || !w.Animating[s]) continue;
        if (w.Frame[s] == w.FrameCount[s]) {
            w.Animating[s] = false;
            w.Frame[s] = 0;
        } else {
            w.Frame[s]++;
        }
    }
}
