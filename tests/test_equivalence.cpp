// The fast forms of the tick against the plain ones. Some phases answer their
// questions without scanning every slot for each one (an occupancy map of the
// squares for Blocked, sight squares marked once for the fog, the living
// enemies listed once for AcquireTargets); PlainTick.h has those phases the
// plain way, one slot scan per question. Long seeded sessions of the random
// player, given to two windows alike, compare the whole World after every
// tick. The canvas fills, lines and sprites are stored many pixels at a
// time; they are compared with plain pixel-by-pixel forms on random
// operations. The game paints only what changed; the sessions compare its
// picture, and the picture a window that shows only the parts the painter
// reports would show, with the whole frame painted the plain way, after
// every tick and after many of the events; the game's picture there lies in
// memory of the test's, as the window keeps it in memory the display reads.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/session/WindowlessClientArea.h"
#include "app/session/UnitKorvane.h"
#include "assist/Assist.h"
#include "sim/Sim.h"
#include "tests/PlainPaint.h"
#include "tests/PlainTick.h"
#include "tests/RandomPlayer.h"
#include "view/MapView.h"
#include "view/Panel.h"

namespace {

void PlainPaintFrame(TForm1& f) {
    PlainPaintFrame(f.world, f.Image1, f.ImageList1, f.ImageList2, f.EnemySoldierImages());
}

// The first pixel at which two pictures differ, or an empty string.
std::string PictureDifference(const Canvas& a, const Canvas& b) {
    for (int32_t y = 0; y < Canvas::Height; y++)
        for (int32_t x = 0; x < Canvas::Width; x++)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return " the picture at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// ---- Comparing two Worlds, field by field -------------------------------------

// Empty when the two are the same, else the first difference of each field.
std::string Differences(const World& a, const World& b) {
    std::ostringstream d;
    ForEachField(
        [&](const char* name, int32_t length, bool array, const auto* x, const auto* y) {
            for (int32_t i = 0; i < length; i++)
                if (x[i] != y[i]) {
                    d << ' ' << name;
                    if (array) d << '[' << i << ']';
                    d << ' ' << int64_t(x[i]) << " vs " << int64_t(y[i]);
                    return;
                }
        },
        a, b);
    return d.str();
}

// ---- Two windows driven alike ------------------------------------------------

// `fast` ticks as the game does; `plain` gets the same events and ticks by
// the plain forms, and paints the whole frame the plain way. `shown` is what
// a window shows that takes from `fast` only the parts its painter reports.
// Every other event is painted too (between ticks, where the game does not
// paint), so that the painter also meets the changes of single events. The
// session ends after `ticks` ticks or at the first point where the Worlds
// or the pictures differ, with the differences recorded.
struct Pair final : Table {
    WindowlessClientArea client;
    TForm1 fast{client}, plain{client};
    std::vector<uint32_t> shown = std::vector<uint32_t>(size_t(Canvas::Width) * Canvas::Height, 0);
    // `fast` paints in memory of its host's, as the window has it paint in
    // the memory the display reads.
    std::vector<uint32_t> hosts = std::vector<uint32_t>(size_t(Canvas::Width) * Canvas::Height, 0xdeadbeef);
    Pair() { fast.Image1.KeepPixelsIn(hosts.data()); }
    std::string what;
    long ticks = 0, tick = 0, events = 0;
    bool differ = false;

    template <typename Event>
    void Both(Event event) {
        event(fast);
        event(plain);
        if (++events % 2 || differ) return;
        fast.PaintFrame();
        PlainPaintFrame(plain);
        Compare("after event " + std::to_string(events));
    }

    // The parts the painter reports, from its picture into the window's.
    void Show() {
        for (const Rect& r : fast.painter.Changes())
            for (int32_t y = r.Top; y < r.Bottom; y++)
                std::memcpy(shown.data() + y * Canvas::Width + r.Left,
                            fast.Image1.Pixels() + y * Canvas::Width + r.Left, size_t(r.Right - r.Left) * 4);
        fast.painter.ClearChanges();
    }

    void Compare(const std::string& when) {
        Show();
        std::string d = Differences(fast.world, plain.world);
        const size_t bytes = size_t(Canvas::Width) * Canvas::Height * sizeof(uint32_t);
        if (d.empty() && std::memcmp(fast.Image1.Pixels(), plain.Image1.Pixels(), bytes) != 0)
            d = PictureDifference(fast.Image1, plain.Image1);
        if (d.empty() && std::memcmp(shown.data(), plain.Image1.Pixels(), bytes) != 0)
            for (size_t i = 0; i < shown.size() && d.empty(); i++)
                if (shown[i] != plain.Image1.Pixels()[i])
                    d = " the parts reported miss (" + std::to_string(i % Canvas::Width) + ", " +
                        std::to_string(i / Canvas::Width) + ")";
        if (fast.Random.state != plain.Random.state) d += " random source";
        if (d.empty()) return;
        ADD_FAILURE() << what << ", " << when << ":" << d;
        differ = true;
    }

    const World& Look() const override { return fast.world; }
    void Down(int32_t x, int32_t y) override { Both([&](TForm1& f) { f.Image1MouseDown(x, y); }); }
    void Move(int32_t x, int32_t y) override { Both([&](TForm1& f) { f.Image1MouseMove(x, y); }); }
    void Up(int32_t x, int32_t y) override { Both([&](TForm1& f) { f.Image1MouseUp(x, y); }); }
    void Key(char key) override { Both([&](TForm1& f) { f.FormKeyPress(key); }); }
    void Ticks(int32_t n) override {
        for (int32_t i = 0; i < n && !Over(); i++) {
            tick++;
            if (fast.Timer1Timer()) fast.PaintFrame();
            if (plain.world.Running) {
                PlainSimulation(plain.world, plain.Random);
                PlainPaintFrame(plain);
            }
            Compare("after tick " + std::to_string(tick));
        }
    }
    bool Over() const override { return differ || tick >= ticks; }
};

void PlaySession(Pair& p, uint64_t seed, long ticks, int32_t longestRun, const std::string& what) {
    Dice d(seed);
    p.what = what;
    p.ticks = ticks;
    RandomPlayer(d, longestRun).Play(p);
}

// Extra units anywhere on the map, also stacked on others, as a trained
// Footman can stand on another unit; first a few Baraks, each with room for
// its trained Footmen on its left.
void Crowd(TForm1& f, Dice& d, int32_t count) {
    for (int32_t i = 0; i < 4; i++) SpawnUnit(f.world, d.Between(20, 300), d.Between(0, 300), Baraks);
    for (int32_t i = 4; i < count; i++) {
        uint8_t kind = uint8_t(d.Chance(10) ? Baraks : d.Chance(50) ? Footman : EnemySoldier);
        int32_t x = kind == Baraks ? d.Between(20, 300) : d.Between(0, 339);
        int32_t y = kind == Baraks ? d.Between(0, 300) : d.Between(0, 339);
        SpawnUnit(f.world, x, y, kind);
    }
}

TEST(Equivalence, RandomSessionsFromTheOpening) {
    for (uint64_t seed = 1; seed <= 6; seed++) {
        Pair p;
        p.Both([](TForm1& f) { f.FormCreate(); });
        PlaySession(p, seed, 2000, 60, "opening session " + std::to_string(seed));
        if (HasFailure()) return;
    }
}

// A crowded map: every Blocked question has many answers to look at, units
// share cells, die in numbers and free slots that new Footmen take again.
TEST(Equivalence, RandomSessionsOnACrowdedMap) {
    for (uint64_t seed = 100; seed < 104; seed++) {
        Pair p;
        Dice d(seed);
        // The first session fills every slot, so a trained Footman finds none.
        int32_t extra = seed == 100 ? SlotCount - 53 : d.Between(100, 237);
        p.Both([&](TForm1& f) {
            f.FormCreate();
            Dice same(seed + 1000);  // the same crowd in both
            Crowd(f, same, extra);
        });
        PlaySession(p, seed, 1500, 25, "crowded session " + std::to_string(seed));
        if (HasFailure()) return;
    }
}

// The assisted mode's red soldiers: an enemy's slot freed and taken by a
// trained Footman shows the same image from the other list.
TEST(Equivalence, AnAssistedSessionOnACrowdedMap) {
    const uint64_t seed = 101;
    Pair p;
    Dice d(seed);
    const int32_t extra = d.Between(100, 237);
    p.Both([&](TForm1& f) {
        f.FormCreate();
        Dice same(seed + 1000);
        Crowd(f, same, extra);
        f.UseEnemyImages(RedSoldiers(f.ImageList1));
    });
    PlaySession(p, seed, 1500, 25, "assisted crowded session");
}

// Own units that die far from the squares explored so far: the fog is still
// uncovered around them until their slots are freed.
TEST(Equivalence, OwnUnitsDyingFarFromTheExploredSquares) {
    for (uint64_t seed = 1; seed <= 3; seed++) {
        Pair p;
        p.Both([&](TForm1& f) {
            f.FormCreate();
            Dice d(seed);
            World& w = f.world;
            for (int32_t s = 0; s < 17; s += 3) {
                w.PosX[s] = w.DestX[s] = w.DrawX[s] = 20 * d.Between(0, 16);
                w.PosY[s] = w.DestY[s] = w.DrawY[s] = 20 * d.Between(12, 16);
                w.Life[s] = 0;
            }
        });
        PlaySession(p, seed, 400, 20, "seed " + std::to_string(seed));
        if (HasFailure()) return;
    }
}

// ---- The canvas, pixel by pixel ---------------------------------------------

// The plain forms of the drawing operations, one pixel at a time.
struct PlainSurface {
    static constexpr int32_t W = Canvas::Width, H = Canvas::Height;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(W) * H, 0);
    Rgb brush{255, 255, 255}, pen{0, 0, 0};
    bool brushClear = false;
    int32_t penX = 0, penY = 0;
    Rect clip{0, 0, W, H};

    void Plot(int64_t x, int64_t y, Rgb c) {
        if (x < clip.Left || y < clip.Top || x >= clip.Right || y >= clip.Bottom) return;
        pixels[size_t(y) * W + size_t(x)] = SurfaceWord(c);
    }
    // x0..x1 - 1 by y0..y1 - 1, the part on the surface.
    void Box(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Rgb c) {
        for (int64_t y = std::max<int64_t>(y0, 0); y < std::min<int64_t>(y1, H); y++)
            for (int64_t x = std::max<int64_t>(x0, 0); x < std::min<int64_t>(x1, W); x++) Plot(x, y, c);
    }
    void FillRect(int32_t l, int32_t t, int32_t r, int32_t b) {
        if (!brushClear) Box(l, t, r, b, brush);
    }
    // Inside in the brush, then the border in the pen.
    void Rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
        if (r <= l || b <= t) return;
        if (!brushClear) Box(int64_t(l) + 1, int64_t(t) + 1, int64_t(r) - 1, int64_t(b) - 1, brush);
        Box(l, t, r, int64_t(t) + 1, pen);
        Box(l, int64_t(b) - 1, r, b, pen);
        Box(l, t, int64_t(l) + 1, b, pen);
        Box(int64_t(r) - 1, t, r, b, pen);
    }
    // Step i = 0 .. n - 1 along the longer axis, the other axis at i * d / n
    // rounded to the nearest pixel, halves away from the start.
    void LineTo(int32_t x, int32_t y) {
        const int64_t x0 = penX, y0 = penY, dx = int64_t(x) - x0, dy = int64_t(y) - y0;
        penX = x, penY = y;
        const bool alongX = std::abs(dx) >= std::abs(dy);
        const int64_t n = alongX ? std::abs(dx) : std::abs(dy), m = alongX ? std::abs(dy) : std::abs(dx);
        const int64_t sMajor = (alongX ? dx : dy) < 0 ? -1 : 1, sMinor = (alongX ? dy : dx) < 0 ? -1 : 1;
        for (int64_t i = 0; i < n; i++) {
            const int64_t major = (alongX ? x0 : y0) + sMajor * i;
            const int64_t minor = (alongX ? y0 : x0) + sMinor * ((2 * i * m + n) / (2 * n));
            if (alongX) Plot(major, minor, pen);
            else Plot(minor, major, pen);
        }
    }
    void Draw(const SpriteList& list, int32_t index, int32_t x, int32_t y) {
        if (index < 0 || index >= list.Count) return;
        const size_t area = size_t(list.Width) * size_t(list.Height);
        for (int32_t r = 0; r < list.Height; r++)
            for (int32_t col = 0; col < list.Width; col++) {
                const size_t k = area * size_t(index) + size_t(r) * size_t(list.Width) + size_t(col);
                if (list.Mask[k])
                    Plot(int64_t(x) + col, int64_t(y) + r, Rgb{list.Rgb[k * 3], list.Rgb[k * 3 + 1], list.Rgb[k * 3 + 2]});
            }
    }
};

// A sheet of random images: opaque, transparent and mixed runs, and mask
// entries other than 1 that still mean opaque.
SpriteList RandomSheet(Dice& d, int32_t width, int32_t height, int32_t count) {
    SpriteList list;
    list.Width = width, list.Height = height, list.Count = count;
    const size_t n = size_t(width) * size_t(height) * size_t(count);
    for (size_t i = 0; i < n * 3; i++) list.Rgb.push_back(uint8_t(d.Below(256)));
    int32_t run = 0, value = 0;
    for (size_t i = 0; i < n; i++) {
        if (run-- <= 0) {
            run = d.Between(0, 12);
            value = d.Chance(45) ? 0 : d.Chance(85) ? 1 : d.Between(2, 255);
        }
        list.Mask.push_back(uint8_t(d.Chance(5) ? d.Below(2) : value));
    }
    return list;
}

int32_t RandomCoordinate(Dice& d, int32_t size) {
    int32_t roll = d.Below(100);
    if (roll < 70) return d.Between(-30, size + 30);
    if (roll < 90) return d.Between(-2000, size + 2000);
    return d.Chance(50) ? d.Between(-5, 4) : size + d.Between(-5, 4);
}

TEST(Equivalence, CanvasOperationsAgainstPlainPixels) {
    Dice d(7);
    std::vector<SpriteList> sheets;
    for (int32_t width : {1, 3, 7, 8, 9, 15, 16, 20, 23, 40}) {
        // As loaded: drawn through its 32-bit words.
        sheets.push_back(RandomSheet(d, width, d.Between(1, 41), 3));
        PrepareForSurface(sheets.back());
    }
    Canvas fast;
    PlainSurface plain;
    for (int op = 0; op < 4000; op++) {
        const Rgb colour{uint8_t(d.Below(256)), uint8_t(d.Below(256)), uint8_t(d.Below(256))};
        int32_t x0 = RandomCoordinate(d, Canvas::Width), y0 = RandomCoordinate(d, Canvas::Height);
        int32_t x1 = d.Chance(30) ? x0 + d.Between(-3, 3) : RandomCoordinate(d, Canvas::Width);
        int32_t y1 = d.Chance(30) ? y0 + d.Between(-3, 3) : RandomCoordinate(d, Canvas::Height);
        if (d.Chance(25)) y1 = y0;  // the lines of rings and drag boxes
        else if (d.Chance(25)) x1 = x0;
        std::string what;
        switch (d.Below(9)) {
        case 0:
            fast.SetBrushColor(colour), plain.brush = colour, plain.brushClear = false;
            what = "brush";
            break;
        case 1:
            fast.SetBrushClear(), plain.brushClear = true;
            what = "clear brush";
            break;
        case 2:
            fast.SetPenColor(colour), plain.pen = colour;
            if (d.Chance(50)) fast.SetBrushColor(colour), plain.brush = colour, plain.brushClear = false;
            what = "pen";
            break;
        case 3:
            fast.FillRect(x0, y0, x1, y1), plain.FillRect(x0, y0, x1, y1);
            what = "FillRect";
            break;
        case 4:
            fast.Rectangle(x0, y0, x1, y1), plain.Rectangle(x0, y0, x1, y1);
            what = "Rectangle";
            break;
        case 5:
        case 6:
            fast.MoveTo(x0, y0), plain.penX = x0, plain.penY = y0;
            fast.LineTo(x1, y1), plain.LineTo(x1, y1);
            what = "LineTo";
            break;
        case 7: {  // a clip, often a square of the map or a thin strip, else none
            Rect r{x0, y0, x1, y1};
            if (d.Chance(40)) r = {20 * d.Between(-1, 17), 20 * d.Between(-1, 17), 0, 0}, r.Right = r.Left + 20, r.Bottom = r.Top + 20;
            if (d.Chance(20)) r.Right = r.Left + 1;
            if (d.Chance(25)) {
                fast.ClearClip(), plain.clip = {0, 0, Canvas::Width, Canvas::Height};
            } else {
                fast.SetClip(r);
                plain.clip = {std::clamp(r.Left, 0, Canvas::Width), std::clamp(r.Top, 0, Canvas::Height),
                              std::clamp(r.Right, 0, Canvas::Width), std::clamp(r.Bottom, 0, Canvas::Height)};
            }
            what = "clip";
            break;
        }
        default: {
            const SpriteList& sheet = sheets[size_t(d.Below(int32_t(sheets.size())))];
            int32_t index = d.Between(-1, sheet.Count);
            fast.Draw(sheet, index, x0, y0), plain.Draw(sheet, index, x0, y0);
            what = "Draw of width " + std::to_string(sheet.Width);
            break;
        }
        }
        if (std::memcmp(fast.Pixels(), plain.pixels.data(), plain.pixels.size() * sizeof(uint32_t)) != 0) {
            ADD_FAILURE() << "operation " << op << ", " << what << " (" << x0 << ", " << y0 << ") (" << x1 << ", "
                          << y1 << ")";
            return;
        }
    }
}

}  // namespace
