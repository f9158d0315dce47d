// A list of equal images, each with a one-bit mask, as the canvas draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/SurfaceWord.h"

struct SpriteList {
    int32_t Width = 0;   // of one image, pixels
    int32_t Height = 0;
    int32_t Count = 0;
    std::vector<uint8_t> Rgb;   // Count images one after the other, each Width * Height * 3 bytes, rows top first
    std::vector<uint8_t> Mask;  // Count * Width * Height entries, 1 opaque, 0 transparent

    // The same pixels as the surface keeps them, made from Rgb and Mask by
    // PrepareForSurface: a SurfaceWord each, and beside it all ones
    // where the pixel is opaque, so that a sprite is put without a branch.
    // The canvas draws from these alone.
    std::vector<uint32_t> Words;
    std::vector<uint32_t> Opaque;
};

// Makes Words and Opaque of the list from its Rgb and Mask.
inline void PrepareForSurface(SpriteList& list) {
    const std::size_t n = list.Mask.size();
    list.Words.resize(n);
    list.Opaque.resize(n);
    for (std::size_t i = 0; i < n && 3 * i + 2 < list.Rgb.size(); i++) {
        list.Words[i] = SurfaceWord(list.Rgb[3 * i], list.Rgb[3 * i + 1], list.Rgb[3 * i + 2]);
        list.Opaque[i] = list.Mask[i] ? ~0u : 0u;
    }
}
