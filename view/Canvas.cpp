#include "Canvas.h"

#include <algorithm>
#include <cstring>

#include "Text.h"

namespace {

// The game's font, used where a text comes before any SetFont.
constexpr std::string_view DefaultFontName = "Times New Roman";
constexpr int32_t DefaultFontPoints = 15;

}  // namespace

Canvas::Canvas() : pixels_(size_t(Width) * Height * 3, 0) {}

void Canvas::SetBrushColor(Rgb c) {
    brush_ = c;
    brushClear_ = false;
}

void Canvas::SetBrushClear() { brushClear_ = true; }

void Canvas::Plot(int32_t x, int32_t y, Rgb c) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    uint8_t* p = &pixels_[(size_t(y) * Width + size_t(x)) * 3];
    p[0] = c.R, p[1] = c.G, p[2] = c.B;
}

// Fills the box x0..x1 - 1 by y0..y1 - 1 of the surface's pixels (rows of
// Canvas::Width pixels, three bytes each), clipped. Every pixel is stored
// from a word of the colour, R G B R G B R G: each store puts two pixels and
// the first two bytes of the next, which the next store puts again; long rows
// go sixteen pixels a store of a block.
static void FillBox(uint8_t* pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb c) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, Canvas::Width), y1 = std::min(y1, Canvas::Height);
    if (x0 >= x1 || y0 >= y1) return;
    const uint64_t word = (uint64_t(c.R) | uint64_t(c.G) << 8 | uint64_t(c.B) << 16) * 0x0001000001000001ULL;
    uint8_t block[56];
    const bool wide = x1 - x0 >= 16;
    if (wide)
        for (int i = 0; i <= 48; i += 6) std::memcpy(block + i, &word, 8);
    for (int32_t y = y0; y < y1; y++) {
        uint8_t* p = pixels + (size_t(y) * Canvas::Width + size_t(x0)) * 3;
        int32_t n = x1 - x0;
        if (wide)
            for (; n >= 16; n -= 16, p += 48) std::memcpy(p, block, 48);
        for (; n >= 3; n -= 2, p += 6) std::memcpy(p, &word, 8);
        for (; n > 0; n--, p += 3) p[0] = c.R, p[1] = c.G, p[2] = c.B;
    }
}

void Canvas::Span(int32_t y, int32_t x0, int32_t x1, Rgb c) {
    if (y < 0 || y >= Height) return;
    FillBox(pixels_.data(), x0, y, x1, y + 1, c);
}

// A clear brush fills nothing.
void Canvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (brushClear_) return;
    FillBox(pixels_.data(), left, top, right, bottom, brush_);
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
        if (x0 < 0 || x0 >= Width) return;
        int64_t a = dy > 0 ? y0 : int64_t(y) + 1, b = dy > 0 ? int64_t(y) : y0 + 1;  // [a, b)
        a = std::clamp<int64_t>(a, 0, Height), b = std::clamp<int64_t>(b, 0, Height);
        for (int64_t py = a; py < b; py++) {
            uint8_t* p = &pixels_[(size_t(py) * Width + size_t(x0)) * 3];
            p[0] = pen_.R, p[1] = pen_.G, p[2] = pen_.B;
        }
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
        FillBox(pixels_.data(), left, top, right, bottom, pen_);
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
    font_ = FindFont(name, points);
    fontSet_ = true;
}

void Canvas::SetFontColor(Rgb c) { fontColor_ = c; }

// Each glyph's coverage blends the font colour over what lies below; pixels
// the glyphs do not touch keep their colour whatever the brush (the game
// draws all its text with a clear brush, so there is no text background).
void Canvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    if (TextLog) TextLog->push_back(TextDrawn{x, y, std::string(text), fontColor_});
    if (!fontSet_) SetFont(DefaultFontName, DefaultFontPoints);
    if (!font_) return;
    const Font& f = *font_;
    const int64_t baseline = int64_t(y) + f.Ascent;
    int64_t penX = x;
    const Rgb c = fontColor_;
    for (unsigned char ch : text) {
        const Glyph* g = f.Find(ch);
        if (!g) continue;
        const uint8_t* cov = f.Coverage.data() + g->Offset;
        for (int32_t r = 0; r < g->Rows; r++) {
            const int64_t py = baseline - g->Top + r;
            if (py < 0 || py >= Height) continue;
            for (int32_t col = 0; col < g->Width; col++) {
                const int64_t px = penX + g->Left + col;
                const uint32_t a = cov[r * g->Width + col];
                if (a == 0 || px < 0 || px >= Width) continue;
                uint8_t* p = &pixels_[(size_t(py) * Width + size_t(px)) * 3];
                p[0] = uint8_t((c.R * a + p[0] * (255 - a) + 127) / 255);
                p[1] = uint8_t((c.G * a + p[1] * (255 - a) + 127) / 255);
                p[2] = uint8_t((c.B * a + p[2] * (255 - a) + 127) / 255);
            }
        }
        penX += g->Advance;
    }
}

// Only the image's opaque pixels are put; an index that names no image of the
// list (or a list whose data do not hold its images) draws nothing.
void Canvas::Draw(const SpriteList& list, int32_t index, int32_t x, int32_t y) {
    if (index < 0 || index >= list.Count || list.Width <= 0 || list.Height <= 0) return;
    const size_t area = size_t(list.Width) * size_t(list.Height);
    if (list.Rgb.size() < area * size_t(list.Count) * 3 || list.Mask.size() < area * size_t(list.Count)) return;
    const uint8_t* rgb = list.Rgb.data() + area * size_t(index) * 3;
    const uint8_t* mask = list.Mask.data() + area * size_t(index);
    // The rows and columns of the image that fall on the surface.
    const int64_t r0 = std::max<int64_t>(0, -int64_t(y)), r1 = std::min<int64_t>(list.Height, int64_t(Height) - y);
    const int64_t c0 = std::max<int64_t>(0, -int64_t(x)), c1 = std::min<int64_t>(list.Width, int64_t(Width) - x);
    if (r0 >= r1 || c0 >= c1) return;
    for (int64_t r = r0; r < r1; r++) {
        const size_t row = size_t(r) * size_t(list.Width);
        uint8_t* p = &pixels_[(size_t(y + r) * Width + size_t(x + c0)) * 3];
        for (int64_t col = c0; col < c1; col++, p += 3) {
            const size_t k = row + size_t(col);
            if (mask[k]) p[0] = rgb[k * 3], p[1] = rgb[k * 3 + 1], p[2] = rgb[k * 3 + 2];
        }
    }
}

Rgb Canvas::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
    const uint8_t* p = &pixels_[(size_t(y) * Width + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}
