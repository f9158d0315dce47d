// The scripted session of the headless runner: one command a line, read from
// a stream, each driving the same entry points the window does.
#pragma once

#include <iosfwd>
#include <string>

#include "UnitKorvane.h"

// The whole World as one JSON object on one line (no newline).
std::string DumpWorld(const World& w);

// Runs the script against a main window made as the program makes it (World
// of zeros, then FormCreate). Returns the exit status: 0 when every line ran,
// 2 at the first bad line, after "line N: ..." on err.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);
