#include "app/sdl/Window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/sdl/Icon.h"
#include "app/sdl/Platform.h"

namespace {

constexpr char Caption[] = "Trelmo Korvane (nedokončeno)";  // UTF-8, as SDL takes it

int NoDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        std::fprintf(stderr, "korvane: cannot open the display \"%s\": %s\n", display, SDL_GetError());
    else
        std::fprintf(stderr, "korvane: cannot open the display (DISPLAY is not set): %s\n", SDL_GetError());
    return 1;
}

int Fail(const char* what) {
    std::fprintf(stderr, "korvane: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

}  // namespace

std::optional<int> OpenWindow(const Options& options, const SpriteList& icons, HostWindow& w) {
    // The game draws its own picture; a plain window surface is all it needs
    // and costs a fraction of an accelerated renderer. A window like any other
    // for the compositor, too (SDL would ask it to step aside, as for a game
    // that fills the screen).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Only the desktop's own display servers (app/sdl/Platform.h);
    // SDL_VIDEODRIVER still chooses, where it is set.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers());
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the game's own (CatchEndSignals)
    // No timer: the game's loop (main.cpp) waits for the ticks itself.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return NoDisplay();
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) EndOnLostXConnection(std::getenv("DISPLAY"));

    w.scale = options.Scale;
    if (options.ScaleAuto) {
        SDL_Rect usable{};
        w.scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? AutoScale(usable.w, usable.h) : 1;
    }
    w.placer.emplace(options, w.scale);
    const WindowPlace place = w.placer->First();
    w.window = SDL_CreateWindow(Caption, place.X, place.Y, ClientWidth * w.scale, ClientHeight * w.scale,
                                SDL_WINDOW_RESIZABLE);
    if (!w.window) return Fail("cannot create the window");
    SetOldTitle(w.window, Caption);
    w.xdisplay = XDisplayOf(w.window);
    if (w.xdisplay) {
        HoldKeymapChanges(w.xdisplay);
        HoldConfigureNotices(w.xdisplay);
        ForgiveGoneWindows(w.window);
    }
    SDL_StartTextInput();
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, IconSize, IconSize, 32, SDL_PIXELFORMAT_RGBA32)) {
        DrawIcon(icons, IconSize, static_cast<uint8_t*>(icon->pixels), icon->pitch);
        SDL_SetWindowIcon(w.window, icon);
        SDL_FreeSurface(icon);
    }
    return std::nullopt;
}
