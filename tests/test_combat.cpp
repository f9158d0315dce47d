// Fighting and dying: chase, contact, blows at frame 19, deaths that start
// from the frame the unit had, and the computer side's choice of target.
#include <set>

#include "tests/Fixture.h"

// Two soldiers side by side on an empty map, left to fight it out.
struct Duel : ::testing::Test {
    std::unique_ptr<Session> s = Session::Empty();
    World& w = s->w;
    int32_t f = s->Spawn(100, 100, Footman);
    int32_t e = s->Spawn(120, 100, EnemySoldier);
};

TEST_F(Duel, FirstBlowAtFrame19) {
    s->Tick();
    EXPECT_EQ(w.Target[f], e);  // the idle Footman acquires the enemy in sight
    EXPECT_EQ(w.Target[e], f);  // the enemy goes for the only Footman
    s->Tick();
    EXPECT_EQ(w.State[f], Attacking);
    EXPECT_EQ(w.Facing[f], DirRight);
    EXPECT_EQ(w.Facing[e], DirLeft);
    EXPECT_EQ(w.Frame[f], 0);
    s->Tick(18);
    EXPECT_EQ(w.Life[f], 20);
    EXPECT_EQ(w.Life[e], 30);
    s->Tick();  // tick 21: frame 19
    EXPECT_EQ(w.Frame[f], 19);
    EXPECT_EQ(w.Life[e], 28);  // 2 + roll 0 - armour 1 / 2
    EXPECT_EQ(w.Life[f], 18);  // 3 + roll 0 - armour 3 / 2
    s->Tick(20);
    EXPECT_EQ(w.Life[e], 28);
    s->Tick();  // 21 ticks later, the next blow
    EXPECT_LT(w.Life[e], 28);
    EXPECT_LT(w.Life[f], 18);
}

// Killed at frame 15: death images from frame 15 on, painted for six ticks,
// then the slot is free and keeps its stale entries.
TEST_F(Duel, DeathStartsFromTheFrameTheUnitHad) {
    w.Life[e] = 1;
    w.Frame[e] = 15;  // its counter runs ahead of the Footman's
    w.Animating[e] = true;
    s->Tick(20);
    ASSERT_EQ(w.State[e], Attacking);
    s->Tick();  // the Footman's first blow
    EXPECT_EQ(w.State[e], Dying);
    EXPECT_EQ(w.Frame[e], 15);
    EXPECT_EQ(w.Life[e], 0);
    EXPECT_EQ(w.Target[f], NoTarget);
    EXPECT_EQ(w.DestX[f], w.PosX[f]);
    for (int frame = 16; frame <= 20; frame++) {
        s->Tick();
        EXPECT_TRUE(w.InUse[e]);
        EXPECT_EQ(w.Frame[e], frame);
    }
    EXPECT_EQ(w.State[f], Idle);
    s->Tick();
    EXPECT_FALSE(w.InUse[e]);
    EXPECT_EQ(w.State[e], Dying);
    EXPECT_EQ(w.Frame[e], 20);
    EXPECT_EQ(w.Life[e], 0);
}

// Killed by a hit in the tick its frame is 20: freed inside the same pass.
TEST_F(Duel, KilledOnFrame20VanishesAtOnce) {
    w.Life[e] = 1;
    w.Frame[f] = 18;
    w.Animating[f] = true;
    w.Frame[e] = 19;
    w.Animating[e] = true;
    s->Tick(21);
    ASSERT_TRUE(w.InUse[e]);
    ASSERT_EQ(w.Frame[e], 19);
    s->Tick();
    EXPECT_FALSE(w.InUse[e]);
    EXPECT_EQ(w.Frame[e], 20);
}

// Each turns to face the other once both are at rest, whichever of the eight
// cells around the Footman the enemy stands in; each starts facing away.
TEST(Combat, FacesTheTargetInEachOfTheEightDirections) {
    const struct { int32_t dx, dy, facing; } cases[] = {
        {0, 20, DirDown},  {-20, 20, DirDownLeft}, {-20, 0, DirLeft}, {-20, -20, DirUpLeft},
        {0, -20, DirUp},   {20, -20, DirUpRight},  {20, 0, DirRight},  {20, 20, DirDownRight},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy at " << c.dx << "," << c.dy);
        auto s = Session::Empty();
        World& w = s->w;
        int32_t f = s->Spawn(100, 100, Footman);
        int32_t e = s->Spawn(100 + c.dx, 100 + c.dy, EnemySoldier);
        int32_t opposite = (c.facing + 4) % 8;
        w.Facing[f] = opposite;
        w.Facing[e] = c.facing;
        s->Tick(2);
        EXPECT_EQ(w.State[f], Attacking);
        EXPECT_EQ(w.Facing[f], c.facing);
        EXPECT_EQ(w.State[e], Attacking);
        EXPECT_EQ(w.Facing[e], opposite);
    }
}

TEST(Strike, DamageRanges) {
    const struct { uint8_t attacker, victim; int32_t lo, hi; } cases[] = {
        {Footman, EnemySoldier, 2, 4},
        {EnemySoldier, Footman, 2, 5},
        {EnemySoldier, Baraks, 3, 6},
    };
    for (auto c : cases) {
        auto s = Session::Empty();
        World& w = s->w;
        int32_t a = s->Spawn(0, 0, c.attacker);
        int32_t v = s->Spawn(20, 0, c.victim);
        std::set<int32_t> seen;
        for (int i = 0; i < 400; i++) {
            w.Life[v] = 1000;
            w.MaxLife[v] = 1000;
            Strike(w, s->form.Random, a, v);
            seen.insert(1000 - w.Life[v]);
        }
        std::set<int32_t> expected;
        for (int32_t d = c.lo; d <= c.hi; d++) expected.insert(d);
        EXPECT_EQ(seen, expected) << int(c.attacker) << " on " << int(c.victim);
    }
}

TEST(Strike, AtLeastOneAndADrawEvenWhenTheAttackerIsDead) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t a = s->Spawn(0, 0, Baraks);  // no damage at all
    int32_t v = s->Spawn(60, 0, Footman);
    w.Armor[v] = 10;
    Strike(w, s->form.Random, a, v);
    EXPECT_EQ(w.Life[v], 19);

    w.State[a] = Dying;
    Pcg32 expected = s->form.Random;
    expected.Next();
    Strike(w, s->form.Random, a, v);
    EXPECT_EQ(w.Life[v], 19);
    EXPECT_EQ(s->form.Random.state, expected.state);
}

// The killer and later slots drop the target in the same pass; earlier slots
// at the next tick.
TEST(Combat, TargetDroppedByKillerAndLaterSlotsAtOnce) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t early = s->Spawn(80, 100, Footman);
    int32_t killer = s->Spawn(120, 100, Footman);
    int32_t late = s->Spawn(100, 80, Footman);
    int32_t e = s->Spawn(100, 100, EnemySoldier);
    w.Life[e] = 1;
    // The killer's counter runs ahead, so its blow comes first, at tick 5.
    w.Frame[killer] = 14;
    w.Animating[killer] = true;
    s->Tick(4);
    ASSERT_EQ(w.State[e], Attacking);
    s->Tick();
    ASSERT_EQ(w.State[e], Dying);
    EXPECT_EQ(w.Target[early], e);
    EXPECT_EQ(w.Target[killer], NoTarget);
    EXPECT_EQ(w.Target[late], NoTarget);
    s->Tick();
    EXPECT_EQ(w.Target[early], NoTarget);
}

TEST(Combat, SelfTargetIsDroppedWithoutTouchingTheDestination) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 100, Footman);
    s->Click(105, 105);
    s->Key('a');
    s->Click(105, 105);
    ASSERT_EQ(w.Target[u], u);
    w.DestX[u] = 200;
    UpdateCombat(w, s->form.Random);
    EXPECT_EQ(w.Target[u], NoTarget);
    EXPECT_EQ(w.DestX[u], 200);
}

// Chase while out of sight; on contact stop at once, but turn and strike only
// once the sprite has landed.
TEST(Combat, ChaseThenStopThenAttackAtRest) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t f = s->Spawn(100, 40, Footman);
    int32_t e = s->Spawn(100, 200, EnemySoldier);
    bool contact = false, attacked = false;
    for (int t = 0; t < 200; t++) {
        s->Tick();
        if (w.Target[f] == e && InSight(w, f, e)) {
            contact = true;
            EXPECT_EQ(w.DestX[f], w.PosX[f]);
            EXPECT_EQ(w.DestY[f], w.PosY[f]);
        }
        if (w.State[f] == Attacking) {
            attacked = true;
            EXPECT_EQ(w.DrawX[f], w.PosX[f]);
            EXPECT_EQ(w.DrawY[f], w.PosY[f]);
        }
    }
    EXPECT_TRUE(contact);
    EXPECT_TRUE(attacked);
    EXPECT_LT(w.Life[e] + w.Life[f], 50);
}

TEST(Combat, IdleFootmanTakesTheHighestSlotInSight) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t f = s->Spawn(100, 100, Footman);
    s->Spawn(120, 100, EnemySoldier);
    int32_t high = s->Spawn(80, 120, EnemySoldier);
    s->Spawn(200, 200, EnemySoldier);  // out of sight
    AcquireTargets(w);
    EXPECT_EQ(w.Target[f], high);
}

TEST(Combat, WalkingFootmanPassesEnemiesBy) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t f = s->Spawn(0, 100, Footman);
    s->Spawn(100, 120, EnemySoldier);
    s->SendTo(5, 105, 325, 105);
    s->Tick(10);
    EXPECT_EQ(w.State[f], Walking);
    for (int t = 0; t < 150; t++) {
        s->Tick();
        if (w.State[f] == Walking) {
            EXPECT_EQ(w.Target[f], NoTarget);
        }
    }
}

TEST(Combat, EnemyGoesForBaraksThenFootmenThenStandsIdle) {
    auto s = Session::Opening();
    World& w = s->w;
    EXPECT_EQ(ChooseEnemyTarget(w), 17);
    w.State[17] = Dying;
    EXPECT_EQ(ChooseEnemyTarget(w), 18);
    w.InUse[18] = false;
    EXPECT_EQ(ChooseEnemyTarget(w), 0);
    for (int i = 0; i < 17; i++) w.Life[i] = 0;
    CheckDeaths(w);
    EXPECT_EQ(ChooseEnemyTarget(w), NoTarget);
    EnemyOrders(w);
    for (int i = 19; i < 53; i++) EXPECT_EQ(w.Target[i], NoTarget);
}

TEST(Combat, BaraksNeverEngagesButIsCleanedUp) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t b = s->Spawn(80, 40, Baraks);
    int32_t e = s->Spawn(120, 40, EnemySoldier);
    w.Target[b] = e;
    w.DestX[b] = 0;
    UpdateCombat(w, s->form.Random);
    EXPECT_EQ(w.Target[b], e);
    EXPECT_EQ(w.DestX[b], 0);
    AcquireTargets(w);
    w.State[e] = Dying;
    UpdateCombat(w, s->form.Random);
    EXPECT_EQ(w.Target[b], NoTarget);
    EXPECT_EQ(w.DestX[b], 80);
}

TEST(LifeCycle, LifeIsClampedAndAFinishedWalkRunsOnToRest) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t u = s->Spawn(100, 100, Footman);
    w.Life[u] = 99;
    w.Selected[u] = true;
    CheckDeaths(w);
    EXPECT_EQ(w.Life[u], 20);
    w.Life[u] = -7;
    CheckDeaths(w);
    EXPECT_EQ(w.Life[u], 0);
    EXPECT_EQ(w.State[u], Dying);
    EXPECT_FALSE(w.Selected[u]);

    int32_t v = s->Spawn(200, 200, Footman);
    s->SendTo(205, 205, 225, 205);
    s->Tick(21);  // the step and its glide
    EXPECT_EQ(w.DrawX[v], 220);
    EXPECT_EQ(w.Frame[v], 20);
    EXPECT_TRUE(w.Animating[v]);
    s->Tick();
    EXPECT_EQ(w.State[v], Idle);
    EXPECT_EQ(w.Frame[v], 0);
    EXPECT_FALSE(w.Animating[v]);
}

// A Footman whose sprite still glides into its cell, in either coordinate,
// does not strike at frame 19; one at rest does.
TEST(Combat, StrikesOnlyWithTheSpriteAtRestInBothCoordinates) {
    const struct {
        const char* name;
        int32_t drawX, drawY;
        int32_t enemyLife;  // after the tick
    } cases[] = {
        {"gliding down", 100, 90, 30},
        {"gliding right", 90, 100, 30},
        {"at rest", 100, 100, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Session::Empty();
        World& w = s->w;
        int32_t f = s->Spawn(100, 100, Footman);
        int32_t e = s->Spawn(100, 120, EnemySoldier);
        w.DrawX[f] = c.drawX, w.DrawY[f] = c.drawY;
        w.Target[f] = e;
        w.Frame[f] = 18, w.Animating[f] = true;  // 19 in this tick's combat
        s->Tick();
        ASSERT_EQ(w.Frame[f], 19);
        EXPECT_EQ(w.Life[e], c.enemyLife);
    }
}

// A dying enemy is passed over by an idle Footman looking for a target, even
// in a higher slot than a living one in sight.
TEST(Combat, ADyingEnemyIsNoTarget) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t f = s->Spawn(100, 100, Footman);
    int32_t e = s->Spawn(120, 100, EnemySoldier);
    int32_t dying = s->Spawn(80, 120, EnemySoldier);
    w.Life[dying] = 0, w.State[dying] = Dying;
    AcquireTargets(w);
    EXPECT_EQ(w.Target[f], e);
    w.Target[f] = NoTarget;
    w.Life[e] = 0, w.State[e] = Dying;
    AcquireTargets(w);
    EXPECT_EQ(w.Target[f], NoTarget);
}
