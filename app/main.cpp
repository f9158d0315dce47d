// korvane: the game in its window. The SDL2 host around TForm1: read the
// options, create the window, load what painting needs while the first tick
// is still to come, then one loop on this one thread that waits for the next
// 50 ms deadline or an event, hands every event to the main window's
// handler, runs the tick when it falls due and shows what changed; quit when
// the window is closed.
#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Icon.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "app/Replay.h"
#include "app/UnitKorvane.h"
#include "app/XDisplay.h"

namespace {

constexpr char Caption[] = "Trelmo Korvane (nedokončeno)";  // UTF-8, as SDL takes it
constexpr int WindowX = 203, WindowY = 111;

using Clock = std::chrono::steady_clock;
constexpr Clock::duration TickPeriod = std::chrono::milliseconds(50);
// The steps of a replay played between two looks at the window: a few
// milliseconds of the slowest.
constexpr int64_t ReplaySlice = 4096;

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

// Shows Image1 in the window, each pixel as a square of scale x scale. The
// picture last sent is kept, and only the squares of 20 x 20 picture pixels
// that differ from it are sent again; nothing at all when nothing changed.
// At scale 1, where the window surface is in the picture's own format, the
// surface itself is that picture; otherwise a copy of it is kept. Whenever
// the window system may have lost what the window showed (it was exposed,
// restored, resized) the whole picture goes again.
class Presenter {
public:
    Presenter(SDL_Window* window, int32_t scale) : window_(window), scale_(scale) {}

    void ShowWhole() { whole_ = true; }

    void Present(const Canvas& image) {
        // A window resized far beyond the picture (say to 20000 x 20000) gets
        // no surface of that size: the next tick brings it back to the
        // picture's size, and then it is shown whole.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const int64_t pictureArea = int64_t(Canvas::Width) * scale_ * Canvas::Height * scale_;
        if (int64_t(w) * h > 4 * pictureArea) {
            whole_ = true;
            return;
        }
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen) return;
        const bool direct = scale_ == 1 && screen->format->format == SDL_PIXELFORMAT_RGB888 &&
                            screen->w >= Canvas::Width && screen->h >= Canvas::Height;
        // SDL may make the surface of a resized window anew at the same
        // address: one of another size is new all the same.
        if (screen != screen_ || screen->w != screenW_ || screen->h != screenH_ || direct != direct_) {
            screen_ = screen;
            screenW_ = screen->w;
            screenH_ = screen->h;
            direct_ = direct;
            whole_ = true;
        }
        if (!direct) shown_.resize(size_t(Canvas::Width) * Canvas::Height);
        const uint32_t* now = image.Pixels();
        if (whole_) {
            // Should the window be larger for a moment (between a resize
            // and the next tick), the rest of it is black.
            if (screen->w > Canvas::Width * scale_ || screen->h > Canvas::Height * scale_)
                SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
            if (!direct) std::memcpy(shown_.data(), now, shown_.size() * 4);
            Copy(screen, now, 0, 0, Canvas::Width, Canvas::Height);
            SDL_UpdateWindowSurface(window_);
            whole_ = false;
            return;
        }
        rects_.clear();
        constexpr int32_t Stride = Canvas::Width;
        constexpr int32_t Columns = (Canvas::Width + Tile - 1) / Tile;
        static_assert(Columns <= 32, "a band's changed tiles are one 32-bit mask");
        for (int32_t top = 0; top < Canvas::Height; top += Tile) {
            const int32_t bottom = std::min(top + Tile, Canvas::Height);
            uint32_t changed = 0;
            for (int32_t y = top; y < bottom; y++) {
                const uint32_t* a = now + y * Stride;
                const uint32_t* b = Shown(screen, y);
                if (std::memcmp(a, b, Stride * 4) == 0) continue;
                for (int32_t c = 0; c < Columns; c++) {
                    if (changed & (1u << c)) continue;
                    const int32_t words = std::min(Tile, Stride - c * Tile);
                    if (std::memcmp(a + c * Tile, b + c * Tile, size_t(words) * 4) != 0) changed |= 1u << c;
                }
            }
            // Runs of changed tiles side by side go as one rectangle.
            for (int32_t c = 0; c < Columns;) {
                if (!(changed & (1u << c))) {
                    c++;
                    continue;
                }
                int32_t end = c;
                while (end < Columns && (changed & (1u << end))) end++;
                const int32_t left = c * Tile, right = std::min(end * Tile, Canvas::Width);
                if (!direct)
                    for (int32_t y = top; y < bottom; y++)
                        std::memcpy(shown_.data() + y * Stride + left, now + y * Stride + left, size_t(right - left) * 4);
                Copy(screen, now, left, top, right, bottom);
                // Only what lies inside the surface goes: the window may be
                // smaller than the picture until the next tick, and the
                // window system refuses a rectangle beyond it.
                const SDL_Rect square{left * scale_, top * scale_, (right - left) * scale_, (bottom - top) * scale_};
                const SDL_Rect surface{0, 0, screen->w, screen->h};
                SDL_Rect inside;
                if (SDL_IntersectRect(&square, &surface, &inside)) rects_.push_back(inside);
                c = end;
            }
        }
        if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
    }

private:
    static constexpr int32_t Tile = 20;

    // Row y of the picture last sent.
    const uint32_t* Shown(const SDL_Surface* screen, int32_t y) const {
        if (!direct_) return shown_.data() + size_t(y) * Canvas::Width;
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) + size_t(y) * screen->pitch);
    }

    // The picture pixels [left, right) x [top, bottom) into the surface,
    // enlarged; whatever falls outside a smaller surface is left out.
    void Copy(SDL_Surface* screen, const uint32_t* picture, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        const int32_t n = scale_;
        right = std::min(right, (screen->w + n - 1) / n);
        bottom = std::min(bottom, (screen->h + n - 1) / n);
        if (left >= right || top >= bottom) return;
        if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
        const SDL_PixelFormat* f = screen->format;
        // The window's own format is nearly always the picture's: 0x00RRGGBB
        // words (with an opaque alpha where the window has one).
        const bool xrgb = f->format == SDL_PIXELFORMAT_RGB888 || f->format == SDL_PIXELFORMAT_ARGB8888;
        const uint32_t alpha = f->format == SDL_PIXELFORMAT_ARGB8888 ? 0xff000000u : 0;
        const int32_t bpp = f->BytesPerPixel;
        const int32_t x0 = left * n, x1 = std::min(right * n, screen->w);
        for (int32_t y = top; y < bottom; y++) {
            const uint32_t* src = picture + size_t(y) * Canvas::Width + left;
            const int32_t sy = y * n;
            auto* row = static_cast<uint8_t*>(screen->pixels) + size_t(sy) * screen->pitch;
            if (xrgb && n == 1 && alpha == 0) {  // the common case: a plain copy
                std::memcpy(reinterpret_cast<uint32_t*>(row) + x0, src, size_t(x1 - x0) * 4);
            } else if (xrgb) {
                auto* out = reinterpret_cast<uint32_t*>(row) + x0;
                for (int32_t x = x0, i = 0; x < x1; i++) {
                    const uint32_t p = src[i] | alpha;
                    for (int32_t k = 0; k < n && x < x1; k++, x++) *out++ = p;
                }
            } else {
                for (int32_t x = x0; x < x1; x++) {
                    const uint32_t s = src[x / n - left];
                    const Uint32 p = SDL_MapRGB(f, uint8_t(s >> 16), uint8_t(s >> 8), uint8_t(s));
                    std::memcpy(row + size_t(x) * bpp, reinterpret_cast<const uint8_t*>(&p) +
                                (SDL_BYTEORDER == SDL_BIG_ENDIAN ? 4 - bpp : 0), bpp);
                }
            }
            // The other rows of the enlarged pixels are the same row again.
            for (int32_t k = 1; k < n && sy + k < screen->h; k++)
                std::memcpy(row + size_t(k) * screen->pitch + size_t(x0) * bpp, row + size_t(x0) * bpp,
                            size_t(x1 - x0) * bpp);
        }
        if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    }

    SDL_Window* window_;
    int32_t scale_;
    bool whole_ = true;
    bool direct_ = false;            // the surface is the picture last sent
    SDL_Surface* screen_ = nullptr;  // the window surface last drawn into
    int screenW_ = 0, screenH_ = 0;  // and its size
    std::vector<uint32_t> shown_;    // else the picture as last sent, 0x00RRGGBB rows top first
    std::vector<SDL_Rect> rects_;
};

// Window pixels to picture pixels: divided by the scale, rounding down, also
// left of and above the window (where a drag may go).
int32_t ToPicture(int32_t v, int32_t scale) { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); }

bool OnImage(int32_t x, int32_t y) { return x >= 0 && x < Canvas::Width && y >= 0 && y < Canvas::Height; }

// SIGTERM, SIGINT and SIGHUP (the terminal went) end the game as the close
// does, its recording closed; the loop looks for them between events, so
// they take effect whatever is queued. A pipe that is gone is a message
// lost, not the end of the game.
volatile sig_atomic_t EndAsked = 0;

void AskEnd(int) { EndAsked = 1; }

void CatchEndSignals() {
    struct sigaction a {};
    a.sa_handler = AskEnd;
    sigemptyset(&a.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &a, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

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
// on to the main window through the driver (which records them, or drops
// them while a replay plays).
struct Dispatch {
    GameDriver& Game;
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
    CatchEndSignals();
    // The replay is read and the recording made before any window opens.
    Recorder recorder(std::cerr);
    ReplayReader replay;
    if (std::optional<int> status = PrepareGame(options, recorder, replay, std::cerr, [] { return !EndAsked; }))
        return *status;
    DiscardUnlessPlayed unplayed{recorder};

    // The main window is made first, and its timer runs from then: the
    // sheets (decoded as the main window is made) and the font are loaded,
    // and the display is opened and the window mapped, while the first tick
    // is still to come, so that it paints at once and no tick ever waits for
    // them. The ticks fall due every 50 ms on deadlines counted from that
    // moment, so they keep their rhythm whatever each one costs. Ticks that
    // fell due during a stall are merged into one, and the next comes on the
    // same rhythm.
    WindowClientArea client;
    TForm1 Form1(client);
    Clock::time_point next = Clock::now() + TickPeriod;
    Form1.LoadAssets();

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
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        EndOnLostXConnection(std::getenv("DISPLAY"));
        SayLastWordsOnLostXConnection([](void* r) { static_cast<Recorder*>(r)->Discard(); }, &recorder);
    }
    if (EndAsked) return 0;

    int32_t scale = options.Scale;
    if (options.ScaleAuto) {
        SDL_Rect usable{};
        scale = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? AutoScale(usable.w, usable.h) : 1;
    }

    SDL_Window* window = SDL_CreateWindow(Caption, WindowX, WindowY, ClientWidth * scale, ClientHeight * scale,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) return Fail("cannot create the window");
    client.Attach(window, scale);
    void* xdisplay = XDisplayOf(window);
    if (xdisplay) {
        HoldKeymapChanges(xdisplay);
        HoldConfigureNotices(xdisplay);
        ForgiveGoneWindows(window);
    }
    SDL_StartTextInput();
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, IconSize, IconSize, 32, SDL_PIXELFORMAT_RGBA32)) {
        DrawIcon(Form1.ImageList2, IconSize, static_cast<uint8_t*>(icon->pixels), icon->pitch);
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    Form1.FormCreate();
    if (EndAsked) return 0;
    GameDriver game(Form1, recorder.Recording() ? &recorder : nullptr, options.Replay.empty() ? nullptr : &replay,
                    std::cout, std::cerr);
    game.CatchUp(ReplaySlice);
    unplayed.played = true;
    SayLastWordsOnLostXConnection([](void* g) { static_cast<GameDriver*>(g)->Close(); }, &game);
    Presenter presenter(window, scale);
    presenter.Present(Form1.Image1);

    Dispatch to{game, scale};
    for (;;) {
        if (EndAsked) {
            game.Close();
            return 0;
        }
        Clock::time_point now = Clock::now();
        if (game.Behind()) {
            // A replay's long run of events between two ticks goes in
            // slices, the window's events and the signals looked at between
            // them; the tick waits for the run to end.
            game.CatchUp(ReplaySlice);
            game.Shown();
        } else if (now >= next) {
            // What the held notices say is known before the tick: the
            // client area it restores is the one the window has.
            if (xdisplay) {
                ReleaseHeldNotices(xdisplay);
                SDL_PumpEvents();
            }
            game.Timer(ReplaySlice);
            presenter.Present(Form1.Image1);
            game.Shown();
            next += TickPeriod;
            now = Clock::now();
            while (next <= now) next += TickPeriod;
        }

        // Waits for the first event or the deadline, in whole milliseconds
        // rounded up so that it never wakes just before it; then takes the
        // events that came, but never past the deadline.
        const auto left =
            game.Behind() ? 0 : std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, int(left))) continue;
        bool repaint = false;  // the window system lost what the window showed
        do {
            switch (e.type) {
            case SDL_QUIT:  // the window manager closed the window, or a signal came
                // The game ends at once, and its window goes with its
                // connection to the display; a recording gets its last line.
                game.Close();
                return 0;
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
        } while (!EndAsked && Clock::now() < next && SDL_PollEvent(&e));
        // Once for all the exposes that came together (a window dragged
        // across sends many).
        if (repaint) {
            presenter.ShowWhole();
            presenter.Present(Form1.Image1);
        }
    }
}
