// The five command keys, lower case only.
#include "input/Input.h"
#include "sim/Sim.h"

void FormKeyPress(World& w, char key) {
    switch (key) {
    case 'o': ToggleAllTurns(w); break;
    case 's': StopSelected(w); break;
    case 'm': BeginMoveOrder(w); break;
    case 'a': BeginAttackOrder(w); break;
    case 'v': TrainSelected(w); break;
    default: break;
    }
}

// Free slots too, so every unit, also one spawned later, shares one sense.
void ToggleAllTurns(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) ToggleTurn(w, s);
}

// Leaves an armed order armed.
void StopSelected(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) StopUnit(w, s);
}

// The order arms only when some selected own mobile unit can take it; the
// stop then runs once per such unit, and every run after the first changes
// nothing, since a training is refunded only once.
static void BeginOrder(World& w, int32_t mode) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (Orderable(w, s)) {
            w.CommandMode = mode;
            StopSelected(w);
        }
    }
}

void BeginMoveOrder(World& w) { BeginOrder(w, CommandMove); }
void BeginAttackOrder(World& w) { BeginOrder(w, CommandAttack); }
