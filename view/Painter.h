// The picture of a tick, painted only where it can differ from the picture
// painted before. The painter keeps what it last painted (each unit's image,
// place and ring, the squares the fog covers, the selection rectangle's
// sides, the panel's items), compares that with the World, and paints again
// only the 20 x 20 squares of the map that a changed unit or fog square
// meets and the parts of the picture where the selection rectangle or a
// panel item changed; each part is painted as the whole frame paints it,
// ground, units, panel, fog and selection rectangle in this order, over a
// clip on that part. So the picture after each Paint is exactly the whole
// frame of the World, whatever came before: the first Paint, and the first
// after Invalidate, paint the whole surface the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "view/Canvas.h"
#include "view/MapView.h"
#include "view/Panel.h"
#include "view/SpriteList.h"
#include "world/World.h"

class Painter {
public:
    Painter();

    // The canvas is to show the picture of `w`. The canvas must hold what
    // this painter last painted on it, with the same sprite lists.
    void Paint(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2);
    // The canvas was drawn on otherwise, or the lists changed: the next
    // Paint paints everything, and the whole surface counts as changed.
    void Invalidate() { valid_ = false, changedWhole_ = true; }
    // The enemy's soldiers from a list of their own (it must outlive the
    // painter's use of it), or from ImageList1 again with null; the next
    // Paint paints everything.
    void SetEnemyImages(const SpriteList* enemyList1) { enemy1_ = enemyList1, Invalidate(); }

    // The parts of the surface that changed since the last ClearChanges, for
    // a host that shows only those: the boxes of the units that changed, the
    // squares where the fog changed, the other parts painted; the whole
    // surface once it was painted whole. They may overlap.
    const std::vector<Rect>& Changes();
    void ClearChanges();

private:
    // Beyond, the last part grows to hold the rest: two boxes for each unit,
    // and the selection rectangle's sides and the panel's items.
    static constexpr int32_t MaxParts = 2 * SlotCount + 64;

    struct PartList {
        Rect List[MaxParts];
        int32_t Count = 0;
        void Add(const Rect& r);
    };

    void Remember(const World& w, Canvas& c, const SpriteList& l1, const SpriteList& l2);
    void PaintPart(const World& w, Canvas& c, const SpriteList& l1, const SpriteList& l2, const Rect& part);
    void MarkSquares(const Rect& box);

    bool valid_ = false;
    const SpriteList* enemy1_ = nullptr;
    UnitPicture units_[SlotCount];
    Rect boxes_[SlotCount];  // UnitBox of each
    int32_t inUse_[SlotCount];
    int32_t inUseCount_ = 0;
    bool fogged_[FogCellCount];  // as the World had them
    FogSquares fog_;
    Rect drag_[4];
    int32_t dragSides_ = 0;
    PanelPicture panel_;

    // Of this Paint: the squares to paint again as FogSquares has them, the
    // other parts, and the boxes of the units that changed.
    uint32_t dirty_[MapCells] = {};
    PartList parts_;
    Rect moved_[2 * SlotCount];
    int32_t movedCount_ = 0;

    bool changedWhole_ = false;  // since ClearChanges
    uint32_t changedSquares_[MapCells] = {};
    PartList changedParts_;
    std::vector<Rect> changes_;
};
