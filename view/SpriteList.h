// A list of equal images, each with a one-bit mask, as the canvas draws them.
#pragma once

#include <cstdint>
#include <vector>

struct SpriteList {
    int32_t Width = 0;   // of one image, pixels
    int32_t Height = 0;
    int32_t Count = 0;
    std::vector<uint8_t> Rgb;   // Count images one after the other, each Width * Height * 3 bytes, rows top first
    std::vector<uint8_t> Mask;  // Count * Width * Height entries, 1 opaque, 0 transparent
};
