#include "tools/Sheets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>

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

// Turned clockwise by 45 degrees about the centre and resampled. Each output
// pixel averages Sub x Sub point samples of the upright image over its square,
// the ground counting as black, so every edge takes blended shades. Whatever
// leaves the square is cut off. The geometry is done in integers and the light
// tables are rounded to 16 bits, so the sheet comes out the same on every machine.
static Picture TurnEighth(const Picture& in) {
    static const LightTables light;
    constexpr int64_t Sub = 12;                     // samples per pixel and axis
    constexpr int64_t Half = 46341, One = 65536;    // cos 45 = sin 45 ~ Half / One
    constexpr int64_t Unit = 2 * Sub;               // sample positions in 1 / Unit pixel
    const int32_t n = in.Width;
    Picture out(n, n);
    auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    for (int32_t y = 0; y < n; y++)
        for (int32_t x = 0; x < n; x++) {
            uint64_t r = 0, g = 0, b = 0, eyes = 0;
            for (int64_t j = 0; j < Sub; j++)
                for (int64_t i = 0; i < Sub; i++) {
                    // the sample relative to the centre, turned back by 45 degrees
                    const int64_t u = Unit * x + 2 * i + 1 - Unit * n / 2;
                    const int64_t v = Unit * y + 2 * j + 1 - Unit * n / 2;
                    const int64_t scale = Unit * One;
                    const int64_t sx = floorDiv((u + v) * Half + scale * n / 2, scale);
                    const int64_t sy = floorDiv((v - u) * Half + scale * n / 2, scale);
                    if (sx < 0 || sy < 0 || sx >= n || sy >= n) continue;
                    const Colour c = in.At(int32_t(sx), int32_t(sy));
                    r += light.Linear[c.R], g += light.Linear[c.G], b += light.Linear[c.B];
                    eyes += IsBlack(c) && in.OpaqueAt(int32_t(sx), int32_t(sy));
                }
            const uint64_t count = Sub * Sub;
            Colour& c = out.At(x, y);
            c = {light.Encode(r, count), light.Encode(g, count), light.Encode(b, count)};
            // opaque where any colour shows; a pure black pixel only if mostly eye
            out.OpaqueAt(x, y) = !IsBlack(c) || eyes * 2 > count;
        }
    return out;
}

// The eight facings of one pose from its upright image.
static void AddFacings(std::vector<Picture>& images, const art::SoldierMap& up) {
    const Picture f0 = FromSoldierMap(up);
    const Picture f1 = TurnEighth(f0);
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
