// The web page's recording, kept as text, against the window's recorder,
// which writes a file: the same game gives the same script, line for line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/record/Recorder.h"
#include "app/record/RecordingWriter.h"
#include "app/session/ReplayControl.h"
#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/Fixture.h"
#include "tests/RandomPlayer.h"
#include "web/TextRecording.h"

namespace {

// Hands the session's recording to both, but the close to the file only:
// the page's recording is then what the page would download at that moment.
class BothRecordings final : public Recording {
public:
    BothRecordings(Recorder& file, TextRecording& text) : file_(file), text_(text) {}
    void Tick(const GameState& s) override { file_.Tick(s), text_.Tick(s); }
    void Event(const ScriptCommand& e) override { file_.Event(e), text_.Event(e); }
    void Close(const GameState& s) override { file_.Close(s); }
    void Rewind() override { file_.Rewind(), text_.Rewind(); }
    void Ticks(int64_t n, const std::vector<uint64_t>& h) override { file_.Ticks(n, h), text_.Ticks(n, h); }
    void Commit() override { file_.Commit(), text_.Commit(); }

private:
    Recorder& file_;
    TextRecording& text_;
};

class SessionTable final : public Table {
public:
    SessionTable(GameSession& s, int64_t ticks) : s_(s), left_(ticks) {}
    const World& Look() const override { return s_.State().world; }
    void Down(int32_t x, int32_t y) override { s_.MouseDown(x, y); }
    void Move(int32_t x, int32_t y) override { s_.MouseMove(x, y); }
    void Up(int32_t x, int32_t y) override { s_.MouseUp(x, y); }
    void Key(char key) override { s_.Key(key); }
    void Ticks(int32_t n) override {
        for (; n > 0 && left_ > 0; n--, left_--) s_.Tick();
    }
    bool Over() const override { return left_ <= 0; }

private:
    GameSession& s_;
    int64_t left_;
};

// The lines after the header comments.
std::string Body(const std::string& text) {
    std::istringstream in(text);
    std::string body;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("#", 0) != 0) body += line + "\n";
    return body;
}

}  // namespace

// Random games, with runs of ticks across the hash lines, drags beyond the
// picture and keys the script cannot carry: what the page keeps is what the
// window writes, and its header says where it was made.
TEST(WebRecording, TheTextIsWhatTheWindowsRecorderWrites) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("korvane-web-recording-" + std::to_string(getpid()) + ".txt");
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::filesystem::remove(file);
        std::ostringstream out, err;
        Recorder recorder(err);
        ASSERT_EQ(recorder.Create(file.string(), "9.8", 1766092145), "");
        TextRecording text("9.8", 1766092145);
        BothRecordings both(recorder, text);
        WindowlessClientArea client;
        GameSession session(client, TestAssets());
        session.Create();
        session.Start({}, &both, out, err);
        SessionTable table(session, 1500);
        Dice dice(seed);
        RandomPlayer(dice).Play(table);
        session.Close();
        EXPECT_EQ(err.str(), "");

        std::ifstream in(file, std::ios::binary);
        std::ostringstream written;
        written << in.rdbuf();
        const std::string kept = text.Script(session.State());
        EXPECT_EQ(kept.rfind("# Trelmo Korvane: a game recorded by the web page of korvane 9.8 on 2025-12-18 21:09:05 UTC\n", 0), 0u);
        EXPECT_EQ(Body(kept), Body(written.str()));
        EXPECT_GT(Body(kept).size(), 200u);
    }
    std::filesystem::remove(file);
}

// A replay watched with seeks back and forth, then taken over: the page's
// recording is written anew at each jump as the window's is.
TEST(WebRecording, AReplaySoughtAndTakenOverIsRecordedAsTheWindowDoes) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("korvane-web-replay-" + std::to_string(getpid()) + ".txt");
    std::string game;
    {
        TextRecording text("9.8", 0);
        WindowlessClientArea client;
        GameSession session(client, TestAssets());
        std::ostringstream out, err;
        session.Create();
        session.Start({}, &text, out, err);
        SessionTable table(session, 900);
        Dice dice(7);
        RandomPlayer(dice).Play(table);
        game = text.Script(session.State());
    }
    std::filesystem::remove(file);
    std::ostringstream out, err;
    Recorder recorder(err);
    ASSERT_EQ(recorder.Create(file.string(), "9.8", 0), "");
    TextRecording text("9.8", 0);
    BothRecordings both(recorder, text);
    std::vector<ReplayStep> steps;
    std::istringstream in(game);
    ASSERT_EQ(LoadReplay(in, steps), "");
    WindowlessClientArea client;
    GameSession session(client, TestAssets());
    session.Create();
    session.Start(std::move(steps), &both, out, err);
    for (int i = 0; i < 30; i++) session.Tick();
    ASSERT_NE(session.Replay(), nullptr);
    session.Replay()->SeekTo(640);
    for (int i = 0; i < 10; i++) session.Tick();
    session.Replay()->SeekTo(123);
    session.Replay()->WorkAhead(1000);
    session.Replay()->TakeOver();
    ASSERT_EQ(session.Replay(), nullptr);
    SessionTable table(session, 300);
    Dice dice(8);
    RandomPlayer(dice).Play(table);
    session.Close();
    EXPECT_EQ(err.str(), "");
    std::ifstream written(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << written.rdbuf();
    EXPECT_EQ(Body(text.Script(session.State())), Body(bytes.str()));
    std::filesystem::remove(file);
}

// The one writer over its two sinks: a game recorded to a file and to a
// string, with jumps back and forth and a take-over, gives the same bytes,
// header and all, at every moment.
TEST(WebRecording, TheFileAndTheStringSinkHoldTheSameBytes) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("korvane-sinks-" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(file);
    std::ifstream recorded(std::string(KORVANE_SOURCE_DIR) + "/tests/recordings/enemy-wins.txt");
    std::vector<ReplayStep> steps;
    ASSERT_EQ(LoadReplay(recorded, steps), "");

    std::ostringstream out, err;
    Recorder recorder(err);
    ASSERT_EQ(recorder.Create(file.string(), "9.8", 1766092145), "");
    StringSink text;
    RecordingWriter writer(text, &err);
    ASSERT_EQ(writer.Begin(RecordingHeader(RecordedBy::Window, "9.8", 1766092145)), 0);
    class Both final : public Recording {
    public:
        Both(Recording& a, Recording& b) : a_(a), b_(b) {}
        void Tick(const GameState& s) override { a_.Tick(s), b_.Tick(s); }
        void Event(const ScriptCommand& e) override { a_.Event(e), b_.Event(e); }
        void Close(const GameState& s) override { a_.Close(s), b_.Close(s); }
        void Rewind() override { a_.Rewind(), b_.Rewind(); }
        void Ticks(int64_t n, const std::vector<uint64_t>& h) override { a_.Ticks(n, h), b_.Ticks(n, h); }
        void Commit() override { a_.Commit(), b_.Commit(); }

    private:
        Recording &a_, &b_;
    } both(recorder, writer);
    const auto written = [&] {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };

    WindowlessClientArea client;
    GameSession session(client, TestAssets());
    session.Create();
    session.Start(std::move(steps), &both, out, err);
    for (int i = 0; i < 130; i++) session.Tick();
    EXPECT_EQ(written(), text.Bytes());
    session.Replay()->SeekTo(700);
    EXPECT_EQ(written(), text.Bytes());
    for (int i = 0; i < 10; i++) session.Tick();
    session.Replay()->SeekTo(250);
    EXPECT_EQ(written(), text.Bytes());
    session.Replay()->TakeOver();
    SessionTable table(session, 400);
    Dice dice(9);
    RandomPlayer(dice).Play(table);
    session.Close();
    EXPECT_EQ(err.str(), "");
    const std::string bytes = written();
    EXPECT_EQ(bytes, text.Bytes());
    EXPECT_EQ(bytes.rfind("# Trelmo Korvane: a game recorded by korvane 9.8 on 2025-12-18 21:09:05 UTC\n", 0), 0u);
    EXPECT_GT(bytes.size(), 1000u);
    std::filesystem::remove(file);
}
