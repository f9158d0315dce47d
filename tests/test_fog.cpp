// The fog of war.
#include "tests/Fixture.h"

static bool Covered(const World& w, int32_t col, int32_t row) { return w.Fogged[row * 17 + col]; }

TEST(Fog, OpeningAfterTheFirstTick) {
    auto s = Session::Opening();
    s->Tick();
    const World& w = s->w;
    for (int32_t row = 0; row < 17; row++)
        for (int32_t col = 0; col < 17; col++) {
            bool uncovered = row <= 1 || (row <= 4 && ((col >= 2 && col <= 6) || (col >= 9 && col <= 13)));
            EXPECT_EQ(Covered(w, col, row), !uncovered) << col << "," << row;
        }
    EXPECT_FALSE(w.Fogged[289]);  // the second cell on the top-left square
}

TEST(Fog, InclusiveBoundsAndEnemiesSeeNothing) {
    auto s = Session::Empty();
    World& w = s->w;
    s->Spawn(100, 100, Footman);
    s->Spawn(300, 300, EnemySoldier);
    s->Tick();
    EXPECT_FALSE(Covered(w, 6, 4));  // the corner (120, 80), R away on both axes
    EXPECT_FALSE(Covered(w, 4, 6));
    EXPECT_TRUE(Covered(w, 7, 5));   // R + 20
    EXPECT_TRUE(Covered(w, 5, 3));
    EXPECT_TRUE(Covered(w, 15, 15));  // the enemy's own square
}

TEST(Fog, DyingUnitsStillSeeAndUncoveredStaysUncovered) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t f = s->Spawn(200, 200, Footman);
    w.Life[f] = 0;
    s->Tick();
    ASSERT_EQ(w.State[f], Dying);
    EXPECT_FALSE(Covered(w, 10, 10));
    EXPECT_FALSE(Covered(w, 11, 11));
    EXPECT_TRUE(Covered(w, 12, 10));
    s->Tick(30);
    ASSERT_FALSE(w.InUse[f]);
    EXPECT_FALSE(Covered(w, 11, 11));
    EXPECT_TRUE(w.Fogged[0]);
    EXPECT_TRUE(w.Fogged[289]);
}

// A step uncovers around the new cell in the tick it is taken.
TEST(Fog, UncoveredByTheStepBeforeTheGlide) {
    auto s = Session::Empty();
    World& w = s->w;
    s->Spawn(100, 100, Footman);
    s->Tick();
    ASSERT_TRUE(Covered(w, 7, 5));
    s->SendTo(105, 105, 145, 105);
    s->Tick();
    EXPECT_FALSE(Covered(w, 7, 5));
    EXPECT_TRUE(Covered(w, 8, 5));
}

// Only the bottom row's cells 280-287 still covered: the eight cells that
// share their flags' last full word. A Footman near them still uncovers its
// part of them.
TEST(Fog, TheLastCoveredCellsAreStillUncovered) {
    auto s = Session::Empty();
    World& w = s->w;
    for (int i = 0; i < FogCellCount; i++) w.Fogged[i] = i >= 280 && i <= 287;
    s->Spawn(200, 320, Footman);
    s->Tick();
    for (int i = 280; i <= 287; i++) EXPECT_EQ(w.Fogged[i], i < 281 || i > 283) << "cell " << i;
}
