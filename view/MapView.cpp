#include "view/MapView.h"

#include "view/Panel.h"
#include "view/Sprites.h"

void PaintFrame(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2) {
    PaintGround(w, c);
    PaintUnits(w, c, imageList1, imageList2);
    PaintPanel(w, c);
    PaintFog(w, c);
    PaintDragBox(w, c);
}

void PaintGround(const World&, Canvas& c) {
    c.SetBrushColor(GroundGreen);
    c.FillRect(0, 0, MapPixels, MapPixels);
}

// Dying units too, with their death images; each ring follows its own sprite,
// so higher slots lie over the sprites and rings of lower ones. The ring is
// one pixel larger than the footprint on the right and at the bottom.
void PaintUnits(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s]) continue;
        const int32_t image = SpriteIndex(w.Kind[s], w.Frame[s], w.State[s], w.Facing[s]);
        if (w.CellsWide[s] == 1 && w.CellsHigh[s] == 1) c.Draw(imageList1, image, w.DrawX[s], w.DrawY[s]);
        if (w.CellsWide[s] == 2 && w.CellsHigh[s] == 2) c.Draw(imageList2, image, w.DrawX[s], w.DrawY[s]);
        if (w.Selected[s])
            FrameRect(c, w.DrawX[s], w.DrawY[s], w.DrawX[s] + w.CellsWide[s] * w.CellSize,
                      w.DrawY[s] + w.CellsHigh[s] * w.CellSize, SelectionBlue);
    }
}

// All 290 cells, whatever LastSlot. Setting the brush colour makes it solid
// again after the panel left it clear.
void PaintFog(const World& w, Canvas& c) {
    for (int32_t f = 0; f < FogCellCount; f++) {
        if (!w.Fogged[f]) continue;
        c.SetPenColor(FogBlack);
        c.SetBrushColor(FogBlack);
        c.Rectangle(w.FogX[f], w.FogY[f], w.FogX[f] + w.CellSize, w.FogY[f] + w.CellSize);
    }
}

// Drawn last, over the fog and over the panel when the pointer has left the
// map; not while an order waits for its click.
void PaintDragBox(const World& w, Canvas& c) {
    if (w.CommandMode != CommandNone || !w.MouseHeld) return;
    FrameRect(c, w.DragStartX, w.DragStartY, w.MouseX, w.MouseY, SelectionBlue);
}
