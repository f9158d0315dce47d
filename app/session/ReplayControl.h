// A replay the player watches: played at a speed of his choosing, paused,
// stepped a tick at a time, sought to any tick forward or back, and taken
// over to be played on from the tick on screen. It knows no window: the
// game session runs it at each timer event, every PeriodMs; a host turns
// its keys and clicks into the calls below and shows the session's
// picture, with whatever it draws of the replay's own over it.
//
// Positions are ticks: position T is the game after its T-th tick and what
// the recording has before the next one (0: before the first tick), and the
// picture at T is the runner's frame after T ticks. A seek is exact because
// the game is a pure function of the recording: the state at T is found by
// taking the nearest state kept at or before T and playing on from there,
// without painting, to T. States are kept every Interval() ticks, as the
// game first passes them (playing, seeking, or in WorkAhead, which the host
// calls when it has time to spare), at most StateBudget bytes of them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include <functional>
#include <string>

#include "app/script/ScriptFormat.h"
#include "app/session/FormDriver.h"
#include "app/session/GameState.h"
#include "app/session/Recording.h"
#include "world/World.h"

// A command of a script the window plays: a run of ticks, a mouse or key
// event, or a hash check. The runner's outputs (dump, frame, hash) have no
// place in the window and are left out.
struct ReplayStep {
    ScriptCommand::Op op;
    int32_t x, y;   // as in ScriptCommand
    uint64_t hash;  // CheckHash
    long line;      // in the script, for the messages
};

// Reads the whole script and checks every line before anything plays; tick
// lines in a row make one step. Returns an empty string, or the runner's
// "line N: ..." message, also for the step beyond MaxReplaySteps (the window
// keeps every step, to seek in them; the runner plays a script of any
// length). goOn is asked every few thousand lines; when it says no, the
// reading stops there.
std::string LoadReplay(std::istream& in, std::vector<ReplayStep>& steps, const std::function<bool()>& goOn = nullptr);
inline constexpr size_t MaxReplaySteps = 1'000'000;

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
    // The kept states of a recording of any length fit in this many bytes;
    // the longer the recording, the further apart they are.
    static constexpr size_t StateBudget = 7'500'000;
    // Never closer than this, so that a short recording keeps little.
    static constexpr int64_t MinInterval = 100;
    // What WorkAhead is given each period by the hosts: an hour's
    // recording is passed through within a few seconds of its start.
    static constexpr int64_t AheadPerPeriod = 1000;

    // game: after Create, with nothing played yet. out hears when the
    // replay is over or taken over; err hears of hash lines that do not hold.
    // recording may be null; where it is given, it always holds the replay
    // up to the position, then what is played live.
    ReplayControl(FormDriver& game, std::vector<ReplayStep> steps, Recording* recording, std::ostream& out,
                  std::ostream& err);
    ~ReplayControl();

    // Before the first timer event: what the recording has before its first tick.
    void Start();
    // One period, every PeriodMs(): the speed's ticks, unless paused.
    void Timer();
    // After Image1 is on the screen: out hears now of a replay that has just
    // ended, so that whoever watches for it finds that very picture.
    void Shown();
    // Passes on through the recording by up to `ticks` ticks beyond the
    // furthest any play or seek has gone, keeping states and checking hash
    // lines on the way, and leaves the game as it was.
    void WorkAhead(int64_t ticks);

    // While the replay plays the player's own mouse and keys count for
    // nothing; once it is over or taken over, the game is live.
    bool Replaying() const { return !live_; }
    int64_t Position() const { return position_; }
    int64_t Length() const { return length_; }
    bool Paused() const { return paused_; }
    int32_t Speed() const { return speed_; }  // into ReplaySpeeds
    int32_t PeriodMs() const { return ReplaySpeeds[live_ ? NormalSpeed : speed_].PeriodMs; }

    void TogglePause();
    void StepForward();  // while paused: one tick, painted
    void StepBack();     // while paused
    void Faster();
    void Slower();
    // To tick t, clamped to 0..Length(). At the end while not paused, the
    // replay is over.
    void SeekTo(int64_t t);
    void SeekBy(int64_t ticks) { SeekTo(position_ + ticks); }
    // The game goes live from the position at the normal speed; the rest of
    // the recording is dropped.
    void TakeOver();

    // Told of each tick of the recording the first time the game passes it
    // (playing, seeking or working ahead), in order, with the World as the
    // tick left it: whoever watches the replay's game sees every tick of it
    // once, whatever seeks come. None by default.
    std::function<void(const World&, int64_t tick)> OnPassed;

    // For the benchmarks: the ticks the last seek played, the spacing of the
    // kept states, how far the game has been, the bytes kept for seeking.
    int64_t TicksReplayed() const { return replayed_; }
    int64_t Interval() const { return interval_; }
    int64_t Passed() const { return passed_; }
    size_t MemoryKept() const;

private:
    struct Kept;
    // How the steps reach the game: played, as the position moves on (the
    // game's own tick and events, recorded); passed through, on the way
    // to a seek's tick or ahead of the position (straight to the main
    // window, nothing painted or recorded); or landed on, the events after
    // the tick a seek went to (the recording is then written again).
    enum class Pass { Play, Through, Land };
    void Capture(Kept& k) const;
    void Restore(const Kept& k);
    void ApplyUpToTick(Pass pass);
    void PlayTick(Pass pass);
    void PassTo(int64_t t);
    void Land();
    void Rerecord();
    void Tell();
    bool AtEnd() const { return next_ == steps_.size(); }
    bool Ending();
    void GoLive();

    FormDriver& game_;
    TForm1& form_;
    std::vector<ReplayStep> steps_;
    Recording* recording_;
    std::ostream& out_;
    std::ostream& err_;
    int64_t length_ = 0;

    // Where the game stands in the recording: the step due, the ticks of it
    // already played when it is a run of ticks, the ticks played in all.
    size_t next_ = 0;
    int32_t ticked_ = 0;
    int64_t position_ = 0;

    bool live_ = false;
    bool paused_ = false;
    bool justOver_ = false;
    int32_t speed_ = NormalSpeed;

    // What every tick up to passed_ left: the states at the multiples of
    // interval_, just after their tick (kept_[0] before the first), and,
    // where there is a recording, the hash after every hundredth tick, for
    // the lines a recording has there (Recording::HashEvery).
    int64_t interval_ = MinInterval;
    int64_t passed_ = 0;
    std::vector<Kept> kept_;
    std::vector<uint64_t> hashes_;
    std::unique_ptr<Kept> ahead_;  // where WorkAhead stopped
    std::unique_ptr<Kept> here_;   // the game while WorkAhead plays elsewhere

    // The hash lines that did not hold, in the recording's order, found on
    // the first pass through them (checked_: the steps passed); told when
    // the position first comes past them.
    size_t checked_ = 0;
    std::vector<std::pair<size_t, uint64_t>> failures_;  // step, the game's hash
    size_t told_ = 0;

    int64_t replayed_ = 0;

    // The game is about to end (the session's EndWhen said so, asked every
    // few thousand steps): nothing more is played.
    bool ending_ = false;
    uint64_t sinceAsked_ = 0;
};
