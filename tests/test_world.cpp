// The World, spawning, the opening and the grid queries.
#include <vector>

#include "sim/Random.h"
#include "tests/Fixture.h"

// The expected values are those of in / CellSize * CellSize with C++ division, which drops the
// fraction toward zero: -25 / 20 is -1 and gives -20, while -5 gives 0. At the lower limit
// -2147483648 / 20 is -107374182, and times 20 that is -2147483640, still within int32_t.
TEST(Snap, TruncatesTowardZeroToACell) {
    World w;
    w.CellSize = 20;
    const struct { int32_t in, out; } cases[] = {
        {0, 0}, {19, 0}, {20, 20}, {339, 320}, {340, 340}, {-5, 0}, {-20, -20}, {-25, -20},
        {INT32_MIN, -2147483640}, {INT32_MAX, 2147483640},
    };
    for (auto c : cases) EXPECT_EQ(Snap(w, c.in), c.out) << c.in;
    // The cell size is 0 in a World that has not been set up; Snap must answer 0 then, not divide
    // by it.
    w.CellSize = 0;
    EXPECT_EQ(Snap(w, 25), 0);
}

TEST(World, AllZeroUntilFormCreate) {
    Session s;
    static const World zero;
    EXPECT_TRUE(s.w == zero);
    for (int i = 0; i < SlotCount; i++) ASSERT_EQ(s.w.Target[i], 0);
}

TEST(Opening, FiftyThreeUnitsInTheirSlots) {
    auto s = Session::Opening();
    World& w = s->w;
    EXPECT_FALSE(w.MouseHeld);
    EXPECT_EQ(w.CommandMode, 0);
    EXPECT_EQ(w.Gold, 2000);
    EXPECT_TRUE(w.Running);
    EXPECT_EQ(w.CellSize, 20);
    EXPECT_EQ(w.LastSlot, 289);
    // The units fill the slots in order: 17 Footmen in 0..16, two Baraks in 17 and 18, 34
    // EnemySoldiers in 19..52. The training tests build on these numbers, with left = 17, right =
    // 18 and 53 as the first free slot.
    for (int s2 = 0; s2 < SlotCount; s2++) {
        SCOPED_TRACE(s2);
        ASSERT_EQ(w.InUse[s2], s2 < 53);
        if (s2 >= 53) {
            EXPECT_EQ(w.Target[s2], 0);  // never-used slots keep their zeros
            continue;
        }
        uint8_t kind = s2 < 17 ? Footman : s2 < 19 ? Baraks : EnemySoldier;
        EXPECT_EQ(w.Kind[s2], kind);
        EXPECT_EQ(w.State[s2], Idle);
        EXPECT_EQ(w.Target[s2], NoTarget);
        EXPECT_EQ(w.Facing[s2], 0);
        EXPECT_FALSE(w.Animating[s2]);
        EXPECT_FALSE(w.Selected[s2]);
        EXPECT_EQ(w.DestX[s2], w.PosX[s2]);
        EXPECT_EQ(w.DrawY[s2], w.PosY[s2]);
    }
    EXPECT_EQ(w.PosX[16], 320);
    EXPECT_EQ(w.PosY[16], 0);
    EXPECT_EQ(w.PosX[17], 80);
    EXPECT_EQ(w.PosY[17], 40);
    EXPECT_EQ(w.PosX[18], 220);
    EXPECT_EQ(w.PosX[19], 0);
    EXPECT_EQ(w.PosY[19], 160);
    EXPECT_EQ(w.PosX[52], 320);
    EXPECT_EQ(w.PosY[52], 200);
}

// Each kind starts with the values of its row of the kind table; the Marker
// has no row and only animates.
TEST(SpawnUnit, KindStatistics) {
    auto s = Session::Empty();
    World& w = s->w;
    for (uint8_t kind : {Footman, Baraks, EnemySoldier, Marker}) {
        SCOPED_TRACE(int(kind));
        const KindStats none;
        const KindStats& k = StatsOf(kind) ? *StatsOf(kind) : none;
        // Off the grid, to show that (25, 47) snaps to (20, 40). All four units pile up on this
        // cell, since spawning does not refuse one that is taken.
        int32_t u = s->Spawn(25, 47, kind);
        EXPECT_EQ(w.PosX[u], 20);
        EXPECT_EQ(w.PosY[u], 40);
        EXPECT_EQ(w.DestX[u], 20);
        EXPECT_EQ(w.DrawY[u], 40);
        EXPECT_EQ(w.CellsWide[u], k.Size);
        EXPECT_EQ(w.CellsHigh[u], k.Size);
        EXPECT_EQ(w.Life[u], k.Life);
        EXPECT_EQ(w.MaxLife[u], k.Life);
        EXPECT_EQ(w.DamageMin[u], k.DamageMin);
        EXPECT_EQ(w.DamageMax[u], k.DamageMax);
        EXPECT_EQ(w.Armor[u], k.Armor);
        EXPECT_EQ(w.Speed[u], k.Speed);
        EXPECT_EQ(w.Sight[u], k.Sight);
        EXPECT_EQ(w.TrainTime[u], k.TrainTime);
        EXPECT_EQ(w.Enemy[u], k.Enemy);
        EXPECT_EQ(w.Building[u], k.Building);
        EXPECT_EQ(w.Animating[u], kind == Marker);
        EXPECT_EQ(w.FrameCount[u], 20);
        EXPECT_EQ(w.State[u], Idle);
        EXPECT_EQ(w.Target[u], NoTarget);
    }
    // A kind the game lacks has none.
    EXPECT_EQ(StatsOf(4), nullptr);
}

TEST(SpawnUnit, SnapsTowardZeroAndTakesTheLowestFreeSlot) {
    auto s = Session::Opening();
    World& w = s->w;
    w.InUse[3] = false;
    w.InUse[40] = false;
    // Holes are filled from the bottom: 3, then 40, and then the first slot after the opening's
    // units, 53. The x of -5 snaps to 0, not to -20.
    EXPECT_EQ(s->Spawn(-5, 10, Footman), 3);
    EXPECT_EQ(w.PosX[3], 0);
    EXPECT_EQ(w.PosY[3], 0);
    EXPECT_EQ(s->Spawn(0, 0, Footman), 40);
    EXPECT_EQ(s->Spawn(0, 0, Footman), 53);
}

// A reused slot keeps what spawning never writes.
TEST(SpawnUnit, ReusedSlotInheritsFacingTurnAndTraining) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t b = s->Spawn(80, 40, Baraks);
    w.Facing[b] = 5;
    w.TurnClockwise[b] = true;
    w.TrainProgress[b] = 77;
    w.InUse[b] = false;
    // The new unit must land in the slot just freed, or the checks below would look at the wrong
    // one. TrainTime and CellsWide are written by spawning and show the Footman's values, while
    // the three fields set above survive.
    ASSERT_EQ(s->Spawn(0, 0, Footman), b);
    EXPECT_EQ(w.Facing[b], 5);
    EXPECT_TRUE(w.TurnClockwise[b]);
    EXPECT_EQ(w.TrainProgress[b], 77);
    EXPECT_EQ(w.TrainTime[b], 150);
    EXPECT_EQ(w.CellsWide[b], 1);
}

TEST(SpawnUnit, FullTableSpawnsNothingAndOverwritesNothing) {
    auto s = Session::Empty();
    World& w = s->w;
    for (int i = 0; i < SlotCount; i++) SpawnUnit(w, 100, 100, EnemySoldier);
    ASSERT_EQ(FreeSlot(w), NoTarget);
    // A copy of the whole World, to compare with after a spawn that finds no slot.
    World before = w;
    SpawnUnit(w, 0, 0, Footman);
    EXPECT_TRUE(before == w);
}

// The map has 17 cells a side, 289 in all, numbered left to right and then down: 288 is 16 * 17 +
// 16 and lies at (320, 320). Index 289 is one past that grid and breaks the rule, which would put
// it at y 340; it lies at (0, 0) instead.
TEST(InitFog, RowMajorWithTheLastCellOnTheTopLeftAgain) {
    World w;
    w.CellSize = 20;
    InitFog(w);
    for (int i = 0; i < 289; i++) {
        ASSERT_EQ(w.FogX[i], 20 * (i % 17)) << i;
        ASSERT_EQ(w.FogY[i], 20 * (i / 17)) << i;
    }
    EXPECT_EQ(w.FogX[17], 0);
    EXPECT_EQ(w.FogY[17], 20);
    EXPECT_EQ(w.FogX[288], 320);
    EXPECT_EQ(w.FogY[288], 320);
    EXPECT_EQ(w.FogX[289], 0);
    EXPECT_EQ(w.FogY[289], 0);
    for (bool f : w.Fogged) EXPECT_TRUE(f);
}

TEST(Grid, BlockedOffTheMapAndUnderLivingUnits) {
    auto s = Session::Empty();
    World& w = s->w;
    // The map spans 0..339 each way. Negative positions are judged by their snapped cell: -10
    // snaps to 0 and counts as on the map, while -20 stays -20 and is blocked.
    const struct { int32_t x, y; bool blocked; } empty[] = {
        {339, 339, false}, {340, 0, true}, {0, 340, true}, {-20, 0, true}, {-10, 0, false},
        {0, -19, false}, {INT32_MIN, 5, true}, {5, INT32_MAX, true},
    };
    for (auto c : empty) EXPECT_EQ(Blocked(w, c.x, c.y), c.blocked) << c.x << "," << c.y;

    int32_t b = s->Spawn(80, 40, Baraks);
    EXPECT_TRUE(Blocked(w, 80, 40));
    // A Baraks covers two cells each way, here x 80..119 and y 40..79, so this is its last pixel
    // and 120 is already free.
    EXPECT_TRUE(Blocked(w, 119, 79));
    EXPECT_FALSE(Blocked(w, 120, 79));
    EXPECT_FALSE(Blocked(w, 79, 40));
    EXPECT_EQ(UnitAt(w, 119, 79), b);
    w.State[b] = Dying;  // a dying unit blocks nothing and is found by nobody
    EXPECT_FALSE(Blocked(w, 80, 40));
    EXPECT_EQ(UnitAt(w, 80, 40), NoTarget);
}

TEST(Grid, UnitAtLowestLivingSlot) {
    auto s = Session::Empty();
    World& w = s->w;
    s->Spawn(100, 100, EnemySoldier);
    int32_t under = s->Spawn(100, 100, Footman);
    EXPECT_EQ(UnitAt(w, 110, 119), 0);
    // CheckDeaths turns zero life into a death; slot 0 then no longer hides the Footman on the
    // same cell.
    w.Life[0] = 0;
    CheckDeaths(w);
    EXPECT_EQ(UnitAt(w, 110, 119), under);
    EXPECT_EQ(UnitAt(w, 200, 200), NoTarget);
    EXPECT_EQ(UnitAt(w, -500, 100), NoTarget);
}

TEST(Grid, InSightSquareAroundTheTopLeftCell) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t f = s->Spawn(100, 100, Footman);
    // A Footman sees one cell each way, so from (100, 100) the cells at 80, 100 and 120 are in
    // sight and 60 and 140 are not. A larger unit is seen as soon as one of its cells is inside;
    // the Baraks at (40, 60) ends at x 79 and just misses.
    const struct { int32_t x, y; uint8_t kind; bool seen; } cases[] = {
        {80, 80, EnemySoldier, true}, {120, 120, EnemySoldier, true}, {120, 80, EnemySoldier, true},
        {140, 100, EnemySoldier, false}, {100, 60, EnemySoldier, false},
        {60, 60, Baraks, true},  // its footprint reaches (80, 80)
        {40, 60, Baraks, false},
    };
    for (auto c : cases) {
        int32_t o = s->Spawn(c.x, c.y, c.kind);
        EXPECT_EQ(InSight(w, f, o), c.seen) << c.x << "," << c.y;
        w.State[o] = Dying;  // the other's state is not looked at
        EXPECT_EQ(InSight(w, f, o), c.seen) << c.x << "," << c.y;
        w.InUse[o] = false;
    }
    // A Baraks sees two cells left and above its top-left cell, one right and below.
    int32_t b = s->Spawn(200, 200, Baraks);
    int32_t near = s->Spawn(160, 160, EnemySoldier);
    int32_t far = s->Spawn(260, 260, EnemySoldier);
    EXPECT_TRUE(InSight(w, b, near));
    EXPECT_FALSE(InSight(w, b, far));
    // The state of the one that looks does count: a dying unit sees nothing, not even its own
    // cell.
    w.State[f] = Dying;
    EXPECT_FALSE(InSight(w, f, f));
}
