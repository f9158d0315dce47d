// The main window as a session plays it: each tick and event handed to it
// and, where there is one, to the recording; and which picture its surface
// owes the host. The game session plays the live game through it and a
// replay's control plays the recording through it, so that neither of the
// two reaches into the other.
#pragma once

#include <functional>

#include "app/script/ScriptFormat.h"
#include "app/session/GameState.h"
#include "app/session/Recording.h"
#include "app/session/UnitKorvane.h"

// Hands a mouse or key command to the main window as the window would;
// false, doing nothing, for any other command.
bool HandEvent(TForm1& form, const ScriptCommand& event);

class FormDriver {
public:
    explicit FormDriver(ClientArea& client) : form_(client) {}
    FormDriver(ClientArea& client, const PictureAssets& assets) : form_(client, assets) {}

    TForm1& Form() { return form_; }
    const TForm1& Form() const { return form_; }

    // The recording that hears of every tick and event from now (null: none).
    void RecordTo(Recording* recording) { recording_ = recording; }
    // A tick of the game, recorded.
    void Tick();
    // An event to the main window, recorded when `record`.
    void Send(const ScriptCommand& event, bool record);
    // The session ends: the recording gets its last line.
    void Close();

    // See GameSession::EndWhen.
    void EndWhen(std::function<bool()> asked) { endWhen_ = std::move(asked); }
    bool EndAsked() const { return endWhen_ && endWhen_(); }

    // The picture as the window shows it: that of the World as the last tick
    // left it (painted now, where no tick has painted it yet), also after
    // events that changed the World since; before any tick, the surface as
    // it was made.
    const Canvas& Picture();
    // The picture is that of the World as it stands, as if a tick had just
    // left it.
    void PaintTheWorld() { owed_ = &form_.world; }
    // The surface as new (black), as before the first tick.
    void PaintNothing();

private:
    TForm1 form_;
    Recording* recording_ = nullptr;
    std::function<bool()> endWhen_;

    // The World whose picture Picture() owes the host: the World itself, as
    // the last tick left it, while no event came after it, else a copy of it
    // taken before the first such event; none once painted.
    const World* owed_ = nullptr;
    World copy_{};
};
