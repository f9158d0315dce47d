#include "app/sdl/Platform.h"

#include <signal.h>

#include <cstdlib>
#include <initializer_list>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void (*Ask)() = nullptr;

void OnSignal(int) { Ask(); }

#ifdef _WIN32
// On a thread of the console's own; the game sees the end between events.
BOOL WINAPI OnConsoleEvent(DWORD) {
    Ask();
    return TRUE;
}
#endif

}  // namespace

#ifdef _WIN32
void CatchEndSignals(void (*ask)()) {
    Ask = ask;
    signal(SIGTERM, OnSignal);
    signal(SIGINT, OnSignal);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

const char* DisplayDrivers() { return "windows"; }
#else
void CatchEndSignals(void (*ask)()) {
    Ask = ask;
    struct sigaction a {};
    a.sa_handler = OnSignal;
    sigemptyset(&a.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &a, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

// X first (also under Wayland).
const char* DisplayDrivers() { return std::getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11"; }
#endif
