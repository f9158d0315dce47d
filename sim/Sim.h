// The phases of the game tick and the operations they are made of.
#pragma once

#include <cstdint>

#include "sim/Random.h"
#include "world/World.h"

// LifeCycle.cpp
void SettleIdle(World& w);
void CheckDeaths(World& w);
void AdvanceFrames(World& w);

// Training.cpp
void AdvanceTraining(World& w);
void TrainSelected(World& w);
void StopTraining(World& w, int32_t slot);  // the stop rule for a training Baraks

// Combat.cpp
void UpdateCombat(World& w, Pcg32& rng);
void Strike(World& w, Pcg32& rng, int32_t attacker, int32_t victim);
void AcquireTargets(World& w);
void EnemyOrders(World& w);
int32_t ChooseEnemyTarget(const World& w);

// Movement.cpp
void UpdateMovement(World& w);
int32_t HeadingToDest(const World& w, int32_t slot);
void StepCell(World& w, int32_t dir, int32_t slot);
void TurnRight(World& w, int32_t slot);
void TurnLeft(World& w, int32_t slot);
void ToggleTurn(World& w, int32_t slot);

// Fog.cpp
void RevealFog(World& w);
