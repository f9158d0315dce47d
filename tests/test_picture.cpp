// The picture of a tick: ground, units and their rings, side panel, fog and
// the drag rectangle, driven through the main window as the player drives it,
// with sprite sheets made up for the test where the art matters.
#include <cmath>
#include <limits>

#include "app/session/WindowlessClientArea.h"
#include "tests/Fixture.h"
#include "tests/PictureFixture.h"
#include "view/MapView.h"
#include "view/Painter.h"
#include "view/Panel.h"

namespace {

constexpr Rgb Green{0, 255, 0}, Blue{0, 0, 255}, Black{0, 0, 0}, Brown{128, 64, 0};
constexpr Rgb Yellow{255, 255, 0}, Grey{128, 128, 128}, DarkGreen{0, 128, 0}, Navy{0, 0, 128};

// An empty started game with made-up sheets: image n of ImageList1 is the
// solid SpriteColour(n), and likewise for ImageList2.
std::unique_ptr<Session> Scene() {
    auto s = Session::Empty();
    s->form.ImageList1 = SolidSprites(44, 20);
    s->form.ImageList2 = SolidSprites(4, 40);
    return s;
}

void Uncover(World& w) {
    for (int f = 0; f < FogCellCount; f++) w.Fogged[f] = false;
}

int32_t FogCellAt(const World& w, int32_t x, int32_t y) {
    for (int f = 0; f < FogCellCount; f++)
        if (w.FogX[f] == x && w.FogY[f] == y) return f;
    return -1;
}

// The point (x, y) lies on the outline with corners (x1, y1) and (x2, y2).
bool OnOutline(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const bool inX = x >= std::min(x1, x2) && x <= std::max(x1, x2);
    const bool inY = y >= std::min(y1, y2) && y <= std::max(y1, y2);
    return (inX && (y == y1 || y == y2)) || (inY && (x == x1 || x == x2));
}

}  // namespace

TEST(MapView, SelectedFootmanIsDrawnWithItsRingOfTwentyOneByTwentyOne) {
    auto s = Scene();
    const int32_t f = s->Spawn(100, 60, Footman);
    s->Drag(105, 65, 110, 70);
    ASSERT_TRUE(s->w.Selected[f]);
    s->Tick();
    ASSERT_EQ(s->w.DrawX[f], 100);
    // The ring through (100, 60), (120, 60), (120, 80), (100, 80) over the
    // sprite's x 100..119, y 60..79; the ground around.
    EXPECT_TRUE(RegionIs(s->form.Image1, 98, 58, 122, 82, [](int32_t x, int32_t y) {
        if (OnOutline(x, y, 100, 60, 120, 80)) return Blue;
        if (x >= 100 && x <= 119 && y >= 60 && y <= 79) return SpriteColour(0);
        return Green;
    }));
}

TEST(MapView, TheRingIsCutByTheSeparatorAndTheSurfaceEdge) {
    auto s = Scene();
    const int32_t f = s->Spawn(320, 320, Footman);
    s->Drag(325, 325, 330, 330);
    ASSERT_TRUE(s->w.Selected[f]);
    s->Tick();
    const Canvas& c = s->form.Image1;
    EXPECT_TRUE(RegionIs(c, 318, 318, 340, 339, [](int32_t x, int32_t y) {
        if (x == 340) return Black;  // the separator covers the ring's right side
        if ((x == 320 || y == 320) && x >= 320 && y >= 320) return Blue;
        if (x > 320 && y > 320) return SpriteColour(0);  // down to y 339: no bottom side
        return Green;
    }));
}

TEST(MapView, AGlidingUnitIsDrawnAndOutlinedWhereItIsDrawn) {
    auto s = Scene();
    World& w = s->w;
    Uncover(w);
    const int32_t f = s->Spawn(40, 40, Footman);
    w.DrawX[f] = 47, w.DrawY[f] = 38, w.Facing[f] = DirRight, w.Selected[f] = true;
    s->form.PaintFrame();
    EXPECT_TRUE(RegionIs(s->form.Image1, 45, 36, 69, 60, [](int32_t x, int32_t y) {
        if (OnOutline(x, y, 47, 38, 67, 58)) return Blue;
        if (x >= 47 && x <= 66 && y >= 38 && y <= 57) return SpriteColour(DirRight);
        return Green;
    }));
}

// A Baraks draws from the 40 x 40 sheet with a 41 x 41 ring; a higher slot
// lies over a lower one, ring and all; a dying unit shows its death image.
TEST(MapView, SheetsBySizeSlotOrderAndDeathImages) {
    auto s = Scene();
    World& w = s->w;
    Uncover(w);
    const int32_t b = s->Spawn(100, 100, Baraks);
    const int32_t f = s->Spawn(160, 100, Footman);
    const int32_t e = s->Spawn(200, 200, EnemySoldier);
    w.Selected[b] = true;
    w.DrawX[f] = 130;  // over the Baraks' right part, and over its ring
    w.State[e] = Dying, w.Frame[e] = 9;
    s->form.PaintFrame();
    const Canvas& c = s->form.Image1;
    EXPECT_EQ(c.Pixel(100, 100), Blue);
    EXPECT_EQ(c.Pixel(140, 140), Blue);
    EXPECT_EQ(c.Pixel(141, 140), Green);
    EXPECT_EQ(c.Pixel(110, 110), SpriteColour(0));
    EXPECT_EQ(c.Pixel(140, 100), SpriteColour(0));  // the Footman's sprite over the Baraks' ring
    EXPECT_EQ(c.Pixel(135, 110), SpriteColour(0));
    EXPECT_EQ(c.Pixel(149, 119), SpriteColour(0));
    EXPECT_EQ(c.Pixel(210, 210), SpriteColour(41));
    // Without any sheet (before the art is there) only rings are drawn.
    s->form.ImageList1 = SpriteList{};
    s->form.ImageList2 = SpriteList{};
    s->form.painter.Invalidate();
    s->form.PaintFrame();
    EXPECT_EQ(c.Pixel(110, 110), Green);
    EXPECT_EQ(c.Pixel(100, 120), Blue);
}

TEST(MapView, ACoveredFogCellHidesUnitAndRing) {
    auto s = Scene();
    World& w = s->w;
    Uncover(w);
    const int32_t f = s->Spawn(100, 100, Footman);
    s->Spawn(200, 200, EnemySoldier);
    const int32_t glider = s->Spawn(180, 60, EnemySoldier);
    w.DrawX[glider] = 190;  // half on the open cell (180, 60), half on the covered (200, 60)
    w.Selected[f] = true;
    w.Fogged[FogCellAt(w, 100, 100)] = true;
    w.Fogged[FogCellAt(w, 200, 200)] = true;
    w.Fogged[FogCellAt(w, 200, 60)] = true;
    s->form.PaintFrame();
    const Canvas& c = s->form.Image1;
    EXPECT_TRUE(RegionAll(c, 100, 100, 119, 119, Black));
    EXPECT_TRUE(RegionAll(c, 120, 100, 120, 120, Blue));  // the ring's parts on open cells stay
    EXPECT_TRUE(RegionAll(c, 100, 120, 120, 120, Blue));
    EXPECT_TRUE(RegionAll(c, 200, 200, 219, 219, Black));
    EXPECT_TRUE(RegionAll(c, 190, 60, 199, 79, SpriteColour(0)));
    EXPECT_TRUE(RegionAll(c, 200, 60, 219, 79, Black));
    EXPECT_EQ(c.Pixel(220, 60), Green);
}

// An enemy gliding down out of a covered row into an open one: the part of
// its sprite on the open row is painted, the rest lies under the fog.
TEST(MapView, AnEnemyGlidingOutOfTheFogShowsOnTheOpenRow) {
    auto s = Scene();
    World& w = s->w;
    Uncover(w);
    for (int32_t x = 0; x < 340; x += 20) w.Fogged[FogCellAt(w, x, 160)] = true;
    const int32_t e = s->Spawn(100, 180, EnemySoldier);
    w.DrawY[e] = 175, w.Facing[e] = DirDown;
    s->form.PaintFrame();
    const Canvas& c = s->form.Image1;
    EXPECT_TRUE(RegionIs(c, 98, 170, 121, 199, [](int32_t x, int32_t y) {
        if (y < 180) return Black;
        if (x >= 100 && x <= 119 && y <= 194) return SpriteColour(DirDown);
        return Green;
    }));
}

TEST(MapView, TheFirstTickShowsTheOpeningUnderItsFog) {
    auto s = Session::Opening();
    s->form.ImageList1 = SolidSprites(44, 20);
    s->form.ImageList2 = SolidSprites(4, 40);
    s->Tick();
    const Canvas& c = s->form.Image1;
    EXPECT_TRUE(RegionAll(c, 0, 0, 339, 19, SpriteColour(0)));  // the Footmen's row
    EXPECT_EQ(c.Pixel(90, 50), SpriteColour(0));                // a Baraks
    EXPECT_TRUE(RegionAll(c, 0, 160, 339, 219, Black));          // the enemy rows lie under fog
    EXPECT_TRUE(RegionAll(c, 340, 0, 340, 339, Black));
}

// The drag rectangle: while the button is held with no order armed, drawn
// last, over fog and panel alike.
TEST(MapView, DragBoxFollowsThePointerOnlyWithNoOrderArmed) {
    struct Case {
        const char* name;
        bool armAttack;
        int32_t x1, y1, x2, y2;
    } cases[] = {
        {"into the panel, over the fog", false, 300, 100, 450, 150},
        {"upwards and to the left", false, 200, 250, 150, 180},
        {"only vertically: a segment", false, 60, 30, 60, 90},
        {"only horizontally: a segment", false, 60, 30, 10, 30},
        {"not moved: nothing", false, 60, 30, 60, 30},
        {"attack order armed: nothing", true, 200, 200, 260, 250},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = Scene();
        if (k.armAttack) {
            s->Spawn(0, 320, Footman);
            s->Drag(5, 325, 6, 326);
            s->Key('a');
            ASSERT_EQ(s->w.CommandMode, CommandAttack);
        }
        s->form.Image1MouseMove(k.x1, k.y1);
        s->form.Image1MouseDown(k.x1, k.y1);
        s->form.Image1MouseMove(k.x2, k.y2);
        s->Tick();
        ASSERT_TRUE(s->w.MouseHeld);
        const Canvas& c = s->form.Image1;
        const bool drawn = !k.armAttack && (k.x1 != k.x2 || k.y1 != k.y2);
        int blue = 0;
        for (int32_t y = 0; y < Canvas::Height; y++)
            for (int32_t x = 0; x < Canvas::Width; x++) {
                if (y >= 320 && x <= 20) continue;  // the armed Footman's ring
                const bool on = drawn && OnOutline(x, y, k.x1, k.y1, k.x2, k.y2);
                if (on) ASSERT_EQ(c.Pixel(x, y), Blue) << x << ", " << y;
                else blue += c.Pixel(x, y) == Blue;
            }
        EXPECT_EQ(blue, 0);
        s->form.Image1MouseUp(k.x2, k.y2);
        s->Tick();
        EXPECT_EQ(c.Pixel(k.x1, k.y1) == Blue, false);  // gone once the button is up
    }
}

// The picture does not depend on what the previous frame left on the surface
// or in the brush, pen and font.
TEST(MapView, EachFrameCoversTheWholeSurfaceAnew) {
    auto a = Scene();
    const int32_t b = a->Spawn(100, 100, Baraks);
    a->Drag(105, 105, 110, 110);
    a->Key('v');
    a->Tick(20);
    a->form.Image1MouseMove(10, 10);
    a->form.Image1MouseDown(10, 10);
    a->form.Image1MouseMove(500, 300);
    a->Tick();
    ASSERT_TRUE(a->w.TrainActive[b]);

    auto fresh = Session::Opening();
    fresh->form.ImageList1 = a->form.ImageList1;
    fresh->form.ImageList2 = a->form.ImageList2;
    fresh->Tick();
    Canvas painted = a->form.Image1;  // a busy picture, brush clear, fog colours set
    Painter first;  // paints everything at its first picture
    first.Paint(fresh->w, painted, fresh->form.ImageList1, fresh->form.ImageList2);
    EXPECT_TRUE(std::equal(painted.Pixels(), painted.Pixels() + 530 * 340, fresh->form.Image1.Pixels()));
}

// Windows made from one set of assets draw with its font cache and start with
// its sheets; a window made without one has fonts of its own.
TEST(MapView, WindowsSharingAssetsShareTheirFonts) {
    WindowlessClientArea client;
    const PictureAssets assets;
    TForm1 a(client, assets), b(client, assets), own(client);
    const Font* f = a.Image1.LoadFont(GameFontName, GameFontPoints);
    ASSERT_NE(f, nullptr) << "no font: install fonts-liberation";
    EXPECT_EQ(b.Image1.LoadFont(GameFontName, GameFontPoints), f);
    EXPECT_NE(own.Image1.LoadFont(GameFontName, GameFontPoints), f);
    EXPECT_EQ(a.ImageList1.Rgb, assets.ImageList1.Rgb);
    EXPECT_EQ(a.ImageList2.Mask, assets.ImageList2.Mask);
    EXPECT_EQ(own.ImageList2.Rgb, assets.ImageList2.Rgb);
}

// ---------------------------------------------------------------- the panel

TEST(Panel, WithoutASelectionOnlyBackgroundSeparatorAndGold) {
    auto s = Session::Opening();
    TextLog log;
    s->form.Image1.SetTextSink(&log);
    s->Tick();
    EXPECT_EQ(log.Texts, (std::vector<TextDrawn>{{341, 0, "Gold 2000", Yellow}}));
    const Canvas& c = s->form.Image1;
    EXPECT_TRUE(RegionAll(c, 340, 0, 340, 339, Black));
    EXPECT_TRUE(RegionAll(c, 341, 23, 529, 339, Brown));
    // The gold's glyphs: in its row, from brown towards yellow.
    int yellow = 0;
    for (int32_t y = 0; y <= 22; y++)
        for (int32_t x = 341; x <= 529; x++) {
            const Rgb p = c.Pixel(x, y);
            yellow += p == Yellow;
            EXPECT_TRUE(p.R >= 128 && p.G >= 64 && p.B == 0) << x << ", " << y << " " << p;
        }
    EXPECT_GT(yellow, 20);
}

namespace {

// Every text of the panel: the tick paints the whole picture.
std::vector<TextDrawn> PanelTexts(Session& s) {
    TextLog log;
    s.form.painter.Invalidate();
    s.form.Image1.SetTextSink(&log);
    s.Tick();
    s.form.Image1.SetTextSink(nullptr);
    return log.Texts;
}

}  // namespace

TEST(Panel, ShowsTheLinesOfItsUnit) {
    struct Case {
        const char* name;
        void (*setup)(Session&);
        std::vector<TextDrawn> lines;
    } cases[] = {
        {"a Footman",
         [](Session& s) { s.Drag(2, 2, 15, 15); },
         {{341, 0, "Gold 2000", Yellow},
          {341, 45, "S - Stop", Yellow},
          {341, 60, "M - Move", Yellow},
          {341, 75, "A - Attak", Yellow},
          {341, 105, "Life", Green},
          {341, 120, "Life 20/20", Green},
          {341, 136, "Armor 3", Green},
          {341, 152, "Damage 2-4", Green},
          {341, 168, "Speed 1", Green},
          {341, 184, "Sight 1", Green},
          {341, 200, "Width 1*1", Green},
          {341, 20, "Footman", Grey}}},
        {"an idle Baraks",
         [](Session& s) { s.Drag(85, 45, 90, 50); },
         {{341, 0, "Gold 2000", Yellow},
          {341, 60, "V - Vycvicit", Yellow},
          {341, 105, "Life", Green},
          {341, 120, "Life 200/200", Green},
          {341, 200, "Width 2*2", Green},
          {341, 20, "Baraks", Grey}}},
        {"a training Baraks",
         [](Session& s) {
             s.Drag(85, 45, 90, 50);
             s.Key('v');
             s.Tick(74);  // the painted tick is the 75th
         },
         {{341, 0, "Gold 1800", Yellow},
          {341, 45, "S - Stop", Yellow},
          {341, 105, "Life", Green},
          {341, 69, "Complete 50", Green},
          {341, 120, "Life 200/200", Green},
          {341, 200, "Width 2*2", Green},
          {341, 20, "Baraks", Grey}}},
        {"a Baraks whose training has just ended",
         [](Session& s) {
             for (int32_t e = 19; e <= 52; e++) s.w.InUse[e] = false;  // no attackers this time
             s.Drag(85, 45, 90, 50);
             s.Key('v');
             s.Tick(150);  // the painted tick delivers the Footman
         },
         {{341, 0, "Gold 1800", Yellow},
          {341, 105, "Life", Green},
          {341, 120, "Life 200/200", Green},
          {341, 200, "Width 2*2", Green},
          {341, 20, "Baraks", Grey}}},
        {"the lowest of several selected slots",
         [](Session& s) {
             s.Drag(219, 10, 85, 45);  // Footmen 4..10 and the Baraks in slot 17
             s.w.Life[4] = 13;
             s.w.Life[5] = 14;
         },
         {{341, 0, "Gold 2000", Yellow},
          {341, 45, "S - Stop", Yellow},
          {341, 60, "M - Move", Yellow},
          {341, 75, "A - Attak", Yellow},
          {341, 105, "Life", Green},
          {341, 120, "Life 13/20", Green},
          {341, 136, "Armor 3", Green},
          {341, 152, "Damage 2-4", Green},
          {341, 168, "Speed 1", Green},
          {341, 184, "Sight 1", Green},
          {341, 200, "Width 1*1", Green},
          {341, 20, "Footman", Grey}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = Session::Opening();
        k.setup(*s);
        EXPECT_EQ(PanelTexts(*s), k.lines);
    }
}

TEST(Panel, ASelectedUnitThatDiesGivesWayToTheNextSlotAtOnce) {
    auto s = Session::Opening();
    s->Drag(85, 10, 95, 45);  // the Footman in slot 4 and the Baraks in slot 17
    ASSERT_TRUE(s->w.Selected[4] && s->w.Selected[17]);
    s->w.Life[4] = 0;
    const auto lines = PanelTexts(*s);
    ASSERT_EQ(s->w.State[4], Dying);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (TextDrawn{341, 20, "Baraks", Grey}));
}

// Lengths drawn to the pixel, inside outlines of 152 x 15 pixels.
TEST(Panel, BarsToThePixel) {
    struct Case {
        uint8_t kind;
        int32_t life, lifeLength;
        int32_t progress, trainLength;  // progress 0: no training
    } cases[] = {
        {Footman, 20, 150, 0, 0}, {Footman, 10, 75, 0, 0},  {Footman, 1, 8, 0, 0},
        {Footman, 3, 22, 0, 0},   {Footman, 17, 127, 0, 0}, {Baraks, 100, 75, 1, 1},
        {Baraks, 34, 26, 75, 75}, {Baraks, 42, 31, 150, 150},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "life " << k.life << " progress " << k.progress);
        auto s = Scene();
        World& w = s->w;
        const int32_t u = s->Spawn(100, 100, k.kind);
        w.Selected[u] = true;
        w.Life[u] = k.life;
        if (k.progress) w.State[u] = Training, w.TrainActive[u] = true, w.TrainProgress[u] = k.progress;
        s->form.PaintFrame();
        const Canvas& c = s->form.Image1;
        EXPECT_TRUE(RegionIs(c, 377, 107, 528, 121, [&](int32_t x, int32_t y) {
            if (OnOutline(x, y, 377, 107, 528, 121)) return DarkGreen;
            return x <= 377 + k.lifeLength ? Green : Brown;
        }));
        if (k.progress == 0) {
            for (int32_t y = 88; y <= 106; y++)  // no training bar, only the glyphs of "A - Attak"
                for (int32_t x = 377; x <= 528; x++) ASSERT_TRUE(c.Pixel(x, y).B == 0) << x << ", " << y;
            continue;
        }
        EXPECT_TRUE(RegionIs(c, 377, 92, 528, 105, [&](int32_t x, int32_t y) {  // row 91 may carry a descender
            if (OnOutline(x, y, 377, 91, 528, 105)) return Navy;
            return x <= 377 + k.trainLength ? Blue : Brown;
        }));
        EXPECT_TRUE(RegionAll(c, 377, 91, 528, 91, Navy));
    }
}

// ------------------------------------------------------------ the bars' lengths

TEST(Panel, BarLengthsAndPercentagesRoundAsExtendedPrecisionDoes) {
    const struct { int32_t part, whole, length; } bars[] = {
        {20, 20, 150}, {10, 20, 75}, {1, 20, 8}, {3, 20, 22},
        {17, 20, 127},  // in double precision the quotient would round to 128
        {100, 200, 75}, {34, 200, 26}, {42, 200, 31}, {0, 20, 0},
        {1, 150, 1}, {75, 150, 75}, {150, 150, 150}, {0, 150, 0},
    };
    for (auto b : bars) EXPECT_EQ(BarLength(b.part, b.whole), b.length) << b.part << "/" << b.whole;
    const struct { int32_t part, whole, percent; } percents[] = {
        {1, 150, 1}, {75, 150, 50}, {150, 150, 100}, {0, 150, 0}, {3, 8, 38}, {1, 8, 12},
    };
    for (auto p : percents) EXPECT_EQ(Percentage(p.part, p.whole), p.percent) << p.part << "/" << p.whole;
}
