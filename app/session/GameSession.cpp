#include "app/session/GameSession.h"

#include <istream>
#include <ostream>

#include "view/MapView.h"

GameSession::GameSession(ClientArea& client) : form_(client) {}

GameSession::GameSession(ClientArea& client, const PictureAssets& assets) : form_(client, assets) {}

void GameSession::Create() { form_.FormCreate(); }

void GameSession::Start(ReplayReader* replay, Recording* recording, std::ostream& out, std::ostream& err,
                        int64_t steps) {
    replay_ = replay;
    recording_ = recording;
    out_ = &out;
    err_ = &err;
    CatchUp(steps);
}

void GameSession::CatchUp(int64_t steps) {
    for (; steps > 0 && Behind(); steps--) {
        const ReplayStep& s = *replay_->Due();
        if (s.op == ScriptCommand::CheckHash) {
            if (!hashKnown_) hash_ = StateHash(form_.State), hashKnown_ = true;
            if (hash_ != s.hash) *err_ << "line " << s.line << ": " << HashMismatch(hash_, s.hash) << '\n';
        } else {
            Event({.op = s.op, .x = s.x, .y = s.y});
        }
        replay_->Next();
    }
    Over();
}

void GameSession::Tick(int64_t steps) {
    CatchUp(INT64_MAX);
    const bool replaying = Replaying();
    ticks_++;
    hashKnown_ = false;
    if (form_.world.Running) {
        form_.SimulateTick();  // Picture() paints it: the painting is the tick's last phase
        painted_ = Painted::FromTheWorld;
    }
    if (recording_) recording_->Tick(form_.State);
    // Once caught up, the step due is a tick, so each timer event runs
    // exactly one, then what follows it.
    if (replaying && ++ticked_ == replay_->Due()->ticks) replay_->Next(), ticked_ = 0;
    CatchUp(steps);
}

// Once the replay has come to its end: told once, before the first tick at
// once, else once the picture of the last tick is shown.
void GameSession::Over() {
    if (!replay_ || told_ || Replaying()) return;
    told_ = true;
    if (!replay_->Fault().empty()) *err_ << replay_->Fault() << '\n';
    if (ticks_ == 0) *out_ << "korvane: the replay is over before its first tick; the game is live" << std::endl;
    else justOver_ = true;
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
    hashKnown_ = false;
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
    if (painted_ == Painted::FromTheCopy) PaintFrame(copy_, form_.Image1, form_.ImageList1, form_.ImageList2);
    painted_ = Painted::Yes;
    return form_.Image1;
}

void GameSession::Restore(const GameState& state) {
    form_.State = state;
    hashKnown_ = false;
    painted_ = Painted::FromTheWorld;
}
