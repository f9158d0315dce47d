// The scripted session of the headless runner: one command a line, read from
// a stream, each driving the same entry points the window does.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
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
    // Paints the picture only when a `frame` line needs it, from the World
    // as the last tick left it, instead of at the end of every tick: the same
    // frames for a fraction of the work. The surface is then left as the
    // last frame line left it, not as the last tick would.
    bool PaintOnlyForFrames = false;
    // The main window to run on instead of a new one, for callers that run
    // many scripts: its World and random source must be as FormCreate leaves
    // them. A surface left from an earlier run is cleared before a frame
    // shows it.
    TForm1* Form = nullptr;
    // The fonts the session's window draws with, for a caller that runs many
    // sessions and loads each font once. Empty: the window's own.
    std::shared_ptr<FontCache> Fonts;
};

// Runs the script against a main window made as the program makes it (World
// of zeros, then FormCreate). Returns the exit status: 0 when every line ran,
// 2 at the first bad line, after "line N: ..." on err, and 2 when the script
// cannot be read or the output cannot be written.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptOptions& options = {});
