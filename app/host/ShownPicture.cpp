/*
 * Builds the frame to show and lists the areas to resend. Each call reads the flags and parts left
 * by the call before and then overwrites them, so a second call before Over is read can lose areas
 * whose drawings have just gone.
 */
#include "app/host/ShownPicture.h"

#include "app/session/ReplayControl.h"
#include "app/session/ReplayOverlay.h"

const Canvas& ShownPicture::Compose(bool keys) {
    static constexpr Rect Box{OverlayBox::Left, OverlayBox::Top, OverlayBox::Right, OverlayBox::Bottom};
    const Canvas& picture = game_.Picture();
    const World& w = game_.Form().world;
    static constexpr Rect Live{LiveBox::Left, LiveBox::Top, LiveBox::Right, LiveBox::Bottom};
    ReplayControl* r = game_.Replay();
    const LiveControl* l = r ? nullptr : game_.Live();
    const bool liveBox = l && l->Steered();
    overCount_ = 0;
    if (r || boxed_) over_[overCount_++] = Box;
    if (liveBox || liveBoxed_) over_[overCount_++] = Live;
    // The last call's parts are copied out first, because AssistOverlayParts writes the new ones
    // into the same array.
    for (int32_t i = 0; i < assistedCount_; i++) over_[overCount_++] = assisted_[i];
    assistedCount_ = Assisting() ? AssistOverlayParts(w, ShownOf(*Watch), assisted_) : 0;
    for (int32_t i = 0; i < assistedCount_; i++) over_[overCount_++] = assisted_[i];
    boxed_ = r != nullptr;
    liveBoxed_ = liveBox;
    // Even with the bare picture returned, over_ may still name areas drawn last time.
    if (!r && !liveBox && !Assisting()) return picture;
    composed_ = picture;
    if (Assisting()) PaintAssistOverlay(composed_, w, ShownOf(*Watch));
    if (r) PaintReplayOverlay(composed_, *r, keys);
    if (liveBox) PaintLiveOverlay(composed_, *l);
    return composed_;
}
