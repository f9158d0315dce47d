#include "view/Canvas.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

#include "view/Text.h"

namespace {

// Four pixels, for the operations the compiler does on all four at once.
typedef uint32_t Four __attribute__((vector_size(16)));

}  // namespace

Canvas::Canvas() : Canvas(std::make_shared<FontCache>()) {}

Canvas::Canvas(std::shared_ptr<FontCache> fonts) : fonts_(std::move(fonts)) {}

void Canvas::SetBrushColor(Rgb c) {
    brush_ = c;
    brushClear_ = false;
}

void Canvas::SetBrushClear() { brushClear_ = true; }

void Canvas::SetClip(Rect r) {
    clip_[0] = std::clamp(r.Left, 0, Width), clip_[1] = std::clamp(r.Top, 0, Height);
    clip_[2] = std::clamp(r.Right, clip_[0], Width), clip_[3] = std::clamp(r.Bottom, clip_[1], Height);
}

void Canvas::Plot(int32_t x, int32_t y, Rgb c) {
    if (x < clip_[0] || y < clip_[1] || x >= clip_[2] || y >= clip_[3]) return;
    pixels_[size_t(y) * Width + size_t(x)] = SurfaceWord(c);
}

// Fills n words from p with one word. Where glibc's wide characters are
// 32-bit words, its wmemset is the widest store the processor has; elsewhere
// (WebAssembly's C library stores one wide character at a time) a plain loop,
// which the compiler widens itself, is twice as fast.
static inline void FillWords(uint32_t* p, size_t n, uint32_t word) {
#if defined(__GLIBC__)
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(word), n);
        return;
    }
#endif
    for (size_t i = 0; i < n; i++) p[i] = word;
}

// Fills the box x0..x1 - 1 by y0..y1 - 1 of the surface's pixels (rows of
// Canvas::Width words) inside the clip: left, top, right, bottom.
static void FillBox(uint32_t* pixels, const int32_t clip[4], int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb c) {
    x0 = std::max(x0, clip[0]), y0 = std::max(y0, clip[1]);
    x1 = std::min(x1, clip[2]), y1 = std::min(y1, clip[3]);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t word = SurfaceWord(c);
    if (x0 == 0 && x1 == Canvas::Width) {  // whole rows: one run
        FillWords(pixels + size_t(y0) * Canvas::Width, size_t(y1 - y0) * Canvas::Width, word);
        return;
    }
    for (int32_t y = y0; y < y1; y++) FillWords(pixels + size_t(y) * Canvas::Width + size_t(x0), size_t(x1 - x0), word);
}

void Canvas::Span(int32_t y, int32_t x0, int32_t x1, Rgb c) {
    if (y < clip_[1] || y >= clip_[3]) return;
    FillBox(pixels_.Get(), clip_, x0, y, x1, y + 1, c);
}

// A clear brush fills nothing.
void Canvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (brushClear_) return;
    FillBox(pixels_.Get(), clip_, left, top, right, bottom, brush_);
}

void Canvas::SetPenColor(Rgb c) { pen_ = c; }

void Canvas::MoveTo(int32_t x, int32_t y) { penX_ = x, penY_ = y; }

// The pixels of a line from the current point P to Q, without Q: along the
// longer axis one pixel per step, i = 0 .. n - 1 for n steps, and across it
// the offset i * d / n rounded to the nearest pixel, halves away from P (the
// choice a Bresenham line with its usual start error makes). Only the steps
// whose long-axis coordinate lies on the surface are visited, so a line of any
// length costs at most a surface side; 128-bit products keep every 32-bit
// coordinate exact.
void Canvas::LineTo(int32_t x, int32_t y) {
    const int64_t x0 = penX_, y0 = penY_;
    penX_ = x, penY_ = y;
    const int64_t dx = int64_t(x) - x0, dy = int64_t(y) - y0;
    if (dy == 0) {
        if (y0 < 0 || y0 >= Height) return;
        int64_t a = dx > 0 ? x0 : int64_t(x) + 1, b = dx > 0 ? int64_t(x) : x0 + 1;  // [a, b)
        Span(int32_t(y0), int32_t(std::clamp<int64_t>(a, 0, Width)), int32_t(std::clamp<int64_t>(b, 0, Width)),
             pen_);
        return;
    }
    if (dx == 0) {  // straight down or up: the rule above with an offset of 0 throughout
        if (x0 < clip_[0] || x0 >= clip_[2]) return;
        int64_t a = dy > 0 ? y0 : int64_t(y) + 1, b = dy > 0 ? int64_t(y) : y0 + 1;  // [a, b)
        a = std::clamp<int64_t>(a, clip_[1], clip_[3]), b = std::clamp<int64_t>(b, clip_[1], clip_[3]);
        uint32_t* p = pixels_.Get() + size_t(a) * Width + size_t(x0);
        const uint32_t word = SurfaceWord(pen_);
        for (int64_t py = a; py < b; py++, p += Width) *p = word;
        return;
    }
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t major0 = alongX ? x0 : y0, minor0 = alongX ? y0 : x0;
    const int64_t dMajor = alongX ? dx : dy, dMinor = alongX ? dy : dx;
    const int64_t n = dMajor < 0 ? -dMajor : dMajor;
    const int64_t m = dMinor < 0 ? -dMinor : dMinor;
    const int64_t sMajor = dMajor < 0 ? -1 : 1, sMinor = dMinor < 0 ? -1 : 1;
    const int64_t majorSize = alongX ? Width : Height;

    // Steps whose long-axis coordinate major0 + sMajor * i is on the surface.
    int64_t first, last;  // [first, last)
    if (sMajor > 0) first = -major0, last = majorSize - major0;
    else first = major0 - majorSize + 1, last = major0 + 1;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, n);
    for (int64_t i = first; i < last; i++) {
        const __int128 offset = (__int128(2) * i * m + n) / (__int128(2) * n);
        const int64_t major = major0 + sMajor * i;
        const __int128 minor = minor0 + sMinor * offset;
        const int64_t minorSize = alongX ? Height : Width;
        if (minor < 0 || minor >= minorSize) continue;
        if (alongX) Plot(int32_t(major), int32_t(minor), pen_);
        else Plot(int32_t(minor), int32_t(major), pen_);
    }
}

// The outline in the pen on the border pixels of left..right - 1 by
// top..bottom - 1, the inside in the brush unless it is clear.
void Canvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (right <= left || bottom <= top) return;
    if (!brushClear_ && brush_ == pen_) {  // outline and inside alike, as the fog's squares
        FillBox(pixels_.Get(), clip_, left, top, right, bottom, pen_);
        return;
    }
    Span(top, left, right, pen_);
    for (int32_t y = std::max(top + 1, 0); y < std::min(bottom - 1, Height); y++) {
        Plot(left, y, pen_);
        if (!brushClear_) Span(y, left + 1, right - 1, brush_);
        Plot(right - 1, y, pen_);
    }
    Span(bottom - 1, left, right, pen_);
}

void Canvas::SetFont(std::string_view name, int32_t points) {
    font_ = fonts_->Find(name, points);
    fontSet_ = true;
}

const Font* Canvas::LoadFont(std::string_view name, int32_t points) { return fonts_->Find(name, points); }

void Canvas::SetFontColor(Rgb c) { fontColor_ = c; }

// Each glyph's coverage blends the font colour over what lies below; pixels
// the glyphs do not touch keep their colour whatever the brush (the game
// draws all its text with a clear brush, so there is no text background).
void Canvas::TextOut(int32_t x, int32_t y, std::string_view text) {
#ifdef KORVANE_TEXT_LOG
    if (textSink_) textSink_->Text(x, y, text, fontColor_);
#endif
    if (!fontSet_) SetFont(GameFontName, GameFontPoints);
    // Only inside the clip.
    if (font_) DrawText(*font_, pixels_.Get(), Width, clip_, x, y, text, SurfaceWord(fontColor_));
}

Rect Canvas::TextBox(int32_t x, int32_t y, std::string_view text) {
    if (!fontSet_) SetFont(GameFontName, GameFontPoints);
    if (!font_) return {};
    const Font& f = *font_;
    const int64_t baseline = int64_t(y) + f.Ascent;
    int64_t penX = x, l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (unsigned char ch : text) {
        const Glyph* g = f.Find(ch);
        if (!g) continue;
        if (g->Width > 0 && g->Rows > 0) {
            const int64_t top = baseline - g->Top, left = penX + g->Left;
            l = std::min(l, left), t = std::min(t, top);
            r = std::max(r, left + g->Width), b = std::max(b, top + g->Rows);
        }
        penX += g->Advance;
    }
    if (l >= r) return {};
    auto narrow = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {narrow(l), narrow(t), narrow(r), narrow(b)};
}

// Only the image's opaque pixels are put; an index that names no image of the
// list (or a list whose data do not hold its images) draws nothing.
void Canvas::Draw(const SpriteList& list, int32_t index, int32_t x, int32_t y) {
    if (index < 0 || index >= list.Count || list.Width <= 0 || list.Height <= 0) return;
    const size_t area = size_t(list.Width) * size_t(list.Height);
    if (list.Words.size() < area * size_t(list.Count) || list.Opaque.size() < area * size_t(list.Count)) return;
    // The rows and columns of the image that fall inside the clip.
    const int64_t r0 = std::max<int64_t>(0, int64_t(clip_[1]) - y);
    const int64_t r1 = std::min<int64_t>(list.Height, int64_t(clip_[3]) - y);
    const int64_t c0 = std::max<int64_t>(0, int64_t(clip_[0]) - x);
    const int64_t c1 = std::min<int64_t>(list.Width, int64_t(clip_[2]) - x);
    if (r0 >= r1 || c0 >= c1) return;
    for (int64_t r = r0; r < r1; r++) {
        const size_t k = size_t(r) * size_t(list.Width) + size_t(c0);
        uint32_t* p = &pixels_[size_t(y + r) * Width + size_t(x + c0)];
        const int64_t n = c1 - c0;
        // Each pixel chosen by its mask word, four at a time in a vector of
        // the compiler's (SSE2 or NEON), the rest one by one.
        const uint32_t* src = list.Words.data() + area * size_t(index) + k;
        const uint32_t* opaque = list.Opaque.data() + area * size_t(index) + k;
        int64_t i = 0;
        for (; i + 4 <= n; i += 4) {
            Four a, m, b;
            std::memcpy(&a, src + i, sizeof a);
            std::memcpy(&m, opaque + i, sizeof m);
            std::memcpy(&b, p + i, sizeof b);
            b = (a & m) | (b & ~m);
            std::memcpy(p + i, &b, sizeof b);
        }
        for (; i < n; i++) p[i] = (src[i] & opaque[i]) | (p[i] & ~opaque[i]);
    }
}

Rgb Canvas::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
    const uint32_t p = pixels_[size_t(y) * Width + size_t(x)];
    return {RedOf(p), GreenOf(p), BlueOf(p)};
}

void Canvas::CopyRgb(uint8_t* out) const {
    for (size_t i = 0; i < size_t(Width) * Height; i++) {
        const uint32_t p = pixels_[i];
        *out++ = RedOf(p), *out++ = GreenOf(p), *out++ = BlueOf(p);
    }
}

// Each line leaves out its end point and each corner starts one line, so every
// pixel of the closed outline is drawn once; equal corners draw nothing.
void FrameRect(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rgb colour) {
    c.SetPenColor(colour);
    c.MoveTo(x1, y1), c.LineTo(x2, y1);
    c.MoveTo(x2, y1), c.LineTo(x2, y2);
    c.MoveTo(x2, y2), c.LineTo(x1, y2);
    c.MoveTo(x1, y2), c.LineTo(x1, y1);
}
