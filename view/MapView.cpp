#include "view/MapView.h"

#include <algorithm>

#include "view/Panel.h"
#include "view/Sprites.h"

namespace {

// Which squares of the map the fog will paint black at the end of the frame:
// what is painted there before it cannot show, so the frame leaves it out.
// Only fog cells that lie on the map's grid count; a World with others paints
// everything.
struct FogCover {
    bool Covered[MapCells][MapCells] = {};
    int32_t Cell = 0;  // 0: nothing is left out

    explicit FogCover(const World& w) {
        if (w.CellSize <= 0 || w.CellSize * MapCells != MapPixels) return;
        Cell = w.CellSize;
        for (int32_t f = 0; f < FogCellCount; f++) {
            if (!w.Fogged[f] || w.FogX[f] % Cell || w.FogY[f] % Cell) continue;
            const int32_t col = w.FogX[f] / Cell, row = w.FogY[f] / Cell;
            if (col >= 0 && col < MapCells && row >= 0 && row < MapCells) Covered[row][col] = true;
        }
    }
    // Whether the pixels x0..x1 - 1 by y0..y1 - 1 all lie under the fog.
    bool Hides(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
        if (!Cell || x0 < 0 || y0 < 0 || x1 > MapPixels || y1 > MapPixels || x0 >= x1 || y0 >= y1) return false;
        for (int64_t row = y0 / Cell; row <= (y1 - 1) / Cell; row++)
            for (int64_t col = x0 / Cell; col <= (x1 - 1) / Cell; col++)
                if (!Covered[row][col]) return false;
        return true;
    }
};

// The ground, band by band of cells, leaving out the runs of squares the fog
// hides.
void PaintGroundOutsideFog(Canvas& c, const FogCover& fog) {
    c.SetBrushColor(GroundGreen);
    if (!fog.Cell) {
        c.FillRect(0, 0, MapPixels, MapPixels);
        return;
    }
    for (int32_t row = 0; row < MapCells; row++)
        for (int32_t col = 0; col < MapCells;) {
            if (fog.Covered[row][col]) {
                col++;
                continue;
            }
            int32_t end = col;
            while (end < MapCells && !fog.Covered[row][end]) end++;
            c.FillRect(col * fog.Cell, row * fog.Cell, end * fog.Cell, (row + 1) * fog.Cell);
            col = end;
        }
}

void PaintUnitsOutsideFog(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2,
                          const SpriteList& enemyList1, const FogCover* fog) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s]) continue;
        if (fog) {
            // The sprite and the ring, which reaches one pixel further.
            const SpriteList& list = w.CellsWide[s] == 2 ? imageList2 : imageList1;
            const int64_t wide = std::max<int64_t>(list.Width, int64_t(w.CellsWide[s]) * w.CellSize + 1);
            const int64_t high = std::max<int64_t>(list.Height, int64_t(w.CellsHigh[s]) * w.CellSize + 1);
            if (fog->Hides(w.DrawX[s], w.DrawY[s], w.DrawX[s] + wide, w.DrawY[s] + high)) continue;
        }
        const int32_t image = SpriteIndex(w.Kind[s], w.Frame[s], w.State[s], w.Facing[s]);
        if (w.CellsWide[s] == 1 && w.CellsHigh[s] == 1)
            c.Draw(w.Enemy[s] ? enemyList1 : imageList1, image, w.DrawX[s], w.DrawY[s]);
        if (w.CellsWide[s] == 2 && w.CellsHigh[s] == 2) c.Draw(imageList2, image, w.DrawX[s], w.DrawY[s]);
        if (w.Selected[s])
            FrameRect(c, w.DrawX[s], w.DrawY[s], w.DrawX[s] + w.CellsWide[s] * w.CellSize,
                      w.DrawY[s] + w.CellsHigh[s] * w.CellSize, SelectionBlue);
    }
}

}  // namespace

// What lies under the fog is left out: it would be painted black over.
void PaintFrame(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2,
                const SpriteList* enemyList1) {
    const FogCover fog(w);
    PaintGroundOutsideFog(c, fog);
    PaintUnitsOutsideFog(w, c, imageList1, imageList2, enemyList1 ? *enemyList1 : imageList1, &fog);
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
    PaintUnitsOutsideFog(w, c, imageList1, imageList2, imageList1, nullptr);
}

// All 290 cells, whatever LastSlot. Setting the brush colour makes it solid
// again after the panel left it clear. The squares are all one black, so a
// row of fogged cells that touch side by side goes as one rectangle.
void PaintFog(const World& w, Canvas& c) {
    for (int32_t f = 0; f < FogCellCount; f++) {
        if (!w.Fogged[f]) continue;
        const int32_t left = w.FogX[f], top = w.FogY[f];
        int32_t right = left + w.CellSize;
        while (f + 1 < FogCellCount && w.Fogged[f + 1] && w.FogY[f + 1] == top && w.FogX[f + 1] == right)
            right += w.CellSize, f++;
        c.SetPenColor(FogBlack);
        c.SetBrushColor(FogBlack);
        c.Rectangle(left, top, right, top + w.CellSize);
    }
}

// Drawn last, over the fog and over the panel when the pointer has left the
// map; not while an order waits for its click.
void PaintDragBox(const World& w, Canvas& c) {
    if (w.CommandMode != CommandNone || !w.MouseHeld) return;
    FrameRect(c, w.DragStartX, w.DragStartY, w.MouseX, w.MouseY, SelectionBlue);
}
