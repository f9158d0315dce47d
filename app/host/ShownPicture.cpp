#include "app/host/ShownPicture.h"

#include "app/session/ReplayControl.h"
#include "app/session/ReplayOverlay.h"

const Canvas& ShownPicture::Compose(bool keys) {
    static constexpr Rect Box{OverlayBox::Left, OverlayBox::Top, OverlayBox::Right, OverlayBox::Bottom};
    const Canvas& picture = game_.Picture();
    const World& w = game_.Form().world;
    ReplayControl* r = game_.Replay();
    overCount_ = 0;
    if (r || boxed_) over_[overCount_++] = Box;
    for (int32_t i = 0; i < assistedCount_; i++) over_[overCount_++] = assisted_[i];
    assistedCount_ = Assisting() ? AssistOverlayParts(w, ShownOf(*Watch), assisted_) : 0;
    for (int32_t i = 0; i < assistedCount_; i++) over_[overCount_++] = assisted_[i];
    boxed_ = r != nullptr;
    if (!r && !Assisting()) return picture;
    composed_ = picture;
    if (Assisting()) PaintAssistOverlay(composed_, w, ShownOf(*Watch));
    if (r) PaintReplayOverlay(composed_, *r, keys);
    return composed_;
}
