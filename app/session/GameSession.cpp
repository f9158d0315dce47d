#include "app/session/GameSession.h"

#include <cstdint>
#include <ostream>

GameSession::GameSession(ClientArea& client) : game_(client) {}

GameSession::GameSession(ClientArea& client, const PictureAssets& assets) : game_(client, assets) {}

GameSession::~GameSession() = default;

void GameSession::Create() { game_.Form().FormCreate(); }

void GameSession::Start(std::optional<std::vector<ReplayStep>> replay, Recording* recording, std::ostream& out,
                        std::ostream& err) {
    game_.RecordTo(recording);
    if (!replay) return;
    replay_ = std::make_unique<ReplayControl>(game_, std::move(*replay), recording, out, err);
    replay_->Start();
}

bool GameSession::Replaying() const { return replay_ && replay_->Replaying(); }

int32_t GameSession::PeriodMs() const { return replay_ ? replay_->PeriodMs() : ReplaySpeeds[NormalSpeed].PeriodMs; }

void GameSession::Tick() {
    if (Replaying()) replay_->Timer();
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
    if (!Replaying()) Event({.op = ScriptCommand::Key, .x = static_cast<unsigned char>(c)});
}

void GameSession::Event(const ScriptCommand& e) { game_.Send(e, true); }

void GameSession::Close() { game_.Close(); }

const Canvas& GameSession::Picture() { return game_.Picture(); }
