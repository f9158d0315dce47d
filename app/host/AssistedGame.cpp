/*
 * Ties one watch to the game's picture and input, then shows it the world after ticks and seeks.
 */
#include "app/host/AssistedGame.h"

void AssistedGame::Start(GameSession& game, ShownPicture& picture, HostInput& input) {
    on_ = true;
    TForm1& form = game.Form();
    form.UseEnemyImages(RedSoldiers(form.ImageList1));
    picture.Watch = &watch_;
    // Holds this object and the form by address, so both must outlive the handler.
    input.OnPress = [this, &form](int32_t x, int32_t y) { watch_.Marks.Press(form.world, x, y); };
    watch_.Look(form.world, game.Ticks());
}

void AssistedGame::Ticked(GameSession& game) {
    if (on_) watch_.Ticked(game.Form().world, game.Ticks());
}

void AssistedGame::Sought(GameSession& game) {
    if (on_) watch_.Look(game.Form().world, game.Ticks());
}
