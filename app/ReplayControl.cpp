#include "app/ReplayControl.h"

#include <algorithm>
#include <ostream>

#include "app/Recorder.h"

// The game at a position: what a tick depends on (the World and the random
// source) and where in the recording it stands. Taken just after a tick, the
// steps that follow it are still to come (next is one of them); taken at the
// position on screen, they have been played and next is a run of ticks.
struct ReplayControl::Kept {
    World world;
    Pcg32 random;
    size_t next;
    int32_t ticked;
    int64_t position;
};

void HandOn(TForm1& form, Recorder* recorder, ScriptCommand::Op op, int32_t x, int32_t y) {
    SendEvent(form, op, x, y);
    if (!recorder) return;
    switch (op) {
    case ScriptCommand::Down: recorder->MouseDown(x, y); break;
    case ScriptCommand::Move: recorder->MouseMove(x, y); break;
    case ScriptCommand::Up: recorder->MouseUp(x, y); break;
    case ScriptCommand::Key: recorder->Key(char(x)); break;
    default: break;
    }
}

ReplayControl::ReplayControl(TForm1& form, std::vector<ReplayStep> steps, Recorder* recorder, std::ostream& out,
                             std::ostream& err)
    : form_(form), steps_(std::move(steps)), recorder_(recorder), out_(out), err_(err) {
    for (const ReplayStep& s : steps_)
        if (s.op == ScriptCommand::Tick) length_ += s.x;
    // As close together as the budget allows for this length: kept_ then
    // never holds more than `most` states.
    const int64_t most = int64_t(StateBudget / sizeof(Kept));
    interval_ = std::max(MinInterval, (length_ + most - 2) / (most - 1));
    kept_.reserve(size_t(length_ / interval_ + 1));
    if (recorder_) hashes_.reserve(size_t(length_ / Recorder::HashEvery));
}

ReplayControl::~ReplayControl() = default;

size_t ReplayControl::MemoryKept() const {
    return kept_.capacity() * sizeof(Kept) + hashes_.capacity() * sizeof(uint64_t) +
           (ahead_ ? sizeof(Kept) : 0) + (here_ ? sizeof(Kept) : 0);
}

void ReplayControl::Capture(Kept& k) const {
    k.world = form_.world;
    k.random = form_.Random;
    k.next = next_;
    k.ticked = ticked_;
    k.position = position_;
}

void ReplayControl::Restore(const Kept& k) {
    form_.world = k.world;
    form_.Random = k.random;
    next_ = k.next;
    ticked_ = k.ticked;
    position_ = k.position;
}

void ReplayControl::Start() {
    kept_.emplace_back();
    Capture(kept_.back());
    ApplyUpToTick(true);
    Tell();
    if (AtEnd()) {
        live_ = true;
        out_ << "korvane: the replay is over before its first tick; the game is live" << std::endl;
    }
}

// The steps from the cursor up to the next run of ticks: the events, handed
// to the main window (and written to the recording when `record`), and the
// hash lines, checked the first time the game passes them.
void ReplayControl::ApplyUpToTick(bool record) {
    for (; next_ < steps_.size() && steps_[next_].op != ScriptCommand::Tick; next_++) {
        const ReplayStep& s = steps_[next_];
        if (s.op != ScriptCommand::CheckHash) {
            HandOn(form_, record ? recorder_ : nullptr, s.op, s.x, s.y);
        } else if (next_ >= checked_) {
            const uint64_t h = StateHash(form_);
            if (h != s.hash) failures_.emplace_back(next_, h);
        }
    }
    checked_ = std::max(checked_, next_);
}

// One tick of the recording, the cursor at a run of ticks. A tick beyond
// any the game has been to leaves what later seeks and recordings need.
void ReplayControl::PlayTick(bool paint, bool record) {
    if (paint) form_.Timer1Timer();
    else if (form_.world.Running) form_.SimulateTick();
    position_++;
    if (++ticked_ == steps_[next_].x) next_++, ticked_ = 0;
    if (record && recorder_) recorder_->Tick(form_);
    if (position_ <= passed_) return;
    passed_ = position_;
    if (position_ % interval_ == 0) {
        kept_.emplace_back();
        Capture(kept_.back());
    }
    if (recorder_ && position_ % Recorder::HashEvery == 0) hashes_.push_back(StateHash(form_));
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
    if (live_ || paused_) return;
    const int32_t n = ReplaySpeeds[speed_].Ticks;
    for (int32_t i = 0; i < n && !AtEnd(); i++) {
        // Only the picture that is shown is painted.
        PlayTick(i == n - 1 || position_ + 1 == length_, true);
        ApplyUpToTick(true);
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
    if (live_ || !paused_ || AtEnd()) return;
    PlayTick(true, true);
    ApplyUpToTick(true);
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
    if (live_) return;
    t = std::clamp<int64_t>(t, 0, length_);
    replayed_ = 0;
    if (t == position_) return;
    // From the latest of: the state kept at or before t, where WorkAhead
    // stopped, and the game itself when t lies ahead of it.
    const Kept* from = &kept_[size_t(std::min<int64_t>(t / interval_, int64_t(kept_.size()) - 1))];
    if (ahead_ && ahead_->position <= t && ahead_->position > from->position) from = ahead_.get();
    if (position_ > t || position_ < from->position) Restore(*from);
    const int64_t start = position_;
    while (position_ < t) {
        ApplyUpToTick(false);
        PlayTick(false, false);
    }
    replayed_ = t - start;
    Land();
}

// The game just after the tick of its position (or before the first): the
// picture of that tick, as the runner paints it, then what follows it.
void ReplayControl::Land() {
    if (position_ == 0) {
        // Before the first tick the surface is as new: black.
        form_.Image1.SetBrushColor({0, 0, 0});
        form_.Image1.FillRect(0, 0, Canvas::Width, Canvas::Height);
    } else {
        form_.PaintFrame();
    }
    ApplyUpToTick(false);
    Rerecord();
    Tell();
    if (AtEnd() && !paused_) GoLive();
}

// The recording written again to hold the recording up to the position:
// what it would hold, had the game played there from the start.
void ReplayControl::Rerecord() {
    if (!recorder_ || !recorder_->Recording()) return;
    recorder_->Rewind();
    for (size_t i = 0; i < next_ || (i == next_ && ticked_ > 0); i++) {
        const ReplayStep& s = steps_[i];
        switch (s.op) {
        case ScriptCommand::Tick: recorder_->Ticks(i < next_ ? s.x : ticked_, hashes_); break;
        case ScriptCommand::CheckHash: break;  // the recording has hash lines of its own
        case ScriptCommand::Down: recorder_->MouseDown(s.x, s.y); break;
        case ScriptCommand::Move: recorder_->MouseMove(s.x, s.y); break;
        case ScriptCommand::Up: recorder_->MouseUp(s.x, s.y); break;
        case ScriptCommand::Key: recorder_->Key(char(s.x)); break;
        default: break;
        }
    }
    recorder_->Commit();
}

void ReplayControl::TakeOver() {
    if (live_) return;
    steps_.resize(next_);
    steps_.shrink_to_fit();
    GoLive();
    justOver_ = false;
    out_ << "korvane: the replay is taken over after tick " << position_ << "; the game is live" << std::endl;
}

void ReplayControl::WorkAhead(int64_t ticks) {
    if (live_ || passed_ >= length_ || ticks <= 0) return;
    if (!here_) here_ = std::make_unique<Kept>();
    Capture(*here_);
    // On from the furthest state at hand.
    const Kept* from = &kept_.back();
    if (ahead_ && ahead_->position > from->position) from = ahead_.get();
    if (position_ < from->position) Restore(*from);
    const int64_t to = std::min(length_, passed_ + ticks);
    while (position_ < to) {
        ApplyUpToTick(false);
        PlayTick(false, false);
    }
    if (!ahead_) ahead_ = std::make_unique<Kept>();
    Capture(*ahead_);
    Restore(*here_);
}
