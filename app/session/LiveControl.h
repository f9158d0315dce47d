// The time controls of a live game: paused (orders may still be given, and
// reach the game between ticks as every event does), played slower or
// faster, put back to an earlier tick and forward again, or started anew.
// A live game is a replay being written: its Timeline holds what was played,
// keeps states on the way as a replay's does, and a step back is a seek in
// it. What was played after the tick gone back to stays, to go forward into
// again, until a new tick or event is played there and replaces it; the
// recording (where there is one) is written again at each such move to hold
// the game as now played.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "app/session/FormDriver.h"
#include "app/session/Recording.h"
#include "app/session/ReplayControl.h"
#include "app/session/Timeline.h"

class LiveControl {
public:
    // The speeds of a live game: ReplaySpeeds from 1/4 to 4 times.
    static constexpr int32_t Slowest = 0, Fastest = 4;

    // timeline: the game's own, at its end (what follows the position cut).
    LiveControl(FormDriver& game, Timeline& timeline) : game_(game), timeline_(timeline) {}

    // One period, every PeriodMs(): the speed's ticks, unless paused.
    void Timer();
    // An event of the player's: to the game and its recording.
    void Event(const ScriptCommand& event);

    void TogglePause();
    void Faster();
    void Slower();
    // Back by `ticks` (at most to the start), paused there.
    void Back(int64_t ticks);
    // One tick back, while paused.
    void StepBack();
    // On by `ticks` into what was played and is kept (never beyond it).
    void On(int64_t ticks);
    // One tick on into what is kept, while paused.
    void StepForward();
    // A new game from the opening, recorded to `recording` (null: none);
    // what was played is let go.
    void NewGame(Recording* recording);

    // Who is told of each tick the first time the game passes it
    // (Timeline::OnPassed): every tick played, and those of a branch played
    // anew after going back. None by default.
    void WatchPassing(std::function<void(const World&, int64_t tick)> told) { timeline_.OnPassed = std::move(told); }

    bool Paused() const { return paused_; }
    int32_t Speed() const { return speed_; }  // into ReplaySpeeds
    int32_t PeriodMs() const { return ReplaySpeeds[speed_].PeriodMs; }
    int64_t Position() const { return timeline_.Position(); }
    // The ticks played and kept, past the position too.
    int64_t Length() const { return timeline_.Length(); }
    // Whether the game runs other than plainly: paused, at another speed, or
    // gone back (what the box shows, and only then).
    bool Steered() const { return paused_ || speed_ != NormalSpeed || Position() < Length(); }

    // For the benchmarks: the ticks the last move played, the spacing of the
    // kept states, the bytes kept.
    int64_t TicksReplayed() const { return replayed_; }
    int64_t Interval() const { return timeline_.Interval(); }
    size_t MemoryKept() const { return timeline_.MemoryKept(); }

private:
    void MoveTo(int64_t t);

    FormDriver& game_;
    Timeline& timeline_;
    bool paused_ = false;
    int32_t speed_ = NormalSpeed;
    int64_t replayed_ = 0;
};
