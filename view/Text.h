// Text in the game's font. Its glyphs are built into the program from an
// asset (assets/glyphs.txt) that FreeType rasterised once from the font
// fontconfig offers for "Times New Roman" (tools/glyphs writes it, and says
// which FreeType and which version of the font), so every build, the page
// in a browser among them, draws the very same pixels and needs no font at
// run time.
// Drawing a text allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The game's one font: the panel's, and the one a text comes in before any
// SetFont; and every size the program draws it in, each a glyph table of
// its own: the panel's 15 points and the 10 of the replay's and the
// assisted boxes.
constexpr std::string_view GameFontName = "Times New Roman";
constexpr int32_t GameFontPoints = 15;
constexpr int32_t GameFontSizes[] = {GameFontPoints, 10};

// One rasterised glyph: an 8-bit coverage bitmap placed relative to the pen
// on the baseline (Left to the right, Top upwards), then the pen's advance.
struct Glyph {
    int32_t Left = 0, Top = 0;
    int32_t Width = 0, Rows = 0;
    int32_t Advance = 0;
    uint32_t Offset = 0;  // of the first coverage byte in Font::Coverage
    uint32_t Ink = 0;     // of the glyph's first row in Font::Ink
};

struct Font {
    static constexpr int FirstChar = 32, LastChar = 126;  // printable ASCII

    std::string Name;     // as asked for, e.g. "Times New Roman"
    int32_t Points = 0;
    std::string File;     // the font the glyphs were rasterised from
    int32_t PixelHeight = 0;  // the character height, points at 96 dpi
    int32_t Ascent = 0;   // pixels from the top of a line down to its baseline
    Glyph Glyphs[LastChar - FirstChar + 1];
    std::vector<uint8_t> Coverage;
    // For each row of each glyph, the columns from its first inked pixel to
    // just past its last (two bytes), so drawing skips the empty margins.
    std::vector<uint8_t> Ink;

    // The glyph of a byte; null for those outside printable ASCII, which the
    // game never draws.
    const Glyph* Find(unsigned char c) const {
        return c >= FirstChar && c <= LastChar ? &Glyphs[c - FirstChar] : nullptr;
    }
};

// Points to pixels at 96 dots per inch, rounded: 15 points are 20 pixels.
constexpr int32_t PointsToPixels(int32_t points) { return (points * 96 + 36) / 72; }

// The fonts of a window, or of all the windows of a process that share one
// cache: each font is made at its first request and kept, at the same
// address, as long as the cache.
class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font of that name and size: the game's font from its glyphs of
    // that size. Null for any other, which the game has no glyphs of; the
    // first such request
    // of this cache prints one line on stderr, and the game goes on without
    // that text.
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

// The font of one size of a glyph text (assets/glyphs.txt, as korvane-glyphs
// writes it), with the margins of its rows found; null, with the line that
// is wrong in error, for a text that does not hold that size whole.
std::unique_ptr<Font> FontFromGlyphs(std::string_view text, std::string_view name, int32_t points,
                                     std::string& error);

// Draws a text with the top-left of its line at (x, y) on rows of `width`
// SurfaceWords, inside the clip (left, top, right, bottom; right and
// bottom excluded, all on the pixels): each glyph's coverage k blends the
// colour c over the pixel p below, channel by channel, as (c k + p (255 - k)
// + 127) / 255, so pixels that no glyph touches keep their colour.
void DrawText(const Font& font, uint32_t* pixels, int32_t width, const int32_t clip[4], int32_t x, int32_t y,
              std::string_view text, uint32_t colour);
