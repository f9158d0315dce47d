#include "app/Replay.h"

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "app/Options.h"
#include "app/Recorder.h"

std::string LoadReplay(std::istream& in, std::vector<ReplayStep>& steps) {
    steps.clear();
    ScriptCommand c;
    std::string error;
    for (long n = 1; ReadCommand(in, c, error); n++) {
        if (!error.empty()) return "line " + std::to_string(n) + ": " + error;
        switch (c.op) {
        case ScriptCommand::Tick:
            if (c.x == 0) break;
            [[fallthrough]];
        case ScriptCommand::Down:
        case ScriptCommand::Move:
        case ScriptCommand::Up:
        case ScriptCommand::Key:
        case ScriptCommand::CheckHash: steps.push_back({c.op, c.x, c.y, c.hash, n}); break;
        default: break;
        }
    }
    if (in.bad()) return "cannot read the script";
    return "";
}

GameDriver::GameDriver(TForm1& form, Recorder* recorder, std::vector<ReplayStep> replay, std::ostream& out,
                       std::ostream& err)
    : form_(form), recorder_(recorder), replay_(std::move(replay)), out_(out), err_(err) {}

void GameDriver::Start() {
    if (replay_.empty()) return;
    PlayUpToTick();
    if (!Replaying()) out_ << "korvane: the replay is over before its first tick; the game is live" << std::endl;
}

void GameDriver::Timer() {
    if (!Replaying()) {
        Tick();
        return;
    }
    // After Start and after every timer event of a replay, the step due is a
    // tick, so each timer event runs exactly one, then what follows it.
    Tick();
    if (++ticked_ == replay_[next_].x) next_++, ticked_ = 0;
    PlayUpToTick();
    justOver_ = !Replaying();
}

void GameDriver::Shown() {
    if (!justOver_) return;
    justOver_ = false;
    out_ << "korvane: the replay is over after tick " << ticks_ << "; the game is live" << std::endl;
}

void GameDriver::MouseDown(int32_t x, int32_t y) {
    if (!Replaying()) Send(ScriptCommand::Down, x, y);
}
void GameDriver::MouseMove(int32_t x, int32_t y) {
    if (!Replaying()) Send(ScriptCommand::Move, x, y);
}
void GameDriver::MouseUp(int32_t x, int32_t y) {
    if (!Replaying()) Send(ScriptCommand::Up, x, y);
}
void GameDriver::Key(char c) {
    if (!Replaying()) Send(ScriptCommand::Key, static_cast<unsigned char>(c), 0);
}

void GameDriver::Close() {
    if (recorder_) recorder_->Close(form_);
}

void GameDriver::Tick() {
    ticks_++;
    form_.Timer1Timer();
    if (recorder_) recorder_->Tick(form_);
}

void GameDriver::Send(ScriptCommand::Op op, int32_t x, int32_t y) {
    SendEvent(form_, op, x, y);
    if (!recorder_) return;
    switch (op) {
    case ScriptCommand::Down: recorder_->MouseDown(x, y); break;
    case ScriptCommand::Move: recorder_->MouseMove(x, y); break;
    case ScriptCommand::Up: recorder_->MouseUp(x, y); break;
    case ScriptCommand::Key: recorder_->Key(char(x)); break;
    default: break;
    }
}

void GameDriver::PlayUpToTick() {
    for (; next_ < replay_.size() && replay_[next_].op != ScriptCommand::Tick; next_++) {
        const ReplayStep& s = replay_[next_];
        if (s.op == ScriptCommand::CheckHash) {
            uint64_t h = StateHash(form_);
            if (h != s.hash) err_ << "line " << s.line << ": " << HashMismatch(h, s.hash) << '\n';
        } else {
            Send(s.op, s.x, s.y);
        }
    }
}

std::optional<int> PrepareGame(const Options& options, Recorder& recorder, std::vector<ReplayStep>& replay,
                               std::ostream& err) {
    if (!options.Replay.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options.Replay, ec)) {
            err << "korvane: cannot read the replay " << options.Replay << ": it is a directory\n";
            return 2;
        }
        std::ifstream file(options.Replay, std::ios::binary);
        if (!file) {
            err << "korvane: cannot open the replay " << options.Replay << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        std::string e = LoadReplay(file, replay);
        if (!e.empty()) {
            err << e << '\n';
            return 2;
        }
    }
    if (!options.Record.empty()) {
        std::string e = recorder.Create(options.Record, ProgramVersion, std::time(nullptr));
        if (!e.empty()) {
            err << e << '\n';
            return 1;
        }
        // Past a limit on the size of files, a write is to fail like one to a
        // full disk and end the recording, not end the game.
        signal(SIGXFSZ, SIG_IGN);
    }
    return std::nullopt;
}

DiscardUnlessPlayed::~DiscardUnlessPlayed() {
    if (!played) recorder.Discard();
}
