// The timer, the order of the phases, and whole games.
#include "tests/Fixture.h"

TEST(Tick, NothingAtAllBeforeFormCreate) {
    Session s;
    s.Tick(3);
    EXPECT_TRUE(s.w == World{});
    EXPECT_EQ(s.client.calls, 0);
}

TEST(Tick, ClientAreaRestoredHeightFirstEveryTick) {
    auto s = Session::Opening();
    s->Tick(2);
    EXPECT_EQ(s->client.calls, 4);
    EXPECT_EQ(s->client.recent, "hwhw");
    EXPECT_EQ(s->client.width, 530);
    EXPECT_EQ(s->client.height, 340);
}

// Input between ticks acts on the opening World and shows from the next tick.
TEST(Tick, EventsBeforeTheFirstTickActOnTheOpening) {
    auto s = Session::Opening();
    s->SendTo(5, 5, 5, 105);
    EXPECT_EQ(s->w.PosY[0], 0);
    s->Tick();
    EXPECT_EQ(s->w.PosY[0], 20);
}

// A Footman delivered in the training phase already acquires a target in the
// same tick.
TEST(Tick, DeliveredFootmanTakesPartInTheSameTick) {
    auto s = Session::Empty();
    World& w = s->w;
    int32_t b = s->Spawn(80, 40, Baraks);
    w.Selected[b] = true;
    s->Key('v');
    s->Tick(150);
    int32_t e = s->Spawn(40, 40, EnemySoldier);  // arrives just before the delivery
    int32_t fresh = FreeSlot(w);
    s->Tick();
    ASSERT_TRUE(w.InUse[fresh]);
    EXPECT_EQ(w.Target[fresh], e);
}

TEST(Game, WithoutInputTheEnemyWinsAndStandsIdle) {
    auto s = Session::Opening();
    s->Tick(6000);
    const World& w = s->w;
    int enemies = 0;
    for (int i = 0; i < SlotCount; i++) {
        if (!Living(w, i)) continue;
        ASSERT_TRUE(w.Enemy[i]) << i;
        EXPECT_EQ(w.State[i], Idle);
        EXPECT_EQ(w.Target[i], NoTarget);
        enemies++;
    }
    EXPECT_GT(enemies, 0);
    EXPECT_LT(enemies, 34);  // the Footmen fought back
}

TEST(Game, SameInputsSameGame) {
    auto a = Session::Opening(), b = Session::Opening();
    for (auto* s : {a.get(), b.get()}) {
        s->Tick(50);
        s->Drag(0, 0, 339, 10);
        s->Key('a');
        s->Click(105, 165);
        s->Tick(400);
        s->Key('o');
        s->Tick(400);
    }
    EXPECT_TRUE(a->w == b->w);
}
