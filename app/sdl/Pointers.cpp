/*
 * Sets SDL's cursor only when the asked shape changes.
 */
#include "app/sdl/Pointers.h"

Pointers::Pointers(bool on) : on_(on) {
    if (!on_) return;
    move_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    attack_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
}

void Pointers::Show(Pointer p) {
    if (!on_ || p == showing_) return;
    SDL_Cursor* c = p == Pointer::Move ? move_ : p == Pointer::Attack ? attack_ : SDL_GetDefaultCursor();
    // Null where SDL could not make it: the previous cursor stays.
    if (c) SDL_SetCursor(c);
    showing_ = p;
}
