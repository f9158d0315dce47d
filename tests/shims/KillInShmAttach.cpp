// Preloaded into the game by the end-to-end tests: the first attach of
// shared memory to the X server kills the process outright, as a kill in
// that moment would, once the game has made and mapped its segment.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <signal.h>

extern "C" Bool XShmAttach(Display*, XShmSegmentInfo*) {
    raise(SIGKILL);
    return False;
}
