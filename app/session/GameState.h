// The whole state of a game: the World and the random source. Two games in
// the same state go on alike, tick for tick and event for event.
#pragma once

#include <cstdint>

#include "sim/Random.h"
#include "world/World.h"

struct GameState {
    World world{};
    Pcg32 random{};
};

// The hash of the whole state (see HashWorld in world/World.h).
uint64_t StateHash(const GameState& state);
