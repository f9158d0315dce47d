// korvane: the game in its window. The SDL2 host around a game session: read
// the options, create the host game and the window, loading what painting
// needs while the first tick is still to come, then one loop on this one
// thread that waits for the next deadline (every 50 ms, or a replay's period
// at its speed) or an event, hands every event to the host game, runs the
// tick when it falls due and presents the picture; quit when the window is
// closed.
#include <SDL.h>
#include <signal.h>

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
#include "app/host/HostGame.h"
#include "app/sdl/EndSignals.h"
#include "app/sdl/Icon.h"
#include "app/sdl/Pointers.h"
#include "app/sdl/Presenter.h"
#include "app/sdl/XDisplay.h"

namespace {

constexpr char Caption[] = "Trelmo Korvane (nedokončeno)";  // UTF-8, as SDL takes it

// SIGTERM, SIGINT and SIGHUP (the terminal went) end the game as the close
// does, its recording closed; the loop looks for them between events, and a
// replay's long runs ask for them as they go, so they take effect whatever
// is queued. A pipe that is gone is a message lost, not the end of the game.
volatile sig_atomic_t EndAsked = 0;

void AskEnd(int) {
    EndAsked = 1;
    EndNowWhileOpening();
}

void CatchEndSignals() {
    struct sigaction a {};
    a.sa_handler = AskEnd;
    sigemptyset(&a.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &a, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

// In the middle of a replay's long run: whether the game is to end, by a
// signal or by the close (which comes as an event, so the events are read
// into SDL's queue to see it; they are handled after the run).
bool EndComing() {
    if (EndAsked) return true;
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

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
        if (h == height * scale_) return;
        Unmaximize();
        SDL_SetWindowSize(window_, w, height * scale_);
    }
    void SetClientWidth(int32_t width) override {
        if (!window_) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w == width * scale_) return;
        Unmaximize();
        SDL_SetWindowSize(window_, width * scale_, h);
    }

private:
    // A maximized or fullscreen window keeps the size the window manager
    // gave it whatever the program asks: it is brought out of that first.
    void Unmaximize() {
        if (LeaveMaximized(window_)) return;
        const Uint32 flags = SDL_GetWindowFlags(window_);
        if (flags & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
        if (flags & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
    }

    SDL_Window* window_ = nullptr;
    int32_t scale_ = 1;
};

int NoDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        std::fprintf(stderr, "korvane: cannot open the display \"%s\": %s\n", display, SDL_GetError());
    else
        std::fprintf(stderr, "korvane: cannot open the display (DISPLAY is not set): %s\n", SDL_GetError());
    return 1;
}

// A window larger than the plain one is placed wholly on the work area, its
// frame too. The frame is known only once the window manager has framed the
// mapped window: until then the window is placed as if it had none, and
// then moved once by what the frame takes. Where it cannot fit at all, one
// line says so.
class Placer {
public:
    // Where the screen's work area cannot be had, the window opens where the
    // plain one does.
    Placer(const Options& options, int32_t scale) : plain_(options.Scale == 1 && !options.ScaleAuto), scale_(scale) {
        if (!plain_ && SDL_GetDisplayUsableBounds(0, &usable_) != 0) plain_ = true;
    }

    // Where the window is made.
    WindowPlace First() {
        place_ = Place(FrameSize{});
        if (!plain_ && !place_.Fits) Tell(FrameSize{});
        return place_;
    }

    // At the ticks after the window was made, until its frame is known (or
    // for a second, after which there is none).
    void Settle(SDL_Window* window) {
        if (plain_ || settled_) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
            (top == 0 && left == 0 && bottom == 0 && right == 0)) {
            settled_ = ++ticks_ >= 20;
            return;
        }
        settled_ = true;
        const FrameSize frame{left, right, top, bottom};
        const WindowPlace place = Place(frame);
        if (place.X != place_.X || place.Y != place_.Y) SDL_SetWindowPosition(window, place.X, place.Y);
        if (!place.Fits && place_.Fits) Tell(frame);
        place_ = place;
    }

private:
    WindowPlace Place(FrameSize frame) const {
        return PlaceWindow(plain_, ClientWidth * scale_, ClientHeight * scale_,
                           ScreenArea{usable_.x, usable_.y, usable_.w, usable_.h}, frame);
    }

    void Tell(FrameSize frame) const {
        const int32_t w = ClientWidth * scale_, h = ClientHeight * scale_;
        std::fprintf(stderr, "korvane: at scale %d the window, %d x %d", int(scale_), int(w), int(h));
        if (frame.Left || frame.Right || frame.Top || frame.Bottom)
            std::fprintf(stderr, " (%d x %d with its frame)", int(w + frame.Left + frame.Right),
                         int(h + frame.Top + frame.Bottom));
        std::fprintf(stderr, ", does not fit in the screen's work area of %d x %d\n", usable_.w, usable_.h);
    }

    bool plain_;
    int32_t scale_;
    SDL_Rect usable_{};
    WindowPlace place_;
    bool settled_ = false;
    int ticks_ = 0;
};

int Fail(const char* what) {
    std::fprintf(stderr, "korvane: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

// Everything that reaches the game between ticks comes through here, in
// window pixels, handed on in the picture's.
struct Dispatch {
    HostGame& Game;
    int32_t Scale;

    int32_t P(int32_t v) const { return HostGame::ToPicture(v, Scale); }
    // The characters as typed, in UTF-8. The keys of the game are plain
    // letters; a character beyond ASCII can match none of them.
    void Text(const char* text) {
        for (const char* c = text; *c; c++)
            if (static_cast<unsigned char>(*c) < 0x80) Game.Character(*c);
    }
    // The keys that type no character: the replay's seeks and its take-over.
    void Key(SDL_Keycode key) {
        switch (key) {
        case SDLK_LEFT: Game.Key(HostInput::ReplayKey::Back); break;
        case SDLK_RIGHT: Game.Key(HostInput::ReplayKey::On); break;
        case SDLK_HOME: Game.Key(HostInput::ReplayKey::Start); break;
        case SDLK_END: Game.Key(HostInput::ReplayKey::End); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Game.Key(HostInput::ReplayKey::TakeOver); break;
        default: break;
        }
    }
};

// The display and the window, scaled as the options ask, with the game's
// icon; where there is none, the exit status, after the message.
struct HostWindow {
    SDL_Window* window = nullptr;
    void* xdisplay = nullptr;  // where the display is X's
    int32_t scale = 1;
    std::optional<Placer> placer;  // where it is on the screen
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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the game's own, above
    // No timer: the loop below waits for the ticks itself.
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

// The host's clock, as the game counts it.
HostGame::Time Now() {
    return std::chrono::duration_cast<HostGame::Time>(std::chrono::steady_clock::now().time_since_epoch());
}

// The frame the game has to show, shown, and the pointer as it asks.
void Show(HostGame& game, Presenter& presenter) {
    const HostGame::Frame frame = game.TakeFrame(Now());
    presenter.Present(frame.Picture, frame.Whole, frame.Parts);
    game.Shown();
}

// Until the deadline (`now` is before it): waits for the first event, in whole milliseconds
// rounded up so that it never wakes just before it, then takes the events
// that came, handing each on, but never past the deadline. False when the
// window was closed or an end was asked for.
bool DispatchEvents(HostGame::Time now, HostGame::Time next, Dispatch& to, Presenter& presenter,
                    Pointers& pointers) {
    HostGame& game = to.Game;
    const int64_t left = std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, int(left))) return !EndAsked;
    do {
        switch (e.type) {
        case SDL_QUIT:  // the window manager closed the window, or a signal came
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // The window system lost what the window showed.
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: game.ShowWhole(); break;
            case SDL_WINDOWEVENT_LEAVE: game.PointerLeft(); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: game.MouseDown(to.P(e.button.x), to.P(e.button.y)); break;
        case SDL_MOUSEMOTION: game.MouseMove(to.P(e.motion.x), to.P(e.motion.y), e.motion.state != 0); break;
        case SDL_MOUSEBUTTONUP: game.MouseUp(to.P(e.button.x), to.P(e.button.y)); break;
        case SDL_TEXTINPUT: to.Text(e.text.text); break;
        case SDL_KEYDOWN: to.Key(e.key.keysym.sym); break;
        default: break;
        }
    } while (!EndAsked && Now() < next && SDL_PollEvent(&e));
    // Once for all the events that came together (a window dragged across
    // sends many exposes).
    if (game.FrameDue()) Show(game, presenter);
    pointers.Show(game.PointerShape());
    return !EndAsked;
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
        if (std::fflush(stdout) == 0) return 0;
        std::fputs("korvane: cannot write the output\n", stderr);
        return 1;
    }
    CatchEndSignals();
    // The replay is read and the recording made before any window opens.
    Recorder recorder(std::cerr);
    std::vector<ReplayStep> replay;
    if (std::optional<int> status =
            PrepareGame(options.Record, options.Replay, recorder, replay, std::cerr, [] { return !EndAsked; }))
        return *status;
    DiscardUnlessPlayed unplayed{recorder};
    // Should the display go before the game starts, the recording goes too.
    SayLastWordsOnLostXConnection([](void* r) { static_cast<Recorder*>(r)->Discard(); }, &recorder);

    // The game is made first, and its clock runs from then: the sheets
    // (decoded as the main window is made) and the font are loaded, and the
    // display is opened and the window mapped, while the first tick is
    // still to come, so that it paints at once and no tick ever waits for
    // them (see HostGame for the clock's rule).
    WindowClientArea client;
    HostGame game(client, std::cout, std::cerr);
    game.StartClock(Now());
    game.LoadAssets();
    HostWindow window;
    {
        OpeningWindow opening(recorder.Recording() ? options.Record.c_str() : nullptr);
        if (EndAsked) return 0;  // an end asked before now: the handler only noted it
        if (std::optional<int> status = OpenWindow(options, game.Icons(), window)) return *status;
    }
    client.Attach(window.window, window.scale);
    if (EndAsked) return 0;

    game.EndWhen(EndComing);
    game.Start(options.Replay.empty() ? std::nullopt : std::optional(std::move(replay)),
               recorder.Recording() ? &recorder : nullptr, options.Assist, Now());
    unplayed.played = true;
    SayLastWordsOnLostXConnection([](void* g) { static_cast<HostGame*>(g)->Close(); }, &game);
    if (game.Replaying()) std::cout << "korvane: the replay's keys: " << ReplayKeysHelp << std::endl;
    Presenter presenter(window.window, window.scale);
    Pointers pointers(options.Assist);
    presenter.PaintInPlace(game.Picture(), game.Scratch());
    Show(game, presenter);

    Dispatch to{game, window.scale};
    while (!EndAsked) {
        if (game.Due(Now())) {
            // What the held notices say is known before the tick: the
            // client area it restores is the one the window has.
            if (window.xdisplay && ReleaseHeldNotices(window.xdisplay)) SDL_PumpEvents();
            game.Tick();
            window.placer->Settle(window.window);
            Show(game, presenter);
            pointers.Show(game.PointerShape());
            game.Caught(Now());
        }
        const HostGame::Time now = Now();
        if (!DispatchEvents(now, game.Next(now), to, presenter, pointers)) break;
    }
    // The game ends at once (closed, or by a signal), and its window goes
    // with its connection to the display; a recording gets its last line.
    game.Close();
    return 0;
}
