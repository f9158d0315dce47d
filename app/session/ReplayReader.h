// A replay as the window plays it: the script checked whole before anything
// plays, then read again a step at a time as it plays, so that what it holds
// is one step and the stream's buffer, however long the script. A run of
// tick lines is one step.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/script/ScriptFormat.h"

// A command of a script the window plays: a run of ticks, a mouse or key
// event, or a hash check. The runner's outputs (dump, frame, hash) have no
// place in the window and are left out.
struct ReplayStep {
    ScriptCommand::Op op = ScriptCommand::Nothing;
    int32_t x = 0, y = 0;  // Down, Move, Up: the point; Key: the character in x
    int64_t ticks = 0;     // Tick: how many, never 0
    uint64_t hash = 0;     // CheckHash
    long line = 0;         // in the script, for the messages
};

class ReplayReader {
public:
    // Takes the script, which must read from its start again after a seek
    // (a file, a string), and reads it whole to check every line. Returns an
    // empty string, or the runner's "line N: ..." message. goOn is asked
    // every few thousand lines; when it says no, the reading stops there and
    // the replay has no step.
    std::string Load(std::unique_ptr<std::istream> in, const std::function<bool()>& goOn = nullptr);

    // The step due; null once the replay is over.
    const ReplayStep* Due() const { return due_.op == ScriptCommand::Nothing ? nullptr : &due_; }
    // The due step has been played: the next is read.
    void Next();
    // Why the replay ended before its end: a line that no longer reads as it
    // did when it was checked (the file changed since), as "line N: ...";
    // empty while nothing went wrong.
    const std::string& Fault() const { return fault_; }

private:
    bool Read(ScriptCommand& c);

    std::unique_ptr<std::istream> in_;
    long line_ = 0;  // lines read
    ReplayStep due_;
    ReplayStep ahead_;  // the step read after a run of ticks, to come after it
    std::string fault_;
};
