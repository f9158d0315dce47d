// Gold and training at the Baraks, through the player's keys and clicks.
#include "tests/Fixture.h"

// GoogleTest builds a new Barracks for each test, so each one starts from its own opening, with
// 2000 gold, both Baraks Idle and slot 53 the lowest free one.
struct Barracks : ::testing::Test {
    std::unique_ptr<Session> s = Session::Opening();
    // Refers into the session, so it must stay declared below s: members are initialised in the
    // order they are declared.
    World& w = s->w;
    static constexpr int32_t left = 17, right = 18;  // the opening Baraks
    void SelectLeft() { s->Click(85, 45); }
    void SelectBoth() { s->Drag(85, 45, 225, 45); }
};

TEST_F(Barracks, DeliveredOnThe151stTickBesideTheBarracks) {
    SelectLeft();
    ASSERT_TRUE(w.Selected[left]);
    s->Key('v');
    EXPECT_EQ(w.Gold, 1800);
    EXPECT_EQ(w.State[left], Training);
    EXPECT_TRUE(w.TrainActive[left]);
    s->Tick(150);
    // The count has reached the training time of 150, yet slot 53 is still free: delivery falls on
    // the tick after.
    EXPECT_EQ(w.TrainProgress[left], 150);
    EXPECT_EQ(FreeSlot(w), 53);
    s->Tick();
    ASSERT_TRUE(w.InUse[53]);
    EXPECT_EQ(w.Kind[53], Footman);
    // One cell left of the Baraks, whose top-left corner is at (80, 40).
    EXPECT_EQ(w.PosX[53], 60);
    EXPECT_EQ(w.PosY[53], 40);
    EXPECT_EQ(w.State[53], Idle);
    EXPECT_FALSE(w.Selected[53]);
    EXPECT_EQ(w.TrainProgress[left], 0);
    EXPECT_FALSE(w.TrainActive[left]);
    EXPECT_EQ(w.State[left], Training);  // one tick longer
    s->Key('v');  // not Idle yet: nothing happens
    EXPECT_EQ(w.Gold, 1800);
    s->Key('s');  // a delivered training is never refunded
    EXPECT_EQ(w.Gold, 1800);
    s->Tick();
    EXPECT_EQ(w.State[left], Idle);
    s->Key('v');
    EXPECT_EQ(w.Gold, 1600);
}

TEST_F(Barracks, StopRefundsOnce) {
    SelectLeft();
    s->Key('v');
    s->Key('v');  // already training: nothing charged
    EXPECT_EQ(w.Gold, 1800);
    s->Tick(40);
    s->Key('s');
    // All 200 come back, although 40 ticks of the training had already passed.
    EXPECT_EQ(w.Gold, 2000);
    EXPECT_FALSE(w.TrainActive[left]);
    EXPECT_EQ(w.TrainProgress[left], 0);
    s->Key('s');
    EXPECT_EQ(w.Gold, 2000);
    s->Key('v');  // still Training until the next tick
    EXPECT_EQ(w.Gold, 2000);
    // Longer than the 151 ticks of a full training, so one that had survived the stop would show
    // up in slot 53.
    s->Tick(200);
    EXPECT_FALSE(w.InUse[53]);  // nothing delivered
}

TEST_F(Barracks, GoldDecidesHowManyStart) {
    // A training costs 200 and the lower slot is served first: 200 gold starts the left Baraks and
    // not the right, 400 starts both, and 199 starts neither and stays as it is.
    const struct { int32_t gold; bool leftTrains, rightTrains; int32_t after; } cases[] = {
        {199, false, false, 199}, {200, true, false, 0}, {400, true, true, 0}, {2000, true, true, 1600},
    };
    for (auto c : cases) {
        auto fresh = Session::Opening();
        World& g = fresh->w;
        fresh->Drag(85, 45, 225, 45);
        g.Gold = c.gold;
        fresh->Key('v');
        EXPECT_EQ(g.TrainActive[left], c.leftTrains) << c.gold;
        EXPECT_EQ(g.TrainActive[right], c.rightTrains) << c.gold;
        EXPECT_EQ(g.Gold, c.after) << c.gold;
    }
}

TEST_F(Barracks, MoveKeyWithAFootmanCancelsTheTrainingOnce) {
    SelectBoth();
    s->Key('v');
    ASSERT_EQ(w.Gold, 1600);
    s->Drag(5, 5, 90, 50);  // Footmen 0..4 and the left Baraks
    ASSERT_TRUE(w.Selected[0]);
    ASSERT_TRUE(w.Selected[left]);
    ASSERT_FALSE(w.Selected[right]);
    s->Key('m');
    EXPECT_EQ(w.CommandMode, CommandMove);
    // Six units are selected, but just one of them was training: 1600 + 200 = 1800. The right
    // Baraks lies outside the drag and goes on.
    EXPECT_EQ(w.Gold, 1800);
    EXPECT_FALSE(w.TrainActive[left]);
    EXPECT_TRUE(w.TrainActive[right]);
}

TEST_F(Barracks, MoveKeyWithOnlyABarracksDoesNothing) {
    SelectLeft();
    s->Key('v');
    s->Key('m');
    EXPECT_EQ(w.CommandMode, CommandNone);
    EXPECT_TRUE(w.TrainActive[left]);
    EXPECT_EQ(w.Gold, 1800);
}

TEST_F(Barracks, FootmenOnlySelectedTrainNothing) {
    s->Drag(5, 5, 330, 5);
    s->Key('v');
    EXPECT_EQ(w.Gold, 2000);
}

TEST_F(Barracks, DeliveredEvenOntoAnOccupiedCell) {
    SelectLeft();
    s->Key('v');
    // Takes slot 53 as well as the delivery cell, so the trained Footman must turn up in 54.
    int32_t blocker = s->Spawn(60, 40, Footman);
    ASSERT_EQ(blocker, 53);
    s->Tick(151);
    ASSERT_TRUE(w.InUse[54]);
    EXPECT_EQ(w.PosX[54], 60);
    EXPECT_EQ(w.PosY[54], 40);
}

TEST_F(Barracks, BarracksNeverGlidesAndStaysTraining) {
    SelectLeft();
    s->Key('v');
    for (int t = 0; t < 100; t++) {
        s->Tick();
        ASSERT_EQ(w.State[left], Training);
        ASSERT_EQ(w.DrawX[left], 80);
        ASSERT_FALSE(w.Animating[left]);
    }
}
