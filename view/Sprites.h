// The two sprite sheets and the choice of image for a unit.
#pragma once

#include <cstdint>
#include <vector>

// One sheet decoded into equal images, each with a one-bit mask.
struct SpriteList {
    int32_t Width = 0;   // of one image, pixels
    int32_t Height = 0;
    int32_t Count = 0;
    std::vector<uint8_t> Rgb;   // Count images one after the other, each Width * Height * 3 bytes, rows top first
    std::vector<uint8_t> Mask;  // Count * Width * Height entries, 1 opaque, 0 transparent
};

// An index that names no image of either sheet: drawing it draws nothing.
constexpr int32_t NoImage = -1;

// The image of a unit; ImageList1 for a 1 x 1 footprint, ImageList2 for 2 x 2.
int32_t SpriteIndex(uint8_t kind, int32_t frame, int32_t state, int32_t facing);

// Decodes the sheets built into the program: ImageList1 (44 images of 20 x 20)
// and ImageList2 (4 of 40 x 40).
void LoadSprites(SpriteList& imageList1, SpriteList& imageList2);
