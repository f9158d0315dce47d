// What the window differs in from one system to the next: the signals that
// end the game and the display servers SDL may open (the standard streams
// and the arguments are app/cli/Platform.h's).
#pragma once

// From now on the signals that end a game the user's way (SIGTERM, SIGINT,
// and SIGHUP where there is one: the terminal went; on Windows also the
// console's Ctrl+C, Ctrl+Break and close) call `ask` instead, so that the
// game ends as the close does, its recording closed. A pipe that is gone is
// a message lost, not the end of the game.
void CatchEndSignals(void (*ask)());

// SDL's video drivers the window may use, in order: only the desktop's own
// display servers, never SDL's invisible stand-ins, which would leave the
// game running with no window at all.
const char* DisplayDrivers();

