/*
 * Feeds the game from a replay while one lasts and from the player after that, and copies events
 * and ticks to the recorder. In GameDriver the form changes only through Tick and Send, which drop
 * the stored hash first and tell the recorder last. A timer event plays what is still behind, then
 * one tick, then events that follow it. PrepareGame belongs before all this: it loads the replay
 * and creates the recording, which DiscardUnlessPlayed removes if no game came of it.
 */
#include "app/Replay.h"

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/Options.h"
#include "app/Recorder.h"

GameDriver::GameDriver(TForm1& form, Recorder* recorder, ReplayReader* replay, std::ostream& out,
                       std::ostream& err)
    : form_(form), recorder_(recorder), replay_(replay), out_(out), err_(err) {}

void GameDriver::Start() { CatchUp(INT64_MAX); }

bool GameDriver::Behind() const { return Replaying() && replay_->Due()->op != ScriptCommand::Tick; }

void GameDriver::CatchUp(int64_t steps) {
    for (; steps > 0 && Behind(); steps--) {
        const ReplayStep& s = *replay_->Due();
        if (s.op == ScriptCommand::CheckHash) {
            // Several hash lines in a row cost one StateHash, as nothing between them changes the
            // game. A mismatch is reported and the replay plays on.
            if (!hashKnown_) hash_ = StateHash(form_), hashKnown_ = true;
            if (hash_ != s.hash) err_ << "line " << s.line << ": " << HashMismatch(hash_, s.hash) << '\n';
        } else {
            Send(s.op, s.x, s.y);
        }
        replay_->Next();
    }
    Over();
}

void GameDriver::Timer(int64_t steps) {
    CatchUp(INT64_MAX);
    // Once caught up, the step due is a tick, so each timer event runs
    // exactly one, then what follows it.
    const bool replaying = Replaying();
    Tick();
    // With a step of 3 ticks, two timer events leave it due with ticked_ at 1 and then 2; the
    // third moves on and resets the count to 0.
    if (replaying && ++ticked_ == replay_->Due()->ticks) replay_->Next(), ticked_ = 0;
    CatchUp(steps);
}

// Once the replay has come to its end: told once, before the first tick at
// once, else once the picture of the last tick is shown.
void GameDriver::Over() {
    if (!replay_ || told_ || Replaying()) return;
    told_ = true;
    if (!replay_->Fault().empty()) err_ << replay_->Fault() << '\n';
    if (ticks_ == 0) out_ << "korvane: the replay is over before its first tick; the game is live" << std::endl;
    else justOver_ = true;
}

void GameDriver::Shown() {
    if (!justOver_) return;
    justOver_ = false;
    // ticks_ is read now, so Shown has to come before the next Timer for the number to be that of
    // the replay's last tick.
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
    // Through unsigned char a key above 127 stays positive as an int; char(x) in Send turns it
    // back.
    if (!Replaying()) Send(ScriptCommand::Key, static_cast<unsigned char>(c), 0);
}

void GameDriver::Close() {
    if (recorder_) recorder_->Close(form_);
}

void GameDriver::Tick() {
    ticks_++;
    hashKnown_ = false;
    // The form goes first: Recorder::Tick may hash it, and that hash must be of the state after
    // this tick.
    form_.Timer1Timer();
    if (recorder_) recorder_->Tick(form_);
}

void GameDriver::Send(ScriptCommand::Op op, int32_t x, int32_t y) {
    hashKnown_ = false;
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

std::optional<int> PrepareGame(const Options& options, Recorder& recorder, ReplayReader& replay,
                               std::ostream& err, const std::function<bool()>& goOn) {
    // The replay comes first, so one that is refused leaves no new recording file behind.
    if (!options.Replay.empty()) {
        const std::string name = QuotedName(options.Replay);
        std::error_code ec;
        if (std::filesystem::is_directory(options.Replay, ec)) {
            err << "korvane: cannot read the replay " << name << ": it is a directory\n";
            return 2;
        }
        const bool file = std::filesystem::is_regular_file(options.Replay, ec);
        auto opened = std::make_unique<std::ifstream>(options.Replay, std::ios::binary);
        if (!*opened) {
            err << "korvane: cannot open the replay " << name << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        std::unique_ptr<std::istream> in = std::move(opened);
        if (!file) {
            // A pipe can be read but once: whole, now, and only so far.
            std::string text;
            text.reserve(MaxPipedReplay);  // one block, filled as it is read
            char block[1 << 16];
            // The last, short block sets the fail state yet holds data, so gcount decides and not
            // the stream.
            while (in->read(block, sizeof block), in->gcount() > 0) {
                // Checked before the append: exactly 32 MB, 33554432 bytes, still passes and one
                // byte more does not.
                if (text.size() + size_t(in->gcount()) > MaxPipedReplay) {
                    err << "korvane: the replay " << name << " is longer than " << (MaxPipedReplay >> 20)
                        << " MB and no file; a replay that long plays from a file\n";
                    return 2;
                }
                text.append(block, size_t(in->gcount()));
                if (goOn && !goOn()) return 0;
            }
            if (in->bad()) {
                err << "korvane: cannot read the replay " << name << '\n';
                return 2;
            }
            in = std::make_unique<std::istringstream>(std::move(text));
        }
        std::string e = replay.Load(std::move(in), goOn);
        // Asked before e is looked at: a reading stopped on request leaves with status 0 and no
        // message, whatever Load returned.
        if (goOn && !goOn()) return 0;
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
    // Discard does nothing once the recorder is closed or if it never opened, so only a recording
    // still open is removed.
    if (!played) recorder.Discard();
}
