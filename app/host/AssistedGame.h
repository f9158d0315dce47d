// The assisted mode's part in a game, the same in every host (assist/Assist.h):
// the red soldiers in the picture, its mark and its end drawn over the copy
// the host shows (ShownPicture), the player's presses marked (HostInput),
// and a look for the end after every timer event and every seek. A host
// says when those come, and writes the end's line where it tells the
// player things. Until Start, nothing of it is on.
#pragma once

#include <string>

#include "app/host/ShownPicture.h"
#include "app/session/GameSession.h"
#include "app/host/HostInput.h"
#include "assist/Assist.h"

class AssistedGame {
public:
    // After the game's Create, before its first picture.
    void Start(GameSession& game, ShownPicture& picture, HostInput& input);
    // After every timer event: one tick of the game, or a replay's run of them.
    void Ticked(GameSession& game);
    // After a replay's keys or bar moved its position, the replay ended by it
    // or not: the tick it landed on is looked at too.
    void Sought(GameSession& game);
    // A new game from the opening: watched from its start, nothing of the
    // last one kept.
    void Restart(GameSession& game);
    // The picture is on the screen: the end's line (after "korvane: ") once a
    // look has found the end; else false.
    bool TakeEndLine(std::string& line) { return watch_.TakeEndLine(line); }
    bool On() const { return on_; }

private:
    static bool Passing(GameSession& game);

    bool on_ = false;
    AssistWatch watch_;
};
