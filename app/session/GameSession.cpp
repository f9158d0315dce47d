/*
 * Routes the host's timer and input events to whichever part drives the game now: a replay while
 * it plays, the live time controls if steering is on, else the form driver directly. Start picks
 * the first of these, and Live() makes the hand-over from a finished replay the first time it is
 * asked. Player input is dropped while a replay plays.
 */
#include "app/session/GameSession.h"

#include <cstdint>
#include <ostream>

GameSession::GameSession(ClientArea& client) : game_(client) {}

GameSession::GameSession(ClientArea& client, const PictureAssets& assets) : game_(client, assets) {}

// Members go in reverse order of declaration, so live_ goes before the timeline it refers to, and
// game_ goes last.
GameSession::~GameSession() = default;

void GameSession::Create() { game_.Form().FormCreate(); }

void GameSession::Start(std::optional<std::vector<ReplayStep>> replay, Recording* recording, std::ostream& out,
                        std::ostream& err) {
    game_.RecordTo(recording);
    if (!replay) {
        if (!steer_) return;
        own_ = std::make_unique<Timeline>(game_, std::vector<ReplayStep>{}, recording);
        own_->Grow();
        own_->Begin();
        live_ = std::make_unique<LiveControl>(game_, *own_);
        return;
    }
    replay_ = std::make_unique<ReplayControl>(game_, std::move(*replay), recording, out, err);
    // Must be set before a take-over, which otherwise forgets the timeline that Live() goes on
    // with.
    if (steer_) replay_->KeepHistory();
    replay_->Start();
}

// A replay over or taken over goes on as a live game in the same timeline:
// its time controls go back into the replay's part as well.
LiveControl* GameSession::Live() {
    // Null without steering or while the replay still plays; once made, the same controls are
    // returned.
    if (live_ || !steer_ || !replay_ || replay_->Replaying()) return live_.get();
    Timeline& t = replay_->History();
    t.Cut();
    t.Grow();
    live_ = std::make_unique<LiveControl>(game_, t);
    return live_.get();
}

void GameSession::NewGame(Recording* recording) {
    if (LiveControl* l = Live()) l->NewGame(recording);
}

bool GameSession::Replaying() const { return replay_ && replay_->Replaying(); }

int32_t GameSession::PeriodMs() const {
    if (live_) return live_->PeriodMs();
    return replay_ ? replay_->PeriodMs() : ReplaySpeeds[NormalSpeed].PeriodMs;
}

void GameSession::Tick() {
    // liveTicks_ counts only ticks played without time controls; with them, the position comes
    // from the timeline.
    if (Replaying()) replay_->Timer();
    else if (LiveControl* l = Live()) l->Timer();
    else game_.Tick(), liveTicks_++;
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
    // The cast keeps codes above 127 positive: 0xE9 becomes 233, not -23 where char is signed.
    if (!Replaying()) Event({.op = ScriptCommand::Key, .x = static_cast<unsigned char>(c)});
}

void GameSession::Event(const ScriptCommand& e) {
    if (LiveControl* l = Live()) l->Event(e);
    else game_.Send(e, true);
}

void GameSession::Close() { game_.Close(); }

const Canvas& GameSession::Picture() { return game_.Picture(); }
