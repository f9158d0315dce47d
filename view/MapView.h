// Painting of the whole picture, once per tick, as the tick's last phase: the
// ground, the units with the rings of the selected ones, the side panel, the
// fog and the selection rectangle, in this order, over the whole surface.
#pragma once

#include <cstdint>

#include "view/Canvas.h"
#include "view/SpriteList.h"
#include "world/World.h"

constexpr Rgb GroundGreen{0, 255, 0};
constexpr Rgb SelectionBlue{0, 0, 255};  // rings of selected units and the drag rectangle
constexpr Rgb FogBlack{0, 0, 0};

// The enemy's soldiers are drawn from imageList1 like the player's own,
// or from enemyList1 where one is given (the assisted mode's red ones).
void PaintFrame(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2,
                const SpriteList* enemyList1 = nullptr);
void PaintGround(const World& w, Canvas& c);
void PaintUnits(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2);
void PaintFog(const World& w, Canvas& c);
void PaintDragBox(const World& w, Canvas& c);
