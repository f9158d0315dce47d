// The player's mouse and keys. The handlers only change World fields between
// ticks; the next tick acts on them and paints the result.
#pragma once

#include <cstdint>

#include "world/World.h"

// Mouse.cpp. Every button and every modifier act alike, so none is passed.
void Image1MouseDown(World& w, int32_t x, int32_t y);
void Image1MouseMove(World& w, int32_t x, int32_t y);
void Image1MouseUp(World& w);
void FinishDrag(World& w);
void ClearSelection(World& w);
void IssueMove(World& w, int32_t x, int32_t y);
void IssueAttack(World& w, int32_t x, int32_t y);
void StopUnit(World& w, int32_t slot);

// Keyboard.cpp
void FormKeyPress(World& w, char key);
void ToggleAllTurns(World& w);
void StopSelected(World& w);
void BeginMoveOrder(World& w);
void BeginAttackOrder(World& w);
