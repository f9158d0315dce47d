// The whole frame painted the plain way, step by step over the whole surface
// and the fog cell by cell where FogX and FogY put them: the picture that the
// game's painter, painting only what changed, must always equal.
#pragma once

#include "view/Canvas.h"
#include "view/MapView.h"
#include "view/Panel.h"
#include "view/Sprites.h"
#include "world/World.h"

inline void PlainPaintFrame(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2) {
    c.SetBrushColor(GroundGreen);
    c.FillRect(0, 0, MapPixels, MapPixels);
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s]) continue;
        const int32_t image = SpriteIndex(w.Kind[s], w.Frame[s], w.State[s], w.Facing[s]);
        if (w.CellsWide[s] == 1 && w.CellsHigh[s] == 1) c.Draw(imageList1, image, w.DrawX[s], w.DrawY[s]);
        if (w.CellsWide[s] == 2 && w.CellsHigh[s] == 2) c.Draw(imageList2, image, w.DrawX[s], w.DrawY[s]);
        if (w.Selected[s])
            FrameRect(c, w.DrawX[s], w.DrawY[s], w.DrawX[s] + w.CellsWide[s] * w.CellSize,
                      w.DrawY[s] + w.CellsHigh[s] * w.CellSize, SelectionBlue);
    }
    PaintPanel(w, c);
    for (int32_t f = 0; f < FogCellCount; f++) {
        if (!w.Fogged[f]) continue;
        c.SetPenColor(FogBlack);
        c.SetBrushColor(FogBlack);
        c.Rectangle(w.FogX[f], w.FogY[f], w.FogX[f] + w.CellSize, w.FogY[f] + w.CellSize);
    }
    PaintDragBox(w, c);
}
