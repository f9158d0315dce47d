// The sprite sheets as the game decodes them from the program, and the choice
// of image for a unit.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "view/Sprites.h"
#include "world/World.h"

namespace {

struct Colour {
    uint8_t R, G, B;
    bool operator==(const Colour&) const = default;
    auto operator<=>(const Colour&) const = default;
};

void PrintTo(const Colour& c, std::ostream* os) { *os << "(" << +c.R << ", " << +c.G << ", " << +c.B << ")"; }

constexpr Colour Black{0, 0, 0}, Blue{0, 0, 255}, Orange{255, 128, 64}, DarkGrey{78, 72, 83},
    Grey{128, 128, 128}, LightGrey{192, 192, 192}, Brown{128, 64, 0}, Red{255, 0, 0};

// Stone, rims, courtyard, banners, poles, gate wood and emblem of the fortress.
const std::set<Colour> FortressIntact = {
    {0, 0, 0},       {102, 102, 102}, {111, 111, 111}, {128, 128, 128}, {192, 192, 192},
    {128, 128, 64},  {128, 128, 0},   {255, 128, 64},  {255, 255, 0},   {108, 54, 0},
    {255, 86, 4},    {0, 128, 128},   {128, 64, 0},    {119, 60, 0},    {106, 53, 0},
    {0, 0, 255}};
constexpr Colour Crack{78, 78, 78}, Rubble{103, 103, 103}, Ember{242, 79, 0};
constexpr Colour Teal{0, 128, 128}, Yellow{255, 255, 0}, Olive{128, 128, 64};

// The sheets are decoded once for all the tests here.
class Sheets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadSprites(list1, list2); }
    static SpriteList list1, list2;

    static Colour Pixel(const SpriteList& l, int n, int x, int y) {
        const uint8_t* p = &l.Rgb[((size_t(n) * l.Height + y) * l.Width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    static bool Opaque(const SpriteList& l, int n, int x, int y) {
        return l.Mask[(size_t(n) * l.Height + y) * l.Width + x] == 1;
    }
    static Colour P(int n, int x, int y) { return Pixel(list1, n, x, y); }
    static bool Op(int n, int x, int y) { return Opaque(list1, n, x, y); }
    static std::set<Colour> Colours(const SpriteList& l, int n) {
        std::set<Colour> s;
        for (int y = 0; y < l.Height; y++)
            for (int x = 0; x < l.Width; x++) s.insert(Pixel(l, n, x, y));
        return s;
    }
    static int Count(int n, Colour c) {
        int k = 0;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) k += P(n, x, y) == c;
        return k;
    }
};
SpriteList Sheets::list1, Sheets::list2;

bool Diagonal(int n) { return n < 40 && n % 2 == 1; }

// Where the pixel (x, y) of a 20 x 20 image goes when it is turned clockwise
// by quarters quarter turns.
std::pair<int, int> Turned(int x, int y, int quarters) {
    for (int q = 0; q < quarters; q++) std::tie(x, y) = std::pair(19 - y, x);
    return {x, y};
}

// The black pixels that are eyes, in the image facing up.
std::vector<std::pair<int, int>> EyesFacingUp(int n) {
    if (n >= 8 && n < 16) return {{9, 12}, {11, 12}};   // step A: the face forward
    if (n >= 16 && n < 24) return {{9, 14}, {11, 14}};  // step B: the face back
    if (n < 41) return {{9, 13}, {11, 13}};
    if (n < 43) return {{8, 2}, {10, 2}};  // the skull's sockets
    return {};
}

struct Point {
    double X, Y;
};

// A point of a 20 x 20 image turned clockwise by 45 degrees about the centre,
// and back.
Point TurnedEighth(Point p) {
    const double u = p.X - 10, v = p.Y - 10, k = std::sqrt(0.5);
    return {(u - v) * k + 10, (u + v) * k + 10};
}
Point TurnedBack(Point p) {
    const double u = p.X - 10, v = p.Y - 10, k = std::sqrt(0.5);
    return {(u + v) * k + 10, (v - u) * k + 10};
}

// Where the centres of the upright eyes of diagonal image n come to lie.
std::vector<Point> EyesOfDiagonal(int n) {
    std::vector<Point> eyes;
    for (auto [x, y] : EyesFacingUp(n - n % 8)) {
        Point p = TurnedEighth({x + 0.5, y + 0.5});
        for (int q = 0; q < n % 8 / 2; q++) p = {20 - p.Y, p.X};
        eyes.push_back(p);
    }
    return eyes;
}

// Within about a pixel: the turned eyes fall between the pixels' centres.
bool Near(int x, int y, Point p) { return std::hypot(x + 0.5 - p.X, y + 0.5 - p.Y) <= 1.25; }

// Whether c is a mix of a and b, as light mixes or as the stored values
// mix, give or take one step of rounding in each channel.
bool IsMix(Colour c, Colour a, Colour b) {
    auto light = [](int v) { const double s = v / 255.0; return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    auto stored = [](int v) { return double(v); };
    auto mixes = [&](auto f) {
        double lo = 0, hi = 1;
        const int cs[] = {c.R, c.G, c.B}, as[] = {a.R, a.G, a.B}, bs[] = {b.R, b.G, b.B};
        for (int i = 0; i < 3; i++) {
            const double fa = f(as[i]), fb = f(bs[i]);
            const double low = f(std::max(cs[i] - 1, 0)), high = f(std::min(cs[i] + 1, 255));
            if (as[i] == bs[i]) {
                if (std::abs(cs[i] - as[i]) > 1) return false;
                continue;
            }
            double t1 = (low - fa) / (fb - fa), t2 = (high - fa) / (fb - fa);
            if (t1 > t2) std::swap(t1, t2);
            lo = std::max(lo, t1), hi = std::min(hi, t2);
        }
        return lo <= hi;
    };
    return mixes(light) || mixes(stored);
}

TEST_F(Sheets, SizesOfBothLists) {
    EXPECT_EQ(list1.Width, 20);
    EXPECT_EQ(list1.Height, 20);
    EXPECT_EQ(list1.Count, 44);
    EXPECT_EQ(list1.Rgb.size(), 44u * 20 * 20 * 3);
    EXPECT_EQ(list1.Mask.size(), 44u * 20 * 20);
    EXPECT_EQ(list2.Width, 40);
    EXPECT_EQ(list2.Height, 40);
    EXPECT_EQ(list2.Count, 4);
    EXPECT_EQ(list2.Rgb.size(), 4u * 40 * 40 * 3);
    EXPECT_EQ(list2.Mask.size(), 4u * 40 * 40);

    // Each window gets sheets of its own: painting over one window's images
    // leaves those the next window loads as decoded.
    SpriteList spoilt1, spoilt2;
    LoadSprites(spoilt1, spoilt2);
    for (uint8_t& v : spoilt1.Rgb) v = uint8_t(~v);
    for (uint8_t& v : spoilt2.Mask) v = uint8_t(1 - v);
    SpriteList next1, next2;
    LoadSprites(next1, next2);
    EXPECT_EQ(next1.Rgb, list1.Rgb);
    EXPECT_EQ(next2.Mask, list2.Mask);
}

TEST_F(Sheets, UnitColours) {
    const std::set<Colour> palette = {Black, Blue, Orange, DarkGrey, Grey, LightGrey, Brown, Red};
    for (int n = 0; n < 44; n++) {
        const std::set<Colour> used = Colours(list1, n);
        if (Diagonal(n)) {
            // turned by 45 degrees: blended shades along the edges
            EXPECT_GE(used.size(), 128u) << "image " << n;
            EXPECT_LE(used.size(), 141u) << "image " << n;
            EXPECT_TRUE(used.count(Blue) && used.count(Orange)) << "image " << n;
        } else {
            for (Colour c : used)
                EXPECT_TRUE(palette.count(c)) << "image " << n << " has (" << +c.R << ", " << +c.G << ", " << +c.B << ")";
        }
    }
}

TEST_F(Sheets, FortressColours) {
    EXPECT_EQ(Colours(list2, 0), FortressIntact);
    std::set<Colour> allowed = FortressIntact;
    allowed.insert({Crack, Rubble, Ember});
    for (int n = 1; n < 4; n++) {
        const std::set<Colour> used = Colours(list2, n);
        for (Colour c : used)
            EXPECT_TRUE(allowed.count(c)) << "image " << n << " has (" << +c.R << ", " << +c.G << ", " << +c.B << ")";
        EXPECT_TRUE(used.count(Crack)) << "image " << n;
        EXPECT_TRUE(used.count(Rubble)) << "image " << n;
    }
}

// Black shows on the map only as eyes; every other black pixel is transparent.
TEST_F(Sheets, MaskIsOpaqueExactlyOnColourAndEyes) {
    for (int n = 0; n < 44; n++) {
        std::set<std::pair<int, int>> eyes;
        if (!Diagonal(n))
            for (auto [x, y] : EyesFacingUp(n)) eyes.insert(Turned(x, y, n < 40 ? n % 8 / 2 : 0));
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                const bool eye = eyes.count({x, y}) > 0;
                if (eye) { EXPECT_EQ(P(n, x, y), Black) << "image " << n << " eye at " << x << ", " << y; }
                // a diagonal image may show a black eye where an upright eye turns to
                bool nearEye = false;
                if (Diagonal(n))
                    for (Point p : EyesOfDiagonal(n)) nearEye = nearEye || Near(x, y, p);
                if (nearEye && P(n, x, y) == Black) continue;
                EXPECT_EQ(Op(n, x, y), P(n, x, y) != Black || eye) << "image " << n << " at " << x << ", " << y;
            }
    }
    for (int n = 0; n < 4; n++)
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 40; x++)
                EXPECT_EQ(Opaque(list2, n, x, y), Pixel(list2, n, x, y) != Black) << "fortress " << n << " at " << x << ", " << y;
}

TEST_F(Sheets, StandFacingUp) {
    // body, where neither shield, helmet band nor sword lies over it
    for (int y = 14; y <= 18; y++)
        for (int x : {3, 4, 5, 6, 7, 13, 14, 15, 16, 17}) EXPECT_EQ(P(0, x, y), Blue) << x << ", " << y;
    for (int x : {6, 7, 13, 14, 15}) EXPECT_EQ(P(0, x, 19), Blue) << x;
    for (int y = 11; y <= 12; y++)
        for (int x = 13; x <= 16; x++) EXPECT_EQ(P(0, x, y), Blue) << x << ", " << y;
    EXPECT_EQ(P(0, 7, 10), Blue);
    EXPECT_EQ(P(0, 13, 10), Blue);
    // the cut corners and the shoulder beside the sword stay clear
    for (auto [x, y] : {std::pair{2, 14}, {18, 14}, {2, 18}, {18, 18}, {5, 19}, {16, 19}, {14, 10}, {15, 10}})
        EXPECT_FALSE(Op(0, x, y) && P(0, x, y) == Blue) << x << ", " << y;

    // helmet band and face
    for (int x = 8; x <= 12; x++) {
        for (int y : {10, 11, 12, 17, 18, 19}) EXPECT_EQ(P(0, x, y), DarkGrey) << x << ", " << y;
        EXPECT_EQ(P(0, x, 14), Grey) << x;
        EXPECT_EQ(P(0, x, 15), Grey) << x;
    }
    EXPECT_EQ(P(0, 8, 13), DarkGrey);
    EXPECT_EQ(P(0, 12, 13), DarkGrey);
    EXPECT_EQ(P(0, 9, 13), Black);
    EXPECT_EQ(P(0, 10, 13), Grey);
    EXPECT_EQ(P(0, 11, 13), Black);
    EXPECT_TRUE(Op(0, 9, 13) && Op(0, 11, 13));
    EXPECT_EQ(P(0, 8, 16), DarkGrey);
    for (int x = 9; x <= 11; x++) EXPECT_EQ(P(0, x, 16), Grey);
    EXPECT_EQ(P(0, 12, 16), DarkGrey);

    // shield: an orange disc over x 0..9, y 4..13 with its boss and studs
    for (int y = 7; y <= 9; y++)
        for (int x = 3; x <= 5; x++) EXPECT_EQ(P(0, x, y), Brown) << x << ", " << y;
    for (auto [x, y] : {std::pair{6, 4}, {6, 5}, {7, 7}, {7, 8}, {1, 9}, {2, 11}, {2, 12}})
        EXPECT_EQ(P(0, x, y), Grey) << x << ", " << y;
    for (auto [x, y] : {std::pair{0, 8}, {9, 8}, {4, 4}, {4, 13}, {5, 11}}) EXPECT_EQ(P(0, x, y), Orange) << x << ", " << y;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++)
            if (P(0, x, y) == Orange) { EXPECT_TRUE(x <= 9 && y >= 4 && y <= 13) << x << ", " << y; }

    // sword: blade up the right side, hilt at the right shoulder
    for (int y = 0; y <= 10; y++) EXPECT_EQ(P(0, 16, y), Grey) << y;
    for (int y = 1; y <= 12; y++) EXPECT_EQ(P(0, 17, y), LightGrey) << y;
    EXPECT_FALSE(Op(0, 17, 0));
    for (auto [x, y] : {std::pair{18, 11}, {19, 11}, {18, 12}, {19, 12}, {18, 13}}) EXPECT_EQ(P(0, x, y), Brown) << x << ", " << y;
}

TEST_F(Sheets, StepsMoveOnlyTheFace) {
    struct Step {
        int Image, EyeRow;
    };
    for (Step s : {Step{8, 12}, Step{16, 14}}) {
        const int e = s.EyeRow;
        EXPECT_EQ(P(s.Image, 9, e), Black);
        EXPECT_EQ(P(s.Image, 10, e), Grey);
        EXPECT_EQ(P(s.Image, 11, e), Black);
        for (int x = 8; x <= 12; x++) {
            EXPECT_EQ(P(s.Image, x, e + 1), Grey) << s.Image << ": " << x;
            EXPECT_EQ(P(s.Image, x, e + 2), Grey) << s.Image << ": " << x;
        }
        EXPECT_EQ(P(s.Image, 8, e + 3), DarkGrey);
        for (int x = 9; x <= 11; x++) EXPECT_EQ(P(s.Image, x, e + 3), Grey) << s.Image << ": " << x;
        EXPECT_EQ(P(s.Image, 12, e + 3), DarkGrey);
        for (int y = 10; y < 20; y++)
            if (y < e || y > e + 3) {
                for (int x = 8; x <= 12; x++) EXPECT_EQ(P(s.Image, x, y), DarkGrey) << s.Image << ": " << x << ", " << y;
            }
        // everything off the helmet band is the stand pose
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++)
                if (x < 8 || x > 12 || y < 10) {
                    EXPECT_EQ(P(s.Image, x, y), P(0, x, y)) << s.Image << ": " << x << ", " << y;
                    EXPECT_EQ(Op(s.Image, x, y), Op(0, x, y)) << s.Image << ": " << x << ", " << y;
                }
    }
}

TEST_F(Sheets, SwingsLeanTheBlade) {
    struct Swing {
        int Image;
        int (*GreyEdge)(int y);  // the column of the blade's grey edge in row y
        int Tip;                 // the row of the tip, grey only
        std::vector<std::pair<int, int>> Hilt;
    };
    const Swing swings[] = {
        {24, [](int y) { return 10 + (y + 1) / 2; }, 0, {{19, 9}, {17, 10}, {18, 10}, {19, 10}, {18, 11}}},
        {32, [](int y) { return 5 + y; }, 1, {{17, 7}, {18, 7}, {16, 8}, {17, 8}, {16, 9}, {14, 10}}},
    };
    for (const Swing& s : swings) {
        EXPECT_EQ(P(s.Image, s.GreyEdge(s.Tip), s.Tip), Grey) << s.Image;
        for (int y = s.Tip + 1; y <= 10; y++) {
            EXPECT_EQ(P(s.Image, s.GreyEdge(y), y), Grey) << s.Image << " row " << y;
            EXPECT_EQ(P(s.Image, s.GreyEdge(y) + 1, y), LightGrey) << s.Image << " row " << y;
        }
        for (auto [x, y] : s.Hilt) EXPECT_EQ(P(s.Image, x, y), Brown) << s.Image << ": " << x << ", " << y;
        EXPECT_EQ(P(s.Image, 17, 11), LightGrey) << s.Image;
        EXPECT_EQ(P(s.Image, 17, 12), LightGrey) << s.Image;
        // the upright blade is gone
        for (int y = 0; y <= 6; y++) EXPECT_FALSE(Op(s.Image, 16, y)) << s.Image << " row " << y;
        // shield, body and face are the stand pose
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++)
                if ((x <= 8 && y >= 4) || (x <= 13 && y >= 10) || (x <= 17 && y >= 11)) {
                    EXPECT_EQ(P(s.Image, x, y), P(0, x, y)) << s.Image << ": " << x << ", " << y;
                }
    }
    EXPECT_EQ(P(24, 10, 0), Grey);  // the tips named
    EXPECT_EQ(P(32, 6, 1), Grey);
}

// Facings 2, 4 and 6 are facing 0 turned by quarters, 3, 5 and 7 are facing 1
// turned likewise, pixel for pixel and mask for mask, in every pose.
TEST_F(Sheets, FacingsAreExactQuarterTurns) {
    for (int group = 0; group < 5; group++)
        for (int facing = 2; facing < 8; facing++) {
            const int n = group * 8 + facing, from = group * 8 + facing % 2;
            int wrong = 0;
            for (int y = 0; y < 20; y++)
                for (int x = 0; x < 20; x++) {
                    auto [tx, ty] = Turned(x, y, facing / 2);
                    wrong += P(n, tx, ty) != P(from, x, y) || Op(n, tx, ty) != Op(from, x, y);
                }
            EXPECT_EQ(wrong, 0) << "image " << n << " against image " << from;
        }
}

// Facing 1 is facing 0 turned clockwise by 45 degrees about the centre: deep
// inside a patch of one colour the turned image keeps that colour, and the
// sword points up and to the right.
TEST_F(Sheets, DiagonalFacingIsTurnedClockwise) {
    for (int group = 0; group < 5; group++) {
        const int up = group * 8, n = up + 1;
        int checked = 0;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                // the centre of (x, y) turned back anticlockwise into the upright image
                const double u = x + 0.5 - 10, v = y + 0.5 - 10, k = std::sqrt(0.5);
                const double sx = (u + v) * k + 10, sy = (v - u) * k + 10;
                bool uniform = true;
                Colour c{};
                for (int dy = -1; dy <= 1 && uniform; dy++)
                    for (int dx = -1; dx <= 1 && uniform; dx++) {
                        const int ix = int(std::floor(sx + dx)), iy = int(std::floor(sy + dy));
                        if (ix < 0 || iy < 0 || ix > 19 || iy > 19) uniform = false;
                        else if (dx == -1 && dy == -1) c = P(up, ix, iy);
                        else uniform = P(up, ix, iy) == c;
                    }
                if (!uniform || c == Black) continue;
                checked++;
                EXPECT_EQ(P(n, x, y), c) << "image " << n << " at " << x << ", " << y;
            }
        EXPECT_GE(checked, 20) << "image " << n;
    }
    // the blade, in shades of grey, lies along the lower right pointing to the right edge
    int blade = 0;
    for (int y = 6; y <= 17; y++)
        for (int x = 14; x < 20; x++) {
            const Colour c = P(1, x, y);
            blade += c.R == c.G && c.G == c.B && c.R >= 64;
        }
    EXPECT_GE(blade, 8);
}

// Turning may blend shades only inside the figure: every colour of a diagonal
// image is a colour found near where its pixel turns back to in the upright
// image (within three pixels), or a mix of two such colours that touch there.
// Mixing with the black ground would put a dark fringe round the figure on
// the map; mixing three colours gives shades such as the purple between body,
// shield and ground.
TEST_F(Sheets, DiagonalShadesMixOnlyNeighbouringColours) {
    for (int up = 0; up < 40; up += 8) {
        const int n = up + 1;
        int wrong = 0;
        std::string first;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                if (!Op(n, x, y)) continue;
                const Colour c = P(n, x, y);
                const Point s = TurnedBack({x + 0.5, y + 0.5});
                const int cx = int(std::floor(s.X)), cy = int(std::floor(s.Y));
                std::vector<std::pair<int, int>> around;
                for (int iy = cy - 3; iy <= cy + 3; iy++)
                    for (int ix = cx - 3; ix <= cx + 3; ix++)
                        if (ix >= 0 && iy >= 0 && ix < 20 && iy < 20 && Op(up, ix, iy)) around.push_back({ix, iy});
                bool found = false;
                for (auto [ax, ay] : around) found = found || P(up, ax, ay) == c;
                for (size_t i = 0; i < around.size() && !found; i++)
                    for (size_t j = 0; j < around.size() && !found; j++) {
                        auto [ax, ay] = around[i];
                        auto [bx, by] = around[j];
                        const bool touch = std::abs(ax - bx) <= 1 && std::abs(ay - by) <= 1;
                        found = touch && P(up, ax, ay) != P(up, bx, by) && IsMix(c, P(up, ax, ay), P(up, bx, by));
                    }
                if (!found && wrong++ == 0)
                    first = std::to_string(x) + ", " + std::to_string(y) + ": " + testing::PrintToString(c);
            }
        EXPECT_EQ(wrong, 0) << "image " << n << ", first at " << first;
    }
}

// Each diagonal soldier shows two black eyes where the upright eyes turn to,
// apart from each other so that they read as two.
TEST_F(Sheets, DiagonalFacingsShowTheEyes) {
    for (int n = 1; n < 40; n += 2) {
        const std::vector<Point> turned = EyesOfDiagonal(n);
        std::vector<std::pair<int, int>> eyes;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++)
                if (Op(n, x, y) && P(n, x, y) == Black) eyes.push_back({x, y});
        ASSERT_EQ(eyes.size(), 2u) << "image " << n;
        auto [x0, y0] = eyes[0];
        auto [x1, y1] = eyes[1];
        EXPECT_TRUE((Near(x0, y0, turned[0]) && Near(x1, y1, turned[1])) || (Near(x0, y0, turned[1]) && Near(x1, y1, turned[0])))
            << "image " << n << ": eyes at " << x0 << ", " << y0 << " and " << x1 << ", " << y1;
        EXPECT_FALSE(std::abs(x0 - x1) <= 1 && std::abs(y0 - y1) <= 1) << "image " << n << ": the eyes touch";
    }
}

// The blade ends inside every diagonal image: its point is drawn, not cut off
// by the image's edge. Blade pixels are the shades from grey to light grey.
TEST_F(Sheets, DiagonalBladeEndsInsideTheImage) {
    for (int up = 0; up < 40; up += 8) {
        const int n = up + 1;
        auto blade = [&](int x, int y) {
            const Colour c = P(n, x, y);
            return Op(n, x, y) && c.R == c.G && c.G == c.B && c.R > 128 && c.R <= 192;
        };
        int shown = 0;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                shown += blade(x, y);
                if (x == 0 || y == 0 || x == 19 || y == 19) { EXPECT_FALSE(blade(x, y)) << "image " << n << " at " << x << ", " << y; }
            }
        EXPECT_GE(shown, 8) << "image " << n;
    }
}

TEST_F(Sheets, SoldierStruck) {
    for (int y : {0, 1, 3, 4, 5, 6}) EXPECT_FALSE(Op(40, 16, y)) << y;  // row 2: the broken piece
    for (int y = 7; y <= 10; y++) EXPECT_EQ(P(40, 16, y), Grey) << y;
    for (int y = 1; y <= 7; y++) EXPECT_FALSE(Op(40, 17, y)) << y;
    for (int y = 8; y <= 12; y++) EXPECT_EQ(P(40, 17, y), LightGrey) << y;
    for (int x = 10; x <= 16; x++) EXPECT_EQ(P(40, x, 2), LightGrey) << x;
    for (int x = 11; x <= 15; x++) EXPECT_EQ(P(40, x, 3), Grey) << x;
    for (auto [x, y] : {std::pair{11, 14}, {11, 15}, {12, 15}}) EXPECT_EQ(P(40, x, y), Red) << x << ", " << y;
    EXPECT_EQ(P(40, 9, 13), Black);
    EXPECT_EQ(P(40, 11, 13), Black);
    EXPECT_EQ(P(40, 10, 13), Grey);
    // cracks across the shield beyond its boss, blood spattered beyond the face
    int brownOnShield = 0;
    for (int y = 4; y <= 13; y++)
        for (int x = 0; x <= 9; x++) brownOnShield += P(40, x, y) == Brown;
    EXPECT_GT(brownOnShield, 9);
    EXPECT_GT(Count(40, Red), 6);
}

TEST_F(Sheets, Skeletons) {
    for (int n : {41, 42}) {
        for (int y = 1; y <= 3; y++)
            for (int x = 8; x <= 10; x++)
                if (!((x == 8 || x == 10) && y == 2)) {
                    EXPECT_TRUE(P(n, x, y) == Grey || P(n, x, y) == LightGrey) << n << ": " << x << ", " << y;
                }
        EXPECT_EQ(P(n, 8, 2), Black);
        EXPECT_EQ(P(n, 10, 2), Black);
        for (int y = 14; y <= 19; y++) EXPECT_FALSE(Op(n, 10, y)) << n << " row " << y;  // between the legs
        // blue only where the shoulders were
        const std::set<std::pair<int, int>> shoulders = {{7, 4}, {6, 5}, {7, 5}, {12, 5}, {13, 5}, {12, 6}};
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                EXPECT_EQ(P(n, x, y) == Blue, shoulders.count({x, y}) == 1) << n << ": " << x << ", " << y;
                if (P(n, x, y) == Orange) { EXPECT_TRUE(x >= 13 && x <= 16 && y >= 8 && y <= 16) << n << ": " << x << ", " << y; }
            }
        // the sword at the left, pointing down
        for (int y = 11; y <= 12; y++)
            for (int x = 1; x <= 4; x++) EXPECT_EQ(P(n, x, y), Brown) << n << ": " << x << ", " << y;
        for (int y = 13; y <= 18; y++) EXPECT_EQ(P(n, 2, y), Grey) << n << " row " << y;
        for (int y = 13; y <= 17; y++) EXPECT_EQ(P(n, 3, y), LightGrey) << n << " row " << y;
        // both legs reach the bottom edge
        bool left = false, right = false;
        for (int x = 6; x <= 9; x++) left = left || P(n, x, 19) == Grey || P(n, x, 19) == LightGrey;
        for (int x = 11; x <= 15; x++) right = right || P(n, x, 19) == Grey || P(n, x, 19) == LightGrey;
        EXPECT_TRUE(left && right) << n;
    }
    EXPECT_EQ(Count(41, Red), 40);
    // the pool: 74 more red pixels around the head and down the right side, nothing else changed
    int added = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) {
            if (P(42, x, y) == P(41, x, y)) continue;
            added++;
            EXPECT_EQ(P(42, x, y), Red) << x << ", " << y;
            EXPECT_TRUE((x >= 1 && x <= 7 && y >= 1 && y <= 9) || (x >= 12 && y >= 2 && y <= 18)) << x << ", " << y;
        }
    EXPECT_EQ(added, 74);
    EXPECT_EQ(Count(42, Red), 114);
}

TEST_F(Sheets, MarkerIsARedX) {
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) {
            const bool stroke = std::abs(x - y) <= 2 || std::abs(x + y - 19) <= 2;
            EXPECT_EQ(P(43, x, y), stroke ? Red : Black) << x << ", " << y;
            EXPECT_EQ(Op(43, x, y), stroke) << x << ", " << y;
        }
    EXPECT_EQ(Count(43, Red), 176);
}

TEST_F(Sheets, FortressIntact) {
    auto F = [](int x, int y) { return Pixel(list2, 0, x, y); };
    int left = 40, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++)
            if (Opaque(list2, 0, x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 37);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 39);
    for (int x : {7, 30}) {
        for (int y = 0; y <= 10; y++) EXPECT_EQ(F(x, y), Teal) << x << ", " << y;
        for (int y = 19; y <= 30; y++) EXPECT_EQ(F(x, y), Teal) << x << ", " << y;
    }
    for (int x : {11, 34}) {
        for (int y = 0; y <= 4; y++) EXPECT_EQ(F(x, y), Yellow) << x << ", " << y;
        for (int y = 19; y <= 24; y++) EXPECT_EQ(F(x, y), Yellow) << x << ", " << y;
    }
    for (int x : {8, 14, 31, 37}) {
        EXPECT_EQ(F(x, 0), Orange) << x;
        EXPECT_EQ(F(x, 19), Orange) << x;
    }
    for (int x = 15; x <= 26; x++) EXPECT_EQ(F(x, 4), LightGrey) << x;
    for (int x = 13; x <= 24; x++) EXPECT_EQ(F(x, 29), LightGrey) << x;
    for (int y = 7; y <= 12; y++) EXPECT_EQ(F(15, y), Yellow) << y;
    int yellow = 0, blue = 0;
    for (int y = 8; y <= 13; y++)
        for (int x = 19; x <= 23; x++) yellow += F(x, y) == Yellow, blue += F(x, y) == Blue;
    EXPECT_GT(yellow, 10);
    EXPECT_GT(blue, 2);
    EXPECT_EQ(F(18, 20), Olive);
    // the gate: wood in browns, a grey diamond stud on each leaf
    const std::set<Colour> wood = {{128, 64, 0}, {119, 60, 0}, {108, 54, 0}, {106, 53, 0}};
    for (auto [cx, cy] : {std::pair{16, 34}, {21, 34}})
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) EXPECT_EQ(F(cx + dx, cy + dy), Grey) << cx + dx << ", " << cy + dy;
    for (int y = 30; y <= 36; y++)
        for (int x = 13; x <= 24; x++)
            if (F(x, y) != Grey) { EXPECT_TRUE(wood.count(F(x, y))) << x << ", " << y; }
}

TEST_F(Sheets, FortressCrumbles) {
    auto F = [](int n, int x, int y) { return Pixel(list2, n, x, y); };
    auto Op2 = [](int n, int x, int y) { return Opaque(list2, n, x, y); };
    // 1: the emblem and the staff gone, the right leaf of the gate broken open
    // onto the courtyard, rubble outside at the right, splinters to the bottom edge
    for (int y = 7; y <= 13; y++)
        for (int x = 15; x <= 23; x++) EXPECT_NE(F(1, x, y), Yellow) << x << ", " << y;
    int olive = 0, outside = 0, splinters = 0;
    for (int y = 30; y <= 36; y++)
        for (int x = 19; x <= 24; x++) olive += F(1, x, y) == Olive;
    for (int y = 0; y < 40; y++) outside += Op2(1, 38, y) || Op2(1, 39, y);
    for (int x = 13; x <= 24; x++) splinters += Op2(1, x, 39);
    EXPECT_GT(olive, 10);
    EXPECT_GT(outside, 0);
    EXPECT_GT(splinters, 0);

    // 2: the upper left banner and the top of its pole gone, a hole right of the centre
    for (int y = 0; y <= 7; y++)
        for (int x = 8; x <= 14; x++) EXPECT_NE(F(2, x, y), Orange) << x << ", " << y;
    EXPECT_NE(F(2, 7, 0), Teal);
    int hole = 0;
    for (int y = 13; y < 40; y++)
        for (int x = 0; x < 40; x++)
            if (Op2(1, x, y) && !Op2(2, x, y)) {
                hole++;
                EXPECT_TRUE(x >= 16 && x <= 27 && y >= 18 && y <= 24) << x << ", " << y;
                EXPECT_EQ(F(2, x, y), Black);
            }
    EXPECT_GT(hole, 15);

    // 3: both upper banners gone, the lower ones and the left of the gate still
    // there, a hole from y 16 to the bottom edge within x 12..28
    for (int y = 0; y <= 7; y++)
        for (int x = 8; x <= 37; x++) EXPECT_NE(F(3, x, y), Orange) << x << ", " << y;
    const std::set<Colour> banner = {Orange, Yellow, Teal, {108, 54, 0}, {255, 86, 4}};
    int lower = 0;
    for (int y = 19; y <= 30; y++)
        for (int x = 7; x <= 37; x++)
            if ((x <= 14 || x >= 30) && banner.count(F(0, x, y))) {
                lower++;
                EXPECT_EQ(F(3, x, y), F(0, x, y)) << x << ", " << y;
            }
    EXPECT_GT(lower, 100);
    for (int y = 30; y <= 36; y++)
        for (int x = 13; x <= 15; x++) EXPECT_EQ(F(3, x, y), F(0, x, y)) << x << ", " << y;
    int ruin = 0, topRow = 40, bottomRow = -1;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++)
            if (Op2(2, x, y) && !Op2(3, x, y) && x >= 12 && x <= 28 && y >= 16) {
                ruin++;
                topRow = std::min(topRow, y);
                bottomRow = std::max(bottomRow, y);
            }
    EXPECT_GT(ruin, 150);
    EXPECT_EQ(topRow, 16);
    EXPECT_EQ(bottomRow, 39);
}

// The ruin loses its upper banners and the middle of the courtyard and the
// gate to its hole; the walls round it, the lower towers above all, stand as
// in the badly damaged fortress.
TEST_F(Sheets, RuinKeepsItsWallsOutsideTheHole) {
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++) {
            const bool hole = x >= 12 && x <= 28 && y >= 16;
            const bool upperBanner = y <= 7 && ((x >= 7 && x <= 14) || (x >= 30 && x <= 37));
            if (!hole && !upperBanner && Opaque(list2, 2, x, y)) { EXPECT_TRUE(Opaque(list2, 3, x, y)) << x << ", " << y; }
        }
}

// ---- the choice of image ----

struct IndexCase {
    uint8_t Kind;
    int32_t Frame, State, Facing, Index;
};

TEST(SpriteIndex, Table) {
    const IndexCase cases[] = {
        // standing: the facing at any frame, also past 20
        {Footman, 0, Idle, 0, 0}, {Footman, 20, Idle, 5, 5}, {EnemySoldier, 33, Idle, 3, 3}, {Footman, -4, Idle, 7, 7},
        // walking right: stand, step A, stand, step B
        {Footman, 0, Walking, 2, 2}, {Footman, 4, Walking, 2, 2}, {Footman, 5, Walking, 2, 10}, {Footman, 9, Walking, 2, 10},
        {Footman, 10, Walking, 2, 2}, {Footman, 14, Walking, 2, 2}, {Footman, 15, Walking, 2, 18}, {Footman, 20, Walking, 2, 18},
        // fighting up-left: stand for 14 frames, swing A for 3, swing B for 4
        {EnemySoldier, 0, Attacking, 7, 7}, {EnemySoldier, 13, Attacking, 7, 7}, {EnemySoldier, 14, Attacking, 7, 31},
        {EnemySoldier, 16, Attacking, 7, 31}, {EnemySoldier, 17, Attacking, 7, 39}, {EnemySoldier, 20, Attacking, 7, 39},
        {Footman, 19, Attacking, 0, 32},
        // dying: the facing no longer shows
        {Footman, 0, Dying, 6, 40}, {Footman, 6, Dying, 6, 40}, {Footman, 7, Dying, 6, 41}, {Footman, 13, Dying, 6, 41},
        {Footman, 14, Dying, 6, 42}, {EnemySoldier, 20, Dying, 1, 42}, {Footman, 10, Dying, 8, 41}, {Footman, 3, Dying, -1, 40},
        // the fortress: damage only while it dies, whatever the facing
        {Baraks, 0, Idle, 0, 0}, {Baraks, 12, Training, 8, 0}, {Baraks, 5, Walking, 3, 0}, {Baraks, 0, Dying, 0, 1},
        {Baraks, 6, Dying, 8, 1}, {Baraks, 7, Dying, 0, 2}, {Baraks, 13, Dying, 0, 2}, {Baraks, 14, Dying, 0, 3},
        {Baraks, 20, Dying, 0, 3}, {Baraks, 21, Dying, 0, 0}, {Baraks, -1, Dying, 0, 0},
        // the marker at frame 0, whatever else
        {Marker, 0, Idle, 0, 43}, {Marker, 0, Dying, 8, 43}, {Marker, 0, Training, -3, 43},
        // combinations the game never makes draw nothing
        {Footman, 5, Training, 0, NoImage}, {EnemySoldier, 0, Training, 3, NoImage},
        {Footman, 21, Walking, 2, NoImage}, {Footman, -1, Attacking, 2, NoImage}, {EnemySoldier, 21, Dying, 0, NoImage},
        {Footman, -1, Dying, 0, NoImage},
        {Footman, 3, Idle, 8, NoImage}, {Footman, 3, Walking, 8, NoImage}, {EnemySoldier, 15, Attacking, -1, NoImage},
        {Footman, 0, 5, 0, NoImage}, {Footman, 0, -1, 0, NoImage},
        {Marker, 1, Idle, 0, NoImage}, {Marker, -1, Idle, 0, NoImage}, {Marker, 20, Dying, 0, NoImage},
        {4, 0, Idle, 0, NoImage}, {7, 0, Idle, 0, NoImage}, {255, 3, Walking, 2, NoImage},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(SpriteIndex(c.Kind, c.Frame, c.State, c.Facing), c.Index)
            << "kind " << +c.Kind << " frame " << c.Frame << " state " << c.State << " facing " << c.Facing;
}

// The two sides look exactly alike.
TEST(SpriteIndex, FootmenAndEnemiesShareEveryImage) {
    for (int32_t state = Idle; state <= Training; state++)
        for (int32_t frame = -1; frame <= 21; frame++)
            for (int32_t facing = -1; facing <= 8; facing++)
                EXPECT_EQ(SpriteIndex(Footman, frame, state, facing), SpriteIndex(EnemySoldier, frame, state, facing));
}

// Every index the game can ask for names an image of the right sheet.
TEST(SpriteIndex, EveryDefinedIndexIsOnItsSheet) {
    for (uint8_t kind = 0; kind < 8; kind++)
        for (int32_t state = -1; state <= 5; state++)
            for (int32_t frame = -2; frame <= 22; frame++)
                for (int32_t facing = -2; facing <= 9; facing++) {
                    const int32_t i = SpriteIndex(kind, frame, state, facing);
                    const int32_t count = kind == Baraks ? 4 : 44;
                    EXPECT_TRUE(i == NoImage || (i >= 0 && i < count));
                }
}

}  // namespace
