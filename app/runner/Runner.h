// The headless runner: a script played on a game session with no window,
// one command a line (app/script/ScriptFormat.h), each driving the session
// as the window's events do.
#pragma once

#include <iosfwd>
#include <string>

#include "world/World.h"

// The whole World as one JSON object on one line (no newline).
std::string DumpWorld(const World& w);

// Runs the script against a new game session at the opening. The picture
// is painted only where a `frame` line shows it, as the last tick left it.
// Returns the exit status: 0 when every line ran, 2 at the first bad line,
// after "line N: ..." on err, 3 at the first `hash H` that does not hold (a
// game that has parted from the one recorded, told apart from a typo), and 2
// when the script cannot be read or the output cannot be written.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);
