// A game session: the main window and what drives it, the same for every
// host (the window, the headless runner, the web page). A host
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
#include "app/session/FormDriver.h"
#include "app/session/GameState.h"
#include "app/session/LiveControl.h"
#include "app/session/Recording.h"
#include "app/session/ReplayControl.h"
#include "app/session/UnitKorvane.h"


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
    // when it reaches its end or is taken over, err of hash checks that fail), and the
    // recording that hears of every tick and event from now (null: none).
    // No replay (nullopt) is no replay; an empty one is over at once.
    void Start(std::optional<std::vector<ReplayStep>> replay, Recording* recording, std::ostream& out,
               std::ostream& err);
    // Before Start: the live game has its time controls (LiveControl), also
    // once a replay is taken over. Without them a live game is
    // played exactly as it always was.
    void SteerLive() { steer_ = true; }
    // Asked every few thousand steps of a replay's long runs (the events
    // between two ticks, a seek through many ticks): once it says yes, the
    // game is about to end, and the replay stops where it stands, its
    // events so far recorded, so that the host can close the game at once.
    void EndWhen(std::function<bool()> asked) { game_.EndWhen(std::move(asked)); }

    // One timer event: the ticks of the replay's period while it plays,
    // those of the live game's speed with its time controls, else a tick of
    // the game.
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
    // The live game's time controls, once the game is live and where it has
    // them (SteerLive); else null.
    LiveControl* Live();
    // A new game from the opening, its recording `recording` (null: none),
    // for a live game with its time controls. The recording so far should
    // have been closed (Close).
    void NewGame(Recording* recording);
    // Whether the live game stands paused: no timer event is due.
    bool Paused() const { return live_ && live_->Paused(); }
    // How long the host waits from one timer event to the next: the game's
    // 50 ms, or a replay's or a steered live game's period at its speed.
    int32_t PeriodMs() const;
    const GameState& State() const { return game_.Form().State; }
    // The ticks of the game on the screen: the replay's position while it
    // plays, then on from where it was taken over.
    int64_t Ticks() const {
        return live_ ? live_->Position() : (replay_ ? replay_->Position() : 0) + liveTicks_;
    }
    TForm1& Form() { return game_.Form(); }

private:
    FormDriver game_;
    std::unique_ptr<ReplayControl> replay_;  // none without a replay
    int64_t liveTicks_ = 0;                  // ticks played live
    bool steer_ = false;
    std::unique_ptr<Timeline> own_;          // a live game's from its opening, with the time controls
    std::unique_ptr<LiveControl> live_;
};
