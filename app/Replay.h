// What the window hands the main window: the player's mouse and keys, or a
// replay's commands while one plays; each on its way is written to the
// recording, if there is one. The window calls it for every event it has;
// the rest (which events count, when the timer falls due) is the window's.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayControl.h"
#include "app/Script.h"

class Recorder;
struct Options;

// Reads the whole script and checks every line before anything plays.
// Returns an empty string, or the runner's "line N: ..." message.
std::string LoadReplay(std::istream& in, std::vector<ReplayStep>& steps);

class GameDriver {
public:
    // out hears when a replay is over; err hears of hash checks that fail
    // and of a recording that cannot go on. recorder may be null.
    GameDriver(TForm1& form, Recorder* recorder, std::vector<ReplayStep> replay, std::ostream& out,
               std::ostream& err);

    // Before the first timer event: what the replay has before its first tick.
    void Start();
    // One timer event: one tick, of the replay while it plays.
    void Timer();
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

    bool Replaying() const { return replay_ && replay_->Replaying(); }
    // The replay while it plays, for the host's keys and what it shows of
    // it; null once it is over, or without one.
    ReplayControl* Replay() { return Replaying() ? replay_.get() : nullptr; }
    // How long the host waits from one timer event to the next.
    int32_t PeriodMs() const { return replay_ ? replay_->PeriodMs() : ReplaySpeeds[NormalSpeed].PeriodMs; }

private:
    void Tick();

    TForm1& form_;
    Recorder* recorder_;
    std::unique_ptr<ReplayControl> replay_;  // none without a replay
};

// What the game's options ask for before the window opens: the replay read
// and checked whole (refused with exit status 2, after the runner's message),
// then the recording created (refused with exit status 1). nullopt: the
// window may open. Messages go to err, one line each.
std::optional<int> PrepareGame(const Options& options, Recorder& recorder, std::vector<ReplayStep>& replay,
                               std::ostream& err);

// A recording made for a game whose window then never opened is removed
// again, unless played is set before the guard goes.
struct DiscardUnlessPlayed {
    Recorder& recorder;
    bool played = false;
    ~DiscardUnlessPlayed();
};
