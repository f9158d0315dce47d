/*
 * Sorts mouse and key events between a replay's controls, a live game's time controls and the
 * session. buttonsHeld_ counts presses, and onBar_ keeps a whole drag with the bar until that
 * count falls to zero. A move with no button held, made while the live game stands before its end,
 * is parked until SendHeldMove passes it on. Changed is raised when a control is used.
 */
#include "app/host/HostInput.h"

#include "app/session/ReplayControl.h"
#include "app/session/ReplayOverlay.h"

namespace {

bool OnImage(int32_t x, int32_t y) { return x >= 0 && x < Canvas::Width && y >= 0 && y < Canvas::Height; }

}  // namespace

void HostInput::MouseDown(int32_t x, int32_t y) {
    // Only the first press has to land on the picture; one made while another button is down
    // counts anywhere, so its release finds it counted.
    if (buttonsHeld_ == 0 && !OnImage(x, y)) return;
    buttonsHeld_++;
    if (onBar_) return;
    if (ReplayControl* r = game_.Replay(); r && buttonsHeld_ == 1 && OverlayBar::Holds(x, y)) {
        onBar_ = true;
        Seek(*r, x);
        return;
    }
    if (OnPress && !game_.Replaying()) OnPress(x, y);
    SendHeldMove();
    game_.MouseDown(x, y);
}

void HostInput::MouseMove(int32_t x, int32_t y, bool held) {
    // Cleared before the bar test below, so a move with no button down ends a bar drag instead of
    // seeking once more.
    if (!held) buttonsHeld_ = 0, onBar_ = false;
    if (onBar_) {
        if (ReplayControl* r = game_.Replay()) Seek(*r, x);
        return;
    }
    if (buttonsHeld_ == 0 && OnImage(x, y) && LiveAhead()) {
        moveHeld_ = true, heldX_ = x, heldY_ = y;
        return;
    }
    // The parked place is outdated by now, even when this move lies off the picture and goes
    // nowhere.
    moveHeld_ = false;
    if (buttonsHeld_ > 0 || OnImage(x, y)) game_.MouseMove(x, y);
}

bool HostInput::LiveAhead() {
    const LiveControl* l = game_.Replay() ? nullptr : game_.Live();
    return l && l->Position() < l->Length();
}

void HostInput::SendHeldMove() {
    if (!moveHeld_) return;
    moveHeld_ = false;
    game_.MouseMove(heldX_, heldY_);
}

void HostInput::MouseUp(int32_t x, int32_t y) {
    if (buttonsHeld_ == 0) return;
    buttonsHeld_--;
    if (onBar_) {
        // With two buttons down, the first release takes the count from 2 to 1 and the drag goes
        // on; the second ends it.
        onBar_ = buttonsHeld_ > 0;
        return;
    }
    game_.MouseUp(x, y);
}

// The live game's keys that type a character; false for any other.
static bool LiveCharacter(LiveControl& l, char c) {
    switch (c) {
    case ' ': l.TogglePause(); return true;
    case '[': l.Slower(); return true;
    case ']': l.Faster(); return true;
    case ',': l.StepBack(); return true;
    case '.': l.StepForward(); return true;
    default: return false;
    }
}

void HostInput::Character(char c) {
    ReplayControl* r = game_.Replay();
    if (!r) {
        if (LiveControl* l = game_.Live(); l && LiveCharacter(*l, c)) {
            Changed = true;
        } else {
            SendHeldMove();
            game_.Key(c);
        }
        return;
    }
    switch (c) {
    case ' ': r->TogglePause(); break;
    case '.': r->StepForward(); break;
    case ',': r->StepBack(); break;
    case ']': r->Faster(); break;
    case '[': r->Slower(); break;
    default: return;
    }
    Changed = true;
}

void HostInput::Key(ReplayKey key) {
    ReplayControl* r = game_.Replay();
    if (!r) {
        LiveControl* l = game_.Live();
        if (!l) return;
        switch (key) {
        case ReplayKey::Back: l->Back(ReplayControl::SeekStep); break;
        case ReplayKey::On: l->On(ReplayControl::SeekStep); break;
        case ReplayKey::Start:
            moveHeld_ = false;  // the new game has not seen it
            if (OnNewGame) OnNewGame();
            break;
        // End and TakeOver do nothing in a live game and leave Changed alone.
        default: return;
        }
        Changed = true;
        return;
    }
    switch (key) {
    case ReplayKey::Back: r->SeekBy(-ReplayControl::SeekStep); break;
    case ReplayKey::On: r->SeekBy(ReplayControl::SeekStep); break;
    case ReplayKey::Start: r->SeekTo(0); break;
    case ReplayKey::End: r->SeekTo(r->Length()); break;
    case ReplayKey::TakeOver: r->TakeOver(); break;
    }
    Changed = true;
}

void HostInput::Seek(ReplayControl& r, int32_t x) {
    r.SeekTo(OverlayBar::TickAt(x, r.Length()));
    Changed = true;
}
