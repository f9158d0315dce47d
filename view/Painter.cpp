#include "view/Painter.h"

#include <algorithm>
#include <cstring>

namespace {

// The marked squares as rectangles: runs of squares side by side in a row,
// and a run over the same columns in the rows below it as one.
template <typename Out>
void SquareRects(const uint32_t rows[MapCells], Out out) {
    Rect open[MapCells];  // runs that the row before ended with
    int32_t opened = 0;
    for (int32_t row = 0; row <= MapCells; row++) {
        Rect next[MapCells];
        int32_t continued = 0;
        const uint32_t bits = row < MapCells ? rows[row] : 0;
        for (int32_t col = 0; bits >> col;) {
            if (!(bits >> col & 1)) {
                col++;
                continue;
            }
            int32_t end = col;
            while (end < MapCells && (bits >> end & 1)) end++;
            Rect run{col * CellPixels, row * CellPixels, end * CellPixels, (row + 1) * CellPixels};
            for (int32_t i = 0; i < opened; i++)
                if (open[i].Left == run.Left && open[i].Right == run.Right) {
                    run.Top = open[i].Top;
                    open[i] = Rect{};
                    break;
                }
            next[continued++] = run;
            col = end;
        }
        for (int32_t i = 0; i < opened; i++)
            if (!open[i].Empty()) out(open[i]);
        std::copy(next, next + continued, open);
        opened = continued;
    }
}

}  // namespace

void Painter::PartList::Add(const Rect& r) {
    if (r.Empty()) return;
    if (Count == MaxParts) {
        List[MaxParts - 1] = Union(List[MaxParts - 1], r);
        return;
    }
    List[Count++] = r;
}

Painter::Painter() { changes_.reserve(size_t(MapCells) * MapCells + MaxParts); }

void Painter::MarkSquares(const Rect& box) {
    const Rect r = Intersection(box, MapRect);
    if (r.Empty()) return;
    const int32_t c0 = r.Left / CellPixels, c1 = (r.Right - 1) / CellPixels + 1;
    const uint32_t columns = ((1u << (c1 - c0)) - 1) << c0;
    for (int32_t row = r.Top / CellPixels; row <= (r.Bottom - 1) / CellPixels; row++) dirty_[row] |= columns;
}

// Everything the picture of `w` shows, as the painter keeps it.
void Painter::Remember(const World& w, Canvas& c, const SpriteList& l1, const SpriteList& l2) {
    inUseCount_ = 0;
    for (int32_t s = 0; s < SlotCount; s++) {
        units_[s] = s <= w.LastSlot ? UnitPictureOf(w, s, enemy1_ != nullptr) : UnitPicture{};
        boxes_[s] = UnitBox(units_[s], l1, l2, enemy1_);
        if (units_[s].InUse) inUse_[inUseCount_++] = s;
    }
    std::memcpy(fogged_, w.Fogged, sizeof fogged_);
    fog_ = FogSquaresOf(w);
    dragSides_ = 0;
    DragBoxParts(w, [&](const Rect& r) { drag_[dragSides_++] = r; });
    panel_.Content = PanelContentOf(w);
    MeasurePanel(c, panel_);
}

void Painter::Paint(const World& w, Canvas& c, const SpriteList& l1, const SpriteList& l2) {
    if (!valid_) {
        Remember(w, c, l1, l2);
        PaintPart(w, c, l1, l2, SurfaceRect);
        valid_ = true;
        changedWhole_ = true;
        return;
    }

    // A unit that changed: the squares it met and those it meets now are
    // painted again, but only its boxes, where it was and where it is, can
    // differ.
    std::memset(dirty_, 0, sizeof dirty_);
    inUseCount_ = 0;
    movedCount_ = 0;
    for (int32_t s = 0; s < SlotCount; s++) {
        if (!w.InUse[s] && !units_[s].InUse) continue;  // free then and now: most slots
        const UnitPicture now = s <= w.LastSlot ? UnitPictureOf(w, s, enemy1_ != nullptr) : UnitPicture{};
        if (!(now == units_[s])) {
            const Rect was = Intersection(boxes_[s], MapRect);
            units_[s] = now;
            boxes_[s] = UnitBox(now, l1, l2, enemy1_);
            const Rect is = Intersection(boxes_[s], MapRect);
            MarkSquares(was);
            MarkSquares(is);
            if (was.Meets(is)) {  // a unit gliding or changing its image: one box
                moved_[movedCount_++] = Union(was, is);
            } else {
                if (!was.Empty()) moved_[movedCount_++] = was;
                if (!is.Empty()) moved_[movedCount_++] = is;
            }
        }
        if (now.InUse) inUse_[inUseCount_++] = s;
    }
    // A square the fog covered before and covers still stays black; one it
    // covers or uncovers changes.
    FogSquares fog = fog_, stays = fog_;
    uint32_t uncovered[MapCells] = {};
    if (std::memcmp(fogged_, w.Fogged, sizeof fogged_) != 0) {
        std::memcpy(fogged_, w.Fogged, sizeof fogged_);
        fog = FogSquaresOf(w);
        for (int32_t row = 0; row < MapCells; row++) {
            stays.Rows[row] &= fog.Rows[row];
            uncovered[row] = fog.Rows[row] ^ fog_.Rows[row];
        }
    }
    for (int32_t row = 0; row < MapCells; row++) dirty_[row] = (dirty_[row] & ~stays.Rows[row]) | uncovered[row];
    fog_ = fog;

    // The selection rectangle's sides where they were and where they are.
    parts_.Count = 0;
    Rect sides[4];
    int32_t count = 0;
    DragBoxParts(w, [&](const Rect& r) { sides[count++] = r; });
    if (count != dragSides_ || !std::equal(sides, sides + count, drag_)) {
        for (int32_t i = 0; i < dragSides_; i++) parts_.Add(drag_[i]);
        for (int32_t i = 0; i < count; i++) parts_.Add(sides[i]);
        std::copy(sides, sides + count, drag_);
        dragSides_ = count;
    }
    PanelDifferences(c, panel_, PanelContentOf(w), [&](const Rect& r) { parts_.Add(Intersection(r, SurfaceRect)); });

    SquareRects(dirty_, [&](const Rect& r) { PaintPart(w, c, l1, l2, r); });
    for (int32_t i = 0; i < parts_.Count; i++) PaintPart(w, c, l1, l2, parts_.List[i]);
    for (int32_t row = 0; row < MapCells; row++) changedSquares_[row] |= uncovered[row];
    for (int32_t i = 0; i < movedCount_; i++)
        if (!stays.Hides(moved_[i])) changedParts_.Add(moved_[i]);
    for (int32_t i = 0; i < parts_.Count; i++) changedParts_.Add(parts_.List[i]);
}

// The whole frame over a clip on the part: the ground, the units (those that
// can show there: none that lies wholly under the fog or off the map), the
// panel, the fog and the selection rectangle.
void Painter::PaintPart(const World& w, Canvas& c, const SpriteList& l1, const SpriteList& l2, const Rect& part) {
    c.SetClip(part);
    const Rect onMap = Intersection(part, MapRect);
    if (!onMap.Empty()) {
        PaintGround(c, fog_, part);
        for (int32_t i = 0; i < inUseCount_; i++) {
            const int32_t s = inUse_[i];
            if (!boxes_[s].Meets(onMap) || fog_.Hides(Intersection(boxes_[s], onMap))) continue;
            PaintUnit(c, units_[s], l1, l2, enemy1_);
        }
    }
    PaintPanelPart(panel_, c, part);
    if (!onMap.Empty()) PaintFog(c, fog_, part);
    PaintDragBox(w, c);
    c.ClearClip();
}

const std::vector<Rect>& Painter::Changes() {
    changes_.clear();
    if (changedWhole_) {
        changes_.push_back(SurfaceRect);
        return changes_;
    }
    SquareRects(changedSquares_, [&](const Rect& r) { changes_.push_back(r); });
    changes_.insert(changes_.end(), changedParts_.List, changedParts_.List + changedParts_.Count);
    return changes_;
}

void Painter::ClearChanges() {
    changedWhole_ = false;
    std::memset(changedSquares_, 0, sizeof changedSquares_);
    changedParts_.Count = 0;
}
