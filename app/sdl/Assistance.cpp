#include "app/sdl/Assistance.h"

#include <iostream>

#include "app/session/ReplayControl.h"

void Assistance::Start(GameSession& game) {
    if (!On) return;
    TForm1& form = game.Form();
    form.UseEnemyImages(RedSoldiers(form.ImageList1));
    if (ReplayControl* r = game.Replay()) Tick = r->Position();
    End.Observe(form.world, Tick);
    Move = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    Attack = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
}

// A live timer event is one tick; a replay's position says where it is.
void Assistance::Ticked(GameSession& game) {
    if (!On) return;
    Marks.Tick();
    ReplayControl* r = game.Replay();
    Tick = r ? r->Position() : Tick + 1;
    if (End.Observe(game.Form().world, Tick)) EndToTell = true;
}

void Assistance::Sought(GameSession& game) {
    if (!On) return;
    ReplayControl* r = game.Replay();
    if (!r) return;
    Tick = r->Position();
    if (End.Observe(game.Form().world, Tick)) EndToTell = true;
}

void Assistance::Shown() {
    if (!EndToTell) return;
    EndToTell = false;
    if (End.Over()) std::cout << "korvane: " << EndLine(End.End()) << std::endl;
}

void Assistance::ShowPointer(const World& w) {
    if (!On) return;
    const Pointer p = PointerOf(w, OverMap);
    if (p == Showing) return;
    SDL_Cursor* c = p == Pointer::Move ? Move : p == Pointer::Attack ? Attack : SDL_GetDefaultCursor();
    if (c) SDL_SetCursor(c);
    Showing = p;
}
