// Where a game session writes what reaches its main window, as it happens.
#pragma once

#include "app/script/ScriptFormat.h"
#include "app/session/GameState.h"

class Recording {
public:
    // After each timer event that reached the main window, with the state it left.
    virtual void Tick(const GameState& state) = 0;
    // A mouse or key event, as its script command, after the main window had it.
    virtual void Event(const ScriptCommand& event) = 0;
    // The session ends, in this state.
    virtual void Close(const GameState& state) = 0;

protected:
    ~Recording() = default;
};
