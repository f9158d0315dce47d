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

// The hash of the whole game state: the World and the random source's state
// (see HashWorld in world/World.h), as 16 lower-case hexadecimal digits.
uint64_t StateHash(const TForm1& form);
std::string HashText(uint64_t hash);

// One line of a script, read and checked; every command but `frame` holds
// all it needs in numbers.
struct ScriptCommand {
    enum Op : uint8_t { Nothing, Tick, Down, Move, Up, Key, Dump, Frame, PrintHash, CheckHash };
    Op op = Nothing;       // Nothing: a blank line or a comment
    int32_t x = 0, y = 0;  // Tick: the count in x; Down, Move, Up: the point; Key: the character in x
    uint64_t hash = 0;     // CheckHash: the hash the script expects
    std::string path;      // Frame: where the picture goes
};

// Reads the next line of a script; false at the end of the input with
// nothing read. A line that is no command gives true and says in error what
// is wrong with it (the text of the runner's "line N: ..." message after the
// colon); the reading cannot go on after such a line.
bool ReadCommand(std::istream& in, ScriptCommand& command, std::string& error);

// Hands a mouse or key command to the main window as the window would (a
// key's character in x).
void SendEvent(TForm1& form, ScriptCommand::Op op, int32_t x, int32_t y);

// The message of a `hash H` line that does not hold, without "line N: ".
std::string HashMismatch(uint64_t actual, uint64_t expected);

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
};

// Runs the script against a main window made as the program makes it (World
// of zeros, then FormCreate). Returns the exit status: 0 when every line ran,
// 2 at the first bad line, after "line N: ..." on err, 3 at the first `hash H`
// that does not hold (a game that has parted from the one recorded, told
// apart from a typo), and 2 when the script cannot be read or the output
// cannot be written.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptOptions& options = {});
