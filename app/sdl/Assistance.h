// What korvane --assist adds to the window (assist/Assist.h); without the
// option, nothing at all. The red soldiers are in the picture the session
// paints; the mark of the last order and the end are drawn over a copy of
// it, never into Image1; the pointer is the window's. None of it reaches
// the game or the recording.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "app/host/AssistedGame.h"
#include "app/session/GameSession.h"
#include "assist/Assist.h"
#include "view/Canvas.h"

struct Assistance {
    bool On = false;
    AssistedGame Game;  // what every host shows of the mode
    bool OverMap = false;  // the pointer lies over the map
    Pointer Showing = Pointer::Normal;
    SDL_Cursor* Move = nullptr;
    SDL_Cursor* Attack = nullptr;

    // After Create, before the first picture: the mode's part in the game,
    // and the two pointers.
    void Start(GameSession& game, ShownPicture& picture, HostInput& input);
    // The picture is on the screen: the end, when a look found it, goes to
    // stdout now, so that whoever watches for the line finds its box there.
    void Shown();
    // The pointer as the armed order says, once it differs from what shows.
    void ShowPointer(const World& w);
};
