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
    : form_(form), recorder_(recorder) {
    if (!replay.empty()) replay_ = std::make_unique<ReplayControl>(form, std::move(replay), recorder, out, err);
}

void GameDriver::Start() {
    if (replay_) replay_->Start();
}

void GameDriver::Timer() {
    if (Replaying()) replay_->Timer();
    else Tick();
}

void GameDriver::Shown() {
    if (replay_) replay_->Shown();
}

void GameDriver::MouseDown(int32_t x, int32_t y) {
    if (!Replaying()) HandOn(form_, recorder_, ScriptCommand::Down, x, y);
}
void GameDriver::MouseMove(int32_t x, int32_t y) {
    if (!Replaying()) HandOn(form_, recorder_, ScriptCommand::Move, x, y);
}
void GameDriver::MouseUp(int32_t x, int32_t y) {
    if (!Replaying()) HandOn(form_, recorder_, ScriptCommand::Up, x, y);
}
void GameDriver::Key(char c) {
    if (!Replaying()) HandOn(form_, recorder_, ScriptCommand::Key, static_cast<unsigned char>(c), 0);
}

void GameDriver::Close() {
    if (recorder_) recorder_->Close(form_);
}

void GameDriver::Tick() {
    form_.Timer1Timer();
    if (recorder_) recorder_->Tick(form_);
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
