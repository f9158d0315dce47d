#include "app/session/ReplayReader.h"

#include <istream>

namespace {

constexpr int RunLines = 4096;

}  // namespace

std::string ReplayReader::Load(std::unique_ptr<std::istream> in, const std::function<bool()>& goOn) {
    in_ = std::move(in);
    line_ = 0;
    due_ = ahead_ = ReplayStep{};
    fault_.clear();
    ScriptCommand c;
    std::string error;
    for (long n = 1; ReadCommand(*in_, c, error); n++) {
        if (!error.empty()) return "line " + std::to_string(n) + ": " + error;
        if (goOn && n % 4096 == 0 && !goOn()) return "";
    }
    if (in_->bad()) return "cannot read the script";
    in_->clear();
    if (!in_->seekg(0)) return "cannot read the script";
    Next();
    return "";
}

void ReplayReader::Next() {
    due_ = ahead_;
    ahead_ = ReplayStep{};
    ScriptCommand c;
    if (due_.op == ScriptCommand::Nothing) {
        if (!Read(c)) return;
        due_ = ReplayStep{c.op, c.x, c.y, c.op == ScriptCommand::Tick ? c.x : 0, c.hash, line_};
    }
    if (due_.op != ScriptCommand::Tick) return;
    // The tick lines that follow make one run with it (a recording writes a
    // run as one line; a script need not), up to a few thousand lines a
    // step, so that no step takes long to read.
    for (int lines = 1; lines < RunLines && Read(c); lines++) {
        if (c.op != ScriptCommand::Tick) {
            ahead_ = ReplayStep{c.op, c.x, c.y, 0, c.hash, line_};
            return;
        }
        due_.ticks += c.x;
    }
}

// The next line that is a step of the window: a tick line of one tick or
// more, an event or a hash check. False at the end, or at a line that no
// longer reads (the fault is kept, and the replay ends there).
bool ReplayReader::Read(ScriptCommand& c) {
    if (!in_ || !fault_.empty()) return false;
    std::string error;
    while (ReadCommand(*in_, c, error)) {
        line_++;
        if (!error.empty()) {
            fault_ = "line " + std::to_string(line_) + ": " + error;
            return false;
        }
        if (c.op == ScriptCommand::Nothing || (c.op == ScriptCommand::Tick && c.x == 0)) continue;
        const CommandReach reach = CommandOf(c.op).reach;
        if (reach == CommandReach::Tick || reach == CommandReach::Event || reach == CommandReach::Checks) return true;
    }
    if (in_->bad()) fault_ = "cannot read the script";
    in_.reset();
    return false;
}
