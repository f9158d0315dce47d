// A game session: the main window and what drives it, the same for every
// host (the window, the headless runner, the fuzzers, the benchmarks). A host
// turns its own events into the calls below and shows Picture(); what the
// session does with them (the tick, the events, a replay's steps, the
// recording) is the same for all. Nothing here knows a platform.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/script/ScriptFormat.h"
#include "app/session/GameState.h"
#include "app/session/Recording.h"
#include "app/session/ReplayReader.h"
#include "app/session/UnitKorvane.h"

class GameSession {
public:
    // The main window on the host's client area, with assets of its own or
    // shared ones (see TForm1); its World all zeros until Create.
    explicit GameSession(ClientArea& client);
    GameSession(ClientArea& client, const PictureAssets& assets);

    // The game at its opening (FormCreate).
    void Create();
    // Once, after Create and before the first tick: the replay to play
    // first (null: none; played from where it stands), what it has before
    // its first tick played at once, or at most `steps` of it (out hears
    // when it is over, err of hash checks that fail and of a replay cut
    // short), and the recording that hears of every tick and event from now
    // (null: none).
    void Start(ReplayReader* replay, Recording* recording, std::ostream& out, std::ostream& err,
               int64_t steps = INT64_MAX);

    // A replay's events before its next tick that are still to play. A host
    // that must stay responsive plays them in parts, its own events and
    // signals looked at in between, and holds the next timer event back
    // until they are done (the replay then runs late, never out of order).
    bool Behind() const { return Replaying() && replay_->Due()->op != ScriptCommand::Tick; }
    // Plays at most `steps` of them.
    void CatchUp(int64_t steps);
    // One timer event: a tick of the replay while it plays (after what is
    // still behind), else of the game; then at most `steps` of the replay's
    // events that follow it.
    void Tick(int64_t steps = INT64_MAX);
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

    bool Replaying() const { return replay_ && replay_->Due(); }
    int64_t Ticks() const { return ticks_; }
    const GameState& State() const { return form_.State; }
    // Puts the game in a state, as if a tick had left it there: the picture
    // is then that of this state.
    void Restore(const GameState& state);
    TForm1& Form() { return form_; }

private:
    void Over();

    TForm1 form_;
    Recording* recording_ = nullptr;
    ReplayReader* replay_ = nullptr;
    int64_t ticked_ = 0;     // ticks of the step due already run, when it is a tick
    int64_t ticks_ = 0;      // timer events handed on
    bool justOver_ = false;  // the replay's end came with the last timer event
    bool told_ = false;      // that the replay is over
    // The hash of the game as it stands, while no tick or event has changed
    // it since: a script may check it many times over.
    bool hashKnown_ = false;
    uint64_t hash_ = 0;
    std::ostream* out_ = nullptr;
    std::ostream* err_ = nullptr;

    // What the surface shows against what Picture() must give. A tick leaves
    // its picture to paint, from the World itself while no event came after
    // it, else from a copy of the World taken before the first such event.
    enum class Painted { Yes, FromTheWorld, FromTheCopy };
    Painted painted_ = Painted::Yes;
    World copy_{};
};
