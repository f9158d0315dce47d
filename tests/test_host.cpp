// The host game as a host drives it: its clock's rule, where the mouse and
// the keys go, the lines it tells and when, and the parts of each frame,
// through the test host (no window, a clock the test moves on).
#include <gtest/gtest.h>

#include "app/session/ReplayOverlay.h"
#include "tests/RandomRecording.h"
#include "tests/TestHost.h"

namespace {

using ms = std::chrono::milliseconds;
constexpr ms Period{TickPeriodMs};

// ---- The clock -------------------------------------------------------------

// Deadlines are counted from the start, whatever the host was doing in
// between; the ticks that fell due in a stall are one, and the next comes
// on the same rhythm.
TEST(HostGame, TicksFallDueOnDeadlinesFromTheStartAndAStallIsOneTick) {
    TestHost host;
    host.Wait(Period - ms(1));
    EXPECT_EQ(host.game.Ticks(), 0);
    host.Wait(ms(1));
    EXPECT_EQ(host.game.Ticks(), 1);
    host.Wait(4 * Period + ms(10));  // 260 ms
    EXPECT_EQ(host.game.Ticks(), 5);
    host.Stall(ms(165));  // 425 ms: the deadlines of 300, 350 and 400 passed
    EXPECT_EQ(host.game.Ticks(), 6);
    EXPECT_EQ(host.game.Next(host.now), HostGame::Time(ms(450)));
    host.Wait(ms(25));
    EXPECT_EQ(host.game.Ticks(), 7);
}

// A replay's key that changes its speed or position starts the rhythm
// again one period of the new speed after the last timer event, or at once
// where that moment has passed; a key that changes nothing leaves it.
TEST(HostGame, AReplaysKeyTimesTheNextTickFromTheLast) {
    struct Case {
        const char* name;
        ms at;             // when the key comes (the last timer event at 100 ms)
        char key;
        ms next;           // the next timer event
    };
    const Case cases[] = {
        {"slower", ms(120), '[', ms(200)},   // 1/2x: 100 ms after the last
        {"faster", ms(120), ']', ms(150)},   // 2x: the period is 50 ms still
        {"late", ms(260), '[', ms(260)},     // 200 ms has passed: at once
        {"not a key of the replay's", ms(120), 'q', ms(150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host(std::string("tick 1000\n"));
        host.Wait(ms(100));
        ASSERT_EQ(host.game.Ticks(), 2);
        host.now = HostGame::Time(c.at);  // the host was away, nothing ran
        host.Type(c.key);
        EXPECT_EQ(host.game.Next(host.now), HostGame::Time(c.next));
    }
}

// ---- The mouse and the keys --------------------------------------------

// While a replay plays, a press on its bar is the bar's (to its release,
// wherever the pointer goes), the player's presses on the map reach
// nothing, and Return takes the game over; from then on the map is the
// player's.
TEST(HostGame, TheReplaysBarAndKeysAreItsOwnAndTheMapThePlayersOnceTakenOver) {
    TestHost host(std::string("tick 2000\n"));
    const int32_t barY = (OverlayBar::Top + OverlayBar::Bottom) / 2;
    const int32_t middle = (OverlayBar::Left + OverlayBar::Right) / 2;

    host.Down(middle, barY);
    EXPECT_EQ(host.game.Ticks(), OverlayBar::TickAt(middle, 2000));
    host.Move(100, 100);  // off the bar, onto the map: the bar follows x
    EXPECT_EQ(host.game.Ticks(), OverlayBar::TickAt(100, 2000));
    host.Up(100, 100);
    EXPECT_FALSE(host.W().MouseHeld);

    host.Down(100, 100);
    EXPECT_FALSE(host.W().MouseHeld) << "a press on the map reached a replay";
    host.Up(100, 100);

    host.Key(HostInput::ReplayKey::TakeOver);
    EXPECT_FALSE(host.game.Replaying());
    host.Down(100, 100);
    EXPECT_TRUE(host.W().MouseHeld);
    host.Move(600, 400);  // held: off the picture still reaches the game
    host.Up(600, 400);
    EXPECT_FALSE(host.W().MouseHeld);
}

// With the assisted mode, the pointer over the map shows the order armed
// for the next click; off the map, and without the mode, the usual one.
TEST(HostGame, ThePointerShowsTheArmedOrderOverTheMapOnly) {
    for (bool assist : {false, true}) {
        SCOPED_TRACE(assist ? "assisted" : "plain");
        TestHost host(std::nullopt, assist);
        host.Wait(Period);
        host.Down(2, 3), host.Move(335, 15), host.Up(335, 15);  // the Footmen selected
        host.Type('m');
        host.Move(100, 100, false);
        EXPECT_EQ(host.game.PointerShape(), assist ? Pointer::Move : Pointer::Normal);
        host.Move(400, 100, false);  // over the panel
        EXPECT_EQ(host.game.PointerShape(), Pointer::Normal);
        host.Move(100, 100, false);
        host.game.PointerLeft();
        EXPECT_EQ(host.game.PointerShape(), Pointer::Normal);
    }
}

// ---- What it tells ---------------------------------------------------------

// The end of a replay is told once its last picture is on the screen,
// not at the tick that reached it; errors go to the other stream.
TEST(HostGame, TheEndOfAReplayIsToldWithItsPicture) {
    TestHost host(std::string("tick 2\nhash 0000000000000000\ntick 1\n"));
    host.Wait(2 * Period);
    EXPECT_EQ(host.out.str(), "");
    host.game.Tick();
    EXPECT_EQ(host.out.str(), "") << "told before the picture was shown";
    host.Put();
    EXPECT_EQ(host.out.str(), "korvane: the replay is over after tick 3; the game is live\n");
    EXPECT_NE(host.err.str().find("line 2: "), std::string::npos);
    EXPECT_EQ(host.out.str().find("line 2"), std::string::npos);
}

// ---- The frames ------------------------------------------------------------

// A screen that only ever gets the parts each frame names shows the whole
// picture after every frame: through ticks, seeks, steps, the keys' list
// going, the assisted mode's marks and a take-over.
TEST(HostGame, TheFramesPartsKeepTheScreenWhole) {
    TestHost host(RandomRecording(TestAssets(), 21, 600), true);
    auto whole = [&](const char* after) { EXPECT_TRUE(host.ScreenIsWhole()) << after; };
    whole("the first frame");
    host.Wait(ms(1000));
    whole("ticks");
    host.Key(HostInput::ReplayKey::End);
    whole("End");
    host.Type(' ');
    host.Key(HostInput::ReplayKey::Back);
    whole("Left");
    host.Type(','), host.Type('.');
    whole("steps");
    host.Wait(ms(6000));  // the keys' list has gone from the box
    whole("the box without its keys");
    host.Key(HostInput::ReplayKey::TakeOver);
    host.Wait(Period);
    whole("the box gone");
    host.Down(10, 10), host.Move(200, 200), host.Up(200, 200);
    host.Type('m'), host.Click(300, 300);
    host.Wait(ms(500));
    whole("an order and its mark");
    host.game.ShowWhole();
    std::fill(host.screen.begin(), host.screen.end(), 0u);
    host.Put();
    whole("the screen lost");
}

}  // namespace
