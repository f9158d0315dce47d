// korvane: the game in its window. The SDL2 host around a game session: read
// the options, create the session and the window, loading what painting
// needs while the first tick is still to come, then one loop on this one
// thread that waits for the next 50 ms deadline or an event, hands every
// event to the session, runs the tick when it falls due and presents the
// picture; quit when the window is closed.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Options.h"
#include "app/record/GameFiles.h"
#include "app/record/Recorder.h"
#include "app/sdl/Icon.h"
#include "app/sdl/Presenter.h"
#include "app/sdl/XDisplay.h"
#include "app/session/GameSession.h"

namespace {

constexpr char Caption[] = "Trelmo Korvane (nedokončeno)";  // UTF-8, as SDL takes it
constexpr int WindowX = 203, WindowY = 111;

using Clock = std::chrono::steady_clock;
constexpr Clock::duration TickPeriod = std::chrono::milliseconds(50);

// The client area is the SDL window's own size: SDL draws no frame of its
// own. The game asks for its 530 x 340; the window has that many picture
// pixels, each `scale` screen pixels wide and high.
class WindowClientArea final : public ClientArea {
public:
    // Until the window exists there is nothing to size: the window is made
    // at the size these calls would give it.
    void Attach(SDL_Window* window, int32_t scale) {
        window_ = window;
        scale_ = scale;
    }

    // Each call asks the window system only when the size really differs,
    // so a window that keeps its size costs nothing at the tick.
    void SetClientHeight(int32_t height) override {
        if (!window_) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (h != height * scale_) SDL_SetWindowSize(window_, w, height * scale_);
    }
    void SetClientWidth(int32_t width) override {
        if (!window_) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != width * scale_) SDL_SetWindowSize(window_, width * scale_, h);
    }

private:
    SDL_Window* window_ = nullptr;
    int32_t scale_ = 1;
};

// Window pixels to picture pixels: divided by the scale, rounding down, also
// left of and above the window (where a drag may go).
int32_t ToPicture(int32_t v, int32_t scale) { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); }

bool OnImage(int32_t x, int32_t y) { return x >= 0 && x < Canvas::Width && y >= 0 && y < Canvas::Height; }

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

// Everything that reaches the game between ticks comes through here: the
// mouse on Image1 and the typed characters. Mouse events belong to Image1:
// a press counts where it lands on it, and from then on Image1 follows the
// pointer, wherever it goes, until the last button held comes up. They go
// on to the game session (which records them, or drops them while a replay
// plays).
struct Dispatch {
    GameSession& Game;
    int32_t Scale;
    int ButtonsHeld = 0;

    void MouseDown(int32_t wx, int32_t wy) {
        const int32_t x = ToPicture(wx, Scale), y = ToPicture(wy, Scale);
        if (ButtonsHeld == 0 && !OnImage(x, y)) return;
        ButtonsHeld++;
        Game.MouseDown(x, y);
    }
    void MouseMove(int32_t wx, int32_t wy, uint32_t buttons) {
        const int32_t x = ToPicture(wx, Scale), y = ToPicture(wy, Scale);
        if (buttons == 0) ButtonsHeld = 0;  // a release that went elsewhere
        if (ButtonsHeld > 0 || OnImage(x, y)) Game.MouseMove(x, y);
    }
    void MouseUp(int32_t wx, int32_t wy) {
        if (ButtonsHeld == 0) return;
        ButtonsHeld--;
        Game.MouseUp(ToPicture(wx, Scale), ToPicture(wy, Scale));
    }
    // The characters as typed, in UTF-8. The keys of the game are plain
    // letters; a character beyond ASCII can match none of them.
    void Text(const char* text) {
        for (const char* c = text; *c; c++)
            if (static_cast<unsigned char>(*c) < 0x80) Game.Key(*c);
    }
};

// The display and the window, scaled as the options ask, with the game's
// icon; where there is none, the exit status, after the message.
struct HostWindow {
    SDL_Window* window = nullptr;
    void* xdisplay = nullptr;  // where the display is X's
    int32_t scale = 1;
};

std::optional<int> OpenWindow(const Options& options, const SpriteList& icons, HostWindow& w) {
    // The game draws its own picture; a plain window surface is all it needs
    // and costs a fraction of an accelerated renderer. A window like any other
    // for the compositor, too (SDL would ask it to step aside, as for a game
    // that fills the screen).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Only the desktop's own display servers, X first (also under Wayland);
    // never SDL's invisible stand-ins, which would leave the game running with
    // no window at all. SDL_VIDEODRIVER still chooses, where it is set.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    // No timer: the loop below waits for the ticks itself.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return NoDisplay();
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) EndOnLostXConnection(std::getenv("DISPLAY"));

    w.scale = options.Scale;
    if (options.ScaleAuto) {
        SDL_Rect usable{};
        w.scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? AutoScale(usable.w, usable.h) : 1;
    }
    w.window = SDL_CreateWindow(Caption, WindowX, WindowY, ClientWidth * w.scale, ClientHeight * w.scale,
                                SDL_WINDOW_RESIZABLE);
    if (!w.window) return Fail("cannot create the window");
    w.xdisplay = XDisplayOf(w.window);
    if (w.xdisplay) HoldKeymapChanges(w.xdisplay);
    SDL_StartTextInput();
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, IconSize, IconSize, 32, SDL_PIXELFORMAT_RGBA32)) {
        DrawIcon(icons, IconSize, static_cast<uint8_t*>(icon->pixels), icon->pitch);
        SDL_SetWindowIcon(w.window, icon);
        SDL_FreeSurface(icon);
    }
    return std::nullopt;
}

// Until the deadline (`now` is before it): waits for the first event, in whole milliseconds
// rounded up so that it never wakes just before it, then takes the events
// that came, handing each on, but never past the deadline. False when the
// window was closed.
bool DispatchEvents(Clock::time_point now, Clock::time_point next, Dispatch& to, Presenter& presenter) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, int(left))) return true;
    bool repaint = false;  // the window system lost what the window showed
    do {
        switch (e.type) {
        case SDL_QUIT:  // the window manager closed the window, or a signal came
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: repaint = true; break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: to.MouseDown(e.button.x, e.button.y); break;
        case SDL_MOUSEMOTION: to.MouseMove(e.motion.x, e.motion.y, e.motion.state); break;
        case SDL_MOUSEBUTTONUP: to.MouseUp(e.button.x, e.button.y); break;
        case SDL_TEXTINPUT: to.Text(e.text.text); break;
        default: break;
        }
    } while (Clock::now() < next && SDL_PollEvent(&e));
    // Once for all the exposes that came together (a window dragged
    // across sends many).
    if (repaint) {
        presenter.ShowWhole();
        presenter.Present(to.Game.Picture(), to.Game.Form().painter);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "korvane: %s\n", error.c_str());
        return 2;
    }
    if (options.Help || options.Version) {
        std::fputs(options.Help ? Usage() : VersionText(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The replay is read and the recording made before any window opens.
    Recorder recorder(std::cerr);
    std::vector<ReplayStep> replay;
    if (std::optional<int> status = PrepareGame(options.Record, options.Replay, recorder, replay, std::cerr))
        return *status;
    DiscardUnlessPlayed unplayed{recorder};

    // The game session is made first, and its timer runs from then: the
    // sheets (decoded as the main window is made) and the font are loaded,
    // and the display is opened and the window mapped, while the first tick
    // is still to come, so that it paints at once and no tick ever waits for
    // them. The ticks fall due every 50 ms on deadlines counted from that
    // moment, so they keep their rhythm whatever each one costs. Ticks that
    // fell due during a stall are merged into one, and the next comes on the
    // same rhythm.
    WindowClientArea client;
    GameSession game(client);
    Clock::time_point next = Clock::now() + TickPeriod;
    game.Form().LoadAssets();
    HostWindow window;
    if (std::optional<int> status = OpenWindow(options, game.Form().ImageList2, window)) return *status;
    client.Attach(window.window, window.scale);

    game.Create();
    game.Start(std::move(replay), recorder.Recording() ? &recorder : nullptr, std::cout, std::cerr);
    unplayed.played = true;
    Presenter presenter(window.window, window.scale);
    presenter.Present(game.Picture(), game.Form().painter);

    Dispatch to{game, window.scale};
    for (;;) {
        Clock::time_point now = Clock::now();
        if (now >= next) {
            if (window.xdisplay) ReleaseKeymapChange(window.xdisplay);
            game.Tick();
            presenter.Present(game.Picture(), game.Form().painter);
            game.Shown();
            next += TickPeriod;
            now = Clock::now();
            while (next <= now) next += TickPeriod;
        }
        if (!DispatchEvents(now, next, to, presenter)) break;
    }
    // The game ends at once, and its window goes with its connection to the
    // display; a recording gets its last line.
    game.Close();
    return 0;
}
