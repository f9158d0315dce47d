// What the window hands the main window: the player's mouse and keys, or a
// replay's commands while one plays; each on its way is written to the
// recording, if there is one. The window calls it for every event it has;
// the rest (which events count, when the timer falls due) is the window's.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/ReplayReader.h"
#include "app/Script.h"

class Recorder;
struct Options;

class GameDriver {
public:
    // out hears when a replay is over; err hears of hash checks that fail
    // and of a recording that cannot go on. recorder and replay may be null
    // (no replay); a replay is played from where it stands.
    GameDriver(TForm1& form, Recorder* recorder, ReplayReader* replay, std::ostream& out, std::ostream& err);

    // Before the first timer event: what the replay has before its first
    // tick, unless a host plays it in parts with CatchUp.
    void Start();
    // A replay's events before its next tick that are still to play. A host
    // that must stay responsive plays them in parts, its own events and
    // signals looked at in between, and holds the next timer event back
    // until they are done (the replay then runs late, never out of order).
    bool Behind() const;
    // Plays at most `steps` of them; told as Start tells, once the replay
    // turns out to be over before its first tick.
    void CatchUp(int64_t steps);
    // One timer event: one tick, of the replay while it plays, after what
    // is still behind; then at most `steps` of the events that follow it.
    void Timer(int64_t steps = INT64_MAX);
    // The picture of the last timer event is on the screen: when that was
    // the replay's last tick, out hears so now, so that whoever watches for
    // it finds that very picture.
    void Shown();
    // The player's events: ignored while a replay plays.
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp(int32_t x, int32_t y);
    void Key(char c);
    // The window closes: the recording gets its last line.
    void Close();

    bool Replaying() const { return replay_ && replay_->Due(); }

private:
    void Tick();
    void Send(ScriptCommand::Op op, int32_t x, int32_t y);
    void Over();

    TForm1& form_;
    Recorder* recorder_;
    ReplayReader* replay_;
    int64_t ticked_ = 0;  // ticks of the step due already run, when it is a tick
    int64_t ticks_ = 0;   // timer events handed on
    bool justOver_ = false;  // the last timer event played the replay's last tick
    bool told_ = false;      // that the replay is over
    // The hash of the game as it stands, while no tick or event has changed
    // it since: a script may check it many times over.
    bool hashKnown_ = false;
    uint64_t hash_ = 0;
    std::ostream& out_;
    std::ostream& err_;
};

// What the game's options ask for before the window opens: the replay
// opened and checked whole (refused with exit status 2, after the runner's
// message), then the recording created (refused with exit status 1).
// nullopt: the window may open. Messages go to err, one line each. A replay
// that is a file is read again as it plays; one that is not (a pipe) is
// read whole now, and refused past MaxPipedReplay bytes. goOn is asked
// while a long replay is read; when it says no, the reading stops.
std::optional<int> PrepareGame(const Options& options, Recorder& recorder, ReplayReader& replay,
                               std::ostream& err, const std::function<bool()>& goOn = nullptr);
constexpr size_t MaxPipedReplay = size_t(32) << 20;

// A recording made for a game whose window then never opened is removed
// again, unless played is set before the guard goes.
struct DiscardUnlessPlayed {
    Recorder& recorder;
    bool played = false;
    ~DiscardUnlessPlayed();
};
