// The host game as a host drives it: its clock's rule, where the mouse and
// the keys go, the lines it tells and when, and the parts of each frame,
// through the test host (no window, a clock the test moves on).
#include <gtest/gtest.h>

#include <functional>

#include "app/session/ReplayOverlay.h"
#include "tests/PictureFixture.h"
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

// Where each press, move and key goes through the host layer, one case a
// row, each with the fault it catches in mind.
TEST(HostGame, TheMouseAndKeysGoWhereTheyBelong) {
    const std::string selected = "move 2 3\ndown 2 3\nmove 335 15\nup 335 15\nkey m\ntick 200\n";
    const int32_t barY = (OverlayBar::Top + OverlayBar::Bottom) / 2;
    const int32_t middle = (OverlayBar::Left + OverlayBar::Right) / 2;
    const struct {
        const char* name;
        std::optional<std::string> script;
        bool assist;
        std::function<void(TestHost&)> run;
    } rows[] = {
        {"a drag that leaves the picture is followed", std::nullopt, false,
         [](TestHost& h) {
             h.Down(100, 100), h.Move(-20, 400);
             EXPECT_EQ(h.W().MouseX, -20);
             EXPECT_EQ(h.W().MouseY, 400);
             h.Up(-20, 400);
             h.Move(-30, 10, false);
             EXPECT_EQ(h.W().MouseX, -20) << "a plain move off the picture reached the game";
         }},
        {"a replay's key is shown at once", std::string("tick 500\n"), false,
         [](TestHost& h) {
             h.Wait(3 * Period);
             h.Type(' ');
             const int64_t frames = h.frames;
             h.Type('.');
             EXPECT_EQ(h.frames, frames + 1) << "the step's picture waited for the next period";
             EXPECT_EQ(h.game.Ticks(), 4);
         }},
        {"the bar lets go on a move with no button", std::string("tick 2000\n"), false,
         [&](TestHost& h) {
             h.Down(middle, barY);  // its release went where the host did not see it
             h.Move(OverlayBar::Left + 10, barY, false);
             EXPECT_EQ(h.game.Ticks(), OverlayBar::TickAt(middle, 2000)) << "a plain move seeks";
         }},
        {"a press the replay ignores leaves no order's mark", selected, true,
         [&](TestHost& h) {
             TestHost twin(selected, true);  // the same replay, not pressed
             h.Wait(2 * Period), twin.Wait(2 * Period);
             h.Click(200, 200);
             h.Wait(2 * Period), twin.Wait(2 * Period);
             EXPECT_TRUE(h.screen == twin.screen) << "the press shows on the screen";
         }},
        {"an order's mark, gone, goes from the screen", std::nullopt, true,
         [](TestHost& h) {
             h.Wait(Period);
             h.Down(2, 3), h.Move(335, 15), h.Up(335, 15);
             h.Type('m'), h.Click(200, 200);
             h.Wait(2 * Period);
             h.Wait(ms(1000));  // its ten ticks are over
             EXPECT_TRUE(h.ScreenIsWhole());
         }},
        {"played on at the end, only the play on is told", std::string("tick 3\n"), false,
         [](TestHost& h) {
             h.Wait(2 * Period);
             h.game.Tick();  // the end, its picture not yet shown
             h.game.Key(HostInput::ReplayKey::TakeOver);
             h.Put();
             EXPECT_EQ(h.out.str(), "korvane: play on after tick 3 of the replay; the game is live\n");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestHost host(row.script, row.assist);
        row.run(host);
    }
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
    EXPECT_EQ(host.out.str(), "korvane: the replay is at its end after tick 3; Return plays on\n");
    EXPECT_NE(host.err.str().find("line 2: "), std::string::npos);
    EXPECT_EQ(host.out.str().find("line 2"), std::string::npos);
}

// The end of a replay keeps it, in the host as in its player: the box says
// so; Home and Left go back to the runner's frames; only Return plays on.
TEST(HostGame, AtTheEndTheBoxSaysSoAndOnlyReturnPlaysOn) {
    const std::string script = RandomRecording(TestAssets(), 5, 300);
    TestHost host(script);
    TextLog log;
    host.game.Picture().SetTextSink(&log);  // the box is drawn on a copy of it
    auto boxSays = [&](const std::string& text) {
        for (const TextDrawn& t : log.Texts)
            if (t.Text.find(text) != std::string::npos) return true;
        return false;
    };
    host.Key(HostInput::ReplayKey::End);
    EXPECT_TRUE(boxSays("The end, paused"));
    EXPECT_EQ(host.out.str(), "korvane: the replay is at its end after tick 300; Return plays on\n");
    host.Wait(ms(500));
    EXPECT_EQ(host.game.Ticks(), 300) << "waits at the end";
    host.Type(' ');
    host.Wait(ms(500));
    EXPECT_EQ(host.game.Ticks(), 300) << "space plays nothing on";
    host.Key(HostInput::ReplayKey::Back);
    EXPECT_EQ(host.game.Ticks(), 200);
    host.Key(HostInput::ReplayKey::End);
    host.Key(HostInput::ReplayKey::TakeOver);
    host.Wait(2 * Period);
    EXPECT_FALSE(host.game.Replaying());
    EXPECT_EQ(host.game.Ticks(), 302) << "live from the end";
}

// A hash line that does not hold is told in the box, in its warning ink,
// as well as on stderr; a replay whose hashes hold has no such ink.
TEST(HostGame, AHashThatDoesNotHoldShowsInTheBox) {
    auto warned = [](const TestHost& h) {
        int64_t n = 0;
        for (int32_t y = OverlayBox::Top; y < OverlayBox::Bottom; y++)
            for (int32_t x = OverlayBox::Left; x < OverlayBox::Right; x++)
                n += h.screen[size_t(y) * Canvas::Width + x] == SurfaceWord(ReplayWarningInk);
        return n;
    };
    TestHost bad(std::string("tick 3\nhash 0123456789abcdef\ntick 100\n"));
    TestHost good(std::string("tick 103\n"));
    bad.Wait(5 * Period), good.Wait(5 * Period);
    EXPECT_NE(bad.err.str().find("line 2: "), std::string::npos);
    EXPECT_GT(warned(bad), 20);
    EXPECT_EQ(warned(good), 0);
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

// ---- Long seeks -----------------------------------------------------------

// A seek further than SeekPerPeriod from every state at hand never holds the
// host: each call (the key, then each period) runs at most that many ticks,
// the picture and the periods go on meanwhile at the position shown, the
// next key replaces the seek, and it lands on the state of its tick.
TEST(HostGame, ALongSeekIsSpreadOverThePeriodsAndTheNextKeyReplacesIt) {
    constexpr int64_t Length = 60000;
    TestHost host(std::string("tick 60000\n"));
    host.Wait(Period);
    const ReplayControl& r = *host.game.Replay();
    int64_t run = r.TicksRun(), most = 0;
    auto call = [&](const std::function<void()>& f) {
        f();
        most = std::max(most, r.TicksRun() - run);
        run = r.TicksRun();
    };
    call([&] { host.Key(HostInput::ReplayKey::End); });
    EXPECT_TRUE(r.Seeking());
    EXPECT_EQ(host.game.Ticks(), 1) << "the picture stands where it was";
    const int64_t frames = host.frames;
    for (int i = 0; i < 4; i++) call([&] { host.Wait(Period); });
    EXPECT_EQ(host.frames, frames + 4) << "the periods go on";
    call([&] { host.Key(HostInput::ReplayKey::Start); });
    EXPECT_FALSE(r.Seeking()) << "Home replaced the seek";
    EXPECT_EQ(host.game.Ticks(), 0);

    call([&] { host.Key(HostInput::ReplayKey::End); });
    call([&] { host.Key(HostInput::ReplayKey::Back); });  // from where it was going
    EXPECT_EQ(r.Target(), Length - ReplayControl::SeekStep);
    int periods = 0;
    while (r.Seeking() && periods < 100) call([&] { host.Wait(Period); }), periods++;
    EXPECT_LE(most, ReplayControl::SeekPerPeriod);
    ASSERT_EQ(host.game.Ticks(), Length - ReplayControl::SeekStep);
    WindowlessClientArea client;
    GameSession plain(client, TestAssets());
    plain.Create();
    for (int64_t t = 0; t < Length - ReplayControl::SeekStep; t++) plain.Tick();
    EXPECT_EQ(StateHash(host.game.State()), StateHash(plain.State()));
    host.Wait(Period);
    EXPECT_EQ(host.game.Ticks(), Length - ReplayControl::SeekStep + 1) << "playing on from there";
    EXPECT_TRUE(host.ScreenIsWhole());
}

}  // namespace
