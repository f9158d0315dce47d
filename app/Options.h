// The command lines of the two programs. Each parser either fills in what
// the program is to do or answers at once: the usage or the version on out
// (exit status 0), or one line on err saying what is wrong (exit status 2).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

// The one version of the program, set by the build.
extern const char* const ProgramVersion;

struct GameOptions {
    std::string record;  // --record FILE; empty: no recording
    std::string replay;  // --replay FILE; empty: no replay
};

// nullopt: go on with the options; otherwise the exit status to leave with.
std::optional<int> ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::ostream& out,
                                    std::ostream& err);

struct RunnerOptions {
    std::optional<std::string> script;  // none: the script comes from stdin
};

std::optional<int> ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& options, std::ostream& out,
                                      std::ostream& err);
