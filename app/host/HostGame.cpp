#include "app/host/HostGame.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// For how long a replay's box lists the keys after it starts.
constexpr HostGame::Time KeysShown = std::chrono::seconds(6);
// While the live game is paused the host sleeps this long between looks:
// nothing is due, and the player's events wake it.
constexpr HostGame::Time PausedWait = std::chrono::seconds(60);

}  // namespace

HostGame::HostGame(ClientArea& client, std::ostream& out, std::ostream& err)
    : session_(client), out_(out), err_(err) {}

HostGame::HostGame(ClientArea& client, const PictureAssets& assets, std::ostream& out, std::ostream& err)
    : session_(client, assets), out_(out), err_(err) {}

bool HostGame::LoadAssets() { return session_.Form().LoadAssets(); }

void HostGame::StartClock(Time now) {
    last_ = now;
    next_ = now + Period();
    rescheduled_ = false;
}

void HostGame::Start(std::optional<std::vector<ReplayStep>> replay, Recording* recording, bool assist, Time now) {
    session_.Create();
    if (assist) session_.SteerLive();
    session_.Start(std::move(replay), recording, out_, err_);
    if (assist) assisted_.Start(session_, shown_, input_);
    input_.OnNewGame = [this] { NewGame(); };
    keysUntil_ = now + KeysShown;
}

void HostGame::MouseDown(int32_t x, int32_t y) {
    input_.MouseDown(x, y);
    AfterInput();
}

void HostGame::MouseMove(int32_t x, int32_t y, bool held) {
    overMap_ = x >= 0 && x < MapPixels && y >= 0 && y < MapPixels;
    input_.MouseMove(x, y, held);
    AfterInput();
}

void HostGame::MouseUp(int32_t x, int32_t y) {
    input_.MouseUp(x, y);
    AfterInput();
}

void HostGame::Character(char c) {
    input_.Character(c);
    AfterInput();
}

void HostGame::Key(HostInput::ReplayKey key) {
    input_.Key(key);
    AfterInput();
}

// A replay's keys or bar moved its position or changed its speed: the tick
// it landed on is shown and looked at, and the rhythm starts again from
// the last timer event.
void HostGame::AfterInput() {
    // Paused, what the player does shows at once (the selection, the count,
    // the mark): no tick will come to show it.
    if (session_.Paused()) frameDue_ = true;
    if (!input_.Changed) return;
    input_.Changed = false;
    assisted_.Sought(session_);
    rescheduled_ = true;
    frameDue_ = true;
}

// The old game's recording gets its last line, the new one starts at the
// opening, and the assisted mode watches it from there.
void HostGame::NewGame() {
    session_.Close();
    session_.NewGame(NextRecording ? NextRecording() : nullptr);
    assisted_.Restart(session_);
    whole_ = true;
}

HostGame::Time HostGame::Next(Time now) {
    if (session_.Paused()) return now + PausedWait;
    if (rescheduled_) {
        next_ = std::max(last_ + Period(), now);
        rescheduled_ = false;
    }
    return next_;
}

void HostGame::Tick() {
    if (session_.Paused()) return;  // nothing was due
    session_.Tick();
    assisted_.Ticked(session_);
    last_ = next_;
    next_ += Period();
    ticked_ = frameDue_ = true;
}

void HostGame::Caught(Time now) {
    while (next_ <= now) next_ += Period();
}

HostGame::Frame HostGame::TakeFrame(Time now) {
    const Canvas& picture = shown_.Compose(now < keysUntil_);
    Painter& painter = session_.Form().painter;
    const bool whole = whole_;
    parts_.clear();
    if (!whole) {
        const std::vector<Rect>& changes = painter.Changes();
        parts_.insert(parts_.end(), changes.begin(), changes.end());
        for (const Rect& part : shown_.Over()) parts_.push_back(part);
    }
    painter.ClearChanges();
    whole_ = frameDue_ = false;
    return {picture, whole, parts_};
}

void HostGame::Shown() {
    session_.Shown();
    if (std::string line; assisted_.TakeEndLine(line)) out_ << "korvane: " << line << std::endl;
    if (!ticked_) return;
    ticked_ = false;
    // A seek under way goes on here; where it lands, that tick is shown next.
    if (ReplayControl* r = session_.Replay(); r && r->WorkAhead(ReplayControl::AheadPerPeriod)) {
        assisted_.Sought(session_);
        frameDue_ = true;
    }
}

Pointer HostGame::PointerShape() {
    return assisted_.On() ? PointerOf(session_.Form().world, overMap_) : Pointer::Normal;
}
