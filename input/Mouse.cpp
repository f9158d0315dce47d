// Drag selection, and the click that gives an armed move or attack order.
#include "input/Input.h"
#include "sim/Sim.h"

// At most one of the two orders acts, since each needs its own CommandMode.
void Image1MouseDown(World& w, int32_t x, int32_t y) {
    w.MouseHeld = true;
    w.DragStartX = x;
    w.DragStartY = y;
    IssueMove(w, x, y);
    IssueAttack(w, x, y);
}

// Only X decides whether the pointer is over the map.
void Image1MouseMove(World& w, int32_t x, int32_t y) {
    w.MouseX = x;
    w.MouseY = y;
    w.MouseInMap = x <= MapPixels - 1;
}

void Image1MouseUp(World& w) { FinishDrag(w); }

// The rectangle runs from the press point to the last move point, not the
// release point. A drag released over the panel adds to the selection.
void FinishDrag(World& w) {
    w.MouseHeld = false;
    if (w.CommandMode == CommandNone) {
        if (w.MouseInMap) ClearSelection(w);
        int32_t minX = w.DragStartX < w.MouseX ? w.DragStartX : w.MouseX;
        int32_t maxX = w.DragStartX < w.MouseX ? w.MouseX : w.DragStartX;
        int32_t minY = w.DragStartY < w.MouseY ? w.DragStartY : w.MouseY;
        int32_t maxY = w.DragStartY < w.MouseY ? w.MouseY : w.DragStartY;
        for (int32_t s = 0; s <= w.LastSlot; s++) {
            if (!Living(w, s) || w.Enemy[s]) continue;
            if (minX < w.PosX[s] + w.CellsWide[s] * w.CellSize && w.PosX[s] <= maxX &&
                minY < w.PosY[s] + w.CellsHigh[s] * w.CellSize && w.PosY[s] <= maxY)
                w.Selected[s] = true;
        }
    }
    w.CommandMode = CommandNone;
}

void ClearSelection(World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++) w.Selected[s] = false;
}

// Every ordered unit gets the same cell, free or not.
void IssueMove(World& w, int32_t x, int32_t y) {
    if (!w.MouseInMap || w.CommandMode != CommandMove) return;
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!Orderable(w, s)) continue;
        StopUnit(w, s);
        w.DestX[s] = Snap(w, x);
        w.DestY[s] = Snap(w, y);
    }
}

// The target is whatever living unit lies under the point, of either side.
// A point off the map passes the Blocked test and gives NoTarget.
void IssueAttack(World& w, int32_t x, int32_t y) {
    if (!w.MouseInMap || w.CommandMode != CommandAttack || !Blocked(w, x, y)) return;
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!Orderable(w, s)) continue;
        StopUnit(w, s);
        w.Target[s] = UnitAt(w, x, y);
    }
}

void StopUnit(World& w, int32_t s) {
    if (!Living(w, s) || !w.Selected[s]) return;
    if (w.Kind[s] == Footman) {
        w.DestX[s] = w.PosX[s];
        w.DestY[s] = w.PosY[s];
        w.Target[s] = NoTarget;
    }
    StopTraining(w, s);
}
