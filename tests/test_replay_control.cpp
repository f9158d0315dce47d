// The replay the player controls: speeds, pause and steps, seeks to any
// tick, and taking over. The state and the picture after any seek are held
// to the runner's, played from the start to that tick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/record/Recorder.h"
#include "app/runner/Runner.h"
#include "app/session/GameSession.h"
#include "app/session/ReplayControl.h"
#include "app/session/ReplayOverlay.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/Fixture.h"
#include "tests/PlayedStraight.h"
#include "tests/RandomRecording.h"
#include "tests/ScriptFiles.h"

namespace fs = std::filesystem;

namespace {

std::string RandomRecording(uint64_t seed, int64_t ticks) { return RandomRecording(TestAssets(), seed, ticks); }

// The runner's hash and frame at position t of a recording (PlayedStraight.h).
Truth RunnerAt(const std::string& script, int64_t t) { return StraightTo(Load(script), t); }

// The game as the window plays a replay, with a recording or without.
struct Watched {
    WindowlessClientArea client;
    GameSession session{client, TestAssets()};
    std::ostringstream out, err;
    Recorder recorder{err};
    ReplayControl* replay = nullptr;  // the session's, also once it is over

    Watched() { session.Create(); }
    void Start(const std::string& script) {
        session.Start(Load(script), recorder.Recording() ? &recorder : nullptr, out, err);
        replay = session.Replay();
        ASSERT_NE(replay, nullptr);
    }
    void Paused(const std::string& script) {
        Start(script);
        replay->TogglePause();
    }
    std::string Hash() const { return HashText(StateHash(session.State())); }
    bool Shows(const std::vector<uint32_t>& frame) {
        return std::memcmp(session.Picture().Pixels(), frame.data(), frame.size() * 4) == 0;
    }
    const World& W() const { return session.State().world; }
};

// ---- Seeking ------------------------------------------------------------

// Seeks one after another, forward and back, short and long, onto kept
// states and between them, to both ends, some with the recording passed
// through ahead of time: after each, the game's hash and its picture are
// the runner's at that tick.
TEST(ReplayControl, EverySeekLandsOnTheStateAndPictureOfThatTick) {
    const int64_t length = 1234;
    const std::string script = RandomRecording(7, length);
    Watched game;
    game.Paused(script);
    ASSERT_EQ(game.replay->Length(), length);
    ASSERT_EQ(game.replay->Interval(), Timeline::MinInterval);
    const struct {
        int64_t to;
        int64_t ahead;  // WorkAhead before the seek
    } seeks[] = {{1, 0},    {99, 0},   {100, 0}, {101, 0},    {50, 0},   {1233, 0}, {1234, 0}, {0, 0},
                 {617, 0},  {616, 0},  {5, 300}, {700, 300},  {1000, 0}, {950, 0},  {1234, 0}, {3, 2000},
                 {1199, 0}, {1200, 0}, {0, 0}};
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.to);
        game.replay->WorkAhead(s.ahead);
        const bool passed = s.to <= game.replay->Passed();
        game.replay->SeekTo(s.to);
        ASSERT_EQ(game.replay->Position(), s.to);
        const Truth truth = RunnerAt(script, s.to);
        EXPECT_EQ(game.Hash(), truth.hash);
        EXPECT_TRUE(game.Shows(truth.frame));
        if (passed) {
            EXPECT_LT(game.replay->TicksReplayed(), Timeline::MinInterval) << "from the nearest state kept";
        }
    }
    EXPECT_TRUE(game.replay->Replaying()) << "paused at the end, the replay waits";
    EXPECT_EQ(game.err.str(), "") << "every hash line of the recording holds";
}

// Passing ahead leaves the game exactly as it was: state, picture, position.
TEST(ReplayControl, WorkingAheadLeavesTheGameAsItWas) {
    const std::string script = RandomRecording(3, 900);
    Watched game;
    game.Start(script);
    for (int i = 0; i < 40; i++) game.replay->Timer();
    const std::string hash = game.Hash();
    const Canvas& shown = game.session.Picture();
    const std::vector<uint32_t> picture(shown.Pixels(), shown.Pixels() + Canvas::Width * Canvas::Height);
    game.replay->WorkAhead(10000);
    EXPECT_EQ(game.replay->Passed(), 900);
    EXPECT_EQ(game.Hash(), hash);
    EXPECT_TRUE(game.Shows(picture));
    EXPECT_EQ(game.replay->Position(), 40);
    game.replay->Timer();
    EXPECT_EQ(game.Hash(), RunnerAt(script, 41).hash);
}

// Seeks stop at both ends. The end, reached by a seek or by playing, keeps
// the replay: paused there, told once with its picture, and every way back
// still works (Home, Left, a step back, the bar); space plays nothing; only
// Return makes the game live, with no word of the end.
TEST(ReplayControl, SeeksAreClampedAtBothEndsAndTheEndKeepsTheReplay) {
    const std::string script = "key o\ntick 150\nkey o\n";
    const std::string told = "korvane: the replay is at its end after tick 150; Return plays on\n";
    Watched game;
    game.Paused(script);
    ReplayControl& r = *game.replay;
    r.SeekTo(-5);
    EXPECT_EQ(r.Position(), 0);
    r.SeekBy(-ReplayControl::SeekStep);
    EXPECT_EQ(r.Position(), 0);
    EXPECT_TRUE(game.W().TurnClockwise[0]) << "at 0: what comes before the first tick";
    EXPECT_EQ(game.session.Picture().Pixel(100, 100), (Rgb{0, 0, 0})) << "before the first tick, nothing is painted";
    r.SeekBy(ReplayControl::SeekStep);
    EXPECT_EQ(r.Position(), 100);
    r.TogglePause();  // playing when the seek reaches the end
    r.SeekTo(1000000);
    EXPECT_EQ(r.Position(), 150);
    EXPECT_FALSE(game.W().TurnClockwise[0]) << "the key after the last tick";
    EXPECT_TRUE(r.AtTheEnd());
    EXPECT_TRUE(r.Paused());
    r.Shown();
    EXPECT_EQ(game.out.str(), told);
    r.Shown();
    EXPECT_EQ(game.out.str(), told) << "told once";
    r.StepForward(), r.TogglePause(), r.Timer();
    EXPECT_EQ(r.Position(), 150);
    EXPECT_TRUE(r.Paused()) << "nothing to play on at the end";

    const struct {
        const char* name;
        std::function<void()> back;
        int64_t at;
    } ways[] = {
        {"Home", [&] { r.SeekTo(0); }, 0},
        {"Left", [&] { r.SeekBy(-ReplayControl::SeekStep); }, 50},
        {"a step back", [&] { r.StepBack(); }, 149},
        {"the bar", [&] { r.SeekTo(OverlayBar::TickAt(OverlayBar::Left + 20, 150)); },
         OverlayBar::TickAt(OverlayBar::Left + 20, 150)},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        r.SeekTo(150);
        ASSERT_TRUE(r.AtTheEnd());
        way.back();
        EXPECT_EQ(r.Position(), way.at);
        EXPECT_FALSE(r.AtTheEnd());
        EXPECT_EQ(game.Hash(), RunnerAt(script, way.at).hash);
    }
    // Played to the end: paused there again, and told again.
    r.TogglePause();
    for (int i = 0; i < 200; i++) r.Timer();
    EXPECT_TRUE(r.AtTheEnd());
    r.Shown();
    EXPECT_EQ(game.out.str(), told + told);

    Watched playing;
    playing.Start(script);
    playing.replay->SeekTo(151);
    ASSERT_TRUE(playing.replay->AtTheEnd());
    playing.replay->TakeOver();
    playing.replay->Shown();
    EXPECT_FALSE(playing.replay->Replaying());
    EXPECT_EQ(playing.out.str(), "korvane: play on after tick 150 of the replay; the game is live\n")
        << "played on before the end was shown: only the play on is told";
}

// ---- Speed, pause, steps ------------------------------------------------

TEST(ReplayControl, SpeedsGoFromAQuarterToSixteenTimesAndStopThere) {
    Watched game;
    game.Start("tick 1000\n");
    ReplayControl& r = *game.replay;
    const struct {
        int32_t ticks, periodMs;
    } want[] = {{1, 200}, {1, 100}, {1, 50}, {2, 50}, {4, 50}, {8, 50}, {16, 50}};
    for (int i = 0; i < 3; i++) r.Slower();
    EXPECT_EQ(r.Speed(), 0) << "no slower than a quarter";
    for (int32_t k = 0; k < SpeedCount; k++) {
        SCOPED_TRACE(ReplaySpeeds[k].Name);
        ASSERT_EQ(r.Speed(), k);
        EXPECT_EQ(r.PeriodMs(), want[k].periodMs);
        const int64_t before = r.Position();
        r.Timer();
        EXPECT_EQ(r.Position() - before, want[k].ticks);
        r.Faster();
    }
    EXPECT_EQ(r.Speed(), SpeedCount - 1) << "no faster than sixteen times";
    EXPECT_EQ(game.Hash(), RunnerAt("tick 1000\n", r.Position()).hash);
    game.replay->TakeOver();
    EXPECT_EQ(r.PeriodMs(), 50) << "live, the game has its own rhythm";
}

// The ticks the session counts for the game on the screen: the replay's
// position, then on live from where it ended (a fast replay ends partway
// through a period) or was taken over.
TEST(ReplayControl, TheSessionCountsTheTicksOnTheScreen) {
    {
        Watched game;
        game.Start("tick 10\n");
        for (int i = 0; i < 3; i++) game.replay->Faster();  // 8 ticks a period
        game.session.Tick();
        EXPECT_EQ(game.session.Ticks(), 8);
        game.session.Tick();  // the last two, and the replay waits at its end
        ASSERT_TRUE(game.replay->AtTheEnd());
        EXPECT_EQ(game.session.Ticks(), 10);
        game.session.Tick();
        EXPECT_EQ(game.session.Ticks(), 10);
        game.replay->TakeOver();
        game.session.Tick();
        EXPECT_EQ(game.session.Ticks(), 11);
    }
    {
        Watched game;
        game.Start("tick 100\n");
        for (int i = 0; i < 30; i++) game.session.Tick();
        game.replay->TakeOver();
        game.session.Tick();
        EXPECT_EQ(game.session.Ticks(), 31);
    }
}

// Paused, a period plays nothing; the steps go a tick either way, and only
// while paused.
TEST(ReplayControl, PausedTheGameStandsAndStepsGoOneTick) {
    const std::string script = RandomRecording(11, 400);
    Watched game;
    game.Start(script);
    ReplayControl& r = *game.replay;
    for (int i = 0; i < 120; i++) r.Timer();
    r.StepBack(), r.StepForward();
    EXPECT_EQ(r.Position(), 120) << "steps only while paused";
    r.TogglePause();
    const std::string hash = game.Hash();
    for (int i = 0; i < 30; i++) r.Timer();
    EXPECT_EQ(game.Hash(), hash);
    r.StepBack();
    EXPECT_EQ(r.Position(), 119);
    Truth truth = RunnerAt(script, 119);
    EXPECT_EQ(game.Hash(), truth.hash);
    EXPECT_TRUE(game.Shows(truth.frame));
    r.StepForward(), r.StepForward();
    truth = RunnerAt(script, 121);
    EXPECT_EQ(game.Hash(), truth.hash);
    EXPECT_TRUE(game.Shows(truth.frame));
    r.TogglePause();
    r.Timer();
    EXPECT_EQ(r.Position(), 122);
}

// ---- Hash lines ---------------------------------------------------------

// A hash line that does not hold is told once, when the position first
// comes past it: by a seek across it as by playing, never on a second pass,
// and not when passing ahead of the position finds it.
TEST(ReplayControl, AHashLineThatDoesNotHoldIsToldOnceWhenFirstPassed) {
    const std::string bad = "hash 0123456789abcdef\n";
    const std::string script = "tick 150\n" + bad + "tick 200\nhash " + RunnerAt("tick 350\n", 350).hash + "\n";
    const std::string told =
        "line 2: the game's hash is " + RunnerAt("tick 150\n", 150).hash + ", the script expects 0123456789abcdef\n";
    Watched game;
    game.Paused(script);
    game.replay->WorkAhead(1000);
    EXPECT_EQ(game.err.str(), "") << "found ahead, not yet passed";
    game.replay->SeekTo(149);
    EXPECT_EQ(game.err.str(), "");
    game.replay->SeekTo(300);
    EXPECT_EQ(game.err.str(), told);
    game.replay->SeekTo(10);
    game.replay->TogglePause();
    for (int i = 0; i < 400 && !game.replay->AtTheEnd(); i++) game.replay->Timer();
    EXPECT_TRUE(game.replay->AtTheEnd());
    EXPECT_EQ(game.err.str(), told) << "not again";

    Watched played;  // and by playing, found on the way
    played.Start(script);
    for (int i = 0; i < 149; i++) played.replay->Timer();
    EXPECT_EQ(played.err.str(), "");
    played.replay->Timer();
    EXPECT_EQ(played.err.str(), told);
}

// ---- Taking over ----------------------------------------------------------

// Taken over at the first tick, in the middle, and at the last: the game is
// live from there at the normal speed, a pause ended; the recording made
// with it, through seeks back and forth, holds the replay up to that tick
// and then the live play, and the runner agrees with every hash of it.
TEST(ReplayControl, TakenOverTheRecordingHoldsTheReplayToThereThenTheLivePlay) {
    const std::string script = RandomRecording(5, 700);
    for (int64_t at : {int64_t(0), int64_t(333), int64_t(700)}) {
        SCOPED_TRACE(at);
        Scratch scratch;
        const fs::path file = scratch.dir / "new.txt";
        Watched game;
        ASSERT_EQ(game.recorder.Create(file.string(), "1", 0), "");
        game.Start(script);
        ReplayControl& r = *game.replay;
        r.Faster();
        for (int i = 0; i < 100; i++) r.Timer();
        r.TogglePause();
        r.SeekTo(650), r.SeekTo(at + 37), r.SeekTo(at);
        if (at > 0) r.StepBack(), r.StepForward();
        else r.StepForward(), r.StepBack();
        ASSERT_EQ(r.Position(), at);
        const std::string there = game.Hash();
        EXPECT_EQ(there, RunnerAt(script, at).hash);
        r.TakeOver();
        EXPECT_FALSE(r.Replaying());
        EXPECT_FALSE(r.Paused());
        EXPECT_EQ(r.Speed(), NormalSpeed);
        EXPECT_EQ(game.out.str(), "korvane: play on after tick " + std::to_string(at) +
                                      " of the replay; the game is live\n");
        // Live: the player's own game, recorded as the window records it.
        EXPECT_EQ(game.session.Replay(), nullptr);
        game.session.Tick();
        game.session.Key('o');
        for (int i = 0; i < 119; i++) game.session.Tick();
        game.session.Close();
        EXPECT_EQ(game.err.str(), "");

        const std::string text = ReadAll(file);
        std::string err;
        EXPECT_EQ(RunnerStatus(text, &err), 0) << err;
        EXPECT_EQ(RunnerAt(text, at).hash, there) << "the new recording's state at the take-over";
        EXPECT_EQ(text.substr(text.size() - 22), "hash " + game.Hash() + "\n") << "and the live play counts";
        EXPECT_NE(RunnerAt(text, at + 120).hash, RunnerAt(script, std::min<int64_t>(at + 120, 700)).hash);
    }
}

// While it follows the position, the recording is at every moment what
// playing to there from the start would have written.
TEST(ReplayControl, TheRecordingFollowsThePosition) {
    const std::string script = RandomRecording(9, 500);
    Scratch scratch;
    std::string followed;
    const struct {
        const char* name;
        void (*moves)(ReplayControl&);
    } ways[] = {
        {"played", [](ReplayControl& r) { for (int i = 0; i < 300; i++) r.Timer(); }},
        {"jumps",
         [](ReplayControl& r) {
             r.SeekTo(480), r.SeekTo(20), r.SeekBy(100), r.WorkAhead(1000), r.SeekTo(299);
             r.TogglePause(), r.StepForward();
         }},
        // Right and Left, then played on over the furthest tick reached,
        // a tick of a hash line, and sought again.
        {"played on over the furthest tick",
         [](ReplayControl& r) {
             r.SeekBy(ReplayControl::SeekStep), r.SeekBy(-ReplayControl::SeekStep);
             for (int i = 0; i < 150; i++) r.Timer();
             r.SeekTo(299);
             r.TogglePause(), r.StepForward();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const fs::path file = scratch.dir / (std::string(way.name) + ".txt");
        Watched game;
        ASSERT_EQ(game.recorder.Create(file.string(), "1", 0), "");
        game.Start(script);
        ReplayControl& r = *game.replay;
        way.moves(r);
        ASSERT_EQ(r.Position(), 300);
        r.TakeOver();
        game.session.Close();
        const std::string text = ReadAll(file);
        if (followed.empty()) followed = text;
        else EXPECT_EQ(text, followed);
    }
    EXPECT_EQ(RunnerStatus(followed), 0);
}

// A short file may claim a replay of hundreds of thousands of hours: what
// the game keeps for it grows with what is played, never with what the
// file claims, and the recording of what was played passes the runner.
TEST(ReplayControl, AClaimedLengthCostsNothingUntilPlayed) {
    std::string script;
    for (int i = 0; i < 150; i++) script += "tick 2147483647\nkey s\n";
    Scratch scratch;
    const fs::path file = scratch.dir / "new.txt";
    Watched game;
    ASSERT_EQ(game.recorder.Create(file.string(), "1", 0), "");
    ASSERT_NO_THROW(game.Start(script));
    ReplayControl& r = *game.replay;
    EXPECT_EQ(r.Length(), 150 * int64_t(INT32_MAX));
    for (int i = 0; i < 250; i++) r.Timer();
    r.WorkAhead(ReplayControl::AheadPerPeriod);
    EXPECT_LT(r.MemoryKept(), Timeline::StateBudget + 1'000'000);
    r.TakeOver();
    game.session.Close();
    EXPECT_EQ(RunnerStatus(ReadAll(file)), 0);
}

// ---- The box ----------------------------------------------------------------

// The box is drawn on the host's copy of the picture and nowhere outside
// its rectangle, with or without the keys; its bar runs from the first
// tick to the last.
TEST(ReplayOverlay, TheBoxStaysInItsRectangleAndTheBarSpansTheReplay) {
    Watched game;
    game.Start(RandomRecording(2, 300));
    game.replay->SeekTo(150);
    const Canvas picture = game.session.Picture();
    for (bool keys : {false, true}) {
        Canvas shown = picture;
        PaintReplayOverlay(shown, *game.replay, keys);
        int64_t inside = 0;
        for (int32_t y = 0; y < Canvas::Height; y++)
            for (int32_t x = 0; x < Canvas::Width; x++) {
                const bool same = shown.Pixel(x, y) == picture.Pixel(x, y);
                if (!OverlayBox::Holds(x, y)) ASSERT_TRUE(same) << x << "," << y;
                else inside += !same;
            }
        EXPECT_GT(inside, 1000);
    }
    EXPECT_EQ(game.Hash(), RunnerAt(RandomRecording(2, 300), 150).hash) << "the game is untouched";
    EXPECT_EQ(OverlayBar::TickAt(OverlayBar::Left - OverlayBar::Slack, 72000), 0);
    EXPECT_EQ(OverlayBar::TickAt(OverlayBar::Left + 1, 72000), 0);
    EXPECT_EQ(OverlayBar::TickAt(OverlayBar::Right - 2, 72000), 72000);
    EXPECT_EQ(OverlayBar::TickAt(OverlayBar::Right + OverlayBar::Slack, 72000), 72000);
    EXPECT_EQ(TicksAsTime(72000), "1:00:00");
    EXPECT_EQ(TicksAsTime(1219), "1:00");
}

}  // namespace
