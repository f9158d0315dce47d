#include "app/session/ReplayControl.h"

#include <algorithm>
#include <ostream>

using Pass = Timeline::Pass;

ReplayControl::ReplayControl(FormDriver& game, std::vector<ReplayStep> steps, Recording* recording,
                             std::ostream& out, std::ostream& err)
    : game_(game), timeline_(game, std::move(steps), recording), out_(out), err_(err) {}

void ReplayControl::Start() {
    timeline_.Begin();
    timeline_.Tell(err_);
    if (timeline_.AtEnd()) {
        live_ = true;
        out_ << "korvane: the replay is over before its first tick; the game is live" << std::endl;
    }
}

void ReplayControl::GoLive() {
    live_ = true;
    justOver_ = true;
    paused_ = false;
    speed_ = NormalSpeed;
    if (!keepHistory_) timeline_.Forget();
}

void ReplayControl::Timer() {
    if (live_ || paused_ || timeline_.Ended()) return;
    // Only the last tick's picture is shown, and so painted (the session
    // paints when the host asks for the picture).
    for (int32_t i = 0; i < ReplaySpeeds[speed_].Ticks && !timeline_.AtEnd() && !timeline_.Ended(); i++) {
        timeline_.PlayTick(Pass::Play);
        timeline_.ApplyUpToTick(Pass::Play);
    }
    timeline_.Tell(err_);
    if (timeline_.AtEnd()) GoLive();
}

void ReplayControl::Shown() {
    if (!justOver_) return;
    justOver_ = false;
    out_ << "korvane: the replay is over after tick " << Position() << "; the game is live" << std::endl;
}

void ReplayControl::WorkAhead(int64_t ticks) {
    if (!live_) timeline_.WorkAhead(ticks);
}

void ReplayControl::TogglePause() {
    if (live_) return;
    paused_ = !paused_;
    if (!paused_ && timeline_.AtEnd()) GoLive();
}

void ReplayControl::StepForward() {
    if (live_ || !paused_ || timeline_.AtEnd() || timeline_.Ended()) return;
    timeline_.PlayTick(Pass::Play);
    timeline_.ApplyUpToTick(Pass::Play);
    timeline_.Tell(err_);
}

void ReplayControl::StepBack() {
    if (!live_ && paused_) SeekTo(Position() - 1);
}

void ReplayControl::Faster() {
    if (!live_) speed_ = std::min(speed_ + 1, SpeedCount - 1);
}

void ReplayControl::Slower() {
    if (!live_) speed_ = std::max(speed_ - 1, 0);
}

void ReplayControl::SeekTo(int64_t t) {
    if (live_ || timeline_.Ended()) return;
    t = std::clamp<int64_t>(t, 0, Length());
    replayed_ = 0;
    if (t == Position()) return;
    replayed_ = timeline_.Seek(t);
    Land();
}

// The game just after the tick of its position (or before the first): the
// picture of that tick, as the runner paints it, then what follows it, and
// the recording written again to hold the replay up to there.
void ReplayControl::Land() {
    if (Position() == 0) game_.PaintNothing();
    else game_.PaintTheWorld();
    timeline_.ApplyUpToTick(Pass::Land);
    timeline_.Rerecord();
    timeline_.Tell(err_);
    if (timeline_.AtEnd() && !paused_) GoLive();
}

void ReplayControl::TakeOver() {
    if (live_) return;
    timeline_.Cut();
    GoLive();
    justOver_ = false;
    out_ << "korvane: play on after tick " << Position() << " of the replay; the game is live" << std::endl;
}
