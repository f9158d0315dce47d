// A game session: the main window and what drives it, the same for every
// host (the window, the headless runner, the fuzzers, the benchmarks). A host
// turns its own events into the calls below and shows Picture(); what the
// session does with them (the tick, the events, a replay's steps, the
// recording) is the same for all. Nothing here knows a platform.
#pragma once

#include <cstdint>
#include <iosfwd>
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

// Reads the whole script and checks every line before anything plays.
// Returns an empty string, or the runner's "line N: ..." message.
std::string LoadReplay(std::istream& in, std::vector<ReplayStep>& steps);

class GameSession {
public:
    // The main window on the host's client area, with assets of its own or
    // shared ones (see TForm1); its World all zeros until Create.
    explicit GameSession(ClientArea& client);
    GameSession(ClientArea& client, const PictureAssets& assets);

    // The game at its opening (FormCreate).
    void Create();
    // Once, after Create and before the first tick: the replay to play
    // first, what it has before its first tick played at once (out hears
    // when it is over, err of hash checks that fail), and the recording
    // that hears of every tick and event from now (null: none).
    void Start(std::vector<ReplayStep> replay, Recording* recording, std::ostream& out, std::ostream& err);

    // One timer event: a tick of the replay while it plays, else of the game.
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

    bool Replaying() const { return next_ < replay_.size(); }
    int64_t Ticks() const { return ticks_; }
    const GameState& State() const { return form_.State; }
    // Puts the game in a state, as if a tick had left it there: the picture
    // is then that of this state.
    void Restore(const GameState& state);
    TForm1& Form() { return form_; }

private:
    void PlayUpToTick();

    TForm1 form_;
    Recording* recording_ = nullptr;
    std::vector<ReplayStep> replay_;
    size_t next_ = 0;        // the step due
    int32_t ticked_ = 0;     // ticks of that step already run, when it is a tick
    int64_t ticks_ = 0;      // timer events handed on
    bool justOver_ = false;  // the last timer event played the replay's last tick
    std::ostream* out_ = nullptr;
    std::ostream* err_ = nullptr;

    // What the surface shows against what Picture() must give. A tick leaves
    // its picture to paint, from the World itself while no event came after
    // it, else from a copy of the World taken before the first such event.
    enum class Painted { Yes, FromTheWorld, FromTheCopy };
    Painted painted_ = Painted::Yes;
    World copy_{};
};
