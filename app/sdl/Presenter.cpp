#include "app/sdl/Presenter.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// out[j] = src[j / n] | alpha for j < count: a row of the picture enlarged
// n times across. At the scales 2 and 3 four pixels go at a time, each
// written two or three times by shuffles of one load; the rest one by one.
void Enlarge(const uint32_t* src, uint32_t* out, int32_t count, int32_t n, uint32_t alpha) {
    int32_t j = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi32(int(alpha));
    if (n == 2)
        for (; j + 8 <= count; j += 8, src += 4) {
            const __m128i v = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j + 4), _mm_unpackhi_epi32(v, v));
        }
    if (n == 3)
        for (; j + 12 <= count; j += 12, src += 4) {
            const __m128i v = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
        }
#endif
    for (int32_t i = 0; j < count; i++) {
        const uint32_t p = src[i] | alpha;
        for (int32_t k = 0; k < n && j < count; k++, j++) out[j] = p;
    }
}

}  // namespace

void Presenter::PaintInPlace(Canvas& picture, Canvas& scratch) {
    if (!x_) return;
    picture.KeepPixelsIn(x_->Memory(0));
    scratch.KeepPixelsIn(x_->Memory(1));
}

void Presenter::Present(const Canvas& image, bool whole, std::span<const Rect> parts) {
    if (whole) whole_ = true;
    if (x_) {
        PresentFromMemory(image, parts);
        return;
    }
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
    // SDL makes the surface anew when the window's size changes, sometimes
    // at the same address: a surface of another size is a new one too.
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    if (screen != screen_ || screen->w != screenW_ || screen->h != screenH_) {
        screen_ = screen, screenW_ = screen->w, screenH_ = screen->h;
        whole_ = true;
    }
    const uint32_t* now = image.Pixels();
    if (whole_) {
        // Should the window be larger for a moment (between a resize
        // and the next tick), the rest of it is black.
        if (screen->w > Canvas::Width * scale_ || screen->h > Canvas::Height * scale_)
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        Copy(screen, now, Rect{0, 0, Canvas::Width, Canvas::Height});
        SDL_UpdateWindowSurface(window_);
        whole_ = false;
        return;
    }
    rects_.clear();
    auto send = [&](const Rect& part) {
        const SDL_Rect sent = Copy(screen, now, part);
        if (sent.w > 0 && sent.h > 0) rects_.push_back(sent);
    };
    for (const Rect& part : parts) send(part);
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
}

SDL_Rect Presenter::Copy(SDL_Surface* screen, const uint32_t* picture, const Rect& part) {
    const int32_t n = scale_;
    const int32_t left = std::max(part.Left, 0), top = std::max(part.Top, 0);
    const int32_t right = std::min({part.Right, Canvas::Width, (screen->w + n - 1) / n});
    const int32_t bottom = std::min({part.Bottom, Canvas::Height, (screen->h + n - 1) / n});
    if (left >= right || top >= bottom) return {};
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return {};
    const SDL_PixelFormat* f = screen->format;
    // The window's own format is nearly always the picture's: 0x00RRGGBB
    // words (with an opaque alpha where the window has one).
    const bool xrgb = f->format == SDL_PIXELFORMAT_RGB888 || f->format == SDL_PIXELFORMAT_ARGB8888;
    const uint32_t alpha = f->format == SDL_PIXELFORMAT_ARGB8888 ? 0xff000000u : 0;
    const int32_t bpp = f->BytesPerPixel;
    const int32_t x0 = left * n, x1 = std::min(right * n, screen->w);
    const int32_t y0 = top * n, y1 = std::min(bottom * n, screen->h);
    for (int32_t y = top; y < bottom; y++) {
        const uint32_t* src = picture + size_t(y) * Canvas::Width + left;
        const int32_t sy = y * n;
        auto* row = static_cast<uint8_t*>(screen->pixels) + size_t(sy) * screen->pitch;
        if (xrgb && n == 1 && alpha == 0) {  // the common case: a plain copy
            std::memcpy(reinterpret_cast<uint32_t*>(row) + x0, src, size_t(x1 - x0) * 4);
        } else if (xrgb) {
            Enlarge(src, reinterpret_cast<uint32_t*>(row) + x0, x1 - x0, n, alpha);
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
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// The parts go as they lie in the shared memory; a picture kept elsewhere
// goes through the scratch one.
void Presenter::PresentFromMemory(const Canvas& image, std::span<const Rect> parts) {
    int32_t which = image.Pixels() == x_->Memory(0) ? 0 : 1;
    if (image.Pixels() != x_->Memory(which))
        std::memcpy(x_->Memory(1), image.Pixels(), size_t(Canvas::Width) * Canvas::Height * 4);
    parts_.clear();
    const bool whole = whole_;
    auto send = [&](const Rect& r) { parts_.push_back(ScreenPart{r.Left, r.Top, r.Right, r.Bottom}); };
    if (whole) {
        send(Rect{0, 0, Canvas::Width, Canvas::Height});
    } else {
        for (const Rect& part : parts) send(part);
    }
    whole_ = false;
    if (parts_.empty()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    x_->Show(which, parts_, whole, w, h);
}
