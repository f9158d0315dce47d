/*
 * A tick only marks the World as owing a picture, and Picture() paints it when asked; an event
 * arriving in between first sets that World aside, so the picture stays the tick's.
 */
#include "app/session/FormDriver.h"

bool HandEvent(TForm1& form, const ScriptCommand& e) {
    switch (e.op) {
    case ScriptCommand::Down: form.Image1MouseDown(e.x, e.y); return true;
    case ScriptCommand::Move: form.Image1MouseMove(e.x, e.y); return true;
    case ScriptCommand::Up: form.Image1MouseUp(e.x, e.y); return true;
    // A key command carries its character in x.
    case ScriptCommand::Key: form.FormKeyPress(char(e.x)); return true;
    default: return false;
    }
}

void FormDriver::Tick() {
    if (form_.Timer1Timer()) owed_ = &form_.world;  // Picture() paints it
    // Comes after the timer, so the recording gets the State this tick left.
    if (recording_) recording_->Tick(form_.State);
}

void FormDriver::Send(const ScriptCommand& e, bool record) {
    // Only the first event after a tick copies; from then on owed_ points at copy_, which later
    // events leave alone.
    if (owed_ == &form_.world) {
        copy_ = form_.world;
        owed_ = &copy_;
    }
    if (!HandEvent(form_, e)) return;  // no event
    if (record && recording_) recording_->Event(e);
}

void FormDriver::Close() {
    if (recording_) recording_->Close(form_.State);
}

const Canvas& FormDriver::Picture() {
    if (owed_ == &form_.world) form_.PaintFrame();
    else if (owed_) form_.painter.Paint(*owed_, form_.Image1, form_.ImageList1, form_.ImageList2);
    owed_ = nullptr;
    return form_.Image1;
}

void FormDriver::PaintNothing() {
    form_.Image1.SetBrushColor({0, 0, 0});
    form_.Image1.FillRect(0, 0, Canvas::Width, Canvas::Height);
    form_.painter.Invalidate();  // drawn past the painter: the next picture is painted whole
    owed_ = nullptr;
}
