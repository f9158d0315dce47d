// The game states the benchmarks start from, built through the game's own
// operations, and the count that finds the busiest moment of a game.
#pragma once

#include <cstdint>

#include "app/session/GameState.h"
#include "app/session/UnitKorvane.h"
#include "app/session/WindowlessClientArea.h"

GameState Capture(const TForm1& form);
void Restore(TForm1& form, const GameState& state);
// A tick as every host runs it and shows it: the timer event, then its
// picture (painted when shown, as the session paints it).
inline void ShownTick(TForm1& form) {
    if (form.Timer1Timer()) form.PaintFrame();
}

// Living units that walk or fight: the measure of how busy a moment is.
int32_t BusyUnits(const World& w);

// The World as FormCreate leaves it.
GameState OpeningState();

// The busiest moment of the game played without input: the state after the
// first tick, among the first `ticks`, with the most walking and attacking
// units. `atTick` and `busy` tell which tick that was and the count.
GameState BusiestState(int32_t ticks, int32_t* atTick = nullptr, int32_t* busy = nullptr);

// Every slot holds a living unit, spawned through SpawnUnit on the map's 289
// cells in row order (the last one shares the top-left cell), and every unit
// is sent to the far corner of the map from its cell. Nobody can step, so
// every unit asks all eight neighbours every tick.
//   DenseFootmen: 290 Footmen, all selected (outlines, panel).
//   DenseBattle:  Footmen and enemy soldiers in a checkerboard, so everyone
//                 fights at once, units die and the survivors move into the
//                 gaps.
GameState DenseFootmenState();
GameState DenseBattleState();
