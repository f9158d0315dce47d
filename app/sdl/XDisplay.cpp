#include "app/sdl/XDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <SDL_syswm.h>  // with the X headers; apart from the game's, whose Font is not X's

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xlibint.h>  // the wire form of an event, for XESetWireToEvent
#undef min
#undef max

namespace {

std::string DisplayName;

int OnIoError(Display*) {
    // The server has gone (it closed, crashed or was killed) or the link to
    // it broke. Nothing of the window can be saved; end in the game's words.
    // Xlib would end the process anyway once this returns.
    int err = errno;
    if (err == 0 || err == EAGAIN)
        std::fprintf(stderr, "korvane: lost the connection to the display \"%s\": the X server closed it\n",
                     DisplayName.c_str());
    else
        std::fprintf(stderr, "korvane: lost the connection to the display \"%s\": %s\n", DisplayName.c_str(),
                     std::strerror(err));
    std::_Exit(1);
}

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent Plain[128] = {};  // Xlib's own conversion of each event type hooked

bool Held = false;
XMappingEvent Merged{};

// Called by Xlib for every MappingNotify as it comes off the wire, and for
// every event of the keyboard extension, from which Xlib makes a
// MappingNotify of its own when the keys change. The event is converted as
// usual (which keeps Xlib's count of requests answered and its own keymap
// up to date); a MappingNotify is then kept out of the queue, and the held
// ones are merged into one.
Bool HoldMappingNotify(Display* display, XEvent* event, xEvent* wire) {
    if (!Plain[wire->u.u.type & 0x7f](display, event, wire)) return False;
    if (event->type != MappingNotify) return True;
    const XMappingEvent& m = event->xmapping;
    if (!Held) {
        Merged = m;
    } else if (Merged.request != m.request) {
        // Keys and modifiers both changed: a keyboard notice of every key
        // has SDL reload all of it, and Xlib too.
        Merged.request = MappingKeyboard;
        Merged.first_keycode = display->min_keycode;
        Merged.count = display->max_keycode - display->min_keycode + 1;
    } else if (m.request == MappingKeyboard) {
        int first = std::min(Merged.first_keycode, m.first_keycode);
        int end = std::max(Merged.first_keycode + Merged.count, m.first_keycode + m.count);
        Merged.first_keycode = first;
        Merged.count = end - first;
    }
    Merged.serial = m.serial;
    Held = true;
    return False;
}

void Hook(Display* display, int type, WireToEvent hook) {
    // Xlib takes the display's lock for the change itself.
    WireToEvent previous = XESetWireToEvent(display, type, hook);
    if (previous != hook) Plain[type] = previous;
}

}  // namespace

void* XDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

void EndOnLostXConnection(const char* displayName) {
    DisplayName = displayName ? displayName : "";
    XSetIOErrorHandler(OnIoError);
}

void HoldKeymapChanges(void* display) {
    auto* d = static_cast<Display*>(display);
    Hook(d, MappingNotify, HoldMappingNotify);
    int opcode = 0, xkbEvent = 0, xkbError = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(d, &opcode, &xkbEvent, &xkbError, &major, &minor) && xkbEvent > 0 && xkbEvent < 128)
        Hook(d, xkbEvent, HoldMappingNotify);
}

void ReleaseKeymapChange(void* display) {
    if (!Held) return;
    Held = false;
    XEvent e{};
    e.xmapping = Merged;
    XPutBackEvent(static_cast<Display*>(display), &e);
}
