#include "app/sdl/Assistance.h"

#include <iostream>

void Assistance::Start(GameSession& game) {
    if (!On) return;
    TForm1& form = game.Form();
    form.EnemyImageList1 = RedSoldiers(form.ImageList1);
    End.Observe(form.world);
    Move = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    Attack = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
}

void Assistance::Ticked(GameSession& game) {
    if (!On) return;
    Marks.Tick();
    EndToTell = End.Observe(game.Form().world);
}

void Assistance::Shown() {
    if (!EndToTell) return;
    EndToTell = false;
    std::cout << "korvane: " << EndLine(End.End()) << std::endl;
}

const Canvas& Assistance::Picture(GameSession& game) {
    const Canvas& picture = game.Picture();
    if (!On) return picture;
    const OrderMark* mark = Marks.Shown();
    const GameEnd* end = End.Over() ? &End.End() : nullptr;
    if (!mark && !end) return picture;
    Composed = picture;
    PaintAssistOverlay(Composed, game.Form().world, mark, end);
    return Composed;
}

void Assistance::ShowPointer(const World& w) {
    if (!On) return;
    const Pointer p = PointerOf(w, OverMap);
    if (p == Showing) return;
    SDL_Cursor* c = p == Pointer::Move ? Move : p == Pointer::Attack ? Attack : SDL_GetDefaultCursor();
    if (c) SDL_SetCursor(c);
    Showing = p;
}
