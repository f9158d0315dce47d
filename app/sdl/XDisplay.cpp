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
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/Xlibint.h>  // the wire form of an event, for XESetWireToEvent
#undef min
#undef max

namespace {

std::string DisplayName;
void (*LastWords)(void*) = nullptr;
void* LastWordsOf = nullptr;

int OnIoError(Display*) {
    // The server has gone (it closed, crashed or was killed) or the link to
    // it broke. Nothing of the window can be saved; end in the game's words.
    // Xlib would end the process anyway once this returns.
    int err = errno;
    if (LastWords) LastWords(LastWordsOf);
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

// The configure notices of each window, as with the keymap: converted as
// usual, then kept out of the queue, the last one standing for all. One is
// held for the game's window; the rare notice of another window goes on.
bool ConfigureHeld = false;
XConfigureEvent LastConfigure{};

Bool HoldConfigureNotify(Display* display, XEvent* event, xEvent* wire) {
    if (!Plain[ConfigureNotify](display, event, wire)) return False;
    if (ConfigureHeld && event->xconfigure.window != LastConfigure.window) return True;
    LastConfigure = event->xconfigure;
    ConfigureHeld = true;
    return False;
}

Window OwnWindow = 0;
XErrorHandler PlainErrorHandler = nullptr;

// A request about a window that went before the server saw it (a window
// manager's frame, taken away as the game's window is unmapped; the source
// of a drag) fails with BadWindow or BadDrawable, through no fault of the
// game, which goes on. Any other error, and one about the game's own
// window, ends the game as it always did.
int OnError(Display* display, XErrorEvent* error) {
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (gone && error->resourceid != OwnWindow) return 0;
    return PlainErrorHandler ? PlainErrorHandler(display, error) : 0;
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

void SayLastWordsOnLostXConnection(void (*lastWords)(void*), void* context) {
    LastWords = lastWords;
    LastWordsOf = context;
}

void ForgiveGoneWindows(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    OwnWindow = info.info.x11.window;
    XErrorHandler previous = XSetErrorHandler(OnError);
    if (previous != OnError) PlainErrorHandler = previous;
}

void HoldConfigureNotices(void* display) { Hook(static_cast<Display*>(display), ConfigureNotify, HoldConfigureNotify); }

void HoldKeymapChanges(void* display) {
    auto* d = static_cast<Display*>(display);
    Hook(d, MappingNotify, HoldMappingNotify);
    int opcode = 0, xkbEvent = 0, xkbError = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(d, &opcode, &xkbEvent, &xkbError, &major, &minor) && xkbEvent > 0 && xkbEvent < 128)
        Hook(d, xkbEvent, HoldMappingNotify);
}

bool ReleaseHeldNotices(void* display) {
    const bool any = ConfigureHeld || Held;
    if (ConfigureHeld) {
        ConfigureHeld = false;
        XEvent e{};
        e.xconfigure = LastConfigure;
        XPutBackEvent(static_cast<Display*>(display), &e);
    }
    if (Held) {
        Held = false;
        XEvent e{};
        e.xmapping = Merged;
        XPutBackEvent(static_cast<Display*>(display), &e);
    }
    return any;
}

namespace {

bool X11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

}  // namespace

void SetOldTitle(SDL_Window* window, const char* caption) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Window(window, display, xwindow)) return;
    char* list[] = {const_cast<char*>(caption)};
    XTextProperty text{};
    if (Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &text) != Success) return;
    XSetWMName(display, xwindow, &text);
    XFree(text.value);
}

bool LeaveMaximized(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Window(window, display, xwindow)) return false;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom vert = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horz = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, xwindow, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) !=
        Success)
        return false;
    bool maximized = false, fullscreen = false;
    if (data && format == 32)
        for (unsigned long i = 0; i < count; i++) {
            const Atom a = reinterpret_cast<const unsigned long*>(data)[i];
            maximized |= a == vert || a == horz;
            fullscreen |= a == full;
        }
    if (data) XFree(data);
    if (!maximized && !fullscreen) return false;
    // The window manager's protocol: a client message to the root window,
    // 0 to remove, up to two states at once.
    auto remove = [&](Atom first, Atom second) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xwindow;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 0;
        e.xclient.data.l[1] = long(first);
        e.xclient.data.l[2] = long(second);
        e.xclient.data.l[3] = 1;  // a normal program asks
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    };
    if (fullscreen) remove(full, None);
    if (maximized) remove(vert, horz);
    XFlush(display);
    return true;
}
