// Painting the map view: the ground, the units with the rings of the
// selected ones, the fog and the selection rectangle, each over whatever clip
// the canvas has. The frame paints them in this order, with the side panel
// between the units and the fog (view/Painter.h says which parts of the
// picture it paints again at a tick).
#pragma once

#include <cstdint>

#include "view/Canvas.h"
#include "view/SpriteList.h"
#include "world/World.h"

constexpr Rgb GroundGreen{0, 255, 0};
constexpr Rgb SelectionBlue{0, 0, 255};  // rings of selected units and the drag rectangle
constexpr Rgb FogBlack{0, 0, 0};

constexpr Rect MapRect{0, 0, MapPixels, MapPixels};
constexpr Rect SurfaceRect{0, 0, ClientWidth, ClientHeight};

// Which squares of the map the fog covers: bit c of Rows[r] for the square
// in column c of row r. Fog cell f lies on square f (InitFog lays them out
// row by row), and the last one again on the top-left square.
struct FogSquares {
    uint32_t Rows[MapCells] = {};
    bool Covered(int32_t row, int32_t col) const { return Rows[row] >> col & 1; }
    // Whether nothing painted over r can show: every square that its part on
    // the map meets is covered (the panel is painted over whatever lies right
    // of the map, and nothing else of the surface lies off it).
    bool Hides(const Rect& r) const;
};
FogSquares FogSquaresOf(const World& w);

// A unit as it is drawn: its image (-1 for none), its place, and its ring.
struct UnitPicture {
    bool InUse = false;
    bool Selected = false;
    uint8_t Sheet = 0;  // 1 or 2: ImageList1 or ImageList2; EnemySheet; 0: no sprite
    int32_t Image = -1;
    int32_t X = 0, Y = 0;
    int32_t RingWide = 0, RingHigh = 0;  // the ring's far corner, from (X, Y)
    bool operator==(const UnitPicture&) const = default;
};
// An enemy soldier drawn from a list of the enemy's own in place of
// ImageList1 (the assisted mode's red ones), where the picture has one.
constexpr uint8_t EnemySheet = 3;
// With enemyList, an enemy's 1 x 1 unit is drawn from that list: Sheet says
// so, so that a slot passing between the sides is painted again.
UnitPicture UnitPictureOf(const World& w, int32_t slot, bool enemyList = false);
// The pixels the unit can cover: its sprite and its ring, which reaches one
// pixel further right and down than its footprint.
Rect UnitBox(const UnitPicture& u, const SpriteList& imageList1, const SpriteList& imageList2,
             const SpriteList* enemyList1 = nullptr);

// The ground over the squares of `part` that the fog leaves open.
void PaintGround(Canvas& c, const FogSquares& fog, const Rect& part);
// The sprite and, when selected, the ring of one unit in use; one of
// EnemySheet from enemyList1.
void PaintUnit(Canvas& c, const UnitPicture& u, const SpriteList& imageList1, const SpriteList& imageList2,
               const SpriteList* enemyList1 = nullptr);
// The black squares of the fog over the squares of `part` it covers.
void PaintFog(Canvas& c, const FogSquares& fog, const Rect& part);
void PaintDragBox(const World& w, Canvas& c);
// The parts of the picture the selection rectangle of `w` covers, each
// given to add (none while it is not drawn).
template <typename Add>
void DragBoxParts(const World& w, Add add);

// The four sides of the rectangle with the corners (x1, y1) and (x2, y2),
// both included, as parts of the surface (empty where a side lies off it).
void OutlineParts(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rect sides[4]);

template <typename Add>
void DragBoxParts(const World& w, Add add) {
    if (w.CommandMode != CommandNone || !w.MouseHeld) return;
    Rect sides[4];
    OutlineParts(w.DragStartX, w.DragStartY, w.MouseX, w.MouseY, sides);
    for (const Rect& r : sides)
        if (!r.Empty()) add(r);
}
