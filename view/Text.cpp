#include "view/Text.h"

#include <algorithm>
#include <cstdio>

std::unique_ptr<Font> FontFromTable(const GlyphTable& table, std::string_view name, int32_t points) {
    auto font = std::make_unique<Font>();
    font->Name = name;
    font->Points = points;
    font->File = table.Source;
    font->PixelHeight = table.PixelHeight;
    font->Ascent = table.Ascent;
    font->Coverage.assign(table.Coverage, table.Coverage + table.CoverageSize);
    for (int c = Font::FirstChar; c <= Font::LastChar; c++) {
        Glyph& g = font->Glyphs[c - Font::FirstChar];
        g = table.Glyphs[c - Font::FirstChar];
        g.Ink = uint32_t(font->Ink.size());
        for (int32_t r = 0; r < g.Rows; r++) {
            const uint8_t* row = font->Coverage.data() + g.Offset + size_t(r) * size_t(g.Width);
            int32_t first = 0, end = g.Width;
            while (first < end && row[first] == 0) first++;
            while (end > first && row[end - 1] == 0) end--;
            font->Ink.push_back(uint8_t(first));
            font->Ink.push_back(uint8_t(end));
        }
    }
    return font;
}

const Font* FontCache::Find(std::string_view name, int32_t points) {
    for (const Entry& e : fonts_)
        if (e.Points == points && e.Name == name) return e.Loaded.get();

    std::unique_ptr<Font> font;
    if (name == GameFontName && points == GameFontPoints) {
        font = FontFromTable(GameGlyphs, name, points);
    } else {
        if (!complained_)
            std::fprintf(stderr, "korvane: no glyphs of \"%.*s\" %d pt; the game goes on without that text\n",
                         int(name.size()), name.data(), int(points));
        complained_ = true;
    }
    fonts_.push_back(Entry{std::string(name), points, std::move(font)});
    return fonts_.back().Loaded.get();
}

namespace {

// The three channels of a pixel 0x00RRGGBB in three 16-bit lanes of a word,
// 0x00RR00GG00BB, and back: the blend's products of two bytes fit a lane.
inline uint64_t Lanes(uint32_t p) {
    return uint64_t(p & 0xff) | uint64_t(p & 0xff00) << 8 | uint64_t(p & 0xff0000) << 16;
}
inline uint32_t Pixel(uint64_t lanes) {
    return uint32_t(lanes & 0xff) | uint32_t(lanes >> 8 & 0xff00) | uint32_t(lanes >> 16 & 0xff0000);
}

constexpr uint64_t LaneBytes = 0x00ff00ff00ffull;
constexpr uint64_t LaneOnes = 0x000100010001ull;

// (c k + p (255 - k) + 127) / 255 in each lane at once. A lane's sum x stays
// below 65535, where (x + 1 + x / 256) / 256 is x / 255 exactly, and no step
// carries into the next lane.
inline uint32_t Blend(uint64_t colour, uint32_t k, uint32_t p) {
    uint64_t x = colour * k + Lanes(p) * (255 - k) + 127 * LaneOnes;
    x = (x + LaneOnes + (x >> 8 & LaneBytes)) >> 8 & LaneBytes;
    return Pixel(x);
}

}  // namespace

void DrawText(const Font& f, uint32_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y,
              std::string_view text, uint32_t colour) {
    const int64_t baseline = int64_t(y) + f.Ascent;
    int64_t penX = x;
    const uint64_t lanes = Lanes(colour);
    for (unsigned char ch : text) {
        const Glyph* g = f.Find(ch);
        if (!g) continue;
        const uint8_t* cov = f.Coverage.data() + g->Offset;
        const uint8_t* ink = f.Ink.data() + g->Ink;
        // The glyph's rows and columns that fall on the surface.
        const int64_t top = baseline - g->Top, left = penX + g->Left;
        const int64_t r0 = std::max<int64_t>(0, -top), r1 = std::min<int64_t>(g->Rows, height - top);
        const int64_t c0 = std::max<int64_t>(0, -left), c1 = std::min<int64_t>(g->Width, width - left);
        for (int64_t r = r0; r < r1 && c0 < c1; r++) {
            const int64_t from = std::max<int64_t>(c0, ink[2 * r]), to = std::min<int64_t>(c1, ink[2 * r + 1]);
            const uint8_t* a = cov + r * g->Width + from;
            uint32_t* p = pixels + size_t(top + r) * size_t(width) + size_t(left + from);
            for (int64_t i = 0; i < to - from; i++) {
                const uint32_t k = a[i];
                if (k == 0) continue;
                p[i] = k == 255 ? colour : Blend(lanes, k, p[i]);  // full coverage gives the colour
            }
        }
        penX += g->Advance;
    }
}
