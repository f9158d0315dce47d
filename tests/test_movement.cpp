// Stepping, gliding and the detour rule, driven by move orders and ticks.
#include <set>
#include <utility>
#include <vector>

#include "tests/Fixture.h"

TEST(Movement, HeadingBySignsOfTheDifferences) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 100, Footman);
    const struct { int32_t dx, dy, heading; } cases[] = {
        {0, -60, 0}, {20, -20, 1}, {100, 0, 2}, {40, 20, 3}, {0, 20, 4},
        {-20, 200, 5}, {-80, 0, 6}, {-20, -40, 7}, {0, 0, 8},
    };
    for (auto c : cases) {
        w.DestX[u] = 100 + c.dx;
        w.DestY[u] = 100 + c.dy;
        EXPECT_EQ(HeadingToDest(w, u), c.heading) << c.dx << "," << c.dy;
    }
    // A destination far off the map, as a click far away can set.
    w.DestX[u] = -2147483640;
    w.DestY[u] = 2147483640;
    EXPECT_EQ(HeadingToDest(w, u), 5);
}

TEST(Movement, TurnsWrapAndSkipUnitsThatAreNotLiving) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 100, Footman);
    w.Facing[u] = 7;
    TurnRight(w, u);
    EXPECT_EQ(w.Facing[u], 0);
    TurnLeft(w, u);
    EXPECT_EQ(w.Facing[u], 7);
    w.State[u] = Dying;
    TurnRight(w, u);
    StepCell(w, 2, u);
    EXPECT_EQ(w.Facing[u], 7);
    EXPECT_EQ(w.PosX[u], 100);
}

// One step in the next tick, a glide of 20 ticks, the next step in the tick
// the glide lands, and Idle at the start of the tick after arrival.
TEST(Movement, StepThenGlideThenStep) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 100, Footman);
    s->SendTo(105, 105, 145, 105);
    EXPECT_EQ(w.DestX[u], 140);
    EXPECT_EQ(w.PosX[u], 100);  // nothing moves before the tick

    s->Tick();
    EXPECT_EQ(w.PosX[u], 120);
    EXPECT_EQ(w.DrawX[u], 100);
    EXPECT_EQ(w.State[u], Walking);
    EXPECT_EQ(w.Frame[u], 0);  // shows frame 0 in the tick it starts
    EXPECT_EQ(w.Facing[u], 2);
    s->Tick();
    EXPECT_EQ(w.Frame[u], 1);
    s->Tick(18);
    EXPECT_EQ(w.DrawX[u], 119);
    EXPECT_EQ(w.PosX[u], 120);
    s->Tick();
    EXPECT_EQ(w.DrawX[u], 120);
    EXPECT_EQ(w.PosX[u], 140);
    s->Tick(20);
    EXPECT_EQ(w.DrawX[u], 140);
    EXPECT_EQ(w.State[u], Walking);  // arrived, but Idle only at the next start
    s->Tick();
    EXPECT_EQ(w.State[u], Idle);
    EXPECT_EQ(w.Facing[u], 2);  // keeps the facing of its last step
}

// Any of the four glide moves marks the unit Walking and animating, in
// whichever direction the sprite lags behind the cell; a unit at rest whose
// sprite is off its cell (as after a stop mid-glide) glides back walking.
TEST(Movement, AGlideInEachDirectionMarksTheUnitWalking) {
    const struct {
        const char* name;
        int32_t dx, dy;  // sprite offset from the cell
    } cases[] = {{"left", 7, 0}, {"right", -7, 0}, {"up", 0, 7}, {"down", 0, -7}, {"up and left", 7, 7}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Session::Empty();
        World& w = s->w;
        int32_t u = s->Spawn(100, 100, Footman);
        w.DrawX[u] += c.dx;
        w.DrawY[u] += c.dy;
        ASSERT_EQ(w.State[u], Idle);
        s->Tick();
        EXPECT_EQ(w.State[u], Walking);
        EXPECT_TRUE(w.Animating[u]);
        EXPECT_EQ(w.DrawX[u], 100 + c.dx - (c.dx > 0) + (c.dx < 0));
        EXPECT_EQ(w.DrawY[u], 100 + c.dy - (c.dy > 0) + (c.dy < 0));
        EXPECT_EQ(w.PosX[u], 100);  // no step before the sprite lands
    }
}

TEST(Movement, DiagonalStepTakesAsLongAsAStraightOne) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 100, Footman);
    s->SendTo(105, 105, 125, 125);
    s->Tick();
    EXPECT_EQ(w.PosX[u], 120);
    EXPECT_EQ(w.PosY[u], 120);
    s->Tick(19);
    EXPECT_EQ(w.DrawX[u], 119);
    EXPECT_EQ(w.DrawY[u], 119);
    s->Tick();
    EXPECT_EQ(w.DrawX[u], 120);
    EXPECT_EQ(w.DrawY[u], 120);
}

// The lower slot takes the cell; the other finds it blocked and turns in the
// same tick.
TEST(Movement, LowerSlotWinsACell) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t a = s->Spawn(100, 100, Footman);
    int32_t b = s->Spawn(140, 100, Footman);
    s->Drag(100, 100, 145, 105);
    s->Key('m');
    s->Click(125, 105);
    s->Tick();
    EXPECT_EQ(w.PosX[a], 120);
    EXPECT_EQ(w.PosY[a], 100);
    EXPECT_EQ(w.PosX[b], 120);
    EXPECT_EQ(w.PosY[b], 120);
    EXPECT_EQ(w.Facing[b], 5);
}

// Around a held destination the walker circles through the four cells that
// share a side with it: west, north, east, south, and the other way after 'o'.
TEST(Movement, DetourAroundAHeldCell) {
    const struct { bool toggled; std::vector<std::pair<int32_t, int32_t>> cells; } cases[] = {
        {false, {{80, 100}, {100, 80}, {120, 100}, {100, 120}, {80, 100}, {100, 80}, {120, 100}}},
        {true, {{80, 100}, {100, 120}, {120, 100}, {100, 80}, {80, 100}, {100, 120}, {120, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toggled);
        auto s = Session::Empty();
        World& w = s->w;
        s->Spawn(100, 100, Footman);  // holds the cell
        int32_t u = s->Spawn(80, 100, Footman);
        if (c.toggled) s->Key('o');
        s->SendTo(85, 105, 105, 105);
        std::vector<std::pair<int32_t, int32_t>> seen = {{w.PosX[u], w.PosY[u]}};
        for (int t = 0; t < 120; t++) {  // a step every 20 ticks
            s->Tick();
            if (std::pair(w.PosX[u], w.PosY[u]) != seen.back()) seen.emplace_back(w.PosX[u], w.PosY[u]);
            ASSERT_EQ(w.State[u], Walking);
        }
        EXPECT_EQ(seen, c.cells);
    }
}

TEST(Movement, BoxedUnitWaitsFacingItsHeading) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(0, 0, Footman);
    s->Spawn(20, 0, Footman);
    int32_t diag = s->Spawn(20, 20, Footman);
    s->Spawn(0, 20, Footman);
    s->SendTo(5, 5, 105, 105);
    s->Tick(3);
    EXPECT_EQ(w.PosX[u], 0);
    EXPECT_EQ(w.PosY[u], 0);
    EXPECT_EQ(w.Facing[u], 3);
    EXPECT_EQ(w.State[u], Idle);
    EXPECT_FALSE(w.Animating[u]);
    w.Life[diag] = 0;  // its cell frees the moment it starts dying
    s->Tick();
    EXPECT_EQ(w.PosX[u], 20);
    EXPECT_EQ(w.PosY[u], 20);
}

// Walled in on seven sides, with the destination on the side opposite the
// one free cell: the unit still finds that cell and steps into it at once.
TEST(Movement, WalledInUnitStepsIntoItsOnlyFreeNeighbour) {
    for (int32_t free = 0; free < 8; free++) {
        SCOPED_TRACE(testing::Message() << "free direction " << free);
        auto s = Session::Empty();
        World& w = s->w;
        int32_t u = s->Spawn(100, 100, Footman);
        for (int32_t d = 0; d < 8; d++)
            if (d != free) s->Spawn(100 + DirDX[d] * 20, 100 + DirDY[d] * 20, Footman);
        int32_t away = (free + 4) % 8;
        s->SendTo(105, 105, 105 + DirDX[away] * 60, 105 + DirDY[away] * 60);
        s->Tick();
        EXPECT_EQ(w.PosX[u], 100 + DirDX[free] * 20);
        EXPECT_EQ(w.PosY[u], 100 + DirDY[free] * 20);
        EXPECT_EQ(w.Facing[u], free);
        EXPECT_EQ(w.State[u], Walking);
    }
}

// Down toward a line of units spanning the map: along the line to the right,
// through the first gap on that side; the gap on the left is never found.
TEST(Movement, WallIsPassedThroughTheFirstGapToTheRight) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 40, Footman);
    for (int32_t x = 0; x < 340; x += 20)
        if (x != 40 && x != 280) s->Spawn(x, 100, Footman);
    s->SendTo(105, 45, 105, 205);
    std::set<std::pair<int32_t, int32_t>> visited;
    for (int t = 0; t < 600; t++) {
        s->Tick();
        visited.emplace(w.PosX[u], w.PosY[u]);
    }
    EXPECT_TRUE(visited.count({280, 100}));
    EXPECT_FALSE(visited.count({40, 100}));
    EXPECT_TRUE(visited.count({260, 80}));
    EXPECT_EQ(w.PosX[u], 100);
    EXPECT_EQ(w.PosY[u], 200);
    EXPECT_EQ(w.State[u], Idle);
}

TEST(Movement, NeverStepsOffTheMap) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 100, Footman);
    s->SendTo(105, 105, 5, 5);
    w.DestX[u] = -400;  // as if sent far beyond the left edge
    for (int t = 0; t < 3000; t++) {
        s->Tick();
        ASSERT_GE(w.PosX[u], 0);
        ASSERT_LE(w.PosX[u], 320);
        ASSERT_GE(w.PosY[u], 0);
        ASSERT_LE(w.PosY[u], 320);
    }
    EXPECT_EQ(w.State[u], Walking);
}

// A unit killed mid-glide stays where its sprite was, and its cell is free
// to others at once.
TEST(Movement, DyingMidGlideStopsAndFreesTheCell) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 100, Footman);
    s->SendTo(105, 105, 145, 105);
    s->Tick(5);
    ASSERT_EQ(w.PosX[u], 120);
    ASSERT_EQ(w.DrawX[u], 104);
    w.Life[u] = 0;
    s->Tick(3);
    EXPECT_EQ(w.DrawX[u], 104);
    EXPECT_EQ(w.PosX[u], 120);
    EXPECT_FALSE(Blocked(w, 120, 100));
}

// Along an edge of the map toward a unit standing in the way, turning the way
// whose first tries lie off the map: the walker turns past them and never
// stands off the map.
TEST(Movement, ADetourAlongAnEdgeStaysOnTheMap) {
    const struct {
        const char* name;
        int32_t x, y, blockerX, blockerY, destX, destY;
        bool clockwise;
    } cases[] = {
        {"down the last column", 320, 100, 320, 120, 320, 200, false},
        {"down the first column", 0, 100, 0, 120, 0, 200, true},
        {"right along the bottom row", 100, 320, 120, 320, 200, 320, true},
        {"right along the top row", 100, 0, 120, 0, 200, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Session::Empty();
        World& w = s->w;
        int32_t u = s->Spawn(c.x, c.y, Footman);
        s->Spawn(c.blockerX, c.blockerY, Footman);
        if (c.clockwise) s->Key('o');
        s->SendTo(c.x + 5, c.y + 5, c.destX + 5, c.destY + 5);
        std::set<std::pair<int32_t, int32_t>> visited;
        for (int t = 0; t < 200; t++) {
            s->Tick();
            visited.emplace(w.PosX[u], w.PosY[u]);
            ASSERT_TRUE(w.PosX[u] >= 0 && w.PosX[u] <= 320 && w.PosY[u] >= 0 && w.PosY[u] <= 320)
                << "at " << w.PosX[u] << ", " << w.PosY[u] << " after " << t + 1 << " ticks";
        }
        EXPECT_GT(visited.size(), 1u);  // it did walk
    }
}
