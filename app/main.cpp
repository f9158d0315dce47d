// korvane: the game in its window. The SDL2 host around TForm1: create the
// window, run the event loop on this one thread, hand every event to the
// main window's handler, show the surface, quit when the window is closed.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/Icon.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "app/Replay.h"
#include "app/UnitKorvane.h"

namespace {

constexpr char Caption[] = "Trelmo Korvane (nedokončeno)";  // UTF-8, as SDL takes it
constexpr int WindowX = 203, WindowY = 111;
constexpr Uint32 TimerPeriodMs = 50;

// The client area is the SDL window's own size: SDL draws no frame of its own.
class WindowClientArea final : public ClientArea {
public:
    explicit WindowClientArea(SDL_Window* window) : window_(window) {}

    // Each call asks the window system only when the size really differs,
    // so a window that keeps its size costs nothing at the tick.
    void SetClientHeight(int32_t height) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (h != height) SDL_SetWindowSize(window_, w, height);
    }
    void SetClientWidth(int32_t width) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != width) SDL_SetWindowSize(window_, width, h);
    }

private:
    SDL_Window* window_;
};

// The timer runs on SDL's timer thread and only posts a tick event to the
// event loop. While one tick event waits in the queue no second one is
// posted, so ticks that fall due during a slow tick are merged into one, and
// every tick runs on the main thread between the other events.
Uint32 TickEvent = 0;
std::atomic<bool> TickQueued{false};

Uint32 OnTimer(Uint32 interval, void*) {
    if (!TickQueued.exchange(true)) {
        SDL_Event e{};
        e.type = TickEvent;
        if (SDL_PushEvent(&e) != 1) TickQueued = false;
    }
    return interval;
}

// Copies the surface, pixel for pixel, to the top-left of the window. Should
// the window be larger for a moment (between a resize and the next tick),
// the rest of it is black.
void Present(SDL_Window* window, SDL_Surface* image) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return;
    if (screen->w > image->w || screen->h > image->h) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Rect at{0, 0, image->w, image->h};
    SDL_BlitSurface(image, nullptr, screen, &at);
    SDL_UpdateWindowSurface(window);
}

bool OnImage(int x, int y) { return x >= 0 && x < Canvas::Width && y >= 0 && y < Canvas::Height; }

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

int main(int argc, char** argv) {
    // The command line is settled, the replay read and the recording made
    // before any window opens.
    GameOptions options;
    if (std::optional<int> status = ParseGameOptions(argc, argv, options, std::cout, std::cerr)) return *status;
    Recorder recorder(std::cerr);
    std::vector<ReplayStep> replay;
    if (std::optional<int> status = PrepareGame(options, recorder, replay, std::cerr)) return *status;
    DiscardUnlessPlayed unplayed{recorder};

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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return NoDisplay();
    SDL_Window* window = SDL_CreateWindow(Caption, WindowX, WindowY, ClientWidth, ClientHeight, SDL_WINDOW_RESIZABLE);
    if (!window) return Fail("cannot create the window");
    TickEvent = SDL_RegisterEvents(1);
    if (TickEvent == Uint32(-1)) return Fail("cannot register the timer event");

    WindowClientArea client(window);
    TForm1 Form1(client);
    Form1.FormCreate();
    GameDriver game(Form1, recorder.Recording() ? &recorder : nullptr, std::move(replay), std::cout, std::cerr);

    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, IconSize, IconSize, 32, SDL_PIXELFORMAT_RGBA32)) {
        DrawIcon(Form1.ImageList2, IconSize, static_cast<uint8_t*>(icon->pixels), icon->pitch);
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    // Image1's pixels, seen by SDL as they are: RGB bytes, rows top first.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(Form1.Image1.Pixels()), Canvas::Width,
                                                            Canvas::Height, 24, Canvas::Width * 3, SDL_PIXELFORMAT_RGB24);
    if (!image) return Fail("cannot wrap the drawing surface");

    if (SDL_AddTimer(TimerPeriodMs, OnTimer, nullptr) == 0) return Fail("cannot start the timer");
    SDL_StartTextInput();
    game.Start();
    unplayed.played = true;
    Present(window, image);

    // Mouse events belong to Image1: a press counts where it lands on it, and
    // from then on Image1 follows the pointer, wherever it goes, until the
    // last button held comes up.
    int buttonsHeld = 0;
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == TickEvent) {
            TickQueued = false;
            game.Timer();
            Present(window, image);
            game.Shown();
            continue;
        }
        switch (e.type) {
        case SDL_QUIT:  // the window manager closed the window, or a signal came
            // The game ends at once, and its window goes with its connection
            // to the display. Destroying the window first could race a
            // wake-up that SDL's timer thread has just sent to it on a
            // connection of its own: an X error, which would end the program
            // with status 1. The timer thread is stopped before the exit.
            SDL_QuitSubSystem(SDL_INIT_TIMER);
            game.Close();
            return 0;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Present(window, image);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (buttonsHeld == 0 && !OnImage(e.button.x, e.button.y)) break;
            buttonsHeld++;
            game.MouseDown(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state == 0) buttonsHeld = 0;  // a release that went elsewhere
            if (buttonsHeld > 0 || OnImage(e.motion.x, e.motion.y)) game.MouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (buttonsHeld == 0) break;
            buttonsHeld--;
            game.MouseUp(e.button.x, e.button.y);
            break;
        case SDL_TEXTINPUT:
            // The characters as typed, in UTF-8. The keys of the game are
            // plain letters; a character beyond ASCII can match none of them.
            for (const char* c = e.text.text; *c; c++)
                if (static_cast<unsigned char>(*c) < 0x80) game.Key(*c);
            break;
        default: break;
        }
    }
    return Fail("the event loop failed");
}
