// Building the two sprite sheets, their masks and the contact sheet from the
// pixel maps of Art.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/Art.h"

// A colour picture with one opacity flag per pixel, rows top first.
struct Picture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<art::Colour> Pixels;
    std::vector<uint8_t> Opaque;  // 1 opaque, 0 transparent

    Picture() = default;
    Picture(int32_t width, int32_t height)
        : Width(width), Height(height), Pixels(size_t(width) * height, art::Colour{0, 0, 0}),
          Opaque(size_t(width) * height, 0) {}
    art::Colour& At(int32_t x, int32_t y) { return Pixels[size_t(y) * Width + x]; }
    const art::Colour& At(int32_t x, int32_t y) const { return Pixels[size_t(y) * Width + x]; }
    uint8_t& OpaqueAt(int32_t x, int32_t y) { return Opaque[size_t(y) * Width + x]; }
    uint8_t OpaqueAt(int32_t x, int32_t y) const { return Opaque[size_t(y) * Width + x]; }
};

// The 44 images of the unit sheet and the 4 of the fortress sheet, by index.
std::vector<Picture> UnitImages();
std::vector<Picture> FortressImages();

// Images laid out in rows of four, image n at column n mod 4 and row n div 4.
Picture Sheet(const std::vector<Picture>& images);

// Black where the sheet is opaque, white where it is transparent.
Picture MaskOf(const Picture& sheet);

// Every image of both sheets enlarged on a checkered ground, each under its index.
Picture ContactSheet(const std::vector<Picture>& units, const std::vector<Picture>& fortress);
