/*
 * Builds game states by driving a TForm1 on a windowless client area and copying out its State, so
 * each result outlives the form that produced it. Restore assigns such a copy over another form's
 * State, which lets one prepared state start many runs.
 */
#include "bench/Scenarios.h"

#include "tests/EmptyWorld.h"

GameState Capture(const TForm1& form) { return form.State; }

void Restore(TForm1& form, const GameState& state) { form.State = state; }

int32_t BusyUnits(const World& w) {
    int32_t n = 0;
    // LastSlot is itself a slot to look at, hence the inclusive bound.
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (Living(w, s) && (w.State[s] == Walking || w.State[s] == Attacking)) n++;
    return n;
}

GameState OpeningState() {
    WindowlessClientArea client;
    TForm1 form(client);
    form.FormCreate();
    return Capture(form);
}

GameState BusiestState(int32_t ticks, int32_t* atTick, int32_t* busy) {
    WindowlessClientArea client;
    TForm1 form(client);
    form.FormCreate();
    GameState best = Capture(form);
    // Starting at -1 makes tick 1 replace the opening state even when nobody is busy; with `ticks`
    // below 1 the opening state is returned, with tick 0 and count -1.
    int32_t bestTick = 0, bestBusy = -1;
    for (int32_t t = 1; t <= ticks; t++) {
        form.Timer1Timer();  // painting changes nothing in the World
        int32_t n = BusyUnits(form.world);
        // Strictly greater, so the earliest of equally busy ticks is kept: counts 3, 5, 5 give
        // tick 2.
        if (n > bestBusy) {
            bestBusy = n;
            bestTick = t;
            best = Capture(form);
        }
    }
    if (atTick) *atTick = bestTick;
    if (busy) *busy = bestBusy;
    return best;
}

static GameState Dense(bool battle) {
    WindowlessClientArea client;
    TForm1 form(client);
    StartEmpty(form.world);
    World& w = form.world;
    const int32_t last = MapPixels - w.CellSize;
    for (int32_t i = 0; i < SlotCount; i++) {
        // With 17 cells a side, slot 289 wraps to cell 0.
        int32_t cell = i % (MapCells * MapCells);
        int32_t x = cell % MapCells * w.CellSize, y = cell / MapCells * w.CellSize;
        // Cell 18 is column 1, row 1: an even sum, so a Footman; cell 1 gets an enemy.
        bool enemy = battle && (cell % MapCells + cell / MapCells) % 2 == 1;
        SpawnUnit(w, x, y, enemy ? EnemySoldier : Footman);
    }
    for (int32_t s = 0; s < SlotCount; s++) {
        // Each axis is chosen separately: a unit in the left half heads for the last column, one
        // in the right half for column 0.
        w.DestX[s] = w.PosX[s] < MapPixels / 2 ? last : 0;
        w.DestY[s] = w.PosY[s] < MapPixels / 2 ? last : 0;
    }
    if (!battle) {
        // Select everybody with a drag over the whole map.
        form.Image1MouseDown(0, 0);
        form.Image1MouseMove(MapPixels - 1, MapPixels - 1);
        form.Image1MouseUp(MapPixels - 1, MapPixels - 1);
    }
    return Capture(form);
}

GameState DenseFootmenState() { return Dense(false); }
GameState DenseBattleState() { return Dense(true); }
