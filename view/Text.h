// Text in a named font: the font file is found through fontconfig, and its
// glyphs are rasterised by FreeType once, at the font's first use, and kept
// for the life of the process. Drawing a text afterwards allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One rasterised glyph: an 8-bit coverage bitmap placed relative to the pen
// on the baseline (Left to the right, Top upwards), then the pen's advance.
struct Glyph {
    int32_t Left = 0, Top = 0;
    int32_t Width = 0, Rows = 0;
    int32_t Advance = 0;
    uint32_t Offset = 0;  // of the first coverage byte in Font::Coverage
};

struct Font {
    static constexpr int FirstChar = 32, LastChar = 126;  // printable ASCII

    std::string Name;     // as asked for, e.g. "Times New Roman"
    int32_t Points = 0;
    std::string File;     // what fontconfig gave for it
    int32_t PixelHeight = 0;  // the character height, points at 96 dpi
    int32_t Ascent = 0;   // pixels from the top of a line down to its baseline
    Glyph Glyphs[LastChar - FirstChar + 1];
    std::vector<uint8_t> Coverage;

    // The glyph of a byte; null for those outside printable ASCII, which the
    // game never draws.
    const Glyph* Find(unsigned char c) const {
        return c >= FirstChar && c <= LastChar ? &Glyphs[c - FirstChar] : nullptr;
    }
};

// Points to pixels at 96 dots per inch, rounded: 15 points are 20 pixels.
constexpr int32_t PointsToPixels(int32_t points) { return (points * 96 + 36) / 72; }

// The font of that name and size, loaded at its first request. Null where
// fontconfig and FreeType give no usable font; the first such failure prints
// one line on stderr, and the game goes on without text.
const Font* FindFont(std::string_view name, int32_t points);
