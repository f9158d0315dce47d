// The two sprite sheets and the choice of image for a unit.
#pragma once

#include <cstdint>

#include "view/SpriteList.h"

// An index that names no image of either sheet: drawing it draws nothing.
constexpr int32_t NoImage = -1;

// The image of a unit; ImageList1 for a 1 x 1 footprint, ImageList2 for 2 x 2.
int32_t SpriteIndex(uint8_t kind, int32_t frame, int32_t state, int32_t facing);

// Decodes the sheets built into the program, anew at each call, into the
// caller's lists: ImageList1 (44 images of 20 x 20) and ImageList2 (4 of
// 40 x 40). A sheet that cannot be decoded gives an empty list.
void LoadSprites(SpriteList& imageList1, SpriteList& imageList2);
