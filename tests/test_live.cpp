// A live game with its time controls (--assist): paused, faster and slower,
// put back to an earlier tick and forward again, and a new game. Every tick
// gone back to is held to the game played straight to it (its hash and its
// picture, the runner's), and the recording of a game steered so to the
// recording of the same branch played straight.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/record/GameFiles.h"
#include "app/record/Recorder.h"
#include "app/runner/Runner.h"
#include "app/script/Text.h"
#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/Fixture.h"
#include "tests/PlayedStraight.h"
#include "tests/RandomRecording.h"
#include "tests/ScriptFiles.h"
#include "tests/TestHost.h"

namespace fs = std::filesystem;

namespace {

std::string Recorded(const std::string& name) {
    return ReadAll(fs::path(KORVANE_SOURCE_DIR) / "tests" / "recordings" / name);
}

// The lines of a recording after its header.
std::string Body(const std::string& text) {
    std::istringstream in(text);
    std::string line, body;
    while (std::getline(in, line))
        if (line.empty() || line[0] != '#') body += line + '\n';
    return body;
}

// A live game with the time controls, on a session as the hosts run it.
struct Live {
    WindowlessClientArea client;
    GameSession session{client, TestAssets()};
    std::ostringstream out, err;

    explicit Live(Recording* recording = nullptr, std::optional<std::vector<ReplayStep>> replay = std::nullopt) {
        session.Create();
        session.SteerLive();
        session.Start(std::move(replay), recording, out, err);
    }
    // The steps played live, as the player gives them, up to tick `until`.
    void Play(const std::vector<ReplayStep>& steps, int64_t until) {
        for (const ReplayStep& s : steps) {
            if (s.op == ScriptCommand::Tick) {
                for (int32_t i = 0; i < s.x && session.Ticks() < until; i++) session.Tick();
                if (session.Ticks() >= until) return;
            } else if (s.op != ScriptCommand::CheckHash) {
                session.Event({.op = s.op, .x = s.x, .y = s.y});
            }
        }
        while (session.Ticks() < until) session.Tick();
    }
    LiveControl& L() { return *session.Live(); }
    std::string Hash() const { return HashText(StateHash(session.State())); }
    bool Shows(const std::vector<uint32_t>& frame) {
        return std::memcmp(session.Picture().Pixels(), frame.data(), frame.size() * 4) == 0;
    }
};

}  // namespace

// ---- going back -----------------------------------------------------------

// A game played live, then put back: at tick 0, inside the first interval of
// kept states, across several of them, past the game's end (the enemy wins
// at 978), and right after a replay was taken over. Each lands on the hash
// and the picture of the game played straight to that tick, and the game
// stands paused there.
TEST(LiveControl, GoingBackLandsOnTheGamePlayedStraightToThatTick) {
    const std::vector<ReplayStep> steps = Load(Recorded("enemy-wins.txt"));
    const struct {
        const char* what;
        int64_t takenOver;  // a replay of the steps taken over at this tick first; -1: live from the opening
        int64_t played;
        int64_t back;
    } cases[] = {
        {"to tick 0", -1, 250, 250},
        {"inside the first interval", -1, 250, 130},
        {"across several kept states", -1, 987, 900},
        {"after the end", -1, 1100, 60},
        {"right after a take-over", 600, 750, 149},
        {"back into the replay taken over", 600, 750, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::vector<ReplayStep>> replay;
        if (c.takenOver >= 0) replay = steps;
        Live game(nullptr, replay);
        if (c.takenOver >= 0) {
            ReplayControl& r = *game.session.Replay();
            while (r.Position() < c.takenOver) game.session.Tick();
            r.TakeOver();
            ASSERT_FALSE(game.session.Replaying());
            // The live game goes on with none of the replay's steps after the take-over.
            while (game.session.Ticks() < c.played) game.session.Tick();
        } else {
            game.Play(steps, c.played);
        }
        ASSERT_EQ(game.session.Ticks(), c.played);
        game.L().Back(c.back);
        const int64_t at = c.played - c.back;
        ASSERT_EQ(game.session.Ticks(), at);
        EXPECT_TRUE(game.L().Paused());
        // What was played straight: the steps up to the take-over, then ticks alone.
        std::vector<ReplayStep> straight = steps;
        if (c.takenOver >= 0) {
            std::vector<ReplayStep> cut;
            int64_t ticks = 0;
            for (const ReplayStep& s : steps) {
                if (s.op == ScriptCommand::Tick) {
                    const int64_t run = std::min<int64_t>(s.x, c.takenOver - ticks);
                    if (run <= 0) break;
                    cut.push_back(s), cut.back().x = int32_t(run), ticks += run;
                    if (ticks == c.takenOver) break;
                } else {
                    cut.push_back(s);
                }
            }
            cut.push_back(
                {.op = ScriptCommand::Tick, .x = int32_t(c.played - c.takenOver), .y = 0, .hash = 0, .line = 0});
            straight = cut;
        } else if (c.played > 987) {
            straight.push_back({.op = ScriptCommand::Tick, .x = int32_t(c.played - 987), .y = 0, .hash = 0, .line = 0});
        }
        const Truth truth = StraightTo(straight, at);
        EXPECT_EQ(game.Hash(), truth.hash);
        EXPECT_TRUE(game.Shows(truth.frame));
        // Paused, time passes and nothing moves.
        game.session.Tick();
        EXPECT_EQ(game.session.Ticks(), at);
        EXPECT_EQ(game.Hash(), truth.hash);
    }
}

// Forward again into what was played, while nothing new was done: the game
// where it was. Once a new event (or tick) was played after going back,
// forward does nothing, and the game goes on from the new branch.
TEST(LiveControl, ForwardGoesIntoWhatWasPlayedUntilSomethingNewReplacesIt) {
    const std::vector<ReplayStep> steps = Load(RandomRecording(TestAssets(), 3, 900));
    Live game;
    game.Play(steps, 800);
    const std::string at800 = game.Hash();
    const std::vector<uint32_t> picture800(game.session.Picture().Pixels(),
                                           game.session.Picture().Pixels() + Canvas::Width * Canvas::Height);
    game.L().Back(100), game.L().Back(100), game.L().StepBack();
    ASSERT_EQ(game.session.Ticks(), 599);
    game.L().StepForward(), game.L().On(100), game.L().On(100);
    EXPECT_EQ(game.session.Ticks(), 800);
    EXPECT_EQ(game.Hash(), at800);
    EXPECT_TRUE(game.Shows(picture800));
    game.L().On(100), game.L().StepForward();
    EXPECT_EQ(game.session.Ticks(), 800) << "nothing played beyond where the game was";

    game.L().Back(100);
    const std::string at700 = game.Hash();
    game.session.Key('o');  // a new event replaces what followed
    EXPECT_EQ(game.L().Length(), 700);
    game.L().On(100), game.L().StepForward();
    EXPECT_EQ(game.session.Ticks(), 700);
    EXPECT_NE(game.Hash(), at700) << "the new order stands";

    game.L().Back(50);
    game.L().TogglePause();
    game.session.Tick();  // a new tick replaces what followed too
    EXPECT_EQ(game.L().Length(), 651);
    game.L().On(100);
    EXPECT_EQ(game.session.Ticks(), 651);
}

// The pointer passing over the picture after going back is no new event:
// Right still goes forward, and the next press has the pointer where it went.
TEST(LiveControl, ThePointerPassingOverDoesNotReplaceWhatWasPlayed) {
    TestHost host(std::nullopt, true);
    host.Wait(TestHost::ms(10'000));
    ASSERT_EQ(host.game.Ticks(), 200);
    const uint64_t at200 = StateHash(host.game.State());
    host.Key(HostInput::ReplayKey::Back);
    ASSERT_EQ(host.game.Ticks(), 100);
    host.Move(100, 200, false), host.Move(150, 220, false);
    host.Key(HostInput::ReplayKey::On);
    EXPECT_EQ(host.game.Ticks(), 200);
    EXPECT_EQ(StateHash(host.game.State()), at200);

    host.Key(HostInput::ReplayKey::Back);
    host.Move(30, 40, false);
    host.Down(30, 40), host.Up(30, 40);
    EXPECT_EQ(host.game.State().world.MouseX, 30) << "the move reached the game before the press";
    EXPECT_EQ(host.game.State().world.MouseY, 40);
    host.Key(HostInput::ReplayKey::On);
    EXPECT_EQ(host.game.Ticks(), 100) << "the press replaced what followed";
}

// The states kept in an hour's live game: as a replay of an hour keeps them
// (one every 296 ticks, within 7.5 MB), and past it twice as far apart in
// the same budget; going back anywhere in it plays at most one interval.
TEST(LiveControl, AnHoursGameKeepsItsStatesWithinTheReplaysBudget) {
    Live game;
    for (int64_t i = 0; i < 2 * 72'000; i++) game.session.Tick();
    EXPECT_LE(game.L().MemoryKept(), Timeline::StateBudget + 64 * 1024);
    game.L().Back(72'000 + 295);
    EXPECT_LT(game.L().TicksReplayed(), 2 * 296) << "from the nearest state kept";
    const Truth truth =
        StraightTo({{.op = ScriptCommand::Tick, .x = 72'000 - 295, .y = 0, .hash = 0, .line = 0}}, 72'000 - 295);
    EXPECT_EQ(game.Hash(), truth.hash);
}

// ---- speeds and pauses, through the host game -----------------------------

// Paused, no timer event falls due: no tick and no frame, whatever the time;
// an order given meanwhile shows on the screen at once (the count) and in
// the game after the resume. From 1/4 to 4 times, the ticks a period.
TEST(LiveControl, PausedNothingIsDueAndEachSpeedHasItsTicksAPeriod) {
    TestHost host(std::nullopt, true);
    host.Wait(TestHost::ms(1000));
    ASSERT_EQ(host.game.Ticks(), 20);
    host.Type(' ');
    const std::string hash = HashText(StateHash(host.game.State()));
    const int64_t frames = host.frames;
    host.Wait(TestHost::ms(2000));
    EXPECT_EQ(host.game.Ticks(), 20);
    EXPECT_EQ(HashText(StateHash(host.game.State())), hash);
    EXPECT_EQ(host.frames, frames) << "nothing to put while paused";
    EXPECT_GE(host.game.Next(host.now) - host.now, std::chrono::seconds(10));
    // A drag over the Footmen and a move ordered, paused.
    host.Down(2, 3), host.Move(335, 15), host.Up(335, 15);
    host.Type('m'), host.Click(170, 130);
    EXPECT_EQ(host.game.Ticks(), 20);
    host.Type(' ');
    host.Wait(TestHost::ms(500));
    EXPECT_EQ(host.game.Ticks(), 31) << "resumed, the first tick at once, then one every 50 ms";
    EXPECT_GT(SelectedCount(host.W()), 0);

    const struct {
        char key;
        int32_t presses;
        int64_t ticks;  // in 400 ms
    } speeds[] = {{'[', 2, 2}, {'[', 5, 2}, {']', 3, 16}, {']', 1, 32}, {']', 4, 32}};
    for (const auto& s : speeds) {
        for (int32_t i = 0; i < s.presses; i++) host.Type(s.key);
        const int64_t before = host.game.Ticks(), frames = host.frames;
        host.Wait(TestHost::ms(400));
        EXPECT_EQ(host.game.Ticks() - before, s.ticks) << s.key << " x" << s.presses;
        EXPECT_LE(host.frames - frames, 8) << "one frame a period";
    }
}

// The end of a live game with the time controls is told at the tick it
// came, whatever the speed: at 4x a period plays four ticks, and the end
// within them is still that of tick 978, not of the period's last tick.
TEST(LiveControl, TheEndIsToldAtItsTickAtEverySpeed) {
    const std::vector<ReplayStep> steps = Load(Recorded("enemy-wins.txt"));
    for (const int32_t faster : {0, 2}) {
        SCOPED_TRACE(faster);
        TestHost host(std::nullopt, true);
        // The recording's events at their ticks, played at 1x to tick 960,
        // then on at the speed.
        for (const ReplayStep& s : steps) {
            if (s.op == ScriptCommand::Tick) {
                for (int32_t i = 0; i < s.x; i++) {
                    if (host.game.Ticks() == 960)
                        for (int32_t k = 0; k < faster; k++) host.Type(']');
                    for (const int64_t before = host.game.Ticks(); host.game.Ticks() == before;)
                        host.Wait(TestHost::ms(10));
                }
            } else if (s.op == ScriptCommand::Down) host.Down(s.x, s.y);
            else if (s.op == ScriptCommand::Move) host.Move(s.x, s.y);
            else if (s.op == ScriptCommand::Up) host.Up(s.x, s.y);
            else if (s.op == ScriptCommand::Key) host.Type(char(s.x));
        }
        host.Wait(TestHost::ms(500));
        EXPECT_EQ(host.out.str(), "korvane: the enemy has won after 0:48 (978 ticks): 19 of yours fell, 0 of theirs\n");
    }
}

// The game's own keys, and the keys with no character that a replay uses,
// stay the game's: with the time controls, `o` still turns every unit.
TEST(LiveControl, TheGamesOwnKeysStayTheGames) {
    TestHost plain, assisted(std::nullopt, true);
    for (TestHost* h : {&plain, &assisted}) {
        h->Wait(TestHost::ms(500));
        for (char c : {'o', 's', 'm', 'a', 'v', 'x'}) h->Type(c);
        h->Key(HostInput::ReplayKey::End), h->Key(HostInput::ReplayKey::TakeOver);
        h->Wait(TestHost::ms(500));
    }
    EXPECT_EQ(StateHash(plain.game.State()), StateHash(assisted.game.State()));
    EXPECT_EQ(assisted.game.Ticks(), 20);
}

// ---- the recording ----------------------------------------------------------

// A game steered with pauses (orders given while paused), speed changes
// and two rewinds, recorded: the runner passes it to its closing hash, and
// it is byte for byte (its header aside) the recording of the same branch
// played straight: the same events after the same ticks, on a plain game.
TEST(LiveControl, ASteeredGamesRecordingIsThatOfItsBranchPlayedStraight) {
    Scratch scratch;
    const fs::path steered = scratch.dir / "steered.txt", straight = scratch.dir / "straight.txt";
    Recorder recorder(std::cerr);
    ASSERT_EQ(recorder.Create(steered.string(), "1", 0), "");
    std::vector<std::pair<int64_t, ScriptCommand>> events;  // the branch: each event after its tick
    int64_t end = 0;
    {
        TestHost host(std::nullopt, true, &recorder);
        auto event = [&](ScriptCommand::Op op, int32_t x, int32_t y) {
            events.emplace_back(host.game.Ticks(), ScriptCommand{.op = op, .x = x, .y = y});
            if (op == ScriptCommand::Down) host.Down(x, y);
            else if (op == ScriptCommand::Move) host.Move(x, y);
            else if (op == ScriptCommand::Up) host.Up(x, y);
            else host.Type(char(x));
        };
        auto back = [&](int64_t to) { std::erase_if(events, [to](const auto& e) { return e.first > to; }); };
        host.Wait(TestHost::ms(2000));
        event(ScriptCommand::Down, 2, 3), event(ScriptCommand::Move, 335, 15), event(ScriptCommand::Up, 335, 15);
        host.Type(' ');
        event(ScriptCommand::Key, 'm', 0), event(ScriptCommand::Down, 170, 130), event(ScriptCommand::Up, 170, 130);
        host.Wait(TestHost::ms(1000));
        host.Type(' ');
        host.Type(']'), host.Type(']');
        host.Wait(TestHost::ms(1000));
        host.Type('['), host.Type('['), host.Type('[');
        host.Wait(TestHost::ms(2000));
        event(ScriptCommand::Key, 'o', 0);
        host.Type(']');
        host.Wait(TestHost::ms(3000));
        const int64_t first = host.game.Ticks() - 100;
        host.Key(HostInput::ReplayKey::Back);
        ASSERT_EQ(host.game.Ticks(), first);
        back(first);
        event(ScriptCommand::Key, 'm', 0), event(ScriptCommand::Down, 60, 250), event(ScriptCommand::Up, 60, 250);
        host.Type(' ');
        host.Wait(TestHost::ms(6000));
        const int64_t second = host.game.Ticks() - 100;
        host.Key(HostInput::ReplayKey::Back);
        host.Type(','), host.Type(','), host.Type('.');
        ASSERT_EQ(host.game.Ticks(), second - 1);
        back(second - 1);
        host.Type(' ');
        host.Wait(TestHost::ms(1500));
        event(ScriptCommand::Key, 's', 0);
        host.Wait(TestHost::ms(1000));
        end = host.game.Ticks();
        host.game.Close();
        EXPECT_EQ(host.err.str(), "");
    }
    {
        Recorder plain(std::cerr);
        ASSERT_EQ(plain.Create(straight.string(), "1", 0), "");
        WindowlessClientArea client;
        GameSession g(client, TestAssets());
        std::ostringstream out;
        g.Create();
        g.Start(std::nullopt, &plain, out, out);
        size_t next = 0;
        for (int64_t t = 0; t <= end; t++) {
            for (; next < events.size() && events[next].first == t; next++) g.Event(events[next].second);
            if (t < end) g.Tick();
        }
        g.Close();
    }
    const std::string text = ReadAll(steered);
    std::string err;
    EXPECT_EQ(RunnerStatus(text, &err), 0) << err;
    EXPECT_EQ(Body(text), Body(ReadAll(straight)));
    EXPECT_NE(Body(text).find("hash"), std::string::npos);
}

// Home: the game so far keeps its recording, closed with its last line; the
// new game starts at the opening, recorded to the next free name beside it,
// named on stdout, never over a file that exists.
TEST(LiveControl, ANewGameIsRecordedToANewFileBesideTheLast) {
    Scratch scratch;
    const fs::path first = scratch.dir / "game.txt";
    std::ofstream(scratch.dir / "game-2.txt", std::ios::binary) << "someone's\n";
    Recorder recorder(std::cerr);
    ASSERT_EQ(recorder.Create(first.string(), "1", 0), "");
    std::unique_ptr<Recorder> next;
    std::string opening;
    {
        TestHost host(std::nullopt, true, &recorder);
        opening = HashText(StateHash(host.game.State()));
        host.game.NextRecording = [&]() -> Recording* {
            auto r = std::make_unique<Recorder>(std::cerr);
            if (!RecordNextGame(first.string(), *r, host.out, host.err)) return nullptr;
            next = std::move(r);
            return next.get();
        };
        host.Wait(TestHost::ms(1000));
        host.Type('o');
        host.Wait(TestHost::ms(1000));
        host.Key(HostInput::ReplayKey::Start);
        EXPECT_EQ(host.game.Ticks(), 0);
        EXPECT_EQ(HashText(StateHash(host.game.State())), opening);
        EXPECT_EQ(host.out.str(),
                  "korvane: the new game is recorded to " + QuoteName((scratch.dir / "game-3.txt").string()) + "\n");
        host.Wait(TestHost::ms(500));
        host.game.Close();
    }
    EXPECT_EQ(ReadAll(scratch.dir / "game-2.txt"), "someone's\n");
    for (const char* name : {"game.txt", "game-3.txt"}) {
        SCOPED_TRACE(name);
        std::string err;
        EXPECT_EQ(RunnerStatus(ReadAll(scratch.dir / name), &err), 0) << err;
    }
    EXPECT_EQ(Body(ReadAll(scratch.dir / "game-3.txt")).substr(0, 8), "tick 10\n");
    EXPECT_NE(Body(ReadAll(first)).find("key o"), std::string::npos);
}

TEST(LiveControl, TheNamesBesideARecording) {
    const struct {
        const char* given;
        int n;
        const char* beside;
    } names[] = {
        {"game.txt", 2, "game-2.txt"}, {"dir/game.txt", 3, "dir/game-3.txt"}, {"game", 2, "game-2"},
        {"a.b/game", 2, "a.b/game-2"}, {"x.tar.gz", 2, "x.tar-2.gz"},         {".txt", 2, ".txt-2"},
    };
    for (const auto& n : names) EXPECT_EQ(NameBeside(n.given, n.n), n.beside) << n.given;
}

// A replay taken over inside one of its runs of ticks, at a tick where a
// state was kept: the run ends there, and the state kept goes on from its
// end, so that an order given live right after it is there when the game
// goes back to that tick or through it.
TEST(LiveControl, TakenOverInsideARunAtAKeptStateTheLiveOrdersFollowIt) {
    Live game(nullptr, Load("tick 1000\n"));
    ReplayControl& r = *game.session.Replay();
    while (r.Position() < 300) game.session.Tick();
    r.TakeOver();
    game.session.Key('o');
    for (int i = 0; i < 100; i++) game.session.Tick();
    const std::string at400 = game.Hash();
    for (int64_t back : {100, 50}) {
        SCOPED_TRACE(back);
        game.L().Back(back);
        const int64_t at = game.session.Ticks();
        const std::vector<ReplayStep> straight = {
            {.op = ScriptCommand::Tick, .x = 300, .y = 0, .hash = 0, .line = 0},
            {.op = ScriptCommand::Key, .x = 'o', .y = 0, .hash = 0, .line = 0},
            {.op = ScriptCommand::Tick, .x = 100, .y = 0, .hash = 0, .line = 0}};
        EXPECT_EQ(game.Hash(), StraightTo(straight, at).hash);
        game.L().On(400);
        EXPECT_EQ(game.Hash(), at400);
    }
}
