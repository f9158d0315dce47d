#include "app/session/GameSession.h"

#include <istream>
#include <ostream>


std::string LoadReplay(std::istream& in, std::vector<ReplayStep>& steps) {
    steps.clear();
    ScriptCommand c;
    std::string error;
    for (long n = 1; ReadCommand(in, c, error); n++) {
        if (!error.empty()) return "line " + std::to_string(n) + ": " + error;
        if (c.op == ScriptCommand::Nothing || (c.op == ScriptCommand::Tick && c.x == 0)) continue;
        const CommandReach reach = CommandOf(c.op).reach;
        if (reach == CommandReach::Tick || reach == CommandReach::Event || reach == CommandReach::Checks)
            steps.push_back({c.op, c.x, c.y, c.hash, n});
    }
    if (in.bad()) return "cannot read the script";
    return "";
}

GameSession::GameSession(ClientArea& client) : form_(client) {}

GameSession::GameSession(ClientArea& client, const PictureAssets& assets) : form_(client, assets) {}

void GameSession::Create() { form_.FormCreate(); }

void GameSession::Start(std::vector<ReplayStep> replay, Recording* recording, std::ostream& out,
                        std::ostream& err) {
    replay_ = std::move(replay);
    recording_ = recording;
    out_ = &out;
    err_ = &err;
    if (replay_.empty()) return;
    PlayUpToTick();
    if (!Replaying()) out << "korvane: the replay is over before its first tick; the game is live" << std::endl;
}

void GameSession::Tick() {
    const bool replaying = Replaying();
    ticks_++;
    if (form_.world.Running) {
        form_.SimulateTick();  // Picture() paints it: the painting is the tick's last phase
        painted_ = Painted::FromTheWorld;
    }
    if (recording_) recording_->Tick(form_.State);
    if (!replaying) return;
    // After Start and after every timer event of a replay, the step due is a
    // tick, so each timer event runs exactly one, then what follows it.
    if (++ticked_ == replay_[next_].x) next_++, ticked_ = 0;
    PlayUpToTick();
    justOver_ = !Replaying();
}

void GameSession::Shown() {
    if (!justOver_) return;
    justOver_ = false;
    *out_ << "korvane: the replay is over after tick " << ticks_ << "; the game is live" << std::endl;
}

void GameSession::MouseDown(int32_t x, int32_t y) {
    if (!Replaying()) Event({.op = ScriptCommand::Down, .x = x, .y = y});
}
void GameSession::MouseMove(int32_t x, int32_t y) {
    if (!Replaying()) Event({.op = ScriptCommand::Move, .x = x, .y = y});
}
void GameSession::MouseUp(int32_t x, int32_t y) {
    if (!Replaying()) Event({.op = ScriptCommand::Up, .x = x, .y = y});
}
void GameSession::Key(char c) {
    if (!Replaying()) Event({.op = ScriptCommand::Key, .x = static_cast<unsigned char>(c)});
}

void GameSession::Event(const ScriptCommand& e) {
    if (painted_ == Painted::FromTheWorld) {
        copy_ = form_.world;
        painted_ = Painted::FromTheCopy;
    }
    switch (e.op) {
    case ScriptCommand::Down: form_.Image1MouseDown(e.x, e.y); break;
    case ScriptCommand::Move: form_.Image1MouseMove(e.x, e.y); break;
    case ScriptCommand::Up: form_.Image1MouseUp(e.x, e.y); break;
    case ScriptCommand::Key: form_.FormKeyPress(char(e.x)); break;
    default: return;  // no event
    }
    if (recording_) recording_->Event(e);
}

void GameSession::Close() {
    if (recording_) recording_->Close(form_.State);
}

const Canvas& GameSession::Picture() {
    if (painted_ == Painted::FromTheWorld) form_.PaintFrame();
    if (painted_ == Painted::FromTheCopy) form_.painter.Paint(copy_, form_.Image1, form_.ImageList1, form_.ImageList2);
    painted_ = Painted::Yes;
    return form_.Image1;
}

void GameSession::Restore(const GameState& state) {
    form_.State = state;
    painted_ = Painted::FromTheWorld;
}

void GameSession::PlayUpToTick() {
    for (; next_ < replay_.size() && replay_[next_].op != ScriptCommand::Tick; next_++) {
        const ReplayStep& s = replay_[next_];
        if (s.op == ScriptCommand::CheckHash) {
            const uint64_t h = StateHash(form_.State);
            if (h != s.hash) *err_ << "line " << s.line << ": " << HashMismatch(h, s.hash) << '\n';
        } else {
            Event({.op = s.op, .x = s.x, .y = s.y});
        }
    }
}
