#include "app/host/AssistedGame.h"

void AssistedGame::Start(GameSession& game, ShownPicture& picture, HostInput& input) {
    on_ = true;
    TForm1& form = game.Form();
    form.UseEnemyImages(RedSoldiers(form.ImageList1));
    picture.Watch = &watch_;
    input.OnPress = [this, &form](int32_t x, int32_t y) { watch_.Marks.Press(form.world, x, y); };
    // A replay's end is watched at every tick the replay passes, ahead of
    // the position or on a seek's way, so that it is found where it came.
    if (ReplayControl* r = game.Replay())
        r->WatchPassing([this](const World& w, int64_t tick) { watch_.Passed(w, tick); });
    watch_.Passed(form.world, game.Ticks());
    watch_.Look(form.world, game.Ticks(), game.Replaying());
}

void AssistedGame::Ticked(GameSession& game) {
    if (on_) watch_.Ticked(game.Form().world, game.Ticks(), game.Replaying());
}

void AssistedGame::Sought(GameSession& game) {
    if (on_) watch_.Look(game.Form().world, game.Ticks(), game.Replaying());
}

void AssistedGame::Restart(GameSession& game) {
    if (!on_) return;
    watch_ = AssistWatch();
    watch_.Look(game.Form().world, game.Ticks(), game.Replaying());
}
