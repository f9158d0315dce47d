// Painting of the whole picture, once per tick.
#pragma once

#include "../world/World.h"
#include "Canvas.h"
#include "Sprites.h"

void PaintFrame(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2);
