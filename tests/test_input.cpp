// Selecting by drag and click, the armed orders, and the keys.
#include "tests/Fixture.h"

struct Input : ::testing::Test {
    std::unique_ptr<Session> s = Session::Opening();
    World& w = s->w;
    int SelectedCount() const {
        int n = 0;
        for (bool b : w.Selected) n += b;
        return n;
    }
};

TEST_F(Input, ClickSelectsWhatHoldsThePointAndClearsTheRest) {
    s->Click(45, 5);
    EXPECT_TRUE(w.Selected[2]);
    EXPECT_EQ(SelectedCount(), 1);
    s->Click(119, 79);  // the last pixel of the left Baraks
    EXPECT_TRUE(w.Selected[17]);
    EXPECT_EQ(SelectedCount(), 1);
    s->Click(170, 120);  // empty ground
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(Input, DragSelectsOwnLivingUnitsOnly) {
    w.Life[5] = 0;
    s->Tick();  // Footman 5 is dying
    s->Drag(0, 0, 339, 339);
    for (int i = 0; i < 53; i++) EXPECT_EQ(w.Selected[i], i < 19 && i != 5) << i;
}

TEST_F(Input, RectangleEndsAtTheLastMoveNotTheRelease) {
    s->form.Image1MouseMove(5, 5);
    s->form.Image1MouseDown(5, 5);
    s->form.Image1MouseMove(25, 5);
    s->form.Image1MouseUp(300, 300);
    EXPECT_EQ(SelectedCount(), 2);
    EXPECT_FALSE(w.MouseHeld);
}

TEST_F(Input, DragEndingOverThePanelAddsToTheSelection) {
    s->Click(5, 5);
    s->Drag(325, 5, 400, 5);
    EXPECT_TRUE(w.Selected[0]);
    EXPECT_TRUE(w.Selected[16]);
    EXPECT_EQ(SelectedCount(), 2);
}

// Dragged upwards across the top row of Footmen: the same rectangle as
// dragged downwards.
TEST_F(Input, DragUpwardsSelectsLikeADragDownwards) {
    s->Drag(0, 30, 339, 5);
    for (int i = 0; i < 53; i++) EXPECT_EQ(w.Selected[i], i <= 16) << i;
}

// A gliding unit is selected by the cell its logical position already names.
TEST_F(Input, SelectionUsesTheLogicalPosition) {
    s->SendTo(5, 5, 5, 105);
    s->Tick(5);
    ASSERT_EQ(w.PosY[0], 20);
    ASSERT_EQ(w.DrawY[0], 4);
    s->Click(5, 25);
    EXPECT_TRUE(w.Selected[0]);
    s->Click(5, 5);
    EXPECT_FALSE(w.Selected[0]);
}

TEST_F(Input, NoOrderBeforeTheFirstMouseMove) {
    auto fresh = Session::Opening();
    World& g = fresh->w;
    g.Selected[0] = true;
    fresh->Key('m');
    ASSERT_EQ(g.CommandMode, CommandMove);
    fresh->form.Image1MouseDown(100, 100);
    fresh->form.Image1MouseUp(100, 100);
    EXPECT_EQ(g.DestY[0], 0);
    EXPECT_EQ(g.CommandMode, CommandNone);
}

TEST_F(Input, MoveOrderSendsEverySelectedMobileUnitToTheCell) {
    s->Drag(5, 5, 90, 50);
    s->Key('m');
    s->Click(251, 299);
    for (int i = 0; i <= 4; i++) {
        EXPECT_EQ(w.DestX[i], 240);
        EXPECT_EQ(w.DestY[i], 280);
    }
    EXPECT_EQ(w.DestX[17], 80);  // the Baraks stays
    EXPECT_EQ(w.CommandMode, CommandNone);
    EXPECT_TRUE(w.Selected[0]);  // the release of an order keeps the selection
}

TEST_F(Input, KeyDuringADragMakesTheReleaseSelectNothing) {
    s->Click(5, 5);
    s->form.Image1MouseDown(45, 5);
    s->Key('m');
    s->form.Image1MouseMove(65, 5);
    s->form.Image1MouseUp(65, 5);
    EXPECT_TRUE(w.Selected[0]);
    EXPECT_FALSE(w.Selected[2]);
    EXPECT_EQ(w.CommandMode, CommandNone);
}

TEST_F(Input, AttackOrderTargetsWhateverLivesUnderThePoint) {
    s->Drag(5, 5, 45, 5);  // Footmen 0..2
    s->Key('a');
    EXPECT_EQ(w.CommandMode, CommandAttack);
    s->Click(170, 170);  // the enemy soldier in slot 27
    for (int i = 0; i <= 2; i++) EXPECT_EQ(w.Target[i], 27);

    s->Key('a');
    s->Click(25, 5);  // one of the ordered Footmen itself
    EXPECT_EQ(w.Target[0], 1);
    EXPECT_EQ(w.Target[1], 1);
    s->Tick();
    EXPECT_EQ(w.Target[1], NoTarget);
    EXPECT_EQ(w.Target[0], 1);
}

TEST_F(Input, AttackOnEmptyGroundGivesNoOrderButEndsTheMode) {
    s->Drag(5, 5, 45, 5);
    s->Key('a');
    s->Click(170, 120);
    EXPECT_EQ(w.Target[0], NoTarget);
    EXPECT_EQ(w.CommandMode, CommandNone);
}

// A single Footman on an otherwise empty map, for the edges of the rules.
struct LoneFootman : ::testing::Test {
    std::unique_ptr<Session> s = Session::Empty();
    World& w = s->w;
    int32_t f = s->Spawn(100, 100, Footman);
};

// The map's last column is 339; 340 is the panel.
TEST_F(LoneFootman, OrdersReachTheLastColumnOfTheMap) {
    s->Click(105, 105);
    s->Key('m');
    s->Click(340, 100);
    EXPECT_EQ(w.DestX[f], 100);  // over the panel: no order
    s->Key('m');
    s->Click(339, 100);
    EXPECT_EQ(w.DestX[f], 320);
    EXPECT_EQ(w.DestY[f], 100);
}

// The rectangle's far edges belong to it, whichever way it is dragged; the
// footprint's own far edges (x 120, y 120) do not belong to the unit.
TEST_F(LoneFootman, DragRectangleIncludesBothItsEdges) {
    const struct { int32_t x1, y1, x2, y2; bool selected; } cases[] = {
        {50, 105, 100, 105, true},   // ends on the unit's left column
        {50, 105, 99, 105, false},
        {100, 105, 50, 105, true},   // the same, dragged leftwards
        {105, 50, 105, 100, true},   // ends on the unit's top row
        {105, 50, 105, 99, false},
        {105, 100, 105, 50, true},   // starts on the unit's top row, dragged upwards
        {119, 105, 200, 105, true},  // starts on the unit's last column
        {120, 105, 200, 105, false},
        {105, 119, 105, 200, true},
        {105, 120, 105, 200, false},
    };
    for (auto c : cases) {
        s->Drag(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(w.Selected[f], c.selected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// A unit already fighting keeps its target when the attack click lands on
// empty ground: no order is given at all.
TEST_F(LoneFootman, AttackClickOnEmptyGroundKeepsTheTarget) {
    int32_t e = s->Spawn(100, 120, EnemySoldier);
    s->Click(105, 105);
    s->Key('a');
    s->Tick();
    ASSERT_EQ(w.Target[f], e);
    ASSERT_EQ(w.CommandMode, CommandAttack);
    s->Click(300, 300);
    EXPECT_EQ(w.Target[f], e);
    EXPECT_EQ(w.CommandMode, CommandNone);
    EXPECT_TRUE(w.Selected[f]);
}

// Over the panel with MouseInMap still true from the last move: off the map
// counts as blocked, so the units are stopped and get NoTarget.
TEST_F(Input, AttackPressRightOfTheMapStopsAndClearsTargets) {
    s->Drag(5, 5, 45, 5);
    s->Key('a');
    w.Target[0] = 30;
    w.DestX[0] = 200;
    s->form.Image1MouseMove(100, 100);
    s->form.Image1MouseDown(400, 100);
    EXPECT_EQ(w.Target[0], NoTarget);
    EXPECT_EQ(w.DestX[0], 0);
}

TEST_F(Input, OrderKeysNeedASelectedMobileUnit) {
    s->Key('a');
    EXPECT_EQ(w.CommandMode, CommandNone);
    s->Click(85, 45);
    s->Key('a');
    EXPECT_EQ(w.CommandMode, CommandNone);
    s->Click(5, 5);
    s->Key('m');
    s->Key('a');  // the later one is armed
    EXPECT_EQ(w.CommandMode, CommandAttack);
    s->Key('s');  // stop leaves the order armed
    EXPECT_EQ(w.CommandMode, CommandAttack);
}

TEST_F(Input, StopHoldsTheUnitAtItsLogicalCell) {
    s->SendTo(5, 5, 5, 105);
    s->Tick(5);
    s->Click(5, 25);
    s->Key('s');
    EXPECT_EQ(w.DestY[0], 20);
    s->Tick(15);
    EXPECT_EQ(w.State[0], Walking);  // still gliding in
    s->Tick();
    EXPECT_EQ(w.DrawY[0], 20);
    EXPECT_EQ(w.State[0], Walking);
    s->Tick();
    EXPECT_EQ(w.State[0], Idle);
}

TEST_F(Input, OnlyLowerCaseKeysCount) {
    s->Drag(0, 0, 339, 60);
    World before = w;
    for (char c : std::string("SMAVOxyz019!~")) s->Key(c);
    EXPECT_TRUE(w == before);
}

TEST_F(Input, TogglingTheTurnFlipsEverySlotIncludingFreeOnes) {
    s->Key('o');
    for (bool t : w.TurnClockwise) ASSERT_TRUE(t);
    s->Key('o');
    for (bool t : w.TurnClockwise) ASSERT_FALSE(t);
}
