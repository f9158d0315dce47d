// Painting of the whole picture, once per tick, as the tick's last phase: the
// ground, the units with the rings of the selected ones, the side panel, the
// fog and the selection rectangle, in this order, over the whole surface.
#pragma once

#include <cstdint>

#include "../world/World.h"
#include "Canvas.h"
#include "Sprites.h"

constexpr Rgb GroundGreen{0, 255, 0};
constexpr Rgb SelectionBlue{0, 0, 255};  // rings of selected units and the drag rectangle
constexpr Rgb FogBlack{0, 0, 0};

void PaintFrame(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2);
void PaintGround(const World& w, Canvas& c);
void PaintUnits(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2);
void PaintFog(const World& w, Canvas& c);
void PaintDragBox(const World& w, Canvas& c);

// The one-pixel outline of the rectangle with corners (x1, y1) and (x2, y2),
// both included, whichever way they lie to each other.
void FrameRect(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rgb colour);
