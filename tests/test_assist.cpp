// The assisted mode: the red soldiers, the end of the game, the order marks
// and the pointer. None of it may touch the game; all of it reads the World.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/host/AssistedGame.h"
#include "app/host/ShownPicture.h"
#include "app/session/GameSession.h"
#include "app/host/HostInput.h"
#include "app/session/ReplayControl.h"
#include "app/session/WindowlessClientArea.h"

#include "assist/Assist.h"
#include "tests/Fixture.h"
#include "tests/PictureFixture.h"
#include "tests/PlainPaint.h"
#include "view/MapView.h"

namespace {

Rgb At(const SpriteList& l, int32_t image, int32_t x, int32_t y) {
    const size_t i = (size_t(image) * l.Height + y) * l.Width + x;
    return {l.Rgb[3 * i], l.Rgb[3 * i + 1], l.Rgb[3 * i + 2]};
}
bool Opaque(const SpriteList& l, int32_t image, int32_t x, int32_t y) {
    return l.Mask[(size_t(image) * l.Height + y) * l.Width + x] != 0;
}
// The body's blue and its shades, and the same in red.
bool Bluish(Rgb c) { return c.B > c.R + 8 && c.B > c.G + 8; }
bool Reddish(Rgb c) { return c.R > c.B + 8 && c.R > c.G + 8; }
Rgb Swapped(Rgb c) { return {c.B, c.G, c.R}; }

const SpriteList& Red() {
    static const SpriteList red = RedSoldiers(TestAssets().ImageList1);
    return red;
}

}  // namespace

// Every image keeps its pose and its mask; the body's pixels, and only they,
// turn from blue to red; no blue is left anywhere.
TEST(RedSoldiers, TheBodyTurnsRedAndNothingElseChanges) {
    const SpriteList& blue = TestAssets().ImageList1;
    const SpriteList& red = Red();
    ASSERT_EQ(red.Count, blue.Count);
    ASSERT_EQ(red.Mask, blue.Mask);
    ASSERT_EQ(red.Words.size(), blue.Words.size()) << "prepared for the surface like the list it came from";
    for (int32_t n = 0; n < blue.Count; n++) {
        int body = 0, pure = 0;
        for (int32_t y = 0; y < blue.Height; y++)
            for (int32_t x = 0; x < blue.Width; x++) {
                const Rgb b = At(blue, n, x, y), r = At(red, n, x, y);
                if (Bluish(b)) {
                    body += Opaque(blue, n, x, y);
                    EXPECT_EQ(r, Swapped(b)) << "image " << n << " at (" << x << ", " << y << ")";
                    if (b == SoldierBlue) {
                        pure++;
                        EXPECT_EQ(r, SoldierRed);
                    }
                } else {
                    EXPECT_EQ(r, b) << "image " << n << " at (" << x << ", " << y << ")";
                }
                EXPECT_FALSE(Opaque(red, n, x, y) && Bluish(r)) << "blue left in image " << n;
            }
        // Every soldier image has a body (the skeletons the rags of one),
        // the diagonal ones its shades besides; the marker has none.
        if (n <= 40) {
            EXPECT_GT(pure, 30) << "image " << n;
        } else {
            EXPECT_EQ(body > 0, n != 43) << "image " << n;
        }
        if (n <= 39 && n % 2 == 1) { EXPECT_GT(body, pure) << "image " << n << " has no shades of the body"; }
    }
    // The shield, the blade and the helmet of the stand pose as they were.
    EXPECT_EQ(At(red, 0, 1, 5), (Rgb{255, 128, 64}));
    EXPECT_EQ(At(red, 0, 16, 3), (Rgb{128, 128, 128}));
    EXPECT_EQ(At(red, 0, 10, 11), (Rgb{78, 72, 83}));
}

namespace {

// A melee in the open: own Footmen and enemy soldiers side by side, straight
// and diagonally, so that every facing and the swings come up; no fog.
std::unique_ptr<Session> Melee() {
    auto s = Session::Empty();
    for (int32_t i = 0; i < 4; i++) {
        const int32_t x = 40 + 80 * i;
        s->Spawn(x, 60, Footman);
        s->Spawn(x + 20, 60, EnemySoldier);  // right
        s->Spawn(x, 100, Footman);
        s->Spawn(x + 20, 120, EnemySoldier);  // down right
        s->Spawn(x + 20, 200, EnemySoldier);
        s->Spawn(x, 220, Footman);  // up right of it
    }
    s->Spawn(200, 280, Baraks);
    for (bool& f : s->w.Fogged) f = false;
    return s;
}

struct Box {
    int32_t Left, Top, Right, Bottom;  // right and bottom excluded
    bool Meets(const Box& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
};

}  // namespace

// The assisted picture of a melee is the plain one except that every enemy
// soldier's figure is red; every own unit's stays blue. The game's painter,
// painting only what changed, paints it exactly as the whole frame does with
// the red list. Checked at every tick of two animation cycles of the fight.
TEST(RedSoldiers, AMeleeShowsTheEnemyRedAndTheOwnBlue) {
    auto s = Melee();
    TForm1& f = s->form;
    const SpriteList& blue = f.ImageList1;
    f.UseEnemyImages(Red());
    Canvas plain(TestAssets().Fonts), whole(TestAssets().Fonts);
    int enemyPixels = 0, ownPixels = 0, swings = 0;
    for (int tick = 0; tick < 42; tick++) {
        s->Tick();
        const World& w = s->w;
        PlainPaintFrame(w, plain, f.ImageList1, f.ImageList2);
        PlainPaintFrame(w, whole, f.ImageList1, f.ImageList2, &Red());
        const Canvas& assisted = f.Image1;
        ASSERT_TRUE(std::equal(whole.Pixels(), whole.Pixels() + Canvas::Width * Canvas::Height, assisted.Pixels()))
            << "the painter's picture at tick " << tick;
        // Only blue turned red, nowhere else a difference.
        for (int32_t y = 0; y < Canvas::Height; y++)
            for (int32_t x = 0; x < Canvas::Width; x++) {
                const Rgb p = plain.Pixel(x, y), a = assisted.Pixel(x, y);
                if (p != a) {
                    ASSERT_TRUE(Bluish(p) && a == Swapped(p)) << "tick " << tick << " (" << x << ", " << y << ")";
                }
            }
        // Each soldier that no other unit overlaps: its body pixels.
        for (int32_t u = 0; u <= w.LastSlot; u++) {
            if (!Living(w, u) || w.Building[u]) continue;
            const Box box{w.DrawX[u], w.DrawY[u], w.DrawX[u] + 20, w.DrawY[u] + 20};
            bool alone = true;
            for (int32_t o = 0; o <= w.LastSlot && alone; o++)
                if (o != u && w.InUse[o])
                    alone = !box.Meets({w.DrawX[o], w.DrawY[o], w.DrawX[o] + 20 * w.CellsWide[o] + 1,
                                        w.DrawY[o] + 20 * w.CellsHigh[o] + 1});
            if (!alone) continue;
            const int32_t image = SpriteIndex(w.Kind[u], w.Frame[u], w.State[u], w.Facing[u]);
            swings += image >= 24;
            for (int32_t y = 0; y < 20; y++)
                for (int32_t x = 0; x < 20; x++) {
                    if (!Opaque(blue, image, x, y) || !Bluish(At(blue, image, x, y))) continue;
                    const Rgb a = assisted.Pixel(w.DrawX[u] + x, w.DrawY[u] + y);
                    if (w.Enemy[u]) {
                        ASSERT_TRUE(Reddish(a)) << "enemy slot " << u << " at tick " << tick << ": " << a;
                        enemyPixels++;
                    } else {
                        ASSERT_EQ(a, At(blue, image, x, y)) << "own slot " << u << " at tick " << tick;
                        ownPixels++;
                    }
                }
        }
    }
    EXPECT_GT(enemyPixels, 10000);
    EXPECT_GT(ownPixels, 10000);
    EXPECT_GT(swings, 10) << "the fight was to show the swings";
}

// The two sides share every image: a Footman trained into the slot an enemy
// soldier left, at its place and in its pose, differs from it only by the
// list it is drawn from, and is painted again blue.
TEST(RedSoldiers, ASlotPassingToTheOtherSideIsPaintedAgain) {
    auto s = Session::Empty();
    TForm1& f = s->form;
    f.UseEnemyImages(Red());
    const int32_t slot = s->Spawn(100, 100, EnemySoldier);
    for (bool& fog : s->w.Fogged) fog = false;
    f.PaintFrame();
    const UnitPicture was = UnitPictureOf(s->w, slot);
    s->w.InUse[slot] = false;
    ASSERT_EQ(s->Spawn(100, 100, Footman), slot);
    ASSERT_EQ(UnitPictureOf(s->w, slot), was) << "the same image at the same place";
    f.PaintFrame();
    Canvas whole(TestAssets().Fonts);
    PlainPaintFrame(s->w, whole, f.ImageList1, f.ImageList2, &Red());
    EXPECT_TRUE(std::equal(whole.Pixels(), whole.Pixels() + Canvas::Width * Canvas::Height, f.Image1.Pixels()));
    int body = 0;
    for (int32_t y = 100; y < 120; y++)
        for (int32_t x = 100; x < 120; x++) body += f.Image1.Pixel(x, y) == SoldierBlue;
    EXPECT_GT(body, 30) << "the Footman's body blue";
}

// With no list of their own the enemy's soldiers are drawn from ImageList1:
// the picture is the game's own, to the pixel; so again once the list is
// taken away.
TEST(RedSoldiers, WithoutTheListThePictureIsTheGamesOwn) {
    auto s = Melee();
    s->Tick(30);
    Canvas own(TestAssets().Fonts);
    PlainPaintFrame(s->w, own, s->form.ImageList1, s->form.ImageList2);
    EXPECT_TRUE(std::equal(own.Pixels(), own.Pixels() + Canvas::Width * Canvas::Height, s->form.Image1.Pixels()));
    s->form.UseEnemyImages(Red());
    s->form.PaintFrame();
    s->form.UseEnemyImages(SpriteList());
    s->form.PaintFrame();
    EXPECT_TRUE(std::equal(own.Pixels(), own.Pixels() + Canvas::Width * Canvas::Height, s->form.Image1.Pixels()));
}

// ---- the end ----

TEST(GameEnd, WhoWonByWhoIsLeft) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint8_t, int32_t>> units;  // kind and state
        Winner won;
    } cases[] = {
        {"both stand", {{Footman, Idle}, {EnemySoldier, Walking}}, Winner::None},
        {"a Baraks is enough", {{Baraks, Training}, {EnemySoldier, Attacking}}, Winner::None},
        {"the last enemy dying", {{Footman, Attacking}, {EnemySoldier, Dying}}, Winner::Player},
        {"only a dying Footman", {{Footman, Dying}, {EnemySoldier, Idle}}, Winner::Enemy},
        {"nobody living", {{Baraks, Dying}, {EnemySoldier, Dying}}, Winner::Neither},
    };
    for (const Case& c : cases) {
        auto s = Session::Empty();
        for (size_t i = 0; i < c.units.size(); i++)
            s->w.State[s->Spawn(40 * int32_t(i), 0, c.units[i].first)] = c.units[i].second;
        EXPECT_EQ(WinnerOf(s->w), c.won) << c.name;
    }
    EXPECT_EQ(WinnerOf(World()), Winner::None) << "before the start there is no game to win";
}

// Nobody touches the game: the enemy kills every own unit, Barracks too.
// The end is the first tick with none of them living, and every one fell.
TEST(GameEnd, TheEnemyWinsAGameWithoutInput) {
    auto s = Session::Opening();
    EndWatch watch;
    EXPECT_FALSE(watch.Observe(s->w, 0));
    int64_t ticks = 0, ended = 0, fellAtEnd = 0;
    while (ticks < 4000) {
        s->Tick();
        ticks++;
        int own = 0, enemies = 0;
        for (int32_t u = 0; u < SlotCount; u++)
            if (Living(s->w, u)) (s->w.Enemy[u] ? enemies : own)++;
        if (watch.Observe(s->w, ticks)) {
            EXPECT_EQ(ended, 0) << "the end is found once";
            ended = ticks;
            fellAtEnd = 34 - enemies;
            EXPECT_EQ(own, 0);
        }
        if (!ended) { EXPECT_GT(own, 0) << "tick " << ticks; }
        if (ended && ticks > ended + 100) break;
    }
    ASSERT_TRUE(watch.Over());
    const GameEnd& end = watch.End();
    EXPECT_EQ(end.Won, Winner::Enemy);
    EXPECT_EQ(end.Ticks, ended);
    EXPECT_EQ(end.OwnFallen, 19);
    EXPECT_EQ(end.EnemyFallen, fellAtEnd);
    EXPECT_GT(end.EnemyFallen, 0);
    EXPECT_EQ(EndLine(end), "the enemy has won after " + TicksAsClock(ended) + " (" + std::to_string(ended) +
                                " ticks): 19 of yours fell, " + std::to_string(fellAtEnd) + " of theirs");
}

// Units that were not there at the start count among the fallen when they
// die, as a trained Footman does; the player wins when the last enemy
// soldier goes down.
TEST(GameEnd, ThePlayerWinsAndEveryFallCounts) {
    auto s = Session::Empty();
    for (bool& f : s->w.Fogged) f = false;
    const int32_t weak = s->Spawn(100, 100, Footman);
    s->w.Life[weak] = 1;
    const int32_t enemy = s->Spawn(120, 100, EnemySoldier);
    s->Spawn(200, 200, Footman);
    EndWatch watch;
    int64_t t = 0;
    watch.Observe(s->w, t);
    while (Living(s->w, weak) && t < 200) s->Tick(), watch.Observe(s->w, ++t);
    ASSERT_FALSE(Living(s->w, weak));
    s->w.Life[enemy] = 0;  // struck down at the next tick
    for (int i = 0; i < 3; i++) s->Tick(), watch.Observe(s->w, ++t);
    ASSERT_TRUE(watch.Over());
    EXPECT_EQ(watch.End().Won, Winner::Player);
    EXPECT_EQ(watch.End().OwnFallen, 1);
    EXPECT_EQ(watch.End().EnemyFallen, 1);
    EXPECT_LE(watch.End().Ticks, t);
}

// The committed game the enemy wins, replayed through a game session as the
// window replays it: the end at the first tick with no own unit living; then
// the same replay sought past the end, and back before it.
TEST(GameEnd, TheRecordedGameTheEnemyWins) {
    std::vector<ReplayStep> steps;
    {
        std::ifstream file(std::string(KORVANE_SOURCE_DIR) + "/tests/recordings/enemy-wins.txt");
        ASSERT_EQ(LoadReplay(file, steps), "");
    }
    WindowlessClientArea client;
    std::ostringstream out, err;
    int64_t end = 0;
    int32_t enemiesThen = 0;
    {
        GameSession game(client, TestAssets());
        game.Create();
        game.Start(steps, nullptr, out, err);
        EndWatch watch;
        watch.Observe(game.Form().world, 0);
        for (int64_t tick = 1; !game.Replay()->AtTheEnd(); tick++) {
            game.Tick();  // one tick at the replay's normal speed
            watch.Observe(game.Form().world, tick);
            int own = 0, enemies = 0;
            for (int32_t u = 0; u < SlotCount; u++)
                if (Living(game.Form().world, u)) (game.Form().world.Enemy[u] ? enemies : own)++;
            if (!own && !end) end = tick, enemiesThen = enemies;
        }
        EXPECT_EQ(err.str(), "") << "every hash of the recording held";
        ASSERT_TRUE(watch.Over());
        EXPECT_EQ(watch.End().Won, Winner::Enemy);
        EXPECT_EQ(watch.End().Ticks, end);
        EXPECT_FALSE(watch.End().Late);
        EXPECT_EQ(watch.End().OwnFallen, 19);
        EXPECT_EQ(watch.End().EnemyFallen, 34 - enemiesThen);
    }
    GameSession game(client, TestAssets());
    game.Create();
    game.Start(steps, nullptr, out, err);
    EndWatch watch;
    watch.Observe(game.Form().world, 0);
    ReplayControl& r = *game.Replay();
    r.SeekTo(end + 5);
    ASSERT_TRUE(watch.Observe(game.Form().world, r.Position()));
    EXPECT_EQ(EndLine(watch.End()), "the enemy has won by " + TicksAsClock(end + 5) + " (" + std::to_string(end + 5) +
                                        " ticks): 19 of yours fell, " + std::to_string(34 - enemiesThen) +
                                        " of theirs");
    r.SeekTo(end - 100);
    EXPECT_FALSE(watch.Observe(game.Form().world, r.Position()));
    EXPECT_FALSE(watch.Over()) << "sought back before the end, the end is not yet";
    int32_t standing = 0;
    for (int32_t u = 0; u < SlotCount; u++) standing += Living(game.Form().world, u) && !game.Form().world.Enemy[u];
    for (int64_t tick = end - 99; tick <= end; tick++) {
        game.Tick();
        watch.Observe(game.Form().world, tick);
    }
    ASSERT_TRUE(watch.Over());
    EXPECT_EQ(watch.End().Ticks, end);
    EXPECT_FALSE(watch.End().Late);
    EXPECT_EQ(watch.End().From, end - 100);
    EXPECT_EQ(watch.End().OwnFallen, standing) << "those that stood at the tick sought to";
    EXPECT_NE(EndLine(watch.End()).find(" from tick " + std::to_string(end - 100) + " on"), std::string::npos);

    // On past the end and a step back, still at or after it and inside the
    // replay: the same game, so the end found stands, and is not found again.
    const GameEnd found = watch.End();
    ASSERT_LT(end + 5, r.Length()) << "the steps below fall inside the replay";
    for (int64_t tick = end + 1; tick <= end + 5; tick++) {
        game.Tick();
        EXPECT_FALSE(watch.Observe(game.Form().world, tick));
    }
    ASSERT_EQ(r.Position(), end + 5);
    for (const int64_t back : {end + 4, end}) {
        r.SeekTo(back);
        ASSERT_TRUE(game.Replaying());
        ASSERT_EQ(r.Position(), back);
        EXPECT_FALSE(watch.Observe(game.Form().world, r.Position())) << "back to tick " << back;
        ASSERT_TRUE(watch.Over());
        EXPECT_EQ(EndLine(watch.End()), EndLine(found)) << "back to tick " << back;
    }
}

// The same replay in a host's assisted game, paused, sent to its end and
// stepped back and on: one end, at the tick it came and with every fall,
// told once and shown at every position from it on, and not before it.
TEST(GameEnd, OneEndWhateverSeeksAndStepsCome) {
    std::vector<ReplayStep> steps;
    {
        std::ifstream file(std::string(KORVANE_SOURCE_DIR) + "/tests/recordings/enemy-wins.txt");
        ASSERT_EQ(LoadReplay(file, steps), "");
    }
    WindowlessClientArea client;
    std::ostringstream out, err;
    GameSession game(client, TestAssets());
    game.Create();
    game.Start(steps, nullptr, out, err);
    ShownPicture picture(game);
    HostInput input(game);
    AssistedGame assisted;
    assisted.Start(game, picture, input);
    std::vector<std::string> told;
    std::vector<int64_t> boxedAt;
    auto shown = [&] {
        if (input.Changed) assisted.Sought(game), input.Changed = false;
        const Canvas& c = picture.Compose(false);
        if (c.Pixel(EndBox::Left, EndBox::Top) == EndTextColour) boxedAt.push_back(game.Ticks());
        game.Shown();
        if (std::string line; assisted.TakeEndLine(line)) told.push_back(line);
    };
    input.Character(' ');
    shown();
    input.Key(HostInput::ReplayKey::End);
    shown();
    for (char c : {',', ',', '.', '.'}) input.Character(c), shown();
    input.Key(HostInput::ReplayKey::Start);
    shown();
    input.Key(HostInput::ReplayKey::End);
    shown();
    const std::string theEnd = "the enemy has won after 0:48 (978 ticks): 19 of yours fell, 0 of theirs";
    EXPECT_EQ(told, std::vector<std::string>{theEnd});
    EXPECT_EQ(boxedAt, (std::vector<int64_t>{987, 986, 985, 986, 987, 987})) << "none at tick 0";
    // Taken over before the end, the game played on is another: its end is
    // watched anew from there.
    input.Key(HostInput::ReplayKey::Start);
    shown();
    for (int i = 0; i < 900; i++) input.Character('.'), shown();
    input.Key(HostInput::ReplayKey::TakeOver);
    shown();
    ASSERT_FALSE(game.Replaying());
    while (game.Ticks() < 1000) game.Tick(), assisted.Ticked(game), shown();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1], told[0]);
    EXPECT_TRUE(told[1].ends_with(" of theirs from tick 900 on")) << told[1];
}

TEST(GameEnd, TheLines) {
    EXPECT_EQ(EndLine({Winner::Enemy, 1740, 19, 10}),
              "the enemy has won after 1:27 (1740 ticks): 19 of yours fell, 10 of theirs");
    EXPECT_EQ(EndLine({Winner::Player, 19, 0, 34}),
              "you have won after 0:00 (19 ticks): 0 of yours fell, 34 of theirs");
    EXPECT_EQ(EndLine({Winner::Neither, 72000, 20, 34}),
              "neither side is left after 1:00:00 (72000 ticks): 20 of yours fell, 34 of theirs");
}

// ---- the order marks and the pointer ----

namespace {

// Two Footmen selected, an enemy soldier and a Baraks on the map.
std::unique_ptr<Session> Ready() {
    auto s = Session::Empty();
    s->Spawn(100, 100, Footman);
    s->Spawn(120, 100, Footman);
    s->Spawn(200, 200, EnemySoldier);
    s->Spawn(40, 40, Baraks);
    s->Drag(95, 95, 135, 105);
    return s;
}

}  // namespace

TEST(OrderMarks, WhatAPressOrders) {
    struct Case {
        const char* name;
        const char* keys;
        int32_t x, y;
        int32_t command;
        int32_t cellX, cellY;
        uint8_t kind;
        bool own = false;
    } cases[] = {
        {"a move: the cell", "m", 265, 77, CommandMove, 260, 60, 0},
        {"a move into the fog", "m", 330, 330, CommandMove, 320, 320, 0},
        {"an attack on the enemy", "a", 205, 215, CommandAttack, 0, 0, EnemySoldier},
        {"an attack on the own Baraks", "a", 75, 75, CommandAttack, 0, 0, Baraks, true},
        {"an attack on bare ground", "a", 300, 20, CommandNone, 0, 0, 0},
        {"nothing armed", "", 200, 200, CommandNone, 0, 0, 0},
        {"a stop leaves the order armed", "ms", 265, 77, CommandMove, 260, 60, 0},
    };
    for (const Case& c : cases) {
        auto s = Ready();
        for (const char* k = c.keys; *k; k++) s->Key(*k);
        s->form.Image1MouseMove(c.x, c.y);
        const OrderMark m = OrderOfPress(s->w, c.x, c.y);
        EXPECT_EQ(m.Command, c.command) << c.name;
        if (c.command == CommandMove) {
            EXPECT_EQ(std::make_pair(m.CellX, m.CellY), std::make_pair(c.cellX, c.cellY)) << c.name;
        }
        if (c.command == CommandAttack) {
            EXPECT_EQ(m.Slot, UnitAt(s->w, c.x, c.y)) << c.name;
            EXPECT_EQ(m.Kind, c.kind) << c.name;
            EXPECT_EQ(m.Own, c.own) << c.name;
        }
        // The press itself then does what the mark says.
        s->form.Image1MouseDown(c.x, c.y);
        if (c.command == CommandMove) { EXPECT_EQ(s->w.DestX[0], c.cellX) << c.name; }
        if (c.command == CommandAttack) { EXPECT_EQ(s->w.Target[0], m.Slot) << c.name; }
    }
}

TEST(OrderMarks, NoMarkWhereTheOrderReachesNobody) {
    auto s = Ready();
    s->Key('m');
    s->w.State[0] = s->w.State[1] = Dying;  // the ordered units fell since the key
    s->form.Image1MouseMove(200, 100);
    EXPECT_EQ(OrderOfPress(s->w, 200, 100).Command, CommandNone);
    auto t = Ready();
    t->Key('m');
    t->form.Image1MouseMove(400, 100);  // over the panel
    EXPECT_EQ(OrderOfPress(t->w, 200, 100).Command, CommandNone);
}

// Shown by the ten ticks after the press, then gone; a new order starts anew.
TEST(OrderMarks, TenTicksAfterThePress) {
    auto s = Ready();
    OrderMarks marks;
    s->Key('m');
    s->form.Image1MouseMove(265, 77);
    marks.Press(s->w, 265, 77);
    EXPECT_EQ(marks.Shown(), nullptr) << "no tick has shown the order yet";
    std::vector<bool> shown;
    for (int i = 0; i < 12; i++) marks.Tick(), shown.push_back(marks.Shown() != nullptr);
    EXPECT_EQ(shown, std::vector<bool>({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    marks.Press(s->w, 25, 25);
    marks.Tick();
    ASSERT_NE(marks.Shown(), nullptr);
    EXPECT_EQ(marks.Shown()->CellX, 20);
    marks.Press(World(), 0, 0);  // no order: the mark stays as it was
    marks.Tick();
    ASSERT_NE(marks.Shown(), nullptr);
    EXPECT_EQ(marks.Shown()->CellX, 20);
}

TEST(Pointer, SaysWhichOrderIsArmed) {
    auto s = Ready();
    EXPECT_EQ(PointerOf(s->w, true), Pointer::Normal);
    s->Key('m');
    EXPECT_EQ(PointerOf(s->w, true), Pointer::Move);
    EXPECT_EQ(PointerOf(s->w, false), Pointer::Normal) << "off the map";
    s->Key('a');
    EXPECT_EQ(PointerOf(s->w, true), Pointer::Attack);
    s->Click(300, 300);  // on bare ground: no order, but the mode ends
    EXPECT_EQ(PointerOf(s->w, true), Pointer::Normal);
    s->Key('a');
    s->Click(205, 205);
    EXPECT_EQ(PointerOf(s->w, true), Pointer::Normal) << "given";
}

// ---- over the picture ----

namespace {

bool SameMap(const Canvas& a, const Canvas& b) {
    for (int32_t y = 0; y < MapPixels; y++)
        for (int32_t x = 0; x < MapPixels; x++)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

}  // namespace

TEST(AssistOverlay, MarksAndTheEnd) {
    auto s = Ready();
    for (bool& f : s->w.Fogged) f = false;
    s->Tick();
    const Canvas picture = s->form.Image1;
    Canvas c = picture;
    OrderMark move{CommandMove, 260, 60, NoTarget, 0, OrderMark::Ticks};
    PaintAssistOverlay(c, s->w, {&move});
    EXPECT_EQ(c.Pixel(261, 61), MoveMarkColour) << "the ring, just inside the cell at first";
    EXPECT_EQ(c.Pixel(270, 70), MoveMarkColour) << "the middle";
    EXPECT_EQ(c.Pixel(260, 60), picture.Pixel(260, 60));

    c = picture;
    OrderMark attack{CommandAttack, 0, 0, 2, EnemySoldier, 5};
    PaintAssistOverlay(c, s->w, {&attack});
    EXPECT_EQ(c.Pixel(s->w.DrawX[2] - 1, s->w.DrawY[2] + 5), AttackMarkColour);
    EXPECT_EQ(c.Pixel(s->w.DrawX[2] + 21, s->w.DrawY[2] + 21), AttackMarkColour);
    // Under the fog the mark would tell where the enemy is: it is left out.
    s->w.Fogged[(s->w.PosY[2] / 20) * 17 + s->w.PosX[2] / 20] = true;
    c = picture;
    PaintAssistOverlay(c, s->w, {&attack});
    EXPECT_TRUE(SameMap(c, picture));
    // The same slot, a unit of another kind by now: not the one ordered.
    attack.Kind = Footman;
    s->w.Fogged[(s->w.PosY[2] / 20) * 17 + s->w.PosX[2] / 20] = false;
    PaintAssistOverlay(c, s->w, {&attack});
    EXPECT_TRUE(SameMap(c, picture));
    // An attack on an own unit, a Baraks here, in the warning colour.
    c = picture;
    OrderMark own{CommandAttack, 0, 0, 3, Baraks, 5, true};
    PaintAssistOverlay(c, s->w, {&own});
    EXPECT_EQ(c.Pixel(s->w.DrawX[3] - 1, s->w.DrawY[3] + 5), OwnAttackMarkColour);
    EXPECT_EQ(c.Pixel(s->w.DrawX[3] + 41, s->w.DrawY[3] + 41), OwnAttackMarkColour);

    for (bool& selected : s->w.Selected) selected = false;  // the box of the selected apart
    c = picture;
    TextLog log;
    c.SetTextSink(&log);
    const GameEnd end{Winner::Enemy, 1740, 19, 10};
    PaintAssistOverlay(c, s->w, {nullptr, &end});
    EXPECT_EQ(c.Pixel(EndBox::Left, EndBox::Top), EndTextColour);
    EXPECT_EQ(c.Pixel(EndBox::Left + 2, EndBox::Bottom - 2), EndBoxColour);
    ASSERT_EQ(log.Texts.size(), 4u);
    EXPECT_EQ(log.Texts[0].Text, "The enemy has won,");
    EXPECT_EQ(log.Texts[1].Text, "after 1:27 (1740 ticks):");
    EXPECT_EQ(log.Texts[2].Text, "19 of yours fell, 10 of theirs.");
    EXPECT_EQ(log.Texts[3].Text, "Home a new game, Left back 5 s") << "the keys that go on";
    EXPECT_EQ(c.Pixel(EndBox::Right, EndBox::Top), picture.Pixel(EndBox::Right, EndBox::Top)) << "only inside its box";

    // Counted from a later tick on (after a seek back): a fourth line.
    c = picture;
    log.Texts.clear();
    c.SetTextSink(&log);
    const GameEnd counted{Winner::Enemy, 1829, 19, 34, 1700};
    PaintAssistOverlay(c, s->w, {nullptr, &counted});
    ASSERT_EQ(log.Texts.size(), 5u);
    EXPECT_EQ(log.Texts[2].Text, "19 of yours fell, 34 of theirs");
    EXPECT_EQ(log.Texts[3].Text, "from tick 1700 on.");
    EXPECT_EQ(c.Pixel(EndBox::Left + 2, EndBox::BottomCounted - 2), EndBoxColour);
    EXPECT_EQ(EndLine(counted), "the enemy has won after 1:31 (1829 ticks): 19 of yours fell, 34 of theirs from tick 1700 on");
}

// A window that sends only the parts of the picture that changed sends the
// overlay's parts too: every pixel the overlay paints lies inside them.
TEST(AssistOverlay, ItsPartsHoldAllItPaints) {
    auto s = Ready();
    for (bool& f : s->w.Fogged) f = false;
    s->Tick();
    const World& w = s->w;
    int32_t barracks = 0;
    while (w.Kind[barracks] != Baraks) barracks++;
    s->w.Life[0] = 7, s->w.Life[barracks] = 120;  // bars over a Footman and the Baraks
    const Canvas picture = s->form.Image1;
    const GameEnd end{Winner::Player, 900, 3, 10};
    // Seen from a seek back, with the widest counts a game has.
    const GameEnd counted{Winner::Enemy, 1829, 19, 34, 1700};
    const Note note{"12 trainings cancelled, 2400 gold back", 5, true};
    struct Case {
        const char* name;
        OrderMark mark;
        const GameEnd* end;
        const Note* note = nullptr;
    } cases[] = {
        {"a fresh move mark", {CommandMove, 260, 60, NoTarget, 0, OrderMark::Ticks}, nullptr},
        {"a fading move mark", {CommandMove, 0, 320, NoTarget, 0, 1}, nullptr},
        {"an attack on a soldier", {CommandAttack, 0, 0, 2, EnemySoldier, 5}, nullptr},
        {"an attack on the Barracks", {CommandAttack, 0, 0, barracks, Baraks, 5}, nullptr},
        {"the end", {}, &end},
        {"the end counted from a later tick", {}, &counted},
        {"a mark and the end", {CommandAttack, 0, 0, 2, EnemySoldier, 5}, &end},
        {"a note", {}, nullptr, &note},
    };
    for (const Case& k : cases) {
        const OrderMark* mark = k.mark.Command != CommandNone ? &k.mark : nullptr;
        Canvas c = picture;
        PaintAssistOverlay(c, w, {mark, k.end, {k.note, k.note}});
        Rect parts[AssistParts];
        const int32_t n = AssistOverlayParts(w, {mark, k.end, {k.note, k.note}}, parts);
        int painted = 0;
        for (int32_t y = 0; y < Canvas::Height; y++)
            for (int32_t x = 0; x < Canvas::Width; x++) {
                if (c.Pixel(x, y) == picture.Pixel(x, y)) continue;
                painted++;
                bool inside = false;
                for (int32_t i = 0; i < n; i++)
                    inside |= x >= parts[i].Left && x < parts[i].Right && y >= parts[i].Top && y < parts[i].Bottom;
                ASSERT_TRUE(inside) << k.name << ": (" << x << ", " << y << ") outside the parts";
            }
        EXPECT_GT(painted, 0) << k.name;
    }
    World none = w;
    for (bool& selected : none.Selected) selected = false;
    for (int32_t u = 0; u < SlotCount; u++) none.Life[u] = none.MaxLife[u];
    EXPECT_EQ(AssistOverlayParts(none, {}, nullptr), 0) << "nothing over the picture, nothing to send";
}

// A bar over every unit that has lost life, of the life left and lost, and
// none where the fog would hide the unit.
TEST(AssistOverlay, LifeBarsOverHitUnitsOutsideTheFog) {
    // A Footman and an enemy soldier side by side: the fight hits the Footman.
    auto s = Session::Empty();
    const int32_t footman = s->Spawn(100, 100, Footman);
    s->Spawn(120, 100, EnemySoldier);
    for (int i = 0; i < 200 && s->w.Life[footman] == s->w.MaxLife[footman]; i++) s->Tick();
    ASSERT_LT(s->w.Life[footman], s->w.MaxLife[footman]);
    ASSERT_TRUE(Living(s->w, footman));
    const int32_t barracks = s->Spawn(200, 200, Baraks);  // after the fight: the enemy would have gone for it
    struct Case {
        const char* name;
        void (*change)(World&);
        int32_t slot;
        bool bar;
    } cases[] = {
        {"a hit Footman", [](World&) {}, footman, true},
        {"under the fog", [](World& w) { w.Fogged[5 * MapCells + 5] = true; }, footman, false},
        {"half under the fog, gliding", [](World& w) { w.DrawX[0] = 110, w.Fogged[5 * MapCells + 6] = true; }, footman, false},
        {"a hit Baraks, across both its cells", [](World& w) { w.Life[2] = 50; }, barracks, true},
        {"a Baraks at full life", [](World&) {}, barracks, false},
        {"a dying Footman", [](World& w) { w.State[0] = Dying; }, footman, false},
    };
    for (const Case& k : cases) {
        World w = s->w;
        for (int32_t f = 0; f < MapCells * MapCells; f++) w.Fogged[f] = false;
        w.Fogged[MapCells * MapCells] = false;
        k.change(w);
        const Canvas& picture = s->form.Image1;
        Canvas c = picture;
        PaintAssistOverlay(c, w, {});
        const int32_t x = w.DrawX[k.slot], y = w.DrawY[k.slot], wide = w.CellsWide[k.slot] * CellPixels;
        int32_t left = 0, lost = 0;
        for (int32_t by = y; by < y + 6; by++)
            for (int32_t bx = x; bx < x + wide; bx++) {
                left += c.Pixel(bx, by) == LifeBarLeft;
                lost += c.Pixel(bx, by) == LifeBarLost;
            }
        EXPECT_EQ(left > 0 && lost > 0, k.bar) << k.name << ": " << left << " of the life left, " << lost << " lost";
        if (!k.bar) continue;
        // The life left from the left, in proportion to the bar's inside.
        const Rect r = LifeBarOf(w, k.slot);
        const int32_t inside = r.Right - r.Left - 2;
        EXPECT_EQ(left, (r.Bottom - r.Top - 2) * (inside * w.Life[k.slot] / w.MaxLife[k.slot])) << k.name;
        EXPECT_EQ(c.Pixel(r.Left + 1, r.Top + 1), LifeBarLeft) << k.name;
        EXPECT_EQ(c.Pixel(r.Right - 2, r.Top + 1), LifeBarLost) << k.name;
        EXPECT_GE(r.Right - r.Left, wide - 2 * LifeBar::Inset) << k.name;
    }
}

// The number of units selected and the notes, in the assisted box at the
// foot of the panel: a note too wide for it goes on on the next line, and
// nothing is drawn past its right side or below its last line.
TEST(AssistOverlay, TheBoxCountsTheSelectedAndTellsTheNotes) {
    auto s = Session::Opening();
    s->Tick();
    const Note cancelled{"2 trainings cancelled, 400 gold back", 1, true};
    const Note delivered{"1 Footman delivered", 1, false};
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        Rect drag;
        AssistShown shown;
        Lines lines;  // none: no box
    } cases[] = {
        {"nothing selected", {300, 300, 310, 310}, {}, {}},
        {"one Footman", {2, 2, 8, 8}, {}, {"1 unit selected"}},
        {"the top row and both Baraks", {0, 0, 339, 75}, {}, {"19 units selected"}},
        {"a note, nothing selected", {300, 300, 310, 310}, {nullptr, nullptr, {&delivered}}, {"1 Footman delivered"}},
        {"a note too wide for a line",
         {0, 0, 339, 75},
         {nullptr, nullptr, {&cancelled}},
         {"19 units selected", "2 trainings cancelled,", "400 gold back"}},
        {"two notes: what fits", {0, 0, 339, 75}, {nullptr, nullptr, {&cancelled, &delivered}},
         {"19 units selected", "2 trainings cancelled,", "400 gold back"}},
        {"two notes, nothing selected", {300, 300, 310, 310}, {nullptr, nullptr, {&delivered, &cancelled}},
         {"1 Footman delivered", "2 trainings cancelled,", "400 gold back"}},
    };
    for (const Case& k : cases) {
        s->Drag(k.drag.Left, k.drag.Top, k.drag.Right, k.drag.Bottom);
        const Canvas& picture = s->form.Image1;
        Canvas c = picture;
        TextLog log;
        c.SetTextSink(&log);
        PaintAssistOverlay(c, s->w, k.shown);
        Lines lines;
        for (const TextDrawn& t : log.Texts) lines.push_back(t.Text);
        EXPECT_EQ(lines, k.lines) << k.name;
        const Rgb corner = c.Pixel(AssistBox::Left + 2, AssistBox::Bottom - 2);
        EXPECT_EQ(corner, k.lines.empty() ? picture.Pixel(AssistBox::Left + 2, AssistBox::Bottom - 2) : AssistBoxColour)
            << k.name;
        // The cancelled trainings in the warning colour, the rest in white.
        for (const TextDrawn& t : log.Texts) {
            const bool warning = t.Text.starts_with("2 trainings") || t.Text.starts_with("400");
            EXPECT_EQ(t.Color, warning ? NoteWarningColour : AssistTextColour) << k.name << ": " << t.Text;
        }
        // Inside the box, clear of its frame.
        for (int32_t y = AssistBox::Top; y < AssistBox::Bottom; y++)
            for (int32_t x = AssistBox::Left; x < AssistBox::Right; x++) {
                const bool edge = y <= AssistBox::Top + 1 || y >= AssistBox::Bottom - 2 || x <= AssistBox::Left + 1 ||
                                  x >= AssistBox::Right - 2;
                const Rgb p = c.Pixel(x, y);
                if (edge && !k.lines.empty()) {
                    ASSERT_TRUE(p == EndTextColour || p == AssistBoxColour) << k.name << " (" << x << ", " << y << ")";
                }
            }
    }
}

// ---- the notes ----

namespace {

// The notes seen after each of n ticks, with the tick each came at.
std::vector<std::pair<int64_t, std::string>> NotesOver(Session& s, NoteWatch& notes, int64_t& tick, int n) {
    std::vector<std::pair<int64_t, std::string>> seen;
    for (int i = 0; i < n; i++) {
        s.Tick();
        notes.Observe(s.w, ++tick);
        if (const Note* note = notes.Shown(); note && note->Tick == tick) seen.emplace_back(tick, note->Text);
    }
    return seen;
}

}  // namespace

// The finding of a new player: both Baraks training, a drag over them and the
// Footmen, then `a`: both trainings are lost, and the box says so.
TEST(Notes, TrainingsCancelledAndAFootmanDelivered) {
    auto s = Session::Opening();
    NoteWatch notes;
    int64_t tick = 0;
    notes.Observe(s->w, 0);
    s->Drag(0, 30, 339, 75);  // both Baraks
    s->Key('v');
    ASSERT_EQ(s->w.Gold, 1600);
    EXPECT_TRUE(NotesOver(*s, notes, tick, 10).empty()) << "trainings started are no news";
    s->Drag(0, 0, 339, 75);
    s->Key('a');
    ASSERT_EQ(s->w.Gold, 2000);
    s->Click(300, 300);  // the attack, armed, goes nowhere
    using Seen = std::vector<std::pair<int64_t, std::string>>;
    EXPECT_EQ(NotesOver(*s, notes, tick, 1), (Seen{{11, "2 trainings cancelled, 400 gold back"}}));
    ASSERT_NE(notes.Shown(), nullptr);
    EXPECT_TRUE(notes.Shown()->Warning);
    NotesOver(*s, notes, tick, NoteWatch::ShownTicks - 1);
    EXPECT_NE(notes.Shown(), nullptr) << "three seconds";
    NotesOver(*s, notes, tick, 1);
    EXPECT_EQ(notes.Shown(), nullptr);
    EXPECT_EQ(notes.Shown(1), nullptr);

    // Between the same two ticks, the left Baraks's training is stopped
    // with `s` and the right one starts one: the gold is as it was, and one
    // training was lost all the same. The right one's Footman comes 151
    // ticks on.
    s->Drag(85, 45, 115, 75);
    s->Key('v');
    NotesOver(*s, notes, tick, 5);
    s->Key('s');
    s->Drag(225, 45, 255, 75);
    s->Key('v');
    ASSERT_EQ(s->w.Gold, 1800);
    const int64_t started = tick;
    EXPECT_EQ(NotesOver(*s, notes, tick, 1), (Seen{{started + 1, "1 training cancelled, 200 gold back"}}));
    // (the enemy reaches the left Baraks meanwhile, which is news too)
    const Seen later = NotesOver(*s, notes, tick, 150);
    EXPECT_NE(std::find(later.begin(), later.end(), Seen::value_type{started + 151, "1 Footman delivered"}), later.end());

    // A delivery and a blow on the Baraks in the same tick: both told, the
    // costlier on top.
    auto t = Session::Empty();
    t->Spawn(100, 100, Baraks);
    t->Drag(105, 105, 135, 135);
    t->Key('v');
    NoteWatch both;
    int64_t at = 0;
    both.Observe(t->w, 0);
    NotesOver(*t, both, at, 150);
    EXPECT_EQ(both.Shown(), nullptr);
    t->w.Life[0] -= 5;  // a blow, as the World has it after the next tick
    EXPECT_EQ(NotesOver(*t, both, at, 1), (Seen{{151, "A Baraks is under attack"}}));
    ASSERT_NE(both.Shown(1), nullptr);
    EXPECT_EQ(both.Shown(1)->Text, "1 Footman delivered");
}

// A Baraks under attack is told at the first blow, not at every blow; a seek
// (a look that is not the next tick) tells nothing of what came between.
TEST(Notes, ABaraksHitOnceAnAttack) {
    auto s = Session::Empty();
    s->Spawn(100, 100, Baraks);
    s->Spawn(140, 100, EnemySoldier);
    NoteWatch notes;
    int64_t tick = 0;
    notes.Observe(s->w, 0);
    const int32_t life = s->w.Life[0];
    auto seen = NotesOver(*s, notes, tick, 300);
    ASSERT_LT(s->w.Life[0], life - 20) << "blow after blow";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, "A Baraks is under attack");
    // Far on: the first blow seen after it is news again, the next not.
    for (int i = 0; i < 50; i++) s->Tick();
    tick += 50;
    notes.Observe(s->w, tick);
    EXPECT_EQ(notes.Shown(), nullptr) << "a seek is no news";
    seen = NotesOver(*s, notes, tick, 100);
    EXPECT_EQ(seen.size(), 1u);
}
