#include "app/script/ReplayScript.h"

#include <istream>

std::string LoadReplay(std::istream& in, std::vector<ReplayStep>& steps, const std::function<bool()>& goOn) {
    steps.clear();
    ScriptCommand c;
    std::string error;
    for (long n = 1; ReadCommand(in, c, error); n++) {
        if (!error.empty()) return "line " + std::to_string(n) + ": " + error;
        if (goOn && n % 4096 == 0 && !goOn()) return "";
        if (c.op == ScriptCommand::Nothing || (c.op == ScriptCommand::Tick && c.x == 0)) continue;
        const CommandReach reach = CommandOf(c.op).reach;
        if (reach != CommandReach::Tick && reach != CommandReach::Event && reach != CommandReach::Checks) continue;
        // A run of tick lines (a script need not write one line a run, as a
        // recording does) is one step, as long as its count fits.
        if (c.op == ScriptCommand::Tick && !steps.empty() && steps.back().op == ScriptCommand::Tick &&
            steps.back().x <= INT32_MAX - c.x) {
            steps.back().x += c.x;
            continue;
        }
        if (steps.size() == MaxReplaySteps)
            return "line " + std::to_string(n) + ": more than " + std::to_string(MaxReplaySteps) +
                   " steps (events, hash checks, runs of ticks), more than the window keeps of a replay; "
                   "korvane-headless plays it";
        steps.push_back({c.op, c.x, c.y, c.hash, n});
    }
    if (in.bad()) return "cannot read the script";
    return "";
}
