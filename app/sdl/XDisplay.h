// What the window host does on the X connection itself, past SDL: the game's
// own words when the connection is lost, errors about windows that have gone
// forgiven, keymap changes and configure notices taken at most once a tick
// however fast they come, the caption in the old title property, and the
// way out of a maximized or fullscreen state.
#pragma once

struct SDL_Window;

// The Xlib Display* under the window, where SDL drives it through X; null
// under any other display server.
void* XDisplayOf(SDL_Window* window);

// From now on a lost connection to the X server prints one line,
// "korvane: lost the connection to the display ...", and ends the process
// with status 1. `displayName` is kept for the message.
void EndOnLostXConnection(const char* displayName);

// lastWords(context) is called just before that end, on the game's thread,
// with the game as the last event or tick left it (X requests come only
// between the changes of the game): what may still be written, is.
void SayLastWordsOnLostXConnection(void (*lastWords)(void*), void* context);

// From now on an X protocol error about a window other than `window` that
// has gone (BadWindow, BadDrawable) is ignored; any other error ends the
// game as before. Where SDL drives the window through X.
void ForgiveGoneWindows(SDL_Window* window);

// Holds back the keyboard-mapping notices of `display` (an Xlib Display*) as
// they are read; ReleaseHeldNotices hands on one notice for all of them.
// A program that rewrites the mapping for every key it sends (as xdotool does
// for a character missing from the keymap) causes a notice per key, and for
// every notice SDL reloads the whole keymap with round trips to the server,
// in the middle of reading the events. Under a flood of them the reading
// falls behind for good: the queue of events grows, SDL looks through all of
// it at every key release, and it never returns to the game (no tick, no
// close, memory without bound).
void HoldKeymapChanges(void* display);

// Holds back the configure notices of `display` in the same way: the last
// one of each window stands for all. A resize is a notice to the window's
// owner, and SDL answers every notice with two round trips to the server;
// other clients resizing the window tens of thousands of times a second
// keep SDL reading notices for minutes, with no tick and no close.
void HoldConfigureNotices(void* display);

// Puts the held notices back at the head of the event queue: the last
// configure notice, and one keymap notice covering every change held since
// the last call (so that SDL reloads the keymap once); nothing when there
// was none (false). Called at every tick.
bool ReleaseHeldNotices(void* display);

// Sets the old title property, WM_NAME, to `caption` (UTF-8) as compound
// text, which every window manager reads right; SDL labels the UTF-8 bytes
// as Latin-1 there. The newer _NET_WM_NAME SDL sets right itself.
void SetOldTitle(SDL_Window* window, const char* caption);

// Where the window manager has the window maximized (in either direction) or
// fullscreen, asks it to leave those states, as a window manager refuses
// another size to a window in them. True when it asked.
bool LeaveMaximized(SDL_Window* window);
