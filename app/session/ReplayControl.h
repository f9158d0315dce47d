// A replay the player watches: played at a speed of his choosing, paused,
// stepped a tick at a time, sought to any tick forward or back, and taken
// over to be played on from the tick on screen. It knows no window: the
// game session runs it at each timer event, every PeriodMs; a host turns
// its keys and clicks into the calls below and shows the session's
// picture, with whatever it draws of the replay's own over it. Where the
// game stands in the recording, and how it gets to any tick, is the
// Timeline's; this is the player: its position, pause, speed, end and
// take-over. The picture at position T is the runner's frame after T ticks.
// Reaching the end, by playing or by a seek, the replay stops there, paused,
// and keeps all it had: only TakeOver makes the game live.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "app/script/ReplayScript.h"
#include "app/session/FormDriver.h"
#include "app/session/Recording.h"
#include "app/session/Timeline.h"
#include "world/World.h"

// The speeds, slowest first: so many ticks every so many milliseconds. Each
// tick is the game's own; only the rhythm changes.
struct ReplaySpeed {
    int32_t Ticks;
    int32_t PeriodMs;
    const char* Name;
};
inline constexpr ReplaySpeed ReplaySpeeds[] = {
    {1, 4 * TickPeriodMs, "1/4x"}, {1, 2 * TickPeriodMs, "1/2x"}, {1, TickPeriodMs, "1x"},
    {2, TickPeriodMs, "2x"},       {4, TickPeriodMs, "4x"},       {8, TickPeriodMs, "8x"},
    {16, TickPeriodMs, "16x"},
};
inline constexpr int32_t NormalSpeed = 2;
inline constexpr int32_t SpeedCount = int32_t(sizeof ReplaySpeeds / sizeof ReplaySpeeds[0]);

class ReplayControl {
public:
    // What Left and Right seek by: 5 s.
    static constexpr int64_t SeekStep = 100;
    // What WorkAhead is given each period by the hosts: an hour's
    // recording is passed through within a few seconds of its start.
    static constexpr int64_t AheadPerPeriod = 1000;
    // The most ticks a seek plays at once (some 10 ms): a longer one goes on
    // in the spare time of the periods after it (WorkAhead), the picture
    // and the keys going on meanwhile.
    static constexpr int64_t SeekPerPeriod = 5000;

    // game: after Create, with nothing played yet. out hears when the
    // replay reaches its end or is taken over; err hears of hash lines that do not hold.
    // recording may be null; where it is given, it always holds the replay
    // up to the position, then what is played live.
    ReplayControl(FormDriver& game, std::vector<ReplayStep> steps, Recording* recording, std::ostream& out,
                  std::ostream& err);

    // Before the first timer event: what the recording has before its first tick.
    void Start();
    // One period, every PeriodMs(): the speed's ticks, unless paused.
    void Timer();
    // After Image1 is on the screen: out hears now of a replay that has just
    // reached its end, so that whoever watches for it finds that very picture.
    void Shown();
    // Spare time: a seek under way goes on (SeekPerPeriod ticks), else the
    // recording is passed through ahead (Timeline::WorkAhead). Returns
    // whether the position moved (a seek landed).
    bool WorkAhead(int64_t ticks);

    // While the replay plays the player's own mouse and keys count for
    // nothing, also while it waits at its end; once taken over, the game is live.
    bool Replaying() const { return !live_; }
    int64_t Position() const { return timeline_.Position(); }
    int64_t Length() const { return timeline_.Length(); }
    bool Paused() const { return paused_; }
    // At the end, waiting for a seek back or for TakeOver.
    bool AtTheEnd() const { return !live_ && timeline_.AtEnd(); }
    // A seek under way, to Target(); the game stands at Position() meanwhile.
    bool Seeking() const { return timeline_.Seeking(); }
    int64_t Target() const { return Seeking() ? timeline_.SeekTarget() : Position(); }
    // The last hash line told that did not hold (0: none).
    long BadHashLine() const { return timeline_.LastBadLine(); }
    int32_t Speed() const { return speed_; }  // into ReplaySpeeds
    int32_t PeriodMs() const { return ReplaySpeeds[live_ ? NormalSpeed : speed_].PeriodMs; }

    void TogglePause();
    void StepForward();  // while paused: one tick, painted
    void StepBack();     // while paused
    void Faster();
    void Slower();
    // To tick t, clamped to 0..Length(), at once or, a long way from every
    // state at hand, over the periods that follow (see SeekPerPeriod); a
    // seek under way is replaced. At the end the replay is paused.
    void SeekTo(int64_t t);
    // From where the position is going.
    void SeekBy(int64_t ticks) { SeekTo(Target() + ticks); }
    // The game goes live from the position at the normal speed; the rest of
    // the recording is dropped.
    void TakeOver();

    // Who is told of each tick of the recording the first time the game
    // passes it (Timeline::OnPassed). None by default.
    void WatchPassing(std::function<void(const World&, int64_t tick)> told) { timeline_.OnPassed = std::move(told); }

    // Once taken over, the game goes on in its timeline (kept,
    // not let go), which is then the live game's (see LiveControl).
    void KeepHistory() { keepHistory_ = true; }
    Timeline& History() { return timeline_; }

    // For the benchmarks: the ticks the last seek played, the spacing of the
    // kept states, how far the game has been, the bytes kept for seeking;
    // and every tick run so far, played or passed through.
    int64_t TicksReplayed() const { return replayed_; }
    int64_t TicksRun() const { return timeline_.TicksRun(); }
    int64_t Interval() const { return timeline_.Interval(); }
    int64_t Passed() const { return timeline_.Passed(); }
    size_t MemoryKept() const { return timeline_.MemoryKept(); }

private:
    void Land();
    void ReachEnd();
    void GoLive();

    FormDriver& game_;
    Timeline timeline_;
    std::ostream& out_;
    std::ostream& err_;

    bool live_ = false;
    bool paused_ = false;
    bool justEnded_ = false;  // the end reached, not yet told
    bool keepHistory_ = false;
    int32_t speed_ = NormalSpeed;
    int64_t replayed_ = 0;
};
