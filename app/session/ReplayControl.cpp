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
    justEnded_ = false;
    paused_ = false;
    speed_ = NormalSpeed;
    if (!keepHistory_) timeline_.Forget();
}

// The replay waits at its end, all of it kept, until a seek or TakeOver.
void ReplayControl::ReachEnd() {
    paused_ = true;
    justEnded_ = true;
}

void ReplayControl::Timer() {
    if (live_ || paused_ || Seeking() || timeline_.Ended()) return;
    // Only the last tick's picture is shown, and so painted (the session
    // paints when the host asks for the picture).
    for (int32_t i = 0; i < ReplaySpeeds[speed_].Ticks && !timeline_.AtEnd() && !timeline_.Ended(); i++) {
        timeline_.PlayTick(Pass::Play);
        timeline_.ApplyUpToTick(Pass::Play);
    }
    timeline_.Tell(err_);
    if (timeline_.AtEnd()) ReachEnd();
}

void ReplayControl::Shown() {
    if (!justEnded_) return;
    justEnded_ = false;
    out_ << "korvane: the replay is at its end after tick " << Position() << "; Return plays on" << std::endl;
}

bool ReplayControl::WorkAhead(int64_t ticks) {
    if (live_) return false;
    if (!Seeking()) {
        timeline_.WorkAhead(ticks);
        return false;
    }
    const int64_t before = timeline_.TicksRun();
    const bool landed = timeline_.SeekOn(SeekPerPeriod);
    replayed_ += timeline_.TicksRun() - before;
    if (landed) Land();
    return landed;
}

// Played to its end, the replay has nothing more to play: it waits there.
void ReplayControl::TogglePause() {
    if (live_ || timeline_.AtEnd()) return;
    paused_ = !paused_;
}

void ReplayControl::StepForward() {
    if (live_ || !paused_ || Seeking() || timeline_.AtEnd() || timeline_.Ended()) return;
    timeline_.PlayTick(Pass::Play);
    timeline_.ApplyUpToTick(Pass::Play);
    timeline_.Tell(err_);
}

void ReplayControl::StepBack() {
    if (!live_ && paused_) SeekTo(Target() - 1);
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
    if (t == Position()) {
        timeline_.StopSeeking();  // back where it is: a seek under way is given up
        return;
    }
    const int64_t before = timeline_.TicksRun();
    const bool landed = timeline_.SeekWithin(t, SeekPerPeriod);
    replayed_ = timeline_.TicksRun() - before;
    if (landed) Land();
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
    if (timeline_.AtEnd()) ReachEnd();
}

void ReplayControl::TakeOver() {
    if (live_) return;
    timeline_.StopSeeking();
    timeline_.Cut();
    GoLive();
    out_ << "korvane: play on after tick " << Position() << " of the replay; the game is live" << std::endl;
}
