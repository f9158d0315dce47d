#include "view/Canvas.h"

#include <algorithm>
#include <cstring>

#include "view/Text.h"

namespace {

// For each set of eight pixels (bit i for pixel i), the 24 bytes of their
// colours with 0xff where the pixel is set: three words.
struct ByteMaskTable {
    uint64_t Words[256][3] = {};
    constexpr ByteMaskTable() {
        for (int set = 0; set < 256; set++)
            for (int b = 0; b < 24; b++)
                if (set >> (b / 3) & 1) Words[set][b / 8] |= uint64_t(0xff) << (8 * (b % 8));
    }
    const uint64_t* operator[](uint64_t set) const { return Words[set]; }
};
constexpr ByteMaskTable ByteMasks;

// Eight pixels of a sprite through their mask entries: a copy where all eight
// are opaque, nothing where all are transparent, else a blend of three words.
inline void DrawEight(const uint8_t* mask, const uint8_t* rgb, uint8_t* p) {
    constexpr uint64_t Ones = 0x0101010101010101ULL;
    uint64_t opaque;  // 1 in each byte whose mask entry is not 0
    std::memcpy(&opaque, mask, 8);
    if (opaque & ~Ones) opaque |= opaque >> 4, opaque |= opaque >> 2, opaque |= opaque >> 1, opaque &= Ones;
    if (opaque == 0) return;
    if (opaque == Ones) {
        std::memcpy(p, rgb, 24);
        return;
    }
    const uint64_t* bytes = ByteMasks[(opaque * 0x0102040810204080ULL) >> 56];
    for (int i = 0; i < 3; i++) {
        uint64_t from, to;
        std::memcpy(&from, rgb + 8 * i, 8);
        std::memcpy(&to, p + 8 * i, 8);
        to = (from & bytes[i]) | (to & ~bytes[i]);
        std::memcpy(p + 8 * i, &to, 8);
    }
}

}  // namespace

Canvas::Canvas() : Canvas(std::make_shared<FontCache>()) {}

Canvas::Canvas(std::shared_ptr<FontCache> fonts) : pixels_(size_t(Width) * Height * 3, 0), fonts_(std::move(fonts)) {}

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
// Canvas::Width pixels, three bytes each), clipped. A row is stored from a
// word of the colour, R G B R G B R G, at every sixth byte: each store puts
// two pixels and the first two bytes of the next, which the next store puts
// again. Its last eight bytes, which start one byte into a pixel, take the
// word that starts with G. Long rows go sixteen pixels a store of a block.
static void FillBox(uint8_t* pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb c) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, Canvas::Width), y1 = std::min(y1, Canvas::Height);
    if (x0 >= x1 || y0 >= y1) return;
    const uint64_t rgb = uint64_t(c.R) | uint64_t(c.G) << 8 | uint64_t(c.B) << 16;
    const uint64_t word = rgb * 0x0001000001000001ULL;             // R G B R G B R G
    const uint64_t last = (rgb >> 8 | (rgb & 0xff) << 16) * 0x0001000001000001ULL;  // G B R G B R G B
    const size_t bytes = size_t(x1 - x0) * 3;
    uint8_t block[56];
    if (bytes >= 48)
        for (int i = 0; i <= 48; i += 6) std::memcpy(block + i, &word, 8);
    for (int32_t y = y0; y < y1; y++) {
        uint8_t* p = pixels + (size_t(y) * Canvas::Width + size_t(x0)) * 3;
        if (bytes < 8) {
            for (size_t i = 0; i < bytes; i += 3) p[i] = c.R, p[i + 1] = c.G, p[i + 2] = c.B;
            continue;
        }
        size_t o = 0;
        for (; o + 48 <= bytes; o += 48) std::memcpy(p + o, block, 48);
        for (; o + 8 <= bytes; o += 6) std::memcpy(p + o, &word, 8);
        std::memcpy(p + bytes - 8, &last, 8);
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
        uint8_t* p = pixels_.data() + (size_t(a) * Width + size_t(x0)) * 3;
        for (int64_t py = a; py < b; py++, p += Width * 3) p[0] = pen_.R, p[1] = pen_.G, p[2] = pen_.B;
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
    font_ = fonts_->Find(name, points);
    fontSet_ = true;
}

const Font* Canvas::LoadFont(std::string_view name, int32_t points) { return fonts_->Find(name, points); }

void Canvas::SetFontColor(Rgb c) { fontColor_ = c; }

// Each glyph's coverage blends the font colour over what lies below; pixels
// the glyphs do not touch keep their colour whatever the brush (the game
// draws all its text with a clear brush, so there is no text background).
void Canvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    if (textSink_) textSink_->Text(x, y, text, fontColor_);
    if (!fontSet_) SetFont(GameFontName, GameFontPoints);
    if (!font_) return;
    const Font& f = *font_;
    const int64_t baseline = int64_t(y) + f.Ascent;
    int64_t penX = x;
    const Rgb c = fontColor_;
    for (unsigned char ch : text) {
        const Glyph* g = f.Find(ch);
        if (!g) continue;
        const uint8_t* cov = f.Coverage.data() + g->Offset;
        // The glyph's rows and columns that fall on the surface.
        const int64_t top = baseline - g->Top, left = penX + g->Left;
        const int64_t r0 = std::max<int64_t>(0, -top), r1 = std::min<int64_t>(g->Rows, Height - top);
        const int64_t c0 = std::max<int64_t>(0, -left), c1 = std::min<int64_t>(g->Width, Width - left);
        for (int64_t r = r0; r < r1 && c0 < c1; r++) {
            const uint8_t* a = cov + r * g->Width + c0;
            uint8_t* p = &pixels_[(size_t(top + r) * Width + size_t(left + c0)) * 3];
            for (int64_t col = c0; col < c1; col++, a++, p += 3) {
                const uint32_t k = *a;
                if (k == 0) continue;
                if (k == 255) {  // what the blend below gives at full coverage
                    p[0] = c.R, p[1] = c.G, p[2] = c.B;
                    continue;
                }
                p[0] = uint8_t((c.R * k + p[0] * (255 - k) + 127) / 255);
                p[1] = uint8_t((c.G * k + p[1] * (255 - k) + 127) / 255);
                p[2] = uint8_t((c.B * k + p[2] * (255 - k) + 127) / 255);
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
    // Eight pixels at a time (a row of eight or more ends with its last eight,
    // again in part: blending the same source twice gives the same pixels),
    // a shorter row one by one.
    for (int64_t r = r0; r < r1; r++) {
        const size_t k = size_t(r) * size_t(list.Width) + size_t(c0);
        const uint8_t* m = mask + k;
        const uint8_t* src = rgb + k * 3;
        uint8_t* p = &pixels_[(size_t(y + r) * Width + size_t(x + c0)) * 3];
        const int64_t n = c1 - c0;
        int64_t i = 0;
        for (; i + 8 <= n; i += 8) DrawEight(m + i, src + 3 * i, p + 3 * i);
        if (i < n && n >= 8) DrawEight(m + n - 8, src + 3 * (n - 8), p + 3 * (n - 8));
        else
            for (; i < n; i++)
                if (m[i]) p[3 * i] = src[3 * i], p[3 * i + 1] = src[3 * i + 1], p[3 * i + 2] = src[3 * i + 2];
    }
}

Rgb Canvas::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
    const uint8_t* p = &pixels_[(size_t(y) * Width + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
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
