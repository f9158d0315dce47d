// What korvane --assist adds to the window (assist/Assist.h); without the
// option, nothing at all. The red soldiers are in the picture the session
// paints; the mark of the last order and the end are drawn over a copy of
// it, never into Image1; the pointer is the window's. None of it reaches
// the game or the recording.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "app/session/GameSession.h"
#include "assist/Assist.h"
#include "view/Canvas.h"

struct Assistance {
    bool On = false;
    EndWatch End;
    OrderMarks Marks;
    Canvas Composed;
    bool EndToTell = false;  // the last tick found the end
    bool OverMap = false;    // the pointer lies over the map
    Pointer Showing = Pointer::Normal;
    SDL_Cursor* Move = nullptr;
    SDL_Cursor* Attack = nullptr;

    // After Create, before the first picture: the red soldiers, the start of
    // the count, the two pointers.
    void Start(GameSession& game);
    // After every tick.
    void Ticked(GameSession& game);
    // The picture of the tick is on the screen: the end, when that tick found
    // it, goes to stdout now, so that whoever watches for the line finds its
    // box on the screen.
    void Shown();
    // A press of the player's, before it reaches the game (a replay's
    // presses are not marked).
    void Press(GameSession& game, int32_t x, int32_t y) {
        if (On && !game.Replaying()) Marks.Press(game.Form().world, x, y);
    }
    // What the window shows: the picture, with the mark and the end over it.
    const Canvas& Picture(GameSession& game);
    // The pointer as the armed order says, once it differs from what shows.
    void ShowPointer(const World& w);
};
