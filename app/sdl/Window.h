// The game's window on the screen: the display opened, the window made at
// its scale and placed on the work area, with the game's caption and icon,
// and its client area as the game sizes it. The loop is main.cpp's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "app/cli/Options.h"
#include "app/sdl/XDisplay.h"
#include "app/session/UnitKorvane.h"
#include "view/SpriteList.h"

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

// The display and the window, scaled as the options ask, with the game's
// icon; where there is none, the exit status, after the message.
struct HostWindow {
    SDL_Window* window = nullptr;
    void* xdisplay = nullptr;  // where the display is X's
    int32_t scale = 1;
    std::optional<Placer> placer;  // where it is on the screen
};
std::optional<int> OpenWindow(const Options& options, const SpriteList& icons, HostWindow& w);
