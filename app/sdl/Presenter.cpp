#include "app/sdl/Presenter.h"

#include <algorithm>
#include <cstring>

void Presenter::Present(const Canvas& image) {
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
            // smaller than the picture until the next tick, and the window
            // system refuses a rectangle beyond it.
            const SDL_Rect square{left * scale_, top * scale_, (right - left) * scale_, (bottom - top) * scale_};
            const SDL_Rect surface{0, 0, screen->w, screen->h};
            SDL_Rect inside;
            if (SDL_IntersectRect(&square, &surface, &inside)) rects_.push_back(inside);
            c = end;
        }
    }
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
}

const uint32_t* Presenter::Shown(const SDL_Surface* screen, int32_t y) const {
    if (!direct_) return shown_.data() + size_t(y) * Canvas::Width;
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) + size_t(y) * screen->pitch);
}

void Presenter::Copy(SDL_Surface* screen, const uint32_t* picture, int32_t left, int32_t top, int32_t right, int32_t bottom) {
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
