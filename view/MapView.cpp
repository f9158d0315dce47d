#include "view/MapView.h"

#include <algorithm>

#include "view/Sprites.h"

namespace {

// The squares that `part` meets on the map, as columns c0..c1 - 1 and rows
// r0..r1 - 1; empty where it lies off the map.
struct SquareRange {
    int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    explicit SquareRange(const Rect& part) {
        const int32_t left = std::max(part.Left, 0), top = std::max(part.Top, 0);
        const int32_t right = std::min(part.Right, MapPixels), bottom = std::min(part.Bottom, MapPixels);
        if (left >= right || top >= bottom) return;
        c0 = left / CellPixels, c1 = (right - 1) / CellPixels + 1;
        r0 = top / CellPixels, r1 = (bottom - 1) / CellPixels + 1;
    }
};

// Fills the runs of squares of the range whose covering equals `covered`,
// row by row, in the brush.
void FillSquares(Canvas& c, const FogSquares& fog, const SquareRange& r, bool covered) {
    for (int32_t row = r.r0; row < r.r1; row++)
        for (int32_t col = r.c0; col < r.c1;) {
            if (fog.Covered(row, col) != covered) {
                col++;
                continue;
            }
            int32_t end = col;
            while (end < r.c1 && fog.Covered(row, end) == covered) end++;
            c.FillRect(col * CellPixels, row * CellPixels, end * CellPixels, (row + 1) * CellPixels);
            col = end;
        }
}

int32_t Narrow(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

FogSquares FogSquaresOf(const World& w) {
    FogSquares fog;
    for (int32_t row = 0, f = 0; row < MapCells; row++) {
        uint32_t bits = 0;
        for (int32_t col = 0; col < MapCells; col++, f++) bits |= uint32_t(w.Fogged[f]) << col;
        fog.Rows[row] = bits;
    }
    fog.Rows[0] |= uint32_t(w.Fogged[MapCells * MapCells]);  // the last cell, on the top-left square again
    return fog;
}

bool FogSquares::Hides(const Rect& r) const {
    const SquareRange range(r);
    if (range.c0 >= range.c1) return true;
    for (int32_t row = range.r0; row < range.r1; row++)
        for (int32_t col = range.c0; col < range.c1; col++)
            if (!Covered(row, col)) return false;
    return true;
}

// Dying units too, with their death images. A unit whose footprint is
// neither 1 x 1 nor 2 x 2 has no sprite, but still its ring when selected.
UnitPicture UnitPictureOf(const World& w, int32_t s, bool enemyList) {
    UnitPicture u;
    if (!w.InUse[s]) return u;
    u.InUse = true;
    u.Selected = w.Selected[s];
    if (w.CellsWide[s] == 1 && w.CellsHigh[s] == 1) u.Sheet = 1;
    if (w.CellsWide[s] == 2 && w.CellsHigh[s] == 2) u.Sheet = 2;
    u.Image = u.Sheet ? SpriteIndex(w.Kind[s], w.Frame[s], w.State[s], w.Facing[s]) : -1;
    if (enemyList && u.Sheet == 1 && w.Enemy[s]) u.Sheet = EnemySheet;
    u.X = w.DrawX[s], u.Y = w.DrawY[s];
    u.RingWide = w.CellsWide[s] * w.CellSize;
    u.RingHigh = w.CellsHigh[s] * w.CellSize;
    return u;
}

Rect UnitBox(const UnitPicture& u, const SpriteList& imageList1, const SpriteList& imageList2,
             const SpriteList* enemyList1) {
    if (!u.InUse) return {};
    const SpriteList* list = u.Sheet == 1 ? &imageList1 : u.Sheet == 2 ? &imageList2 : nullptr;
    if (u.Sheet == EnemySheet) list = enemyList1 ? enemyList1 : &imageList1;
    int64_t wide = 0, high = 0;
    if (list) wide = list->Width, high = list->Height;
    if (u.Selected) wide = std::max<int64_t>(wide, int64_t(u.RingWide) + 1), high = std::max<int64_t>(high, int64_t(u.RingHigh) + 1);
    return {u.X, u.Y, Narrow(int64_t(u.X) + wide), Narrow(int64_t(u.Y) + high)};
}

void PaintGround(Canvas& c, const FogSquares& fog, const Rect& part) {
    c.SetBrushColor(GroundGreen);
    FillSquares(c, fog, SquareRange(part), false);
}

// Each ring follows its own sprite, so higher slots lie over the sprites and
// rings of lower ones.
void PaintUnit(Canvas& c, const UnitPicture& u, const SpriteList& imageList1, const SpriteList& imageList2,
               const SpriteList* enemyList1) {
    if (u.Sheet == 1) c.Draw(imageList1, u.Image, u.X, u.Y);
    if (u.Sheet == 2) c.Draw(imageList2, u.Image, u.X, u.Y);
    if (u.Sheet == EnemySheet) c.Draw(enemyList1 ? *enemyList1 : imageList1, u.Image, u.X, u.Y);
    if (u.Selected) FrameRect(c, u.X, u.Y, u.X + u.RingWide, u.Y + u.RingHigh, SelectionBlue);
}

// Setting the brush colour makes it solid again after the panel left it
// clear. The squares are all one black, so a run of covered squares side by
// side goes as one rectangle.
void PaintFog(Canvas& c, const FogSquares& fog, const Rect& part) {
    c.SetPenColor(FogBlack);
    c.SetBrushColor(FogBlack);
    FillSquares(c, fog, SquareRange(part), true);
}

// Drawn last, over the fog and over the panel when the pointer has left the
// map; not while an order waits for its click.
void PaintDragBox(const World& w, Canvas& c) {
    if (w.CommandMode != CommandNone || !w.MouseHeld) return;
    FrameRect(c, w.DragStartX, w.DragStartY, w.MouseX, w.MouseY, SelectionBlue);
}

void OutlineParts(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rect sides[4]) {
    const int64_t lx = std::min(x1, x2), hx = int64_t(std::max(x1, x2)) + 1;
    const int64_t ly = std::min(y1, y2), hy = int64_t(std::max(y1, y2)) + 1;
    auto part = [](int64_t l, int64_t t, int64_t r, int64_t b) {
        return Rect{int32_t(std::clamp<int64_t>(l, 0, ClientWidth)), int32_t(std::clamp<int64_t>(t, 0, ClientHeight)),
                    int32_t(std::clamp<int64_t>(r, 0, ClientWidth)), int32_t(std::clamp<int64_t>(b, 0, ClientHeight))};
    };
    sides[0] = part(lx, y1, hx, int64_t(y1) + 1);
    sides[1] = part(lx, y2, hx, int64_t(y2) + 1);
    sides[2] = part(x1, ly, int64_t(x1) + 1, hy);
    sides[3] = part(x2, ly, int64_t(x2) + 1, hy);
}
