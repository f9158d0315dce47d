#include "app/session/Timeline.h"

#include <algorithm>
#include <ostream>

// The game at a position: its whole state and where in the recording it
// stands. Taken just after a tick, the steps that follow it are still to
// come (next is one of them); taken at the position on screen, they have
// been played and next is a run of ticks.
struct Timeline::Kept {
    GameState state;
    size_t next;
    int32_t ticked;
    int64_t position;
};

Timeline::Timeline(FormDriver& game, std::vector<ReplayStep> steps, Recording* recording)
    : game_(game), form_(game.Form()), steps_(std::move(steps)), recording_(recording) {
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

Timeline::~Timeline() = default;

size_t Timeline::MemoryKept() const {
    return kept_.capacity() * sizeof(Kept) + hashes_.capacity() * sizeof(uint64_t) +
           (ahead_ ? sizeof(Kept) : 0) + (here_ ? sizeof(Kept) : 0) + (seek_ ? sizeof(Kept) : 0);
}

void Timeline::Capture(Kept& k) const {
    k.state = form_.State;
    k.next = next_;
    k.ticked = ticked_;
    k.position = position_;
}

void Timeline::Restore(const Kept& k) {
    form_.State = k.state;
    next_ = k.next;
    ticked_ = k.ticked;
    position_ = k.position;
}

void Timeline::Begin() {
    kept_.emplace_back();
    Capture(kept_.back());
    ApplyUpToTick(Pass::Play);
}

void Timeline::ApplyUpToTick(Pass pass) {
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

bool Timeline::Ending() {
    if (!ending_ && ++sinceAsked_ % 4096 == 0) ending_ = game_.EndAsked();
    return ending_;
}

// A tick beyond any the game has been to leaves what later seeks and
// recordings need.
void Timeline::PlayTick(Pass pass) {
    if (pass == Pass::Play) game_.Tick();
    else form_.Timer1Timer();
    run_++;
    position_++;
    if (++ticked_ == steps_[next_].x) next_++, ticked_ = 0;
    if (position_ <= passed_) return;
    passed_ = position_;
    if (OnPassed) OnPassed(form_.world, position_);
    if (position_ % interval_ == 0) Keep();
    if (recording_ && position_ % Recording::HashEvery == 0) hashes_.push_back(StateHash(form_.State));
}

void Timeline::PassTo(int64_t t) {
    while (position_ < t && !Ending()) {
        ApplyUpToTick(Pass::Through);
        if (ending_) return;
        PlayTick(Pass::Through);
    }
}

// From the latest of: the state kept at or before t, where WorkAhead
// stopped, and where a seek under way stands.
const Timeline::Kept& Timeline::From(int64_t t) const {
    const Kept* from = &kept_[size_t(std::min<int64_t>(t / interval_, int64_t(kept_.size()) - 1))];
    if (ahead_ && ahead_->position <= t && ahead_->position > from->position) from = ahead_.get();
    if (seek_ && seek_->position <= t && seek_->position > from->position) from = seek_.get();
    return *from;
}

bool Timeline::FromHere(int64_t t, const Kept& from) const { return position_ <= t && position_ >= from.position; }

int64_t Timeline::Seek(int64_t t) {
    t = std::clamp<int64_t>(t, 0, length_);
    if (t == position_) return 0;
    // Or from the game itself, when t lies ahead of it.
    const Kept& from = From(t);
    if (!FromHere(t, from)) Restore(from);
    const int64_t start = position_;
    PassTo(t);
    return t - start;
}

bool Timeline::SeekWithin(int64_t t, int64_t budget) {
    t = std::clamp<int64_t>(t, 0, length_);
    const Kept& from = From(t);
    const bool here = FromHere(t, from);
    if (t - (here ? position_ : from.position) <= budget) {
        if (!here) Restore(from);
        seek_.reset();
        PassTo(t);
        return true;
    }
    if (!seek_) seek_ = std::make_unique<Kept>();
    if (here) Capture(*seek_);
    else if (&from != seek_.get()) *seek_ = from;
    seekTo_ = t;
    return SeekOn(budget);
}

bool Timeline::SeekOn(int64_t budget) {
    if (!seek_) return false;
    if (!here_) here_ = std::make_unique<Kept>();
    Capture(*here_);
    Restore(*seek_);
    PassTo(std::min(seekTo_, position_ + budget));
    if (position_ == seekTo_) {
        seek_.reset();
        return true;
    }
    Capture(*seek_);
    Restore(*here_);
    if (ending_) seek_.reset();
    return false;
}

void Timeline::StopSeeking() { seek_.reset(); }

void Timeline::Tell(std::ostream& err) {
    for (; told_ < failures_.size() && failures_[told_].first < next_; told_++) {
        const ReplayStep& s = steps_[failures_[told_].first];
        err << "line " << s.line << ": " << HashMismatch(failures_[told_].second, s.hash) << '\n';
        lastBadLine_ = s.line;
    }
}

void Timeline::Rerecord() {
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

// A replay's interval keeps its states within the budget; a growing game's
// keeps them within it by letting every other one go, twice as far apart,
// whenever it is full.
void Timeline::Keep() {
    const size_t most = StateBudget / sizeof(Kept);
    if (growing_ && kept_.size() >= most) {
        interval_ *= 2;
        std::erase_if(kept_, [this](const Kept& k) { return k.position % interval_ != 0; });
        if (position_ % interval_ != 0) return;
    }
    kept_.emplace_back();
    Capture(kept_.back());
}

void Timeline::Grow() {
    growing_ = true;
    constexpr int64_t Hour = 72'000;  // ticks of 50 ms
    const int64_t most = int64_t(StateBudget / sizeof(Kept));
    // A replay's states stay as they are, at its interval.
    if (kept_.size() <= 1) interval_ = std::max(interval_, (Hour + most - 2) / (most - 1));
    kept_.reserve(size_t(most));
}

void Timeline::Cut() {
    seek_.reset();  // what it went to is dropped
    // Inside a run of ticks: the run ends at the position, and a state kept
    // there goes on from its end, where what is played next will be.
    if (next_ < steps_.size() && ticked_ > 0) {
        for (Kept& k : kept_)
            if (k.next == next_ && k.ticked == ticked_) k.next++, k.ticked = 0;
        steps_[next_].x = ticked_, next_++, ticked_ = 0;
    }
    steps_.resize(next_);
    length_ = position_;
    passed_ = std::min(passed_, position_);
    std::erase_if(kept_, [this](const Kept& k) { return k.position > position_; });
    hashes_.resize(std::min(hashes_.size(), size_t(position_ / Recording::HashEvery)));
    std::erase_if(failures_, [this](const std::pair<size_t, uint64_t>& f) { return f.first >= next_; });
    checked_ = std::min(checked_, next_);
    ahead_.reset();
}

void Timeline::WriteTick() {
    if (!AtEnd()) Cut();
    // Ticks in a row make one run, as the recording writes them, but for a
    // state kept just after the run, which goes on from its end.
    const bool keptAtEnd = !kept_.empty() && kept_.back().next == steps_.size();
    if (!steps_.empty() && steps_.back().op == ScriptCommand::Tick && steps_.back().x < INT32_MAX && !keptAtEnd) {
        ticked_ = steps_.back().x++;
        next_--;
    } else {
        steps_.push_back({.op = ScriptCommand::Tick, .x = 1, .y = 0, .hash = 0, .line = 0});
    }
    length_++;
    PlayTick(Pass::Play);
}

void Timeline::WriteEvent(const ScriptCommand& e) {
    if (!AtEnd()) Cut();
    steps_.push_back({.op = e.op, .x = e.x, .y = e.y, .hash = 0, .line = 0});
    ApplyUpToTick(Pass::Play);
}

void Timeline::Restart() {
    Restore(kept_.front());
    Cut();
}

void Timeline::RecordTo(Recording* recording) {
    recording_ = recording;
    game_.RecordTo(recording);
}

void Timeline::Forget() {
    kept_ = {};
    hashes_ = {};
    ahead_.reset();
    here_.reset();
    seek_.reset();
}

void Timeline::WorkAhead(int64_t ticks) {
    if (ending_ || passed_ >= length_ || ticks <= 0) return;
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
