// The scripted session of the headless runner: one command a line, read from
// a stream, each driving the same entry points the window does.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/UnitKorvane.h"

// The whole World as one JSON object on one line (no newline).
std::string DumpWorld(const World& w);

// What a caller other than the command line may change about a run. The
// defaults are the runner's own behaviour.
struct ScriptOptions {
    // At most this many ticks run in the whole session; the ticks asked for
    // beyond it are skipped and the rest of the script still runs. Negative:
    // no limit.
    int64_t MaxTicks = -1;
    // Called after every tick and after every mouse or key command, with the
    // World as it then stands (afterTick tells which).
    std::function<void(const World& world, bool afterTick)> AfterEach;
    // Writes the surface for a `frame` line; false with a message on failure.
    // Empty: the PNG writer.
    std::function<bool(const Canvas& canvas, const std::string& path, std::string& error)> WriteFrame;
    // The fonts and sprite lists of the session's window, for a caller that
    // runs many sessions and loads them once. Null: the window's own.
    const PictureAssets* Assets = nullptr;
};

// Runs the script against a main window made as the program makes it (World
// of zeros, then FormCreate). Returns the exit status: 0 when every line ran,
// 2 at the first bad line, after "line N: ..." on err, and 2 when the script
// cannot be read or the output cannot be written.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptOptions& options = {});
