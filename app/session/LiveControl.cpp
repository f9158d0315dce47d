#include "app/session/LiveControl.h"

#include <algorithm>

void LiveControl::Timer() {
    if (paused_ || timeline_.Ended()) return;
    // Only the last tick's picture is shown, and so painted.
    for (int32_t i = 0; i < ReplaySpeeds[speed_].Ticks && !timeline_.Ended(); i++) timeline_.WriteTick();
}

void LiveControl::Event(const ScriptCommand& e) {
    if (!timeline_.Ended()) timeline_.WriteEvent(e);
}

void LiveControl::TogglePause() { paused_ = !paused_; }
void LiveControl::Faster() { speed_ = std::min(speed_ + 1, Fastest); }
void LiveControl::Slower() { speed_ = std::max(speed_ - 1, Slowest); }

void LiveControl::Back(int64_t ticks) {
    paused_ = true;
    MoveTo(Position() - ticks);
}

void LiveControl::StepBack() {
    if (paused_) MoveTo(Position() - 1);
}

void LiveControl::On(int64_t ticks) { MoveTo(std::min(Position() + ticks, Length())); }

void LiveControl::StepForward() {
    if (paused_) MoveTo(Position() + 1);
}

// As a replay's seek lands: the picture of that tick, as the runner paints
// it, then the events that followed it, and the recording written again to
// hold the game up to there.
void LiveControl::MoveTo(int64_t t) {
    t = std::clamp<int64_t>(t, 0, Length());
    replayed_ = 0;
    if (t == Position() || timeline_.Ended()) return;
    replayed_ = timeline_.Seek(t);
    if (Position() == 0) game_.PaintNothing();
    else game_.PaintTheWorld();
    timeline_.ApplyUpToTick(Timeline::Pass::Land);
    timeline_.Rerecord();
}

void LiveControl::NewGame(Recording* recording) {
    timeline_.RecordTo(recording);
    timeline_.Restart();
    game_.PaintNothing();
    paused_ = false;
    speed_ = NormalSpeed;
    replayed_ = 0;
}
