// What the window host does on the X connection itself, past SDL: the game's
// own words when the connection is lost, keymap changes taken at most once a
// tick however fast they come, the caption in the old title property, and
// the way out of a maximized or fullscreen state.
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

// Sets the old title property, WM_NAME, to `caption` (UTF-8) as compound
// text, which every window manager reads right; SDL labels the UTF-8 bytes
// as Latin-1 there. The newer _NET_WM_NAME SDL sets right itself.
void SetOldTitle(SDL_Window* window, const char* caption);

// Where the window manager has the window maximized (in either direction) or
// fullscreen, asks it to leave those states, as a window manager refuses
// another size to a window in them. True when it asked.
bool LeaveMaximized(SDL_Window* window);
