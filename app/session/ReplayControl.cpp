#include "app/session/ReplayControl.h"

#include <algorithm>
#include <istream>
#include <ostream>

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

// The game at a position: its whole state and where in the recording it
// stands. Taken just after a tick, the steps that follow it are still to
// come (next is one of them); taken at the position on screen, they have
// been played and next is a run of ticks.
struct ReplayControl::Kept {
    GameState state;
    size_t next;
    int32_t ticked;
    int64_t position;
};

ReplayControl::ReplayControl(FormDriver& game, std::vector<ReplayStep> steps, Recording* recording,
                             std::ostream& out, std::ostream& err)
    : game_(game), form_(game.Form()), steps_(std::move(steps)), recording_(recording), out_(out),
      err_(err) {
    for (const ReplayStep& s : steps_)
        if (s.op == ScriptCommand::Tick) length_ += s.x;
    // As close together as the budget allows for this length: kept_ then
    // never holds more than `most` states.
    const int64_t most = int64_t(StateBudget / sizeof(Kept));
    interval_ = std::max(MinInterval, (length_ + most - 2) / (most - 1));
    kept_.reserve(size_t(length_ / interval_ + 1));
    // The hashes grow with what is played, never with the length the
    // script claims (a few bytes may claim a length of years).
}

ReplayControl::~ReplayControl() = default;

size_t ReplayControl::MemoryKept() const {
    return kept_.capacity() * sizeof(Kept) + hashes_.capacity() * sizeof(uint64_t) +
           (ahead_ ? sizeof(Kept) : 0) + (here_ ? sizeof(Kept) : 0);
}

void ReplayControl::Capture(Kept& k) const {
    k.state = form_.State;
    k.next = next_;
    k.ticked = ticked_;
    k.position = position_;
}

void ReplayControl::Restore(const Kept& k) {
    form_.State = k.state;
    next_ = k.next;
    ticked_ = k.ticked;
    position_ = k.position;
}

void ReplayControl::Start() {
    kept_.emplace_back();
    Capture(kept_.back());
    ApplyUpToTick(Pass::Play);
    Tell();
    if (AtEnd()) {
        live_ = true;
        out_ << "korvane: the replay is over before its first tick; the game is live" << std::endl;
    }
}

// The steps from the cursor up to the next run of ticks: the events, and
// the hash lines, checked the first time the game passes them.
void ReplayControl::ApplyUpToTick(Pass pass) {
    // The hash of the game as it stands, while no event has changed it: a
    // script may check it many times over.
    bool known = false;
    uint64_t h = 0;
    for (; next_ < steps_.size() && steps_[next_].op != ScriptCommand::Tick && !Ending(); next_++) {
        const ReplayStep& s = steps_[next_];
        if (s.op != ScriptCommand::CheckHash) {
            const ScriptCommand e{.op = s.op, .x = s.x, .y = s.y};
            if (pass == Pass::Through) HandEvent(form_, e);
            else game_.Send(e, pass == Pass::Play);
            known = false;
        } else if (next_ >= checked_) {
            if (!known) h = StateHash(form_.State), known = true;
            if (h != s.hash) failures_.emplace_back(next_, h);
        }
    }
    checked_ = std::max(checked_, next_);
}

// Whether the game is about to end, asked of the host every few thousand
// steps; from then on the replay plays nothing more.
bool ReplayControl::Ending() {
    if (!ending_ && ++sinceAsked_ % 4096 == 0) ending_ = game_.EndAsked();
    return ending_;
}

// One tick of the recording, the cursor at a run of ticks. A tick beyond
// any the game has been to leaves what later seeks and recordings need.
void ReplayControl::PlayTick(Pass pass) {
    if (pass == Pass::Play) game_.Tick();
    else form_.Timer1Timer();
    position_++;
    if (++ticked_ == steps_[next_].x) next_++, ticked_ = 0;
    if (position_ <= passed_) return;
    passed_ = position_;
    if (OnPassed) OnPassed(form_.world, position_);
    if (position_ % interval_ == 0) {
        kept_.emplace_back();
        Capture(kept_.back());
    }
    if (recording_ && position_ % Recording::HashEvery == 0) hashes_.push_back(StateHash(form_.State));
}

// On from the state at hand to tick t, nothing painted or recorded: the
// game just after that tick, what follows it still to come.
void ReplayControl::PassTo(int64_t t) {
    while (position_ < t && !Ending()) {
        ApplyUpToTick(Pass::Through);
        if (ending_) return;
        PlayTick(Pass::Through);
    }
}

// The hash lines that did not hold, up to the cursor, that are not yet told.
void ReplayControl::Tell() {
    for (; told_ < failures_.size() && failures_[told_].first < next_; told_++) {
        const ReplayStep& s = steps_[failures_[told_].first];
        err_ << "line " << s.line << ": " << HashMismatch(failures_[told_].second, s.hash) << '\n';
    }
}

void ReplayControl::GoLive() {
    live_ = true;
    justOver_ = true;
    paused_ = false;
    speed_ = NormalSpeed;
    kept_ = {};
    hashes_ = {};
    ahead_.reset();
    here_.reset();
}

void ReplayControl::Timer() {
    if (live_ || paused_ || ending_) return;
    // Only the last tick's picture is shown, and so painted (the session
    // paints when the host asks for the picture).
    for (int32_t i = 0; i < ReplaySpeeds[speed_].Ticks && !AtEnd() && !ending_; i++) {
        PlayTick(Pass::Play);
        ApplyUpToTick(Pass::Play);
    }
    Tell();
    if (AtEnd()) GoLive();
}

void ReplayControl::Shown() {
    if (!justOver_) return;
    justOver_ = false;
    out_ << "korvane: the replay is over after tick " << position_ << "; the game is live" << std::endl;
}

void ReplayControl::TogglePause() {
    if (live_) return;
    paused_ = !paused_;
    if (!paused_ && AtEnd()) GoLive();
}

void ReplayControl::StepForward() {
    if (live_ || !paused_ || AtEnd() || ending_) return;
    PlayTick(Pass::Play);
    ApplyUpToTick(Pass::Play);
    Tell();
}

void ReplayControl::StepBack() {
    if (!live_ && paused_) SeekTo(position_ - 1);
}

void ReplayControl::Faster() {
    if (!live_) speed_ = std::min(speed_ + 1, SpeedCount - 1);
}

void ReplayControl::Slower() {
    if (!live_) speed_ = std::max(speed_ - 1, 0);
}

void ReplayControl::SeekTo(int64_t t) {
    if (live_ || ending_) return;
    t = std::clamp<int64_t>(t, 0, length_);
    replayed_ = 0;
    if (t == position_) return;
    // From the latest of: the state kept at or before t, where WorkAhead
    // stopped, and the game itself when t lies ahead of it.
    const Kept* from = &kept_[size_t(std::min<int64_t>(t / interval_, int64_t(kept_.size()) - 1))];
    if (ahead_ && ahead_->position <= t && ahead_->position > from->position) from = ahead_.get();
    if (position_ > t || position_ < from->position) Restore(*from);
    const int64_t start = position_;
    PassTo(t);
    replayed_ = t - start;
    Land();
}

// The game just after the tick of its position (or before the first): the
// picture of that tick, as the runner paints it, then what follows it.
void ReplayControl::Land() {
    if (position_ == 0) game_.PaintNothing();
    else game_.PaintTheWorld();
    ApplyUpToTick(Pass::Land);
    Rerecord();
    Tell();
    if (AtEnd() && !paused_) GoLive();
}

// The recording written again to hold the replay up to the position: what
// it would hold, had the game played there from the start.
void ReplayControl::Rerecord() {
    if (!recording_) return;
    recording_->Rewind();
    for (size_t i = 0; i < next_ || (i == next_ && ticked_ > 0); i++) {
        const ReplayStep& s = steps_[i];
        if (s.op == ScriptCommand::Tick) recording_->Ticks(i < next_ ? s.x : ticked_, hashes_);
        else if (s.op != ScriptCommand::CheckHash)  // the recording has hash lines of its own
            recording_->Event({.op = s.op, .x = s.x, .y = s.y});
    }
    recording_->Commit();
}

void ReplayControl::TakeOver() {
    if (live_) return;
    steps_.resize(next_);
    steps_.shrink_to_fit();
    GoLive();
    justOver_ = false;
    out_ << "korvane: play on after tick " << position_ << " of the replay; the game is live" << std::endl;
}

void ReplayControl::WorkAhead(int64_t ticks) {
    if (live_ || ending_ || passed_ >= length_ || ticks <= 0) return;
    if (!here_) here_ = std::make_unique<Kept>();
    Capture(*here_);
    // On from the furthest state at hand.
    const Kept* from = &kept_.back();
    if (ahead_ && ahead_->position > from->position) from = ahead_.get();
    if (position_ < from->position) Restore(*from);
    PassTo(std::min(length_, passed_ + ticks));
    if (!ahead_) ahead_ = std::make_unique<Kept>();
    Capture(*ahead_);
    Restore(*here_);
}
