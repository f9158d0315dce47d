#include "app/host/AssistedGame.h"

void AssistedGame::Start(GameSession& game, ShownPicture& picture, HostInput& input) {
    on_ = true;
    TForm1& form = game.Form();
    form.UseEnemyImages(RedSoldiers(form.ImageList1));
    picture.Watch = &watch_;
    input.OnPress = [this, &form](int32_t x, int32_t y) { watch_.Marks.Press(form.world, x, y); };
    // A replay's end is watched at every tick the replay passes, ahead of
    // the position or on a seek's way, and a live game's with its time
    // controls at every tick it plays (four a period at 4x), so that it is
    // found where it came. The watch goes on in the live game that follows
    // a replay: its timeline is the replay's.
    auto passed = [this](const World& w, int64_t tick) { watch_.Passed(w, tick); };
    if (ReplayControl* r = game.Replay()) r->WatchPassing(passed);
    else if (LiveControl* l = game.Live()) l->WatchPassing(passed);
    watch_.Passed(form.world, game.Ticks());
    watch_.Look(form.world, game.Ticks(), Passing(game));
}

// Whether the ticks the game passes are told to the watch (Start).
bool AssistedGame::Passing(GameSession& game) { return game.Replaying() || game.Live(); }

void AssistedGame::Ticked(GameSession& game) {
    if (on_) watch_.Ticked(game.Form().world, game.Ticks(), Passing(game));
}

void AssistedGame::Sought(GameSession& game) {
    if (on_) watch_.Look(game.Form().world, game.Ticks(), Passing(game));
}

void AssistedGame::Restart(GameSession& game) {
    if (!on_) return;
    watch_ = AssistWatch();
    watch_.Passed(game.Form().world, game.Ticks());
    watch_.Look(game.Form().world, game.Ticks(), Passing(game));
}
