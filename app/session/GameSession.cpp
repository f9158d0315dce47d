#include "app/session/GameSession.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "app/session/ReplayControl.h"

std::string LoadReplay(std::istream& in, std::vector<ReplayStep>& steps, const std::function<bool()>& goOn) {
    steps.clear();
    ScriptCommand c;
    std::string error;
    for (long n = 1; ReadCommand(in, c, error); n++) {
        if (!error.empty()) return "line " + std::to_string(n) + ": " + error;
        if (goOn && n % 4096 == 0 && !goOn()) return "";
        if (c.op == ScriptCommand::Nothing || (c.op == ScriptCommand::Tick && c.x == 0)) continue;
        const CommandReach reach = CommandOf(c.op).reach;
        if (reach != CommandReach::Tick && reach != CommandReach::Event && reach != CommandReach::Checks) continue;
        // A run of tick lines (a script need not write one line a run, as a
        // recording does) is one step, as long as its count fits.
        if (c.op == ScriptCommand::Tick && !steps.empty() && steps.back().op == ScriptCommand::Tick &&
            steps.back().x <= INT32_MAX - c.x) {
            steps.back().x += c.x;
            continue;
        }
        if (steps.size() == MaxReplaySteps)
            return "line " + std::to_string(n) + ": more than " + std::to_string(MaxReplaySteps) +
                   " steps (events, hash checks, runs of ticks), more than the window keeps of a replay; "
                   "korvane-headless plays it";
        steps.push_back({c.op, c.x, c.y, c.hash, n});
    }
    if (in.bad()) return "cannot read the script";
    return "";
}

GameSession::GameSession(ClientArea& client) : form_(client) {}

GameSession::GameSession(ClientArea& client, const PictureAssets& assets) : form_(client, assets) {}

GameSession::~GameSession() = default;

void GameSession::Create() { form_.FormCreate(); }

void GameSession::Start(std::optional<std::vector<ReplayStep>> replay, Recording* recording, std::ostream& out,
                        std::ostream& err) {
    recording_ = recording;
    if (!replay) return;
    replay_ = std::make_unique<ReplayControl>(*this, std::move(*replay), recording, out, err);
    replay_->Start();
}

bool GameSession::Replaying() const { return replay_ && replay_->Replaying(); }

int32_t GameSession::PeriodMs() const { return replay_ ? replay_->PeriodMs() : ReplaySpeeds[NormalSpeed].PeriodMs; }

void GameSession::Tick() {
    if (Replaying()) replay_->Timer();
    else TickOnce();
}

void GameSession::TickOnce() {
    if (form_.world.Running) {
        form_.SimulateTick();  // Picture() paints it: the painting is the tick's last phase
        painted_ = Painted::FromTheWorld;
    }
    if (recording_) recording_->Tick(form_.State);
}

void GameSession::Shown() {
    if (replay_) replay_->Shown();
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

void GameSession::Event(const ScriptCommand& e) { Send(e, true); }

void GameSession::Send(const ScriptCommand& e, bool record) {
    if (painted_ == Painted::FromTheWorld) {
        copy_ = form_.world;
        painted_ = Painted::FromTheCopy;
    }
    if (!HandEvent(form_, e)) return;  // no event
    if (record && recording_) recording_->Event(e);
}

bool HandEvent(TForm1& form, const ScriptCommand& e) {
    switch (e.op) {
    case ScriptCommand::Down: form.Image1MouseDown(e.x, e.y); return true;
    case ScriptCommand::Move: form.Image1MouseMove(e.x, e.y); return true;
    case ScriptCommand::Up: form.Image1MouseUp(e.x, e.y); return true;
    case ScriptCommand::Key: form.FormKeyPress(char(e.x)); return true;
    default: return false;
    }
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

void GameSession::PaintNothing() {
    form_.Image1.SetBrushColor({0, 0, 0});
    form_.Image1.FillRect(0, 0, Canvas::Width, Canvas::Height);
    form_.painter.Invalidate();  // drawn past the painter: the next picture is painted whole
    painted_ = Painted::Yes;
}
