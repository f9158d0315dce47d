/*
 * Folds the world and the random source's state into one hash.
 */
#include "app/session/GameState.h"

uint64_t StateHash(const GameState& state) { return HashWorld(state.world, state.random.state); }
