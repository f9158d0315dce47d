// The window's pointer as korvane --assist shows it over the map (the shape
// the game asks for: assist/Assist.h); without the option, the usual one
// always, and no cursor is made.
#pragma once

#include <SDL.h>

#include "assist/Assist.h"

class Pointers {
public:
    // The two cursors of --assist, made where `on`.
    explicit Pointers(bool on);
    // The pointer in that shape, once it differs from what shows.
    void Show(Pointer p);

private:
    bool on_;
    Pointer showing_ = Pointer::Normal;
    SDL_Cursor* move_ = nullptr;
    SDL_Cursor* attack_ = nullptr;
};
