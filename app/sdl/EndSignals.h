// While the window is being made, the game may wait on the window system
// for as long as that likes (a window manager that does not map the window,
// a display that does not answer), where the loop cannot look for an end
// asked by a signal. For that while, the signal's handler ends the process
// itself, as the game would end had the window never opened: the recording
// made for this game removed (nothing was played into it), status 0.
#pragma once

// For the life of this guard, EndNowWhileOpening ends the process. The
// recording's path (null: none) is only read, and must outlive the guard.
class OpeningWindow {
public:
    explicit OpeningWindow(const char* recording);
    ~OpeningWindow();
    OpeningWindow(const OpeningWindow&) = delete;
    OpeningWindow& operator=(const OpeningWindow&) = delete;
};

// From the handler of SIGTERM, SIGINT and SIGHUP: async-signal-safe.
void EndNowWhileOpening();
