// The game's icon, drawn from its own art: the intact Baraks (image 0 of
// ImageList2) through its mask, scaled by whole pixels and centred on a
// transparent square.
#pragma once

#include <cstdint>

#include "view/SpriteList.h"

// The size of the icon the window shows to the window manager.
constexpr int32_t IconSize = 48;

// Fills a size x size RGBA picture (rows top first, pitch bytes apart).
// Without the sprite sheet it draws a plain tile of the map's green.
void DrawIcon(const SpriteList& imageList2, int32_t size, uint8_t* rgba, int32_t pitch);
