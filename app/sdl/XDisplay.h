// What the window host does on the X connection itself, past SDL: the game's
// own words when the connection is lost, and keymap changes taken at most
// once a tick however fast they come.
#pragma once

struct SDL_Window;

// The Xlib Display* under the window, where SDL drives it through X; null
// under any other display server.
void* XDisplayOf(SDL_Window* window);

// From now on a lost connection to the X server prints one line,
// "korvane: lost the connection to the display ...", and ends the process
// with status 1. `displayName` is kept for the message.
void EndOnLostXConnection(const char* displayName);

// Holds back the keyboard-mapping notices of `display` (an Xlib Display*) as
// they are read; ReleaseKeymapChange hands on one notice for all of them.
// A program that rewrites the mapping for every key it sends (as xdotool does
// for a character missing from the keymap) causes a notice per key, and for
// every notice SDL reloads the whole keymap with round trips to the server,
// in the middle of reading the events. Under a flood of them the reading
// falls behind for good: the queue of events grows, SDL looks through all of
// it at every key release, and it never returns to the game (no tick, no
// close, memory without bound).
void HoldKeymapChanges(void* display);

// Puts one notice back at the head of the event queue, covering every change
// held since the last call, so that SDL reloads the keymap once; nothing when
// there was none. Called at every tick.
void ReleaseKeymapChange(void* display);
