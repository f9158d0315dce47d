#include "tools/Sheets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <tuple>
#include <utility>

using art::Colour;

static bool IsBlack(Colour c) { return c.R == 0 && c.G == 0 && c.B == 0; }

// A map row by row; a black pixel is opaque only where the map marks an eye.
static Picture FromSoldierMap(const art::SoldierMap& map) {
    Picture p(20, 20);
    for (int32_t y = 0; y < 20; y++) {
        if (std::strlen(map[y]) != 20) {
            std::fprintf(stderr, "soldier map row %d is not 20 pixels wide\n", y);
            std::exit(1);
        }
        for (int32_t x = 0; x < 20; x++) {
            bool eye = false;
            if (!art::SoldierColour(map[y][x], p.At(x, y), eye)) {
                std::fprintf(stderr, "unknown soldier colour '%c' at (%d, %d)\n", map[y][x], x, y);
                std::exit(1);
            }
            p.OpaqueAt(x, y) = !IsBlack(p.At(x, y)) || eye;
        }
    }
    return p;
}

static Picture FromFortressMap(const art::FortressMap& map) {
    Picture p(40, 40);
    for (int32_t y = 0; y < 40; y++) {
        if (std::strlen(map[y]) != 40) {
            std::fprintf(stderr, "fortress map row %d is not 40 pixels wide\n", y);
            std::exit(1);
        }
        for (int32_t x = 0; x < 40; x++) {
            if (!art::FortressColour(map[y][x], p.At(x, y))) {
                std::fprintf(stderr, "unknown fortress colour '%c' at (%d, %d)\n", map[y][x], x, y);
                std::exit(1);
            }
            p.OpaqueAt(x, y) = !IsBlack(p.At(x, y));
        }
    }
    return p;
}

// Turned clockwise by 90 degrees, pixel for pixel: (x, y) goes to (n-1-y, x).
static Picture TurnQuarter(const Picture& in) {
    const int32_t n = in.Width;
    Picture out(n, n);
    for (int32_t y = 0; y < n; y++)
        for (int32_t x = 0; x < n; x++) {
            out.At(n - 1 - y, x) = in.At(x, y);
            out.OpaqueAt(n - 1 - y, x) = in.OpaqueAt(x, y);
        }
    return out;
}

// The sRGB encoding of the sheets and light intensity, 0..65535: shades are
// mixed as light mixes, so an edge half covered by a colour looks half as
// bright as the colour rather than darker.
struct LightTables {
    uint32_t Linear[256];   // intensity of each 8-bit value
    uint32_t Upper[256];    // intensity halfway between value v and v + 1
    LightTables() {
        auto decode = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        for (int v = 0; v < 256; v++) {
            Linear[v] = uint32_t(std::lround(65535.0 * decode(v / 255.0)));
            Upper[v] = uint32_t(std::lround(65535.0 * decode((v + 0.5) / 255.0)));
        }
    }
    // The 8-bit value nearest to the mean of count intensities summing to sum.
    uint8_t Encode(uint64_t sum, uint64_t count) const {
        int v = 0;
        while (v < 255 && sum > uint64_t(Upper[v]) * count) v++;
        return uint8_t(v);
    }
};

static bool Same(Colour a, Colour b) { return a.R == b.R && a.G == b.G && a.B == b.B; }

// The pieces a soldier is made of. A turned pixel blends the shades of one
// piece only (the helmet counting as part of the body it sits in), and never
// the ground: the figure keeps a hard outline on the map's green, and the
// shield and the sword keep crisp edges where they lie over the body.
enum Piece : uint8_t { Ground, Body, Helmet, Shield, Sword };

static bool Blends(Piece a, Piece b) {
    return a == b || (a == Body && b == Helmet) || (a == Helmet && b == Body);
}

// Which piece each pixel of an upright soldier belongs to: blue is the body;
// dark grey and the eyes the helmet, with the grey face inside it; orange the
// shield, with the brown boss and grey studs set in it; what is left, grey,
// light grey and brown, is the sword.
static std::vector<Piece> PiecesOf(const Picture& in) {
    constexpr Colour Blue{0, 0, 255}, Orange{255, 128, 64}, DarkGrey{78, 72, 83}, Grey{128, 128, 128},
        Brown{128, 64, 0};
    const int32_t n = in.Width;
    std::vector<Piece> pieces(size_t(n) * n, Sword);
    auto at = [&](int32_t x, int32_t y) -> Piece& { return pieces[size_t(y) * n + x]; };
    for (int32_t y = 0; y < n; y++)
        for (int32_t x = 0; x < n; x++) {
            const Colour c = in.At(x, y);
            if (!in.OpaqueAt(x, y)) at(x, y) = Ground;
            else if (Same(c, Blue)) at(x, y) = Body;
            else if (Same(c, DarkGrey) || IsBlack(c)) at(x, y) = Helmet;
            else if (Same(c, Orange)) at(x, y) = Shield;
        }
    // Grey and brown take the piece they are set in: spread the helmet and
    // the shield into the grey and brown pixels next to them, and on.
    for (bool spread = true; spread;) {
        spread = false;
        for (int32_t y = 0; y < n; y++)
            for (int32_t x = 0; x < n; x++) {
                const Colour c = in.At(x, y);
                if (at(x, y) != Sword || !(Same(c, Grey) || Same(c, Brown))) continue;
                const int32_t dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                for (int k = 0; k < 4; k++) {
                    const int32_t nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
                    const Piece p = at(nx, ny);
                    if (p == Shield || (p == Helmet && Same(c, Grey))) {
                        at(x, y) = p;
                        spread = true;
                        break;
                    }
                }
            }
    }
    return pieces;
}

// Turning by 45 degrees is done in integers, so that the sheet comes out the
// same on every machine: cos 45 = sin 45 ~ Half / One.
constexpr int64_t Half = 46341, One = 65536;

// Rounded towards minus infinity, for a positive divisor.
static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Each pixel of the turned image looks at point samples of the upright one,
// Sub x Sub over its own square and more in a ring Ring samples wide round
// it; a sample in the square weighs Own, one in the ring 1. Sample positions
// are in 1 / Unit pixel.
constexpr int64_t Sub = 12, Ring = 16, Unit = 2 * Sub;
constexpr uint64_t Own = 32;
constexpr Colour Face{128, 128, 128};

// The pixel of the upright image under a point of the turned one, the point
// given in 1 / Unit pixel from the centre: the point turned back by 45
// degrees about the centre.
static std::pair<int64_t, int64_t> TurnedBack(int64_t u, int64_t v, int32_t n) {
    const int64_t scale = Unit * One;
    return {FloorDiv((u + v) * Half + scale * n / 2, scale), FloorDiv((v - u) * Half + scale * n / 2, scale)};
}

// One colour of one piece among the samples of a turned pixel.
struct Share {
    Colour C;
    Piece P;
    uint32_t Inside, Round;  // samples over the pixel's square and in the ring
};

// Stage 1: the figure's samples of the turned pixel (x, y), by colour and
// piece, and how many of those over its own square the figure covers. The
// eyes count as face.
static std::vector<Share> Samples(const Picture& in, const std::vector<Piece>& pieces, int32_t x, int32_t y,
                                  uint32_t& covered) {
    const int32_t n = in.Width;
    std::vector<Share> shares;
    covered = 0;
    for (int64_t j = -Ring; j < Sub + Ring; j++)
        for (int64_t i = -Ring; i < Sub + Ring; i++) {
            const auto [sx, sy] = TurnedBack(Unit * x + 2 * i + 1 - Unit * n / 2, Unit * y + 2 * j + 1 - Unit * n / 2, n);
            if (sx < 0 || sy < 0 || sx >= n || sy >= n) continue;
            const Piece p = pieces[size_t(sy) * n + size_t(sx)];
            if (p == Ground) continue;
            Colour c = in.At(int32_t(sx), int32_t(sy));
            if (IsBlack(c)) c = Face;  // an eye
            const bool inside = i >= 0 && j >= 0 && i < Sub && j < Sub;
            covered += inside;
            auto s = std::find_if(shares.begin(), shares.end(),
                                  [&](const Share& e) { return Same(e.C, c) && e.P == p; });
            if (s == shares.end()) s = shares.insert(shares.end(), {c, p, 0, 0});
            (inside ? s->Inside : s->Round)++;
        }
    return shares;
}

// Stage 2: the upright pixel under the centre of the turned pixel (x, y),
// when it lies deep inside a patch of one colour (it and its eight
// neighbours alike): the turned pixel is then that colour.
static bool DeepInside(const Picture& in, int32_t x, int32_t y, int64_t& cx, int64_t& cy) {
    const int32_t n = in.Width;
    std::tie(cx, cy) = TurnedBack(Unit * x + Sub - Unit * n / 2, Unit * y + Sub - Unit * n / 2, n);
    bool flat = cx >= 1 && cy >= 1 && cx + 1 < n && cy + 1 < n;
    for (int64_t dy = -1; dy <= 1 && flat; dy++)
        for (int64_t dx = -1; dx <= 1 && flat; dx++)
            flat = in.OpaqueAt(int32_t(cx + dx), int32_t(cy + dy)) &&
                   Same(in.At(int32_t(cx + dx), int32_t(cy + dy)), in.At(int32_t(cx), int32_t(cy)));
    return flat;
}

// Stage 3: elsewhere the colour that covers most of the pixel's square,
// mixed in proportion with the one other colour of the same piece that
// weighs most round it. The ground and any third colour take no part, so no
// shade is darker than the two colours it lies between and none mixes three.
// The square gives each edge its shades; the light ring adds the faint tints
// beside them that make up many of the shades of a diagonal image, without
// softening the edges.
static const Share& Blend(const std::vector<Share>& shares, Colour& mixed) {
    static const LightTables light;
    const Share* first = &shares[0];
    for (const Share& s : shares)
        if (s.Inside > first->Inside) first = &s;
    auto weight = [](const Share& s) { return s.Inside * Own + s.Round; };
    const Share* second = nullptr;
    for (const Share& s : shares)
        if (&s != first && Blends(s.P, first->P) && (!second || weight(s) > weight(*second))) second = &s;
    const Colour other = second ? second->C : first->C;
    const uint64_t wa = weight(*first), wb = second ? weight(*second) : 0;
    auto mix = [&](uint8_t a, uint8_t b) { return light.Encode(light.Linear[a] * wa + light.Linear[b] * wb, wa + wb); };
    mixed = {mix(first->C.R, other.R), mix(first->C.G, other.G), mix(first->C.B, other.B)};
    return *first;
}

// Stage 4: a lone pixel jutting out of the round outline of the body or the
// shield, held on at one side only, is an accident of the sampling: dropped.
// (The sword's point and pommel are such pixels too, and stay.)
static void DropSpurs(Picture& out, const std::vector<Piece>& turned) {
    const int32_t n = out.Width;
    std::vector<std::pair<int32_t, int32_t>> spurs;
    for (int32_t y = 0; y < n; y++)
        for (int32_t x = 0; x < n; x++) {
            const Piece p = turned[size_t(y) * n + x];
            if (p != Body && p != Shield) continue;
            int held = 0;
            if (x > 0) held += out.OpaqueAt(x - 1, y);
            if (y > 0) held += out.OpaqueAt(x, y - 1);
            if (x + 1 < n) held += out.OpaqueAt(x + 1, y);
            if (y + 1 < n) held += out.OpaqueAt(x, y + 1);
            if (held <= 1) spurs.push_back({x, y});
        }
    for (auto [x, y] : spurs) out.At(x, y) = {0, 0, 0}, out.OpaqueAt(x, y) = 0;
}

// Stage 5: the eyes are too small to survive the sampling; they are put back
// as two black pixels either side of where the middle between the upright
// eyes turns to, along the line the eyes turn to.
static void PutBackTheEyes(const Picture& in, Picture& out) {
    const int32_t n = in.Width;
    std::vector<std::pair<int32_t, int32_t>> eyes;
    for (int32_t y = 0; y < n; y++)
        for (int32_t x = 0; x < n; x++)
            if (in.OpaqueAt(x, y) && IsBlack(in.At(x, y))) eyes.push_back({x, y});
    if (eyes.size() != 2) return;
    // in quarter pixels from the centre: the middle between the eyes, half a
    // pixel further back into the face, so that the pixel lattice does not
    // put an eye onto the helmet band in front of it
    const int64_t mu = (4 * eyes[0].first + 2 - 2 * n + 4 * eyes[1].first + 2 - 2 * n) / 2;
    const int64_t mv = (4 * eyes[0].second + 2 - 2 * n + 4 * eyes[1].second + 2 - 2 * n) / 2 + 2;
    const int64_t du = eyes[1].first - eyes[0].first, dv = eyes[1].second - eyes[0].second;
    const int64_t tx = du - dv, ty = du + dv;  // the line between the eyes, turned
    const int64_t stepX = (tx > 0) - (tx < 0), stepY = (ty > 0) - (ty < 0);
    for (int64_t side : {-1, 1}) {
        const int32_t ex = int32_t(FloorDiv((mu - mv) * Half + 4 * One * (side * stepX) + 2 * n * One, 4 * One));
        const int32_t ey = int32_t(FloorDiv((mu + mv) * Half + 4 * One * (side * stepY) + 2 * n * One, 4 * One));
        out.At(ex, ey) = {0, 0, 0};
        out.OpaqueAt(ex, ey) = 1;
    }
}

// Turned clockwise by 45 degrees about the centre and resampled, keeping to
// the figure's own colours. A pixel is opaque when the figure covers more
// than half of its own square; whatever leaves the square is cut off.
static Picture TurnEighth(const Picture& in) {
    const int32_t n = in.Width;
    const std::vector<Piece> pieces = PiecesOf(in);
    Picture out(n, n);
    std::vector<Piece> turned(size_t(n) * n, Ground);  // the piece of each output pixel
    for (int32_t y = 0; y < n; y++)
        for (int32_t x = 0; x < n; x++) {
            uint32_t covered = 0;
            const std::vector<Share> shares = Samples(in, pieces, x, y, covered);
            if (covered * 2 <= Sub * Sub) continue;  // ground: black and transparent
            int64_t cx = 0, cy = 0;
            if (DeepInside(in, x, y, cx, cy)) {
                out.At(x, y) = in.At(int32_t(cx), int32_t(cy));
                turned[size_t(y) * n + x] = pieces[size_t(cy) * n + size_t(cx)];
            } else {
                turned[size_t(y) * n + x] = Blend(shares, out.At(x, y)).P;
            }
            out.OpaqueAt(x, y) = 1;
        }
    DropSpurs(out, turned);
    PutBackTheEyes(in, out);
    return out;
}

// Whether any blade pixel, grey or light grey, lies on the image's border.
static bool BladeOnBorder(const Picture& p) {
    for (int32_t y = 0; y < p.Height; y++)
        for (int32_t x = 0; x < p.Width; x++) {
            if (x != 0 && y != 0 && x != p.Width - 1 && y != p.Height - 1) continue;
            const Colour c = p.At(x, y);
            if (p.OpaqueAt(x, y) && c.R == c.G && c.G == c.B && c.R >= 128 && c.R <= 192) return true;
        }
    return false;
}

// The upright blade reaches the top edge, further from the centre than the
// diagonal leaves room for: turned as it is, its point would be cut off by the
// image's side. Shorten it from the point, a row at a time, until the turned
// blade lies inside; each new top row keeps only its left, grey pixel, so the
// blade still ends in a point.
static Picture TurnEighthKeepingTheBlade(const Picture& up) {
    Picture in = up;
    const std::vector<Piece> pieces = PiecesOf(up);
    for (;;) {
        const Picture turned = TurnEighth(in);
        if (!BladeOnBorder(turned)) return turned;
        int32_t top = -1;
        for (int32_t y = 0; y < in.Height && top < 0; y++)
            for (int32_t x = 0; x < in.Width; x++)
                if (in.OpaqueAt(x, y) && pieces[size_t(y) * in.Width + x] == Sword) top = y;
        if (top < 0 || top + 1 >= in.Height) return turned;
        for (int32_t x = 0; x < in.Width; x++)
            if (pieces[size_t(top) * in.Width + x] == Sword) in.At(x, top) = {0, 0, 0}, in.OpaqueAt(x, top) = 0;
        bool kept = false;
        for (int32_t x = 0; x < in.Width; x++)
            if (in.OpaqueAt(x, top + 1) && pieces[size_t(top + 1) * in.Width + x] == Sword) {
                if (kept) in.At(x, top + 1) = {0, 0, 0}, in.OpaqueAt(x, top + 1) = 0;
                kept = true;
            }
    }
}

// The eight facings of one pose from its upright image.
static void AddFacings(std::vector<Picture>& images, const art::SoldierMap& up) {
    const Picture f0 = FromSoldierMap(up);
    const Picture f1 = TurnEighthKeepingTheBlade(f0);
    const Picture f2 = TurnQuarter(f0), f3 = TurnQuarter(f1);
    const Picture f4 = TurnQuarter(f2), f5 = TurnQuarter(f3);
    const Picture f6 = TurnQuarter(f4), f7 = TurnQuarter(f5);
    for (const Picture* p : {&f0, &f1, &f2, &f3, &f4, &f5, &f6, &f7}) images.push_back(*p);
}

// A red X of strokes three pixels wide from corner to corner.
static Picture MarkerImage() {
    Picture p(20, 20);
    for (int32_t y = 0; y < 20; y++)
        for (int32_t x = 0; x < 20; x++)
            if (std::abs(x - y) <= 2 || std::abs(x + y - 19) <= 2) {
                p.At(x, y) = {255, 0, 0};
                p.OpaqueAt(x, y) = 1;
            }
    return p;
}

std::vector<Picture> UnitImages() {
    std::vector<Picture> images;
    for (const art::SoldierMap* pose : {&art::Stand, &art::StepA, &art::StepB, &art::SwingA, &art::SwingB})
        AddFacings(images, *pose);
    images.push_back(FromSoldierMap(art::Struck));
    images.push_back(FromSoldierMap(art::Skeleton));
    images.push_back(FromSoldierMap(art::SkeletonInBlood));
    images.push_back(MarkerImage());
    return images;
}

std::vector<Picture> FortressImages() {
    std::vector<Picture> images;
    for (const art::FortressMap& map : art::Fortress) images.push_back(FromFortressMap(map));
    return images;
}

Picture Sheet(const std::vector<Picture>& images) {
    const int32_t w = images[0].Width, h = images[0].Height;
    const int32_t rows = int32_t(images.size() + 3) / 4;
    Picture sheet(4 * w, rows * h);
    for (size_t n = 0; n < images.size(); n++) {
        const int32_t left = int32_t(n % 4) * w, top = int32_t(n / 4) * h;
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) {
                sheet.At(left + x, top + y) = images[n].At(x, y);
                sheet.OpaqueAt(left + x, top + y) = images[n].OpaqueAt(x, y);
            }
    }
    return sheet;
}

Picture MaskOf(const Picture& sheet) {
    Picture mask(sheet.Width, sheet.Height);
    for (size_t i = 0; i < mask.Pixels.size(); i++) {
        const uint8_t v = sheet.Opaque[i] ? 0 : 255;
        mask.Pixels[i] = {v, v, v};
        mask.Opaque[i] = 1;
    }
    return mask;
}

// ---- the contact sheet ----

static void Fill(Picture& p, int32_t left, int32_t top, int32_t w, int32_t h, Colour c) {
    for (int32_t y = top; y < top + h; y++)
        for (int32_t x = left; x < left + w; x++)
            if (x >= 0 && y >= 0 && x < p.Width && y < p.Height) p.At(x, y) = c;
}

// Digits of three by five pixels, each row three bits, the high bit left.
static void Number(Picture& p, int32_t left, int32_t top, int32_t value, int32_t scale) {
    static const uint8_t digits[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    };
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    for (int32_t k = 0; text[k]; k++)
        for (int32_t row = 0; row < 5; row++)
            for (int32_t col = 0; col < 3; col++)
                if (digits[text[k] - '0'][row] & (4 >> col))
                    Fill(p, left + (4 * k + col) * scale, top + row * scale, scale, scale, {0, 0, 0});
}

// One image enlarged; transparent pixels show the checkered ground, or the
// given ground colour when the image is shown as on the map.
static void Put(Picture& p, const Picture& image, int32_t left, int32_t top, int32_t scale,
                const Colour* ground) {
    for (int32_t y = 0; y < image.Height * scale; y++)
        for (int32_t x = 0; x < image.Width * scale; x++) {
            const int32_t ix = x / scale, iy = y / scale;
            Colour c = image.At(ix, iy);
            if (!image.OpaqueAt(ix, iy)) {
                if (ground) c = *ground;
                else c = ((x / 8 + y / 8) % 2) ? Colour{204, 204, 204} : Colour{238, 238, 238};
            }
            p.At(left + x, top + y) = c;
        }
}

Picture ContactSheet(const std::vector<Picture>& units, const std::vector<Picture>& fortress) {
    constexpr int32_t Scale = 8, Gap = 16, Label = 5 * 3 + 8;
    constexpr Colour Paper{255, 255, 255}, Ground{0, 255, 0};
    const int32_t unitCell = 20 * Scale + Gap, fortCell = 40 * Scale + Gap;
    // Units eight to a row, one pose a row; then the fortress; then both
    // sheets at their real size and three times that on the map's green.
    const int32_t unitRows = int32_t(units.size() + 7) / 8;
    const int32_t width = std::max(8 * unitCell, 4 * fortCell) + Gap;
    const int32_t realTop = Gap + unitRows * (unitCell + Label) + fortCell + Label;
    const int32_t height = realTop + 6 * 64 + 2 * Gap;
    Picture p(width, height);
    Fill(p, 0, 0, width, height, Paper);

    for (size_t n = 0; n < units.size(); n++) {
        const int32_t left = Gap + int32_t(n % 8) * unitCell;
        const int32_t top = Gap + int32_t(n / 8) * (unitCell + Label);
        Number(p, left, top, int32_t(n), 3);
        Put(p, units[n], left, top + Label, Scale, nullptr);
    }
    const int32_t fortTop = Gap + unitRows * (unitCell + Label);
    for (size_t n = 0; n < fortress.size(); n++) {
        const int32_t left = Gap + int32_t(n) * fortCell;
        Number(p, left, fortTop, int32_t(n), 3);
        Put(p, fortress[n], left, fortTop + Label, Scale, nullptr);
    }

    // As on the map: every image on the green ground at three times and at
    // its real size, units again eight to a row.
    Fill(p, 0, realTop, width, height - realTop, Ground);
    const int32_t smallLeft = Gap + 8 * 64 + Gap, fortLeft = smallLeft + 8 * 24 + Gap;
    for (size_t n = 0; n < units.size(); n++) {
        const int32_t col = int32_t(n % 8), row = int32_t(n / 8);
        Put(p, units[n], Gap + col * 64, realTop + Gap + row * 64, 3, &Ground);
        Put(p, units[n], smallLeft + col * 24, realTop + Gap + row * 24, 1, &Ground);
    }
    for (size_t n = 0; n < fortress.size(); n++) {
        const int32_t col = int32_t(n % 2), row = int32_t(n / 2);
        Put(p, fortress[n], fortLeft + col * 128, realTop + Gap + row * 128, 3, &Ground);
        Put(p, fortress[n], fortLeft + 2 * 128 + Gap + int32_t(n) * 48, realTop + Gap, 1, &Ground);
    }
    return p;
}
