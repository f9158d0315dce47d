#include "view/MapView.h"

#include <algorithm>

#include "view/Panel.h"
#include "view/Sprites.h"

namespace {

constexpr int32_t Cell = MapPixels / MapCells;  // 20: the squares of the map and of the fog

// The squares of the map that a fog square will cover at the end of the
// frame: those fogged cells that lie exactly on one of the map's squares
// (all of them, as InitFog lays them out).
struct FogCover {
    bool Covered[MapCells][MapCells] = {};
    bool Any = false;  // any fog cell fogged, on a square or not

    explicit FogCover(const World& w) {
        for (int32_t f = 0; f < FogCellCount; f++) {
            if (!w.Fogged[f]) continue;
            Any = true;
            if (OnSquare(w.FogX[f], w.FogY[f])) Covered[w.FogY[f] / Cell][w.FogX[f] / Cell] = true;
        }
    }
    static bool OnSquare(int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < MapPixels && y < MapPixels && x % Cell == 0 && y % Cell == 0;
    }
    // Whether everything of the box x0..x1 - 1 by y0..y1 - 1 that the panel
    // will not paint over (whatever lies right of the map) is under the fog.
    bool Hides(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
        x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
        x1 = std::min<int64_t>(x1, MapPixels), y1 = std::min<int64_t>(y1, MapPixels);
        for (int64_t r = y0 / Cell; r * Cell < y1; r++)
            for (int64_t k = x0 / Cell; k * Cell < x1; k++)
                if (!Covered[r][k]) return false;
        return true;
    }
    // Calls fill(from, to) for each run of squares of row r whose cover is
    // `covered`.
    template <typename Fill>
    void Runs(int32_t r, bool covered, Fill fill) const {
        for (int32_t k = 0; k < MapCells;) {
            if (Covered[r][k] != covered) {
                k++;
                continue;
            }
            int32_t end = k;
            while (end < MapCells && Covered[r][end] == covered) end++;
            fill(k, end);
            k = end;
        }
    }
};

}  // namespace

// The same picture as the ground, the units, the panel, the fog and the drag
// box painted one over the other in full, with what the same frame covers
// later left out: the ground under the fog, the units wholly under it (and
// anything right of the map, where the panel goes), and each fog square once
// (the top-left one has two cells). The canvas's brush and pen are left as
// the full painting leaves them.
void PaintFrame(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2) {
    if (w.CellSize != Cell) {  // squares of another size: the fog does not lie on the map's squares
        PaintGround(w, c);
        PaintUnits(w, c, imageList1, imageList2);
        PaintPanel(w, c);
        PaintFog(w, c);
        PaintDragBox(w, c);
        return;
    }
    const FogCover fog(w);

    c.SetBrushColor(GroundGreen);
    for (int32_t r = 0; r < MapCells; r++)
        fog.Runs(r, false, [&](int32_t from, int32_t to) { c.FillRect(from * Cell, r * Cell, to * Cell, (r + 1) * Cell); });

    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s]) continue;
        // What the unit paints: its sprite and, when selected, its ring,
        // which reaches one pixel further right and down.
        const SpriteList* list = w.CellsWide[s] == 1 && w.CellsHigh[s] == 1   ? &imageList1
                                 : w.CellsWide[s] == 2 && w.CellsHigh[s] == 2 ? &imageList2
                                                                              : nullptr;
        int64_t x1 = w.DrawX[s], y1 = w.DrawY[s];
        if (list) x1 += list->Width, y1 += list->Height;
        if (w.Selected[s]) {
            x1 = std::max<int64_t>(x1, int64_t(w.DrawX[s]) + int64_t(w.CellsWide[s]) * w.CellSize + 1);
            y1 = std::max<int64_t>(y1, int64_t(w.DrawY[s]) + int64_t(w.CellsHigh[s]) * w.CellSize + 1);
        }
        if (fog.Hides(std::min<int64_t>(w.DrawX[s], x1), std::min<int64_t>(w.DrawY[s], y1), x1, y1)) continue;
        const int32_t image = SpriteIndex(w.Kind[s], w.Frame[s], w.State[s], w.Facing[s]);
        if (list) c.Draw(*list, image, w.DrawX[s], w.DrawY[s]);
        if (w.Selected[s])
            FrameRect(c, w.DrawX[s], w.DrawY[s], w.DrawX[s] + w.CellsWide[s] * w.CellSize,
                      w.DrawY[s] + w.CellsHigh[s] * w.CellSize, SelectionBlue);
    }

    PaintPanel(w, c);

    if (fog.Any) {
        c.SetPenColor(FogBlack);
        c.SetBrushColor(FogBlack);
        for (int32_t r = 0; r < MapCells; r++)
            fog.Runs(r, true, [&](int32_t from, int32_t to) { c.FillRect(from * Cell, r * Cell, to * Cell, (r + 1) * Cell); });
        for (int32_t f = 0; f < FogCellCount; f++)
            if (w.Fogged[f] && !FogCover::OnSquare(w.FogX[f], w.FogY[f]))
                c.Rectangle(w.FogX[f], w.FogY[f], w.FogX[f] + w.CellSize, w.FogY[f] + w.CellSize);
    }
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
