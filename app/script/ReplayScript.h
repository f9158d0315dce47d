// A script read to be played as a replay: its steps, each checked before
// anything plays, kept in order so that a replay can seek in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/script/ScriptFormat.h"

// A command of a script the window plays: a run of ticks, a mouse or key
// event, or a hash check. The runner's outputs (dump, frame, hash) have no
// place in the window and are left out.
struct ReplayStep {
    ScriptCommand::Op op;
    int32_t x, y;   // as in ScriptCommand
    uint64_t hash;  // CheckHash
    long line;      // in the script, for the messages
};

// Reads the whole script and checks every line before anything plays; tick
// lines in a row make one step. Returns an empty string, or the runner's
// "line N: ..." message, also for the step beyond MaxReplaySteps (the window
// keeps every step, to seek in them; the runner plays a script of any
// length). goOn is asked every few thousand lines; when it says no, the
// reading stops there.
std::string LoadReplay(std::istream& in, std::vector<ReplayStep>& steps, const std::function<bool()>& goOn = nullptr);
inline constexpr size_t MaxReplaySteps = 1'000'000;
