/*
 * Starts Game and creates its cursors when On is set, prints its end line, and matches the cursor
 * to PointerOf.
 */
#include "app/sdl/Assistance.h"

#include <iostream>

void Assistance::Start(GameSession& game, ShownPicture& picture, HostInput& input) {
    if (!On) return;
    Game.Start(game, picture, input);
    Move = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    Attack = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
}

void Assistance::Shown() {
    if (std::string line; Game.TakeEndLine(line)) std::cout << "korvane: " << line << std::endl;
}

void Assistance::ShowPointer(const World& w) {
    if (!On) return;
    const Pointer p = PointerOf(w, OverMap);
    if (p == Showing) return;
    SDL_Cursor* c = p == Pointer::Move ? Move : p == Pointer::Attack ? Attack : SDL_GetDefaultCursor();
    // Where SDL could not create the cursor, the old one stays; Showing still changes, so later
    // calls do not retry.
    if (c) SDL_SetCursor(c);
    Showing = p;
}
