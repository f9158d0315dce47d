// Gold and the training of Footmen at the Baraks.
#include "sim/Sim.h"

void TrainSelected(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (Living(w, s) && w.Selected[s] && w.Kind[s] == Baraks && !w.Enemy[s] &&
            w.State[s] == Idle && w.Gold >= TrainingPrice) {
            w.State[s] = Training;
            w.TrainActive[s] = true;
            w.TrainProgress[s] = 0;
            w.Gold -= TrainingPrice;
        }
    }
}

// Counts 1..TrainTime on the first calls and delivers on the next one. The
// State stays Training for one tick after the delivery, until SettleIdle.
void AdvanceTraining(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!Living(w, s) || !w.TrainActive[s]) continue;
        if (w.TrainProgress[s] == w.TrainTime[s]) w.TrainActive[s] = false;
        w.TrainProgress[s]++;
        if (w.TrainProgress[s] - 1 == w.TrainTime[s]) {
            w.TrainProgress[s] = 0;
            // One cell left of the top-left cell, whether or not it is free.
            if (w.State[s] == Training) SpawnUnit(w, w.PosX[s] - w.CellSize, w.PosY[s], Footman);
        }
    }
}

// Only an active training is refunded, so each paid training is given back at
// most once and a delivered one never.
void StopTraining(World& w, int32_t s) {
    if (Living(w, s) && w.Selected[s] && w.Kind[s] == Baraks && w.State[s] == Training &&
        w.TrainActive[s]) {
        w.TrainActive[s] = false;
        w.TrainProgress[s] = 0;
        w.Gold += TrainingPrice;
    }
}
