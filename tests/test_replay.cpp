// Recording and replaying a game without the window: the recorder and the
// game session the window hands its events to, the checks before the window opens,
// and the command line of the game. A recording is checked the way a
// developer would check one: by playing it with the runner.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/Options.h"
#include "app/record/Recorder.h"
#include "app/record/GameFiles.h"
#include "app/runner/Runner.h"
#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/Fixture.h"
#include "tests/ScriptFiles.h"

namespace fs = std::filesystem;

namespace {

struct Played {
    int status;
    std::string err;
};
Played PlayWithRunner(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    return {RunScript(in, out, err), err.str()};
}

// The lines of a file after its comments, each hash written as H.
std::string Body(const std::string& text) {
    std::istringstream in(text);
    std::string body;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) continue;
        const bool hash = line.size() == 21 && line.rfind("hash ", 0) == 0 &&
                          line.find_first_not_of("0123456789abcdef", 5) == std::string::npos;
        body += (hash ? "hash H" : line) + "\n";
    }
    return body;
}

int64_t TicksIn(const std::string& script) {
    std::istringstream in(script);
    int64_t ticks = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tick ", 0) == 0) ticks += std::stoll(line.substr(5));
    return ticks;
}

// A game as the window runs it: a game session after Create, with a
// recording or a replay or both.
struct WindowGame {
    WindowlessClientArea client;
    GameSession session{client, TestAssets()};
    std::ostringstream out, err;
    Recorder recorder{err};

    WindowGame() { session.Create(); }
    // Without a replay (nullopt), or with one.
    void Start(std::optional<std::vector<ReplayStep>> replay = std::nullopt) {
        session.Start(std::move(replay), recorder.Recording() ? &recorder : nullptr, out, err);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; i++) session.Tick();
    }
    uint64_t Hash() const { return StateHash(session.State()); }
};

// ---- The recorder ---------------------------------------------------------

TEST(Recorder, WritesWhatReachesTheWindowAsAScriptThatReplays) {
    Scratch scratch;
    const fs::path file = scratch.dir / "game.txt";
    WindowGame game;
    ASSERT_EQ(game.recorder.Create(file.string(), "9.8", 1766092145), "");
    game.Start();
    game.Ticks(3);
    GameSession& d = game.session;
    d.MouseMove(2, 3), d.MouseDown(2, 3), d.MouseMove(-20, 15), d.MouseUp(335, 15);
    d.Key(' '), d.Key('\x01'), d.Key('\x7f'), d.Key('\xc3');  // none of them can be written; none counts
    d.Key('m');
    d.MouseDown(170, 130), d.MouseUp(170, 130);
    game.Ticks(97);  // 100: a hash after it
    d.Key('M');
    game.Ticks(150);  // the second hash falls inside this run
    d.Close();
    EXPECT_EQ(game.err.str(), "");

    const std::string text = ReadAll(file);
    EXPECT_EQ(text.rfind("# Trelmo Korvane: a game recorded by korvane 9.8 on 2025-12-18 21:09:05 UTC\n", 0), 0u)
        << text.substr(0, 200);
    EXPECT_EQ(Body(text),
              "tick 3\nmove 2 3\ndown 2 3\nmove -20 15\nup 335 15\nkey m\ndown 170 130\nup 170 130\n"
              "tick 97\nhash H\nkey M\ntick 100\nhash H\ntick 50\nhash H\n");
    // The last line is the state at the close, and the runner agrees with
    // every hash on the way.
    EXPECT_EQ(text.substr(text.size() - 22), "hash " + HashText(game.Hash()) + "\n");
    const Played replayed = PlayWithRunner(text);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    // A game that went another way is told apart at its first hash.
    std::string other = text;
    const size_t m = other.find("\nkey m\n");
    ASSERT_NE(m, std::string::npos);
    other.replace(m, 7, "\nkey o\n");
    const Played parted = PlayWithRunner(other);
    EXPECT_EQ(parted.status, 3);
    EXPECT_EQ(parted.err.rfind("line 12: the game's hash is ", 0), 0u) << parted.err;
}

// The first and the last key a script can carry are written like any other,
// though the game ignores the first.
TEST(Recorder, TheLowestAndHighestPrintableKeysAreWritten) {
    Scratch scratch;
    const fs::path file = scratch.dir / "keys.txt";
    WindowGame game;
    ASSERT_EQ(game.recorder.Create(file.string(), "9.8", 1766092145), "");
    game.Start();
    game.Ticks(1);
    game.session.Key('!');
    game.session.Key('~');
    game.session.Close();
    EXPECT_EQ(game.err.str(), "");
    EXPECT_EQ(Body(ReadAll(file)), "tick 1\nkey !\nkey ~\nhash H\n");
}

// Nothing is ever written over, and what cannot be made is refused before
// the game starts, with one line; a replay is checked before a recording is
// made, so a bad replay leaves no file behind.
TEST(Recorder, TheFileIsRefusedBeforeTheGameStarts) {
    Scratch scratch;
    const fs::path dir = scratch.dir;
    WriteAll(dir / "old.txt", "precious\n");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "nowhere.txt", dir / "link.txt");
    WriteAll(dir / "good.txt", "tick 2\nkey m\n");
    WriteAll(dir / "bad.txt", "tick 2\nbogus\n");
    struct Case {
        const char* name;
        std::string record, replay;
        int status;
        std::string message;  // the start of the one line
    };
    const std::string d = dir.string() + "/";
    const Case table[] = {
        {"a file that exists", d + "old.txt", "", 1, "korvane: \"" + d + "old.txt\" exists already"},
        {"a missing directory to name a file in", d + "none/", "", 1,
         "korvane: cannot create the recording \"" + d + "none/korvane-"},
        {"a link to nothing", d + "link.txt", "", 1, "korvane: \"" + d + "link.txt\" exists already"},
        {"a missing directory", d + "none/new.txt", "", 1,
         "korvane: cannot create the recording \"" + d + "none/new.txt\": No such file or directory"},
        {"a name with a newline", d + "none/a\nb.txt", "", 1,
         "korvane: cannot create the recording \"" + d + "none/a\\x0ab.txt\": No such file or directory"},
        {"a missing replay", d + "new.txt", d + "none.txt", 2,
         "korvane: cannot open the replay \"" + d + "none.txt\""},
        {"a replay that is a directory", d + "new.txt", d + "folder", 2, "korvane: cannot read the replay"},
        {"a malformed replay", d + "new.txt", d + "bad.txt", 2, "line 2: unknown command 'bogus'"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        std::ostringstream err;
        Recorder recorder(err);
        std::vector<ReplayStep> replay;
        EXPECT_EQ(PrepareGame(c.record, c.replay, recorder, replay, err), c.status);
        const std::string said = err.str();
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(recorder.Recording());
    }
    EXPECT_EQ(ReadAll(dir / "old.txt"), "precious\n");
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));
    EXPECT_FALSE(fs::exists(dir / "new.txt"));

    // Both given and good: the replay is read, the recording made; a game
    // whose window then never opens takes its recording away with it.
    std::ostringstream err;
    Recorder recorder(err);
    std::vector<ReplayStep> replay;
    EXPECT_EQ(PrepareGame(d + "new.txt", d + "good.txt", recorder, replay, err), std::nullopt) << err.str();
    EXPECT_EQ(replay.size(), 2u);
    EXPECT_TRUE(recorder.Recording());
    EXPECT_TRUE(fs::exists(dir / "new.txt"));
    { DiscardUnlessPlayed unplayed{recorder}; }
    EXPECT_FALSE(fs::exists(dir / "new.txt"));
}

// A directory, named with a '/' at its end or without: the recording is a
// new file there named by its time, the next free name when that is taken,
// and its name is said; a file named by the player is not.
TEST(Recorder, ADirectoryGetsANewFileNamedByTheTime) {
    Scratch scratch;
    const std::string d = scratch.dir.string();
    const std::time_t now = 1766092145;  // 2025-12-18 21:09:05 UTC
    WriteAll(scratch.dir / "korvane-20251218-210905-2.txt", "precious\n");
    struct Case {
        std::string given, made;
    };
    const Case table[] = {
        {d + "/", d + "/korvane-20251218-210905.txt"},
        {d, d + "/korvane-20251218-210905-3.txt"},  // -2 is someone's
        {d + "//", d + "//korvane-20251218-210905-4.txt"},
        {d + "/game.txt", d + "/game.txt"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.given);
        std::ostringstream out, err;
        Recorder recorder(err);
        ASSERT_EQ(recorder.Create(c.given, "9.8", now), "");
        SayRecordingName(recorder, out);
        EXPECT_EQ(recorder.Path(), c.made);
        EXPECT_EQ(out.str(), c.given == c.made ? "" : "korvane: the game is recorded to \"" + c.made + "\"\n");
        recorder.Close(GameState{});
        EXPECT_EQ(ReadAll(c.made).rfind("# Trelmo Korvane: a game recorded by korvane 9.8 on 2025-12-18 21:09:05 UTC\n", 0), 0u);
    }
    EXPECT_EQ(ReadAll(scratch.dir / "korvane-20251218-210905-2.txt"), "precious\n");
}

// The game in a child process, so that a limit on file sizes or a kill
// reaches only it. The child plays `ticks` timer events through the session
// with a recording (0: until it is killed), with a few mouse events and keys
// every 50 ticks, and counts the timer events it has handed on in *done.
void PlayRecordedChild(const std::string& file, long sizeLimit, int64_t ticks, std::atomic<int64_t>* done,
                       int errPipe) {
    WindowGame game;
    Recorder& recorder = game.recorder;
    std::vector<ReplayStep> replay;
    if (PrepareGame(file, "", recorder, replay, game.err)) _exit(10);
    if (sizeLimit >= 0) {
        rlimit lim{rlim_t(sizeLimit), rlim_t(sizeLimit)};
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    game.Start();
    for (int64_t t = 0; ticks == 0 || t < ticks; t++) {
        if (t % 50 == 7) {
            GameSession& d = game.session;
            d.MouseMove(int32_t(t % 340), 10), d.MouseDown(0, 0), d.MouseMove(339, 30), d.MouseUp(339, 30);
            d.Key(t % 100 == 7 ? 'o' : 'm');
            d.MouseDown(int32_t(t * 7 % 340), 300), d.MouseUp(int32_t(t * 7 % 340), 300);
        }
        game.session.Tick();
        done->store(t + 1);
    }
    game.session.Close();
    const std::string err = game.err.str() + "hash " + HashText(game.Hash()) + "\n";
    if (write(errPipe, err.data(), err.size()) != ssize_t(err.size())) _exit(11);
    _exit(0);
}

struct Child {
    pid_t pid = -1;
    int readEnd = -1;
    std::atomic<int64_t>* done = nullptr;
};

Child StartChild(const std::string& file, long sizeLimit, int64_t ticks) {
    Child c;
    void* shared = mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return c;
    c.done = new (shared) std::atomic<int64_t>(0);
    int fds[2];
    if (pipe(fds) != 0) return c;
    c.pid = fork();
    if (c.pid == 0) {
        close(fds[0]);
        PlayRecordedChild(file, sizeLimit, ticks, c.done, fds[1]);
    }
    close(fds[1]);
    c.readEnd = fds[0];
    return c;
}

struct Ended {
    std::string said;
    int status;    // -1: not by exit
    int64_t ran;   // timer events it handed on
};
Ended Finish(Child& c) {
    Ended e;
    char buf[4096];
    for (ssize_t n; (n = read(c.readEnd, buf, sizeof buf)) > 0;) e.said.append(buf, size_t(n));
    close(c.readEnd);
    int ws = 0;
    waitpid(c.pid, &ws, 0);
    e.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    e.ran = c.done->load();
    munmap(c.done, sizeof(std::atomic<int64_t>));
    return e;
}

// A full disk, or here the limit on a file's size (so that the last write
// is cut short in the middle of a line): one line says the recording ends,
// and the game plays on to the end; what was written holds whole lines and
// replays.
TEST(Recorder, AWriteThatFailsEndsTheRecordingNotTheGame) {
    for (long limit : {300L, 1000L}) {
        SCOPED_TRACE(limit);
        Scratch scratch;
        const fs::path file = scratch.dir / "game.txt";
        Child child = StartChild(file.string(), limit, 700);
        ASSERT_GT(child.pid, 0);
        const Ended ended = Finish(child);
        ASSERT_EQ(ended.status, 0) << "the game did not play to its end: " << ended.said;
        std::istringstream lines(ended.said);
        std::string first, second;
        std::getline(lines, first), std::getline(lines, second);
        EXPECT_EQ(first, "korvane: cannot write the recording \"" + file.string() +
                             "\" (File too large); it ends here, the game goes on");
        EXPECT_EQ(second.rfind("hash ", 0), 0u) << "one line only: " << ended.said;

        const std::string text = ReadAll(file);
        EXPECT_LE(text.size(), size_t(limit));
        EXPECT_GT(text.size(), size_t(limit) - 40) << "the recording stopped short of its limit";
        ASSERT_EQ(text.back(), '\n');
        EXPECT_GT(TicksIn(text), 0);
        EXPECT_LT(TicksIn(text), 700);
        const Played replayed = PlayWithRunner(text);
        EXPECT_EQ(replayed.status, 0) << replayed.err;
    }
}

// A replay watched with --record under a limit on file sizes (as a full
// disk): a jump whose recording does not fit leaves the file as it was,
// whole lines that replay; a later jump that fits writes it again, and the
// live game after a take-over goes on in it. Each is told on stderr.
TEST(Recorder, AJumpThatDoesNotFitKeepsWhatWasWrittenAndRecordsAgainOnceItFits) {
    Scratch scratch;
    const fs::path file = scratch.dir / "game.txt";
    const std::string replay = std::string(KORVANE_SOURCE_DIR) + "/tests/recordings/enemy-wins.txt";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        WindowGame game;
        std::vector<ReplayStep> steps;
        if (PrepareGame(file.string(), replay, game.recorder, steps, game.err)) _exit(10);
        rlimit lim{700, 700};
        setrlimit(RLIMIT_FSIZE, &lim);
        game.Start(std::move(steps));
        game.Ticks(30);
        fs::copy_file(file, scratch.dir / "before.txt");
        game.session.Replay()->SeekTo(850);  // some 2 KB: past the limit
        fs::copy_file(file, scratch.dir / "refused.txt");
        game.Ticks(130);  // the 900th tries again, in vain
        game.session.Replay()->SeekTo(50);
        game.session.Replay()->TakeOver();
        game.Ticks(20);
        game.session.Close();
        const std::string err = game.err.str();
        if (write(fds[1], err.data(), err.size()) != ssize_t(err.size())) _exit(11);
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    close(fds[0]);
    int ws = 0;
    waitpid(pid, &ws, 0);
    ASSERT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0) << ws << " " << said;

    const std::string name = "\"" + file.string() + "\"";
    EXPECT_EQ(said, "korvane: cannot write the recording " + name +
                        " (File too large); it keeps the game as it was before this jump, and the rest is written "
                        "once it fits\n"
                        "korvane: the recording " + name + " is written again, the whole game in it\n");
    const std::string before = ReadAll(scratch.dir / "before.txt");
    EXPECT_EQ(TicksIn(before), 30);
    EXPECT_EQ(ReadAll(scratch.dir / "refused.txt"), before) << "the jump cut away what was written";
    const std::string text = ReadAll(file);
    EXPECT_EQ(TicksIn(text), 70);
    for (const std::string& recording : {before, text}) {
        const Played replayed = PlayWithRunner(recording);
        EXPECT_EQ(replayed.status, 0) << replayed.err;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(scratch.dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"before.txt", "game.txt", "refused.txt"})) << "a file of the rewrite left behind";
}

// A game killed at any moment leaves a recording of whole lines with every
// tick it ran but perhaps the last, even in a long run of ticks with no
// event to end its line; played by the runner it passes every check.
TEST(Recorder, AGameKilledMidwayLeavesWholeLinesThatReplay) {
    for (int delayMs : {20, 45, 80, 130, 210}) {
        SCOPED_TRACE(delayMs);
        Scratch scratch;
        const fs::path file = scratch.dir / "game.txt";
        Child child = StartChild(file.string(), -1, 0);
        ASSERT_GT(child.pid, 0);
        // Past the first events; a child that died before them ends the wait.
        for (int waited = 0; child.done->load() < 60; waited++) {
            ASSERT_LT(waited, 30000) << "the game stopped before its 60th tick";
            usleep(1000);
        }
        usleep(useconds_t(delayMs) * 1000);
        kill(child.pid, SIGKILL);
        const Ended ended = Finish(child);
        EXPECT_EQ(ended.status, -1);

        const std::string text = ReadAll(file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        const int64_t recorded = TicksIn(text);
        EXPECT_GE(recorded, ended.ran - 1);
        EXPECT_LE(recorded, ended.ran + 1);
        const Played replayed = PlayWithRunner(text);
        EXPECT_EQ(replayed.status, 0) << replayed.err;
    }
}

// ---- The replay -----------------------------------------------------------

// The script's events before its first tick run at once; then each timer
// event runs one tick and the events after it; the player counts for
// nothing while it plays, also once it waits at its end; played on, the
// game goes on from there.
TEST(Replay, OneTickPerTimerEventThenTheGameIsLive) {
    const std::string start = "key o\ntick 2\nmove 2 3\ndown 2 3\nmove 335 15\nup 335 15\n",
                      end = "tick 0\ntick 1\nkey m\ndown 170 130\nup 170 130\n";
    WindowGame game;
    game.Start(Load(start + "dump\nframe /no/such/dir/x.png\nhash\n" + end));  // the window has no use for these
    const World& w = game.session.State().world;
    GameSession& d = game.session;
    EXPECT_TRUE(w.TurnClockwise[0]) << "the key before the first tick";
    d.Key('o'), d.MouseDown(2, 3);  // the player, ignored
    EXPECT_TRUE(w.TurnClockwise[0]);
    EXPECT_FALSE(w.MouseHeld);
    game.Ticks(1);
    EXPECT_FALSE(w.Selected[0]);
    game.Ticks(1);
    EXPECT_TRUE(w.Selected[0]) << "the drag after the second tick";
    EXPECT_TRUE(d.Replaying());
    EXPECT_EQ(game.out.str(), "");
    game.Ticks(1);
    EXPECT_TRUE(d.Replay()->AtTheEnd());
    EXPECT_EQ(game.out.str(), "") << "told once the picture is shown";
    d.Shown();
    EXPECT_EQ(w.DestY[0], 120) << "the order after the last tick was given";
    EXPECT_EQ(game.out.str(), "korvane: the replay is at its end after tick 3; Return plays on\n");
    game.Ticks(2);
    d.Key('o');
    EXPECT_TRUE(w.TurnClockwise[0]) << "the player's key, at the end";
    d.Replay()->TakeOver();
    d.Key('o');
    game.Ticks(2);
    EXPECT_FALSE(w.TurnClockwise[0]) << "the player's key, after the replay";

    const std::string same = start + end + "key o\ntick 2\nhash " + HashText(game.Hash()) + "\n";
    EXPECT_EQ(PlayWithRunner(same).status, 0) << "the runner plays it to the same game";
    EXPECT_EQ(game.err.str(), "");
}

// A check that fails is told with the runner's message; the replay goes on,
// and later checks that hold say nothing.
TEST(Replay, AHashThatDoesNotHoldIsToldAndTheGameGoesOn) {
    std::ostringstream truth, err;
    std::istringstream in("tick 3\nhash\ntick 2\nhash\n");
    ASSERT_EQ(RunScript(in, truth, err), 0);
    const std::string h3 = truth.str().substr(5, 16), h5 = truth.str().substr(27, 16);
    WindowGame game;
    game.Start(Load("tick 3\nhash " + h5 + "\ntick 2\nhash " + h5 + "\n"));
    game.Ticks(5);
    EXPECT_EQ(game.err.str(), "line 2: the game's hash is " + h3 + ", the script expects " + h5 + "\n");
    EXPECT_EQ(HashText(game.Hash()), h5);
}

// A replay recorded again gives a recording of the same game: the script's
// events and ticks, then the player's, each checked by the runner.
TEST(Replay, ARecordedReplayRecordsTheWholeGame) {
    Scratch scratch;
    WindowGame game;
    ASSERT_EQ(game.recorder.Create((scratch.dir / "again.txt").string(), "1", 0), "");
    game.Start(Load("move 0 0\ndown 0 0\nmove 339 10\nup 339 10\nkey m\ntick 150\ndown 170 200\nup 170 200\n"
                    "tick 30\n"));
    game.Ticks(180);
    game.session.Replay()->TakeOver();
    game.Ticks(10);
    game.session.Key('s');
    game.Ticks(1);
    game.session.Close();
    const std::string text = ReadAll(scratch.dir / "again.txt");
    EXPECT_EQ(Body(text),
              "move 0 0\ndown 0 0\nmove 339 10\nup 339 10\nkey m\ntick 100\nhash H\ntick 50\ndown 170 200\n"
              "up 170 200\ntick 40\nkey s\ntick 1\nhash H\n");
    EXPECT_EQ(PlayWithRunner(text).status, 0);
}

TEST(Replay, AMalformedScriptIsRefusedWhole) {
    const struct {
        const char* script;
        const char* error;
    } table[] = {
        {"tick 5\nkey m\ntick -1\n", "line 3: negative tick count '-1'"},
        {"tick\nhash 12345\n", "line 2: a hash is 16 hexadecimal digits, not '12345'"},
        {"tick 100000\n\n# the end\nkey\n", "line 4: key takes one character"},
    };
    for (const auto& c : table) {
        std::vector<ReplayStep> steps;
        std::istringstream in(c.script);
        EXPECT_EQ(LoadReplay(in, steps), c.error);
    }
}

// What the window keeps of a replay: the lines it has no use for are left
// out, tick lines in a row are one step however many, and a script of more
// steps than the window keeps is refused, at the step beyond.
TEST(Replay, RunsOfTicksAreOneStepAndTheStepsAreBounded) {
    std::string many;
    for (int i = 0; i < 100000; i++) many += "tick 1\n";
    const struct {
        std::string script;
        std::vector<std::string> steps;  // the command of each, at its line
    } table[] = {
        {"tick 2\n# a run\ntick 0\ndump\ntick\nframe x.png\nhash\ntick 3\nkey m\ntick 1\n",
         {"tick 6 @1", "key 109 @9", "tick 1 @10"}},
        {"move 1 2\ntick 0\ndown 3 4\nhash 00000000000000ff\n", {"move 1 2 @1", "down 3 4 @3", "hash 255 @4"}},
        {many + "up 5 6\n", {"tick 100000 @1", "up 5 6 @100001"}},
        {"tick 2147483647\ntick 1\n", {"tick 2147483647 @1", "tick 1 @2"}},  // a count must fit
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.script.substr(0, 40));
        std::vector<std::string> steps;
        for (const ReplayStep& s : Load(c.script)) {
            const std::string at = " @" + std::to_string(s.line);
            if (s.op == ScriptCommand::CheckHash) steps.push_back("hash " + std::to_string(s.hash) + at);
            else if (s.op == ScriptCommand::Tick || s.op == ScriptCommand::Key)
                steps.push_back(std::string(CommandOf(s.op).word) + " " + std::to_string(s.x) + at);
            else
                steps.push_back(std::string(CommandOf(s.op).word) + " " + std::to_string(s.x) + " " +
                                std::to_string(s.y) + at);
        }
        EXPECT_EQ(steps, c.steps);
    }

    std::string keys;
    for (size_t i = 0; i <= MaxReplaySteps; i++) keys += "key m\n";
    std::istringstream in("# too long\n" + keys);
    std::vector<ReplayStep> steps;
    EXPECT_EQ(LoadReplay(in, steps).rfind("line " + std::to_string(MaxReplaySteps + 2) + ": more than ", 0), 0u);
}

// A replay with nothing to play says at once that the game is live (one
// with a tick waits at its end instead); a game with no replay says nothing.
TEST(Replay, AReplayWithNothingToPlayIsOverAtOnce) {
    for (const char* script : {"", "# only a note\n", "dump\nhash\n", "tick 0\n", "key o\n"}) {
        SCOPED_TRACE(script);
        WindowGame game;
        game.Start(Load(script));
        EXPECT_FALSE(game.session.Replaying());
        EXPECT_EQ(game.out.str(), "korvane: the replay is over before its first tick; the game is live\n");
    }
    WindowGame game;
    game.Start();
    game.Ticks(2);
    game.session.Shown();
    EXPECT_EQ(game.out.str(), "");
}

// A hash checked many times over between two events is worked out once;
// one checked after an event is the new one.
TEST(Replay, AHashCheckedAgainAfterAnEventIsTheNewOne) {
    std::ostringstream truth, err;
    std::istringstream in("tick\nhash\nkey o\nhash\n");
    ASSERT_EQ(RunScript(in, truth, err), 0);
    const std::string h1 = truth.str().substr(5, 16), h2 = truth.str().substr(27, 16);
    ASSERT_NE(h1, h2);
    WindowGame game;
    game.Start(Load("tick\nhash " + h1 + "\nhash " + h1 + "\nkey o\nhash " + h2 + "\nhash " + h1 + "\ntick\n"));
    game.Ticks(1);
    EXPECT_EQ(game.err.str(), "line 6: the game's hash is " + h2 + ", the script expects " + h1 + "\n");
}

// A replay's long run of events stops where it stands once the host says
// the game is to end; what it played is recorded, and the recording closed
// there holds in the runner.
TEST(Replay, ALongRunStopsWhenTheGameIsToEnd) {
    std::string drags;
    for (int i = 0; i < 20000; i++) drags += "down 2 3\nmove " + std::to_string(i % 300) + " 15\nup 335 15\n";
    Scratch scratch;
    WindowGame game;
    ASSERT_EQ(game.recorder.Create((scratch.dir / "ended.txt").string(), "1", 0), "");
    int asked = 0;
    game.session.EndWhen([&] { return ++asked == 3; });
    game.Start(Load("key o\n" + drags + "tick 5\n"));
    EXPECT_EQ(asked, 3) << "asked every few thousand steps, and no more once it said yes";
    game.Ticks(2);  // nothing more plays
    game.session.Close();
    const std::string text = ReadAll(scratch.dir / "ended.txt");
    const size_t events = size_t(std::count(text.begin(), text.end(), '\n')) - 3;  // the header, the hash
    EXPECT_GT(events, 4096u);
    EXPECT_LT(events, 60001u);
    EXPECT_EQ(TicksIn(text), 0);
    EXPECT_EQ(PlayWithRunner(text).status, 0) << PlayWithRunner(text).err;
}

// ---- The committed recordings ---------------------------------------------

// Each is a game whose every hash this build must reproduce: one played in
// the window, the scripted sessions, a whole game without input.
TEST(Recordings, EveryCommittedRecordingHoldsToItsLastHash) {
    int played = 0;
    for (const auto& e : fs::directory_iterator(fs::path(KORVANE_SOURCE_DIR) / "tests" / "recordings")) {
        if (e.path().extension() != ".txt") continue;
        SCOPED_TRACE(e.path().filename().string());
        const std::string text = ReadAll(e.path());
        EXPECT_NE(text.find("\nhash "), std::string::npos) << "a recording without a check";
        const Played p = PlayWithRunner(text);
        EXPECT_EQ(p.status, 0) << p.err;
        played++;
    }
    EXPECT_GE(played, 2);
}

}  // namespace
