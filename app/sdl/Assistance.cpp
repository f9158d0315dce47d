#include "app/sdl/Assistance.h"

#include <iostream>

void Assistance::Start(GameSession& game) {
    if (!On) return;
    TForm1& form = game.Form();
    form.UseEnemyImages(RedSoldiers(form.ImageList1));
    Watch.Look(form.world, game.Ticks());
    Move = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    Attack = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
}

void Assistance::Ticked(GameSession& game) {
    if (On) Watch.Ticked(game.Form().world, game.Ticks());
}

// A seek to the replay's end leaves the game live at the tick it landed on:
// that tick is looked at too, or its end would be found a tick later.
void Assistance::Sought(GameSession& game) {
    if (On) Watch.Look(game.Form().world, game.Ticks());
}

void Assistance::Shown() {
    if (std::string line; Watch.TakeEndLine(line)) std::cout << "korvane: " << line << std::endl;
}

void Assistance::ShowPointer(const World& w) {
    if (!On) return;
    const Pointer p = PointerOf(w, OverMap);
    if (p == Showing) return;
    SDL_Cursor* c = p == Pointer::Move ? Move : p == Pointer::Attack ? Attack : SDL_GetDefaultCursor();
    if (c) SDL_SetCursor(c);
    Showing = p;
}
