// The game along a recording: where it stands in it, the states kept on
// the way, and the moves along it (a tick played, steps passed through
// unpainted, a seek to any tick, the way ahead passed in spare time). It
// decides nothing of what the player sees: the replay's player
// (ReplayControl) moves it.
//
// Positions are ticks: position T is the game after its T-th tick and what
// the recording has before the next one (0: before the first tick). A seek
// is exact because the game is a pure function of the recording: the state
// at T is found by taking the nearest state kept at or before T and playing
// on from there, without painting, to T. States are kept every Interval()
// ticks, as the game first passes them, at most StateBudget bytes of them;
// what the recording needs to be written again (a hash every hundredth
// tick) grows with the ticks passed, never with the length a script claims.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "app/script/ReplayScript.h"
#include "app/session/FormDriver.h"
#include "app/session/GameState.h"
#include "app/session/Recording.h"

class Timeline {
public:
    // The kept states of a recording of any length fit in this many bytes;
    // the longer the recording, the further apart they are.
    static constexpr size_t StateBudget = 7'500'000;
    // Never closer than this, so that a short recording keeps little.
    static constexpr int64_t MinInterval = 100;

    // game: after Create, with nothing played yet. recording may be null.
    Timeline(FormDriver& game, std::vector<ReplayStep> steps, Recording* recording);
    ~Timeline();

    // How the steps reach the game: played, as the position moves on (the
    // game's own tick and events, recorded); passed through, on the way to
    // a seek's tick or ahead of the position (straight to the main window,
    // nothing painted or recorded); or landed on, the events after the tick
    // a seek went to (the recording is then written again).
    enum class Pass { Play, Through, Land };
    // The state before the first tick kept, and what comes before it played.
    void Begin();
    // The steps from the position up to the next run of ticks: the events,
    // and the hash lines, checked the first time the game passes them.
    void ApplyUpToTick(Pass pass);
    // One tick of the recording, the position at a run of ticks.
    void PlayTick(Pass pass);
    // To tick t (clamped to 0..Length()) from the nearest state at hand,
    // nothing painted or recorded: the game just after that tick, what
    // follows it still to come. Returns the ticks played on the way.
    int64_t Seek(int64_t t);
    // The same seek, at most `budget` ticks of it now: where t lies further
    // than that from every state at hand, the game stays as it is and the
    // seek goes on away from it, `budget` ticks at each SeekOn, until it
    // lands. A seek under way is replaced by the next, which starts from it
    // where that is nearer. Returns whether the game stands at t.
    bool SeekWithin(int64_t t, int64_t budget);
    // A seek under way on by up to `budget` ticks; true once the game stands
    // at its tick (and the seek is over).
    bool SeekOn(int64_t budget);
    // The seek under way, if any, given up: the game stays where it is.
    void StopSeeking();
    bool Seeking() const { return seek_ != nullptr; }
    int64_t SeekTarget() const { return seekTo_; }
    // Passes on by up to `ticks` ticks beyond the furthest the game has
    // been, keeping states and checking hash lines on the way, and leaves
    // the game as it was.
    void WorkAhead(int64_t ticks);
    // The recording written again to hold the steps up to the position:
    // what it would hold, had the game played there from the start.
    void Rerecord();
    // The hash lines that did not hold, up to the position, not yet told.
    void Tell(std::ostream& err);
    // The steps after the position dropped, and all that was kept of them
    // (the states, the hashes, the way ahead): the game goes on from it.
    void Cut();

    // A game being written: what it plays from the position is added to its
    // steps as it comes, what followed the position dropped first (Cut).
    // One tick of the game, played and recorded.
    void WriteTick();
    // An event of the game, handed to the main window and recorded.
    void WriteEvent(const ScriptCommand& event);
    // The game at its opening again, before the first tick and its events,
    // with nothing played: a new game.
    void Restart();
    // Where it writes from now (the next game's recording; null: none).
    void RecordTo(Recording* recording);
    // For a game whose length grows as it is written: the states kept as
    // for an hour's recording, and past the budget twice as far apart.
    void Grow();
    // Everything kept for seeking let go.
    void Forget();

    // Told of each tick of the recording the first time the game passes it
    // (playing, seeking or working ahead), in order, with the World as the
    // tick left it: whoever watches the replay's game sees every tick of it
    // once, whatever seeks come. None by default.
    std::function<void(const World&, int64_t tick)> OnPassed;

    bool AtEnd() const { return next_ == steps_.size(); }
    // Whether the game is about to end (the session's EndWhen said so,
    // asked every few thousand steps): from then on nothing is played.
    bool Ending();
    bool Ended() const { return ending_; }
    int64_t Position() const { return position_; }
    int64_t Length() const { return length_; }
    int64_t Interval() const { return interval_; }
    int64_t Passed() const { return passed_; }
    // Every tick the game has run in this timeline, played or passed through.
    int64_t TicksRun() const { return run_; }
    // The hash lines told so far that did not hold, and the last of them.
    size_t Told() const { return told_; }
    long LastBadLine() const { return lastBadLine_; }
    size_t MemoryKept() const;

private:
    struct Kept;
    void Capture(Kept& k) const;
    void Restore(const Kept& k);
    void PassTo(int64_t t);
    void Keep();
    // The nearest kept state to start a seek to t from (at or before it),
    // and whether the game itself is nearer still.
    const Kept& From(int64_t t) const;
    bool FromHere(int64_t t, const Kept& from) const;

    FormDriver& game_;
    TForm1& form_;
    std::vector<ReplayStep> steps_;
    Recording* recording_;
    int64_t length_ = 0;

    // Where the game stands in the recording: the step due, the ticks of it
    // already played when it is a run of ticks, the ticks played in all.
    size_t next_ = 0;
    int32_t ticked_ = 0;
    int64_t position_ = 0;

    // What every tick up to passed_ left: the states at the multiples of
    // interval_, just after their tick (kept_[0] before the first), and,
    // where there is a recording, the hash after every hundredth tick, for
    // the lines a recording has there (Recording::HashEvery).
    int64_t interval_ = MinInterval;
    bool growing_ = false;
    int64_t passed_ = 0;
    std::vector<Kept> kept_;
    std::vector<uint64_t> hashes_;
    std::unique_ptr<Kept> ahead_;  // where WorkAhead stopped
    std::unique_ptr<Kept> here_;   // the game while WorkAhead or a seek plays elsewhere
    std::unique_ptr<Kept> seek_;   // where a seek under way stands, on its way to seekTo_
    int64_t seekTo_ = 0;
    int64_t run_ = 0;

    // The hash lines that did not hold, in the recording's order, found on
    // the first pass through them (checked_: the steps passed); told when
    // the position first comes past them.
    size_t checked_ = 0;
    std::vector<std::pair<size_t, uint64_t>> failures_;  // step, the game's hash
    size_t told_ = 0;
    long lastBadLine_ = 0;

    bool ending_ = false;
    uint64_t sinceAsked_ = 0;
};
