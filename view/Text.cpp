#include "view/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// assets/glyphs.txt, built into the program (cmake/Assets.cmake).
extern const unsigned char KorvaneGlyphsTxt[];
extern const std::size_t KorvaneGlyphsTxtSize;

namespace {

// The rows of each glyph from its first inked pixel to just past its last.
void FindInk(Font& font) {
    font.Ink.clear();
    for (int c = Font::FirstChar; c <= Font::LastChar; c++) {
        Glyph& g = font.Glyphs[c - Font::FirstChar];
        g.Ink = uint32_t(font.Ink.size());
        for (int32_t r = 0; r < g.Rows; r++) {
            const uint8_t* row = font.Coverage.data() + g.Offset + size_t(r) * size_t(g.Width);
            int32_t first = 0, end = g.Width;
            while (first < end && row[first] == 0) first++;
            while (end > first && row[end - 1] == 0) end--;
            font.Ink.push_back(uint8_t(first));
            font.Ink.push_back(uint8_t(end));
        }
    }
}

int Hex(char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; }

}  // namespace

std::unique_ptr<Font> FontFromGlyphs(std::string_view text, std::string_view name, int32_t points, std::string& error) {
    size_t at = 0;
    int lineNo = 0;
    std::string_view line;
    const auto next = [&] {
        if (at >= text.size()) return false;
        const size_t end = std::min(text.find('\n', at), text.size());
        line = text.substr(at, end - at);
        at = end + 1;
        lineNo++;
        return true;
    };
    const auto bad = [&](const char* what) {
        error = "line " + std::to_string(lineNo) + " of the glyphs: " + what;
        return nullptr;
    };
    auto font = std::make_unique<Font>();
    font->Name = name;
    font->Points = points;
    bool found = false;
    while (!found && next()) {
        if (line.starts_with("font ")) font->File = line.substr(5, line.find(", ") - 5);  // no version
        int p = 0, h = 0, a = 0;
        found = line.starts_with("size ") && std::sscanf(std::string(line).c_str(), "size %d %d %d", &p, &h, &a) == 3 &&
                p == points;
        font->PixelHeight = h, font->Ascent = a;
    }
    if (!found) {
        error = "no glyphs of " + std::to_string(points) + " points";
        return nullptr;
    }
    for (int c = Font::FirstChar; c <= Font::LastChar; c++) {
        Glyph& g = font->Glyphs[c - Font::FirstChar];
        int code = 0, n = 0;
        if (!next()) {
            error = "the glyphs of " + std::to_string(points) + " points end early";
            return nullptr;
        }
        if (std::sscanf(std::string(line).c_str(), "glyph %d %d %d %d %d %d%n", &code, &g.Left, &g.Top, &g.Width,
                                   &g.Rows, &g.Advance, &n) != 6 ||
            size_t(n) != line.size() || code != c || g.Width < 0 || g.Rows < 0 || g.Width > 255 || g.Rows > 255)
            return bad("not the next glyph");
        if (g.Width == 0 || g.Rows == 0) continue;
        g.Offset = uint32_t(font->Coverage.size());
        for (int32_t r = 0; r < g.Rows; r++) {
            if (!next()) {
                error = "the glyphs of " + std::to_string(points) + " points end early";
                return nullptr;
            }
            if (line.size() != size_t(g.Width) * 2) return bad("not a row of the glyph");
            for (size_t x = 0; x < line.size(); x += 2) {
                const int high = Hex(line[x]), low = Hex(line[x + 1]);
                if (high < 0 || low < 0) return bad("not a row of the glyph");
                font->Coverage.push_back(uint8_t(high * 16 + low));
            }
        }
    }
    FindInk(*font);
    return font;
}

const Font* FontCache::Find(std::string_view name, int32_t points) {
    for (const Entry& e : fonts_)
        if (e.Points == points && e.Name == name) return e.Loaded.get();

    std::unique_ptr<Font> font;
    std::string why;
    if (name == GameFontName)
        font = FontFromGlyphs(std::string_view(reinterpret_cast<const char*>(KorvaneGlyphsTxt), KorvaneGlyphsTxtSize),
                              name, points, why);
    if (!font) {
        if (!complained_)
            std::fprintf(stderr, "korvane: no glyphs of \"%.*s\" %d pt; the game goes on without that text\n",
                         int(name.size()), name.data(), int(points));
        complained_ = true;
    }
    fonts_.push_back(Entry{std::string(name), points, std::move(font)});
    return fonts_.back().Loaded.get();
}

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a pixel lies in memory as its four bytes, lowest first");

// Two pixels as their eight bytes in memory (each channel a byte, and the
// fourth byte, the same in every pixel and the colour, blends to itself), and
// the same widened to 16-bit lanes, where the blend's products of two bytes
// fit.
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint16_t Lanes8 __attribute__((vector_size(16)));
typedef uint32_t Words2 __attribute__((vector_size(8)));

// (c k + p (255 - k) + 127) / 255 in every lane at once. A lane's sum x stays
// below 65535, where (x + 1 + x / 256) / 256 is x / 255 exactly. A coverage
// of 0 gives p and one of 255 gives c, so no pixel needs a test.
inline Lanes8 Blend(Lanes8 c, Lanes8 k, Lanes8 p) {
    const Lanes8 x = c * k + p * (255 - k) + 127;
    return (x + 1 + (x >> 8)) >> 8;
}

// The pixels p[0], p[1] under the coverages k0, k1.
inline void BlendTwo(uint32_t* p, uint32_t k0, uint32_t k1, Lanes8 colour) {
    Bytes8 below, cover;
    std::memcpy(&below, p, 8);
    Words2 k = {k0, k1};
    k |= k << 8;
    k |= k << 16;  // each coverage in every byte of its pixel
    std::memcpy(&cover, &k, 8);
    const Bytes8 out = __builtin_convertvector(
        Blend(colour, __builtin_convertvector(cover, Lanes8), __builtin_convertvector(below, Lanes8)), Bytes8);
    std::memcpy(p, &out, 8);
}

// One pixel as the lanes blend it.
inline void BlendOne(uint32_t* p, uint32_t k, Lanes8 colour) {
    uint32_t two[2] = {*p, 0};
    BlendTwo(two, k, 0, colour);
    *p = two[0];
}

}  // namespace

void DrawText(const Font& f, uint32_t* pixels, int32_t width, const int32_t clip[4], int32_t x, int32_t y,
              std::string_view text, uint32_t colour) {
    const int64_t baseline = int64_t(y) + f.Ascent;
    int64_t penX = x;
    Lanes8 lanes;
    for (int i = 0; i < 8; i++) lanes[i] = uint16_t(colour >> (8 * (i % 4)) & 0xff);
    for (unsigned char ch : text) {
        const Glyph* g = f.Find(ch);
        if (!g) continue;
        const uint8_t* cov = f.Coverage.data() + g->Offset;
        const uint8_t* ink = f.Ink.data() + g->Ink;
        // The glyph's rows and columns that fall inside the clip.
        const int64_t top = baseline - g->Top, left = penX + g->Left;
        const int64_t r0 = std::max<int64_t>(0, clip[1] - top), r1 = std::min<int64_t>(g->Rows, clip[3] - top);
        const int64_t c0 = std::max<int64_t>(0, clip[0] - left), c1 = std::min<int64_t>(g->Width, clip[2] - left);
        for (int64_t r = r0; r < r1 && c0 < c1; r++) {
            const int64_t from = std::max<int64_t>(c0, ink[2 * r]), to = std::min<int64_t>(c1, ink[2 * r + 1]);
            const uint8_t* a = cov + r * g->Width + from;
            uint32_t* p = pixels + size_t(top + r) * size_t(width) + size_t(left + from);
            int64_t i = 0;
            for (; i + 2 <= to - from; i += 2) BlendTwo(p + i, a[i], a[i + 1], lanes);
            for (; i < to - from; i++) BlendOne(p + i, a[i], lanes);
        }
        penX += g->Advance;
    }
}
