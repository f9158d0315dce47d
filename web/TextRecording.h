// The recording of a game played in the page, kept as the text of its
// script rather than written to a file: the same lines a recording of the
// window has (runs of timer events as `tick N`, the mouse and keys, `hash H`
// after every 100th timer event), so that either plays in the other and in
// the runner.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "app/session/Recording.h"

class TextRecording final : public Recording {
public:
    // Begins with the header: which version recorded it, and when.
    TextRecording(const std::string& version, std::time_t now);

    void Tick(const GameState& state) override;
    void Event(const ScriptCommand& event) override;
    void Close(const GameState& state) override;
    // A replay that jumps writes the recording anew from the header on.
    void Rewind() override;
    void Ticks(int64_t n, const std::vector<uint64_t>& hashes) override;
    void Commit() override {}

    // The recording so far as a file of the game, ended as the window ends
    // one: with the hash of the state the game is in.
    std::string Script(const GameState& state) const;

private:
    void Run(int64_t n);
    void Append(const std::string& line);

    size_t header_ = 0;     // bytes of the header comments
    std::string text_;      // whole lines
    size_t runAt_ = std::string::npos;  // where the line of the current run of ticks starts
    int64_t run_ = 0;       // ticks of that run
    int64_t ticks_ = 0;     // timer events recorded in all
};
