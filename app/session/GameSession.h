// A game session: the main window and what drives it, the same for every
// host (the window, the headless runner, the fuzzers, the benchmarks). A host
// turns its own events into the calls below and shows Picture(); what the
// session does with them (the tick, the events, a replay's steps, the
// recording) is the same for all. Nothing here knows a platform.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/script/ScriptFormat.h"
#include "app/session/GameState.h"
#include "app/session/Recording.h"
#include "app/session/UnitKorvane.h"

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

// Hands a mouse or key command to the main window as the window would;
// false, doing nothing, for any other command.
bool HandEvent(TForm1& form, const ScriptCommand& event);

class ReplayControl;

class GameSession {
public:
    // The main window on the host's client area, with assets of its own or
    // shared ones (see TForm1); its World all zeros until Create.
    explicit GameSession(ClientArea& client);
    GameSession(ClientArea& client, const PictureAssets& assets);
    ~GameSession();

    // The game at its opening (FormCreate).
    void Create();
    // Once, after Create and before the first tick: the replay to play
    // first, what it has before its first tick played at once (out hears
    // when it is over or taken over, err of hash checks that fail), and the
    // recording that hears of every tick and event from now (null: none).
    // No replay (nullopt) is no replay; an empty one is over at once.
    void Start(std::optional<std::vector<ReplayStep>> replay, Recording* recording, std::ostream& out,
               std::ostream& err);
    // Asked every few thousand steps of a replay's long runs (the events
    // between two ticks, a seek through many ticks): once it says yes, the
    // game is about to end, and the replay stops where it stands, its
    // events so far recorded, so that the host can close the game at once.
    void EndWhen(std::function<bool()> asked) { endWhen_ = std::move(asked); }

    // One timer event: the ticks of the replay's period while it plays,
    // else a tick of the game.
    void Tick();
    // The picture of the last tick is on the screen: when that was the
    // replay's last tick, out hears so now, so that whoever watches for it
    // finds that very picture.
    void Shown();
    // The player's events: ignored while a replay plays.
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp(int32_t x, int32_t y);
    void Key(char c);
    // A mouse or key command handed to the main window and recorded: the
    // one way an event reaches the game, the player's and the replay's.
    void Event(const ScriptCommand& event);
    // The session ends: the recording gets its last line.
    void Close();

    // The picture as the window shows it: that of the World as the last
    // tick left it (painted now, where no tick has painted it yet), also
    // after events that changed the World since; before any tick, the
    // surface as it was made.
    const Canvas& Picture();

    bool Replaying() const;
    // The replay while it plays, for the host's keys and what it shows of
    // it (see ReplayControl); null once it is over, or without one.
    ReplayControl* Replay() { return Replaying() ? replay_.get() : nullptr; }
    // How long the host waits from one timer event to the next: the game's
    // 50 ms, or a replay's period at its speed.
    int32_t PeriodMs() const;
    const GameState& State() const { return form_.State; }
    // Puts the game in a state, as if a tick had left it there: the picture
    // is then that of this state.
    void Restore(const GameState& state);
    TForm1& Form() { return form_; }

private:
    // The replay drives the game through the session's own tick and events,
    // and sets what the picture is after it jumps.
    friend class ReplayControl;
    // A tick of the game, recorded.
    void TickOnce();
    // An event to the main window, recorded when `record`.
    void Send(const ScriptCommand& event, bool record);
    // The picture is that of the World as it stands, as if a tick had just
    // left it; or, before the first tick, the surface as new (black).
    void PaintTheWorld() { painted_ = Painted::FromTheWorld; }
    void PaintNothing();
    bool EndAsked() const { return endWhen_ && endWhen_(); }

    TForm1 form_;
    Recording* recording_ = nullptr;
    std::unique_ptr<ReplayControl> replay_;  // none without a replay
    std::function<bool()> endWhen_;

    // What the surface shows against what Picture() must give. A tick leaves
    // its picture to paint, from the World itself while no event came after
    // it, else from a copy of the World taken before the first such event.
    enum class Painted { Yes, FromTheWorld, FromTheCopy };
    Painted painted_ = Painted::Yes;
    World copy_{};
};
