// Where a game session writes what reaches its main window, as it happens.
#pragma once

#include <cstdint>
#include <vector>

#include "app/script/ScriptFormat.h"
#include "app/session/GameState.h"

class Recording {
public:
    // Timer events recorded every how many a hash line follows.
    static constexpr int64_t HashEvery = 100;

    // After each timer event that reached the main window, with the state it left.
    virtual void Tick(const GameState& state) = 0;
    // A mouse or key event, as its script command, after the main window had it.
    virtual void Event(const ScriptCommand& event) = 0;
    // The session ends, in this state.
    virtual void Close(const GameState& state) = 0;

    // For a replay whose position jumps: the recording is written anew from
    // its start, with Event and Ticks, and is whole again at Commit. Ticks
    // is n timer events, the state's hash after the k-th hundredth of them
    // since the start being hashes[k - 1].
    virtual void Rewind() = 0;
    virtual void Ticks(int64_t n, const std::vector<uint64_t>& hashes) = 0;
    virtual void Commit() = 0;

protected:
    ~Recording() = default;
};
