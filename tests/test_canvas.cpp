// The drawing surface: the coverage of every operation, clipping, sprites
// through their masks, and text.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "tests/PictureFixture.h"
#include "view/Text.h"

namespace {

constexpr Rgb Red{255, 0, 0}, Blue{0, 0, 255}, White{255, 255, 255}, Black{0, 0, 0};

std::set<std::pair<int32_t, int32_t>> PixelsOf(const Canvas& c, Rgb colour) {
    std::set<std::pair<int32_t, int32_t>> s;
    for (int32_t y = 0; y < Canvas::Height; y++)
        for (int32_t x = 0; x < Canvas::Width; x++)
            if (c.Pixel(x, y) == colour) s.insert({x, y});
    return s;
}

}  // namespace

TEST(Canvas, StartsBlack) {
    Canvas c;
    EXPECT_EQ(CountColour(c, Black), Canvas::Width * Canvas::Height);
}

// A host's memory holds the picture from the moment it is given, and every
// drawing after; a copy of the canvas has pixels of its own, and a canvas
// assigned to it lands in the host's memory.
TEST(Canvas, PixelsKeptInAHostsMemory) {
    Canvas c;
    c.SetBrushColor(Red);
    c.FillRect(0, 0, 10, 10);
    std::vector<uint32_t> memory(size_t(Canvas::Width) * Canvas::Height, 0x123456);
    c.KeepPixelsIn(memory.data());
    EXPECT_EQ(c.Pixels(), memory.data());
    EXPECT_EQ(memory[9 * Canvas::Width + 9], SurfaceWord(Red));
    EXPECT_EQ(memory[10 * Canvas::Width + 10], 0u);  // the black so far, moved too
    c.SetBrushColor(Blue);
    c.FillRect(20, 20, 21, 21);
    EXPECT_EQ(memory[20 * Canvas::Width + 20], SurfaceWord(Blue));

    Canvas copy = c;
    EXPECT_NE(copy.Pixels(), memory.data());
    copy.FillRect(30, 30, 31, 31);
    EXPECT_EQ(memory[30 * Canvas::Width + 30], 0u);
    EXPECT_EQ(copy.Pixel(20, 20), Blue);

    Canvas white;
    white.SetBrushColor(White);
    white.FillRect(0, 0, Canvas::Width, Canvas::Height);
    c = white;
    EXPECT_EQ(c.Pixels(), memory.data());
    EXPECT_EQ(std::count(memory.begin(), memory.end(), SurfaceWord(White)), Canvas::Width * Canvas::Height);
}

TEST(Canvas, FillRectLeavesOutRightAndBottomAndNothingWithAClearBrush) {
    Canvas c;
    c.SetBrushColor(Red);
    c.FillRect(10, 20, 13, 22);
    EXPECT_EQ(PixelsOf(c, Red), (std::set<std::pair<int32_t, int32_t>>{{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}}));

    c.SetBrushClear();
    c.FillRect(0, 0, 530, 340);
    EXPECT_EQ(CountColour(c, Red), 6);
    c.SetBrushColor(Blue);  // solid again
    c.FillRect(11, 21, 12, 22);
    EXPECT_EQ(c.Pixel(11, 21), Blue);
    c.FillRect(30, 30, 30, 40);  // empty
    c.FillRect(40, 40, 35, 45);  // inverted: empty
    EXPECT_EQ(CountColour(c, Blue), 1);
}

// Every direction: n = max(|dx|, |dy|) pixels, one per step along the longer
// axis, the start drawn, the end not, each within half a pixel of the line.
TEST(Canvas, LineToCoversEveryDirectionWithoutItsEndPoint) {
    const int32_t x0 = 200, y0 = 150;
    for (int32_t dx = -9; dx <= 9; dx++)
        for (int32_t dy = -9; dy <= 9; dy++) {
            SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
            Canvas c;
            c.SetPenColor(Red);
            c.MoveTo(x0, y0);
            c.LineTo(x0 + dx, y0 + dy);
            const auto drawn = PixelsOf(c, Red);
            const int32_t n = std::max(std::abs(dx), std::abs(dy));
            ASSERT_EQ(int32_t(drawn.size()), n);
            if (n == 0) continue;
            EXPECT_TRUE(drawn.count({x0, y0}));
            EXPECT_FALSE(drawn.count({x0 + dx, y0 + dy}));
            const bool alongX = std::abs(dx) >= std::abs(dy);
            std::set<int32_t> majors;
            for (auto [x, y] : drawn) {
                const double t = alongX ? double(x - x0) / dx : double(y - y0) / dy;
                EXPECT_GE(t, 0.0);
                EXPECT_LT(t, 1.0);
                const double off = alongX ? (y - y0) - t * dy : (x - x0) - t * dx;
                EXPECT_LE(std::fabs(off), 0.5) << "(" << x << ", " << y << ")";
                majors.insert(alongX ? x : y);
            }
            EXPECT_EQ(int32_t(majors.size()), n);  // one pixel per step
        }
}

TEST(Canvas, LineToMovesTheCurrentPointAndALineToItselfDrawsNothing) {
    Canvas c;
    c.SetPenColor(Red);
    c.MoveTo(50, 50);
    c.LineTo(50, 50);
    EXPECT_EQ(CountColour(c, Red), 0);
    c.LineTo(53, 50);  // 50..52
    c.LineTo(53, 52);  // from the new current point: (53, 50), (53, 51)
    EXPECT_EQ(PixelsOf(c, Red), (std::set<std::pair<int32_t, int32_t>>{{50, 50}, {51, 50}, {52, 50}, {53, 50}, {53, 51}}));
}

TEST(Canvas, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas c;
    c.SetPenColor(Red);
    c.SetBrushColor(Blue);
    c.Rectangle(10, 10, 15, 14);
    EXPECT_TRUE(RegionIs(c, 8, 8, 17, 16, [](int32_t x, int32_t y) {
        if (x < 10 || x > 14 || y < 10 || y > 13) return Black;
        if (x == 10 || x == 14 || y == 10 || y == 13) return Red;
        return Blue;
    }));
    c.SetBrushClear();
    c.SetPenColor(White);
    c.Rectangle(10, 10, 15, 14);
    EXPECT_EQ(c.Pixel(12, 12), Blue);  // a clear brush leaves the inside
    EXPECT_EQ(c.Pixel(14, 13), White);
}

TEST(Canvas, EverythingIsClippedToTheSurface) {
    Canvas c;
    c.SetBrushColor(Red);
    c.FillRect(INT32_MIN, INT32_MIN, INT32_MAX, 3);
    EXPECT_EQ(CountColour(c, Red), 3 * Canvas::Width);
    c.FillRect(600, 0, 700, 340);
    c.FillRect(0, -50, 530, 0);
    EXPECT_EQ(CountColour(c, Red), 3 * Canvas::Width);

    c.SetPenColor(Blue);
    c.MoveTo(INT32_MIN, 7);
    c.LineTo(INT32_MAX, 7);
    EXPECT_TRUE(RegionAll(c, 0, 7, Canvas::Width - 1, 7, Blue));
    c.MoveTo(5, INT32_MAX);
    c.LineTo(5, INT32_MIN);
    EXPECT_TRUE(RegionAll(c, 5, 0, 5, Canvas::Height - 1, Blue));

    // A long diagonal from far outside: only its part on the surface.
    Canvas d;
    d.SetPenColor(Red);
    d.MoveTo(-1000000000, -1000000000);
    d.LineTo(1000000000, 1000000000);
    auto drawn = PixelsOf(d, Red);
    EXPECT_EQ(drawn.size(), 340u);
    for (auto [x, y] : drawn) EXPECT_EQ(x, y);
    d.MoveTo(INT32_MIN, INT32_MAX);  // steep and shallow extremes finish and draw inside only
    d.LineTo(INT32_MAX, INT32_MIN + 1);
    d.MoveTo(INT32_MAX, 100);
    d.LineTo(INT32_MIN, 101);

    Canvas e;
    e.SetPenColor(Red);
    e.SetBrushColor(Blue);
    e.Rectangle(-5, -5, 10, 10);
    EXPECT_TRUE(RegionIs(e, 0, 0, 11, 11, [](int32_t x, int32_t y) {
        if (x > 9 || y > 9) return Black;
        return x == 9 || y == 9 ? Red : Blue;
    }));
    e.Rectangle(525, 335, 600, 400);
    EXPECT_EQ(e.Pixel(525, 339), Red);
    EXPECT_EQ(e.Pixel(529, 335), Red);
    EXPECT_EQ(e.Pixel(529, 339), Blue);
}

// Two 3 x 2 images; image 1 is opaque only on its diagonal-ish pixels.
TEST(Canvas, DrawPutsOnlyTheOpaquePixelsOfTheImage) {
    SpriteList l;
    l.Width = 3, l.Height = 2, l.Count = 2;
    for (int n = 0; n < 2; n++)
        for (int i = 0; i < 6; i++) l.Rgb.insert(l.Rgb.end(), {uint8_t(10 * n + i), 50, 60});
    l.Mask = {1, 1, 1, 1, 1, 1, /* image 1: */ 1, 0, 0, 0, 1, 1};
    PrepareForSurface(l);

    Canvas c;
    c.SetBrushColor(White);
    c.FillRect(0, 0, 530, 340);
    c.Draw(l, 1, 100, 200);
    EXPECT_TRUE(RegionIs(c, 99, 199, 103, 202, [](int32_t x, int32_t y) {
        const int32_t ix = x - 100, iy = y - 200;
        if (ix < 0 || ix > 2 || iy < 0 || iy > 1) return White;
        const int k = iy * 3 + ix;
        const bool opaque = k == 0 || k == 4 || k == 5;
        return opaque ? Rgb{uint8_t(10 + k), 50, 60} : White;
    }));

    Canvas before = c;
    c.Draw(l, 2, 0, 0);   // no such image
    c.Draw(l, -1, 0, 0);
    c.Draw(l, NoImage, 0, 0);
    c.Draw(SpriteList{}, 0, 0, 0);  // an empty list, as before the sheets are loaded
    EXPECT_EQ(CountColour(c, White), CountColour(before, White));

    c.Draw(l, 0, -2, -1);  // clipped at the top-left corner: only (2, 1) of the image lands
    EXPECT_EQ(c.Pixel(0, 0), (Rgb{5, 50, 60}));
    EXPECT_EQ(c.Pixel(1, 0), White);
    c.Draw(l, 0, 528, 339);  // and at the bottom-right
    EXPECT_EQ(c.Pixel(528, 339), (Rgb{0, 50, 60}));
    EXPECT_EQ(c.Pixel(529, 339), (Rgb{1, 50, 60}));
}

TEST(Text, TheGameFontIsFoundOnceAndHasACharacterHeightOfTwentyPixels) {
    FontCache fonts;
    const Font* f = fonts.Find("Times New Roman", 15);
    ASSERT_NE(f, nullptr) << "no font: install fonts-liberation";
    EXPECT_EQ(f->PixelHeight, 20);
    EXPECT_EQ(fonts.Find("Times New Roman", 15), f);  // cached, not loaded again
    EXPECT_GE(f->Ascent, 15);
    EXPECT_LE(f->Ascent, 19);
    const Glyph* H = f->Find('H');
    ASSERT_NE(H, nullptr);
    EXPECT_GE(H->Rows, 12);  // a capital of a 20-pixel font
    EXPECT_LE(H->Rows, 15);
    EXPECT_GT(H->Advance, 0);
    EXPECT_EQ(f->Find('\n'), nullptr);
}

// Each size of the game's font is a font of its own, whichever size is asked
// for first: the replay box's 10 points are not the panel's 15, and a size
// the game has no glyphs of stays without a font.
TEST(Text, EachSizeOfTheFontIsItsOwnFont) {
    for (const bool smallestFirst : {false, true}) {
        SCOPED_TRACE(smallestFirst ? "the smallest asked for first" : "the panel's asked for first");
        FontCache fonts;
        std::vector<int32_t> sizes(std::begin(GameFontSizes), std::end(GameFontSizes));
        if (smallestFirst) std::sort(sizes.begin(), sizes.end());
        for (const int32_t points : sizes) {
            const Font* f = fonts.Find(GameFontName, points);
            ASSERT_NE(f, nullptr) << points << " pt";
            EXPECT_EQ(f->Points, points);
            EXPECT_EQ(f->PixelHeight, PointsToPixels(points)) << points << " pt";
        }
        EXPECT_EQ(fonts.Find(GameFontName, 12), nullptr) << "no glyphs of 12 pt";
    }
}

// A cache shared by several surfaces (and copies of a surface) loads each font
// once for all of them; a surface with a cache of its own loads its own.
// The glyph text the game is built with, read: a small one whole, and each
// way of being broken refused with its line, never a font read short.
TEST(Text, AGlyphTextIsReadWholeOrRefusedWithItsLine) {
    // '!' two pixels wide and two rows high; every other glyph empty.
    std::string glyphs = "freetype 1.2.3\nfont Some Serif Regular, Version 9\nsize 15 20 18\n";
    for (int c = 32; c <= 126; c++)
        glyphs += "glyph " + std::to_string(c) + (c == '!' ? " 1 13 2 2 7\n00ff\n8001\n" : " 0 0 0 0 5\n");
    glyphs += "size 10 13 12\n";
    std::string error;
    const std::unique_ptr<Font> font = FontFromGlyphs(glyphs, GameFontName, 15, error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->File, "Some Serif Regular");
    EXPECT_EQ(font->PixelHeight, 20);
    EXPECT_EQ(font->Ascent, 18);
    EXPECT_EQ(font->Coverage, (std::vector<uint8_t>{0x00, 0xff, 0x80, 0x01}));
    EXPECT_EQ(font->Ink, (std::vector<uint8_t>{1, 2, 0, 2}));
    EXPECT_EQ(font->Find('!')->Advance, 7);
    EXPECT_EQ(font->Find('!')->Left, 1);

    const auto swap = [&](const std::string& from, const std::string& to) {
        std::string text = glyphs;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        int32_t points;
        std::string error;
    };
    const Case table[] = {
        {"no such size", glyphs, 12, "no glyphs of 12 points"},
        {"a size cut short", glyphs, 10, "the glyphs of 10 points end early"},
        {"a row too short", swap("00ff\n", "00f\n"), 15, "line 6 of the glyphs: not a row of the glyph"},
        {"a row not in hex", swap("8001", "80zz"), 15, "line 7 of the glyphs: not a row of the glyph"},
        {"a row missing", swap("8001\n", ""), 15, "line 7 of the glyphs: not a row of the glyph"},
        {"glyphs out of order", swap("glyph 34 ", "glyph 35 "), 15, "line 8 of the glyphs: not the next glyph"},
        {"more on a glyph's line", swap("glyph 40 0 0 0 0 5", "glyph 40 0 0 0 0 5 6"), 15,
         "line 14 of the glyphs: not the next glyph"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        std::string said;
        EXPECT_EQ(FontFromGlyphs(c.text, GameFontName, c.points, said), nullptr);
        EXPECT_EQ(said, c.error);
    }
}

TEST(Text, SurfacesSharingACacheShareItsFonts) {
    auto shared = std::make_shared<FontCache>();
    Canvas a(shared), b(shared), own;
    const Font* f = a.LoadFont("Times New Roman", 15);
    ASSERT_NE(f, nullptr) << "no font: install fonts-liberation";
    EXPECT_EQ(b.LoadFont("Times New Roman", 15), f);
    EXPECT_EQ(Canvas(a).LoadFont("Times New Roman", 15), f);
    const Font* mine = own.LoadFont("Times New Roman", 15);
    EXPECT_NE(mine, f);
    EXPECT_EQ(own.LoadFont("Times New Roman", 15), mine);
}

// The glyphs of a text lie in its line below the given point, blended from
// what lay below towards the font colour; everything else keeps its colour,
// also between the glyphs, since there is no text background.
TEST(Text, GlyphsBlendOverWhatLiesBelowInsideTheirLine) {
    const Rgb brown{128, 64, 0}, yellow{255, 255, 0};
    Canvas c;
    TextLog log;
    c.SetTextSink(&log);
    c.SetBrushColor(brown);
    c.FillRect(0, 0, 530, 340);
    c.SetBrushClear();
    c.SetFont("Times New Roman", 15);
    c.SetFontColor(yellow);
    c.TextOut(341, 40, "Gold 2000");
    EXPECT_EQ(log.Texts, (std::vector<TextDrawn>{{341, 40, "Gold 2000", yellow}}));

    int touched = 0, full = 0, maxX = 0;
    for (int32_t y = 0; y < Canvas::Height; y++)
        for (int32_t x = 0; x < Canvas::Width; x++) {
            const Rgb p = c.Pixel(x, y);
            if (p == brown) continue;
            touched++;
            full += p == yellow;
            maxX = std::max(maxX, x);
            EXPECT_TRUE(y >= 40 && y < 40 + 23 && x >= 341) << x << ", " << y;
            EXPECT_TRUE(p.R >= brown.R && p.G >= brown.G && p.B == 0) << p;
        }
    EXPECT_GT(full, 20);  // stems in the full colour
    EXPECT_GT(touched, full);  // and antialiased edges
    EXPECT_GT(maxX, 341 + 50);
    EXPECT_LT(maxX, 341 + 110);
    // The space between "Gold" and "2000" keeps the brown in a whole column.
    bool gap = false;
    for (int32_t x = 370; x < 400 && !gap; x++) {
        bool clear = true;
        for (int32_t y = 40; y < 63; y++) clear = clear && c.Pixel(x, y) == brown;
        gap = clear;
    }
    EXPECT_TRUE(gap);
}

TEST(Text, TextOffTheSurfaceIsClipped) {
    Canvas c;
    c.SetFont("Times New Roman", 15);
    c.SetFontColor(White);
    c.TextOut(-20, -12, "Width 2*2");
    c.TextOut(500, 330, "Damage 2-4");
    c.TextOut(INT32_MAX, INT32_MAX, "A");
    c.TextOut(INT32_MIN, INT32_MIN, "A");
    int corner = 0, elsewhere = 0;  // the visible tails of the first two only
    for (int32_t y = 0; y < Canvas::Height; y++)
        for (int32_t x = 0; x < Canvas::Width; x++) {
            if (c.Pixel(x, y) == Black) continue;
            const bool tail = (x < 80 && y < 7) || (x >= 500 && y >= 330);
            (tail ? corner : elsewhere)++;
        }
    EXPECT_GT(corner, 0);
    EXPECT_EQ(elsewhere, 0);
}

// A text drawn over a clip puts exactly its unclipped pixels inside the clip
// and nothing outside; its box holds every pixel it puts, and is no larger
// than its glyphs' bitmaps (a row of a bitmap may be all zero coverage).
TEST(Text, ClippedTextAndItsBox) {
    const Rgb brown{128, 64, 0}, green{0, 255, 0};
    const struct {
        int32_t x, y;
        const char* text;
    } cases[] = {{341, 0, "Gold 2000"}, {341, 152, "Damage 12-40"}, {341, 60, "V - Vycvicit"}, {500, 325, "Width 1*1"},
                 {-7, -9, "Sight 1"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        auto paint = [&](Canvas& c) {
            c.SetBrushColor(brown);
            c.FillRect(0, 0, Canvas::Width, Canvas::Height);
            c.SetBrushClear();
            c.SetFont("Times New Roman", 15);
            c.SetFontColor(green);
            c.TextOut(k.x, k.y, k.text);
        };
        Canvas whole;
        paint(whole);
        const Rect box = whole.TextBox(k.x, k.y, k.text);
        ASSERT_FALSE(box.Empty()) << "no font: install fonts-liberation";
        for (int32_t y = 0; y < Canvas::Height; y++)
            for (int32_t x = 0; x < Canvas::Width; x++) {
                if (whole.Pixel(x, y) == brown) continue;
                ASSERT_TRUE(x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) << x << ", " << y;
            }
        EXPECT_LE(box.Bottom - box.Top, 26);
        EXPECT_LE(box.Right - box.Left, 12 * int32_t(std::strlen(k.text)));

        for (const Rect clip : {Rect{box.Left + 3, box.Top + 4, box.Left + 9, box.Bottom - 2},
                                Rect{box.Left + 10, -5, box.Right + 50, box.Top + 7}, Rect{0, 0, 0, 0}}) {
            Canvas part;
            paint(part);  // the brown everywhere, the text only inside the clip
            part.SetBrushColor(brown);
            part.FillRect(0, 0, Canvas::Width, Canvas::Height);
            part.SetClip(clip);
            part.TextOut(k.x, k.y, k.text);
            part.ClearClip();
            for (int32_t y = 0; y < Canvas::Height; y++)
                for (int32_t x = 0; x < Canvas::Width; x++) {
                    const bool inside = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
                    ASSERT_EQ(part.Pixel(x, y), inside ? whole.Pixel(x, y) : brown) << x << ", " << y;
                }
        }
    }
}

// ---------------------------------------------------------------- the glyphs

namespace {

// The plain form of drawing a text: every pixel of every glyph's box, each
// channel blended on its own.
void PlainDrawText(const Font& f, std::vector<uint32_t>& pixels, int32_t x, int32_t y, std::string_view text,
                   Rgb colour) {
    const int64_t baseline = int64_t(y) + f.Ascent;
    int64_t penX = x;
    for (unsigned char ch : text) {
        const Glyph* g = f.Find(ch);
        if (!g) continue;
        for (int64_t r = 0; r < g->Rows; r++)
            for (int64_t col = 0; col < g->Width; col++) {
                const int64_t px = penX + g->Left + col, py = baseline - g->Top + r;
                if (px < 0 || py < 0 || px >= Canvas::Width || py >= Canvas::Height) continue;
                const uint32_t k = f.Coverage[g->Offset + size_t(r * g->Width + col)];
                uint32_t& p = pixels[size_t(py) * Canvas::Width + size_t(px)];
                const uint32_t r8 = p >> 16 & 0xff, g8 = p >> 8 & 0xff, b8 = p & 0xff;
                p = ((colour.R * k + r8 * (255 - k) + 127) / 255) << 16 |
                    ((colour.G * k + g8 * (255 - k) + 127) / 255) << 8 | ((colour.B * k + b8 * (255 - k) + 127) / 255);
            }
        penX += g->Advance;
    }
}

}  // namespace

// The three channels blended at once in lanes of a word give what each
// channel blended alone gives, for every colour, coverage and pixel below:
// a one-pixel glyph of each coverage drawn in each colour over each shade.
TEST(Text, TheBlendOfAllChannelsAtOnceIsEachChannelsOwnForEveryValue) {
    Font dot;
    dot.Coverage.resize(256);
    for (int k = 0; k < 256; k++) dot.Coverage[size_t(k)] = uint8_t(k);
    Glyph& g = dot.Glyphs['.' - Font::FirstChar];
    g = Glyph{0, 0, 256, 1, 0, 0, 0};
    dot.Ink = {0, 255};  // the last column left out, as a glyph's margin
    std::vector<uint32_t> pixels(256 * 256);
    int wrong = 0;
    for (uint32_t c = 0; c < 256; c++) {
        // Row b holds the shade b in red, 255 - b in green and b ^ 0x5a in
        // blue, and takes the colour c, 255 - c and c ^ 0xa5.
        for (uint32_t b = 0; b < 256; b++)
            for (uint32_t k = 0; k < 256; k++) pixels[b * 256 + k] = b << 16 | (255 - b) << 8 | (b ^ 0x5a);
        const uint32_t colour = c << 16 | (255 - c) << 8 | (c ^ 0xa5);
        const int32_t clip[4] = {0, 0, 256, 256};
        for (int32_t b = 0; b < 256; b++) DrawText(dot, pixels.data(), 256, clip, 0, b, ".", colour);
        for (uint32_t b = 0; b < 256; b++)
            for (uint32_t k = 0; k < 256; k++) {
                const uint32_t p = pixels[b * 256 + k];
                auto blend = [&](uint32_t cc, uint32_t bb) { return k == 255 ? bb : (cc * k + bb * (255 - k) + 127) / 255; };
                const uint32_t want = blend(c, b) << 16 | blend(255 - c, 255 - b) << 8 | blend(c ^ 0xa5, b ^ 0x5a);
                wrong += p != want;
            }
    }
    EXPECT_EQ(wrong, 0);
}

// Every text of the panel, and texts cut at each edge of the surface, over a
// picture of many colours: the drawing that skips the glyphs' empty margins
// and blends three channels at once puts exactly the plain form's pixels.
TEST(Text, TextsAreDrawnAsThePlainFormDrawsThem) {
    FontCache fonts;
    const Font* f = fonts.Find(GameFontName, GameFontPoints);
    ASSERT_NE(f, nullptr);
    Canvas c;
    for (int32_t y = 0; y < Canvas::Height; y++)
        for (int32_t x = 0; x < Canvas::Width; x++) {
            c.SetPenColor(Rgb{uint8_t(x * 7), uint8_t(y * 3 + x), uint8_t(x ^ y)});
            c.MoveTo(x, y), c.LineTo(x + 1, y);
        }
    std::vector<uint32_t> plain(c.Pixels(), c.Pixels() + Canvas::Width * Canvas::Height);
    const struct {
        int32_t x, y;
        const char* text;
        Rgb colour;
    } cases[] = {{341, 0, "Gold 2000", {255, 255, 0}},       {341, 20, "Footman", {128, 128, 128}},
                 {341, 69, "Complete 67", {0, 255, 0}},      {341, 200, "Width 2*2", {0, 255, 0}},
                 {-7, -9, "Damage 2-4", {255, 0, 255}},      {500, 330, "V - Vycvicit", {1, 2, 3}},
                 {3, 100, " !\"#$%&'()*+,-./0123456789:;<=>?@", {200, 100, 50}},
                 {3, 140, "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`", {10, 250, 90}},
                 {3, 180, "abcdefghijklmnopqrstuvwxyz{|}~", {255, 255, 255}},
                 {INT32_MAX, INT32_MAX, "A", {255, 255, 255}}, {INT32_MIN, INT32_MIN, "A", {255, 255, 255}}};
    c.SetFont(GameFontName, GameFontPoints);
    for (const auto& t : cases) {
        c.SetFontColor(t.colour);
        c.TextOut(t.x, t.y, t.text);
        PlainDrawText(*f, plain, t.x, t.y, t.text, t.colour);
    }
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), c.Pixels()));
}
