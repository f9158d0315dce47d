// What every host shows of a game: the session's picture, and, while a
// replay plays, the live game's time controls are in use or the assisted mode
// is on, a copy of it with the replay's box, the live game's box and the
// assisted mode's drawings (bars, marks, notes, the end) over it (never
// Image1 itself). Beside the parts the painter reports, the parts drawn over
// go to the screen now, and once more when they have gone.
#pragma once

#include <cstdint>
#include <span>

#include "app/session/GameSession.h"
#include "assist/Assist.h"
#include "view/Canvas.h"

class ShownPicture {
public:
    explicit ShownPicture(GameSession& game) : game_(game) {}

    // The assisted mode's watch, or none (the default) without it.
    const AssistWatch* Watch = nullptr;

    // The copy the drawings go on, where a host keeps its pixels.
    Canvas& Scratch() { return composed_; }

    // The picture to show now; the replay's box lists its keys when `keys`.
    const Canvas& Compose(bool keys);
    // The parts drawn over the picture by the last Compose and by the one
    // before it, to go to the screen with the painter's.
    std::span<const Rect> Over() const { return {over_, size_t(overCount_)}; }

private:
    // The assisted mode's bars and box read the World as it stands: with it on,
    // the picture is always a copy.
    bool Assisting() const { return Watch != nullptr; }

    GameSession& game_;
    Canvas composed_;
    bool boxed_ = false;      // the replay's box was drawn last time
    bool liveBoxed_ = false;  // the live game's
    Rect assisted_[AssistParts] = {};  // the parts the assisted mode drew last time
    int32_t assistedCount_ = 0;
    Rect over_[2 + 2 * AssistParts] = {};
    int32_t overCount_ = 0;
};
