// Text in a named font: the font file is found through fontconfig, and its
// glyphs are rasterised by FreeType once, at the font's first use, and kept
// as long as the cache that loaded it. Drawing a text afterwards allocates
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The game's one font: the panel's, and the one a text comes in before any
// SetFont.
constexpr std::string_view GameFontName = "Times New Roman";
constexpr int32_t GameFontPoints = 15;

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

// The fonts of a window, or of all the windows of a process that share one
// cache: each font is loaded at its first request and kept, at the same
// address, as long as the cache.
class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font of that name and size. Null where fontconfig and FreeType give
    // no usable font; the first such failure of this cache prints one line on
    // stderr, and the game goes on without text.
    const Font* Find(std::string_view name, int32_t points);

private:
    struct Entry {
        std::string Name;
        int32_t Points = 0;
        std::unique_ptr<Font> Loaded;  // null when the font could not be had
    };
    std::vector<Entry> fonts_;  // every font asked for, loaded or not
    bool complained_ = false;
};
