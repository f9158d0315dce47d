// The choice of image for a unit and the decoding of the built-in sheets.
#include "view/Sprites.h"

#include <cstddef>
#include <string>

#include "view/Png.h"
#include "world/World.h"

// The sheets' PNG files, built into the program (see cmake/Assets.cmake).
extern const unsigned char KorvaneUnitsPng[], KorvaneUnitsMaskPng[];
extern const unsigned char KorvaneBaraksPng[], KorvaneBaraksMaskPng[];
extern const std::size_t KorvaneUnitsPngSize, KorvaneUnitsMaskPngSize;
extern const std::size_t KorvaneBaraksPngSize, KorvaneBaraksMaskPngSize;

static int32_t SoldierIndex(int32_t frame, int32_t state, int32_t facing) {
    if (state == Dying) {
        if (frame >= 0 && frame <= 6) return 40;
        if (frame >= 7 && frame <= 13) return 41;
        if (frame >= 14 && frame <= 20) return 42;
        return NoImage;
    }
    if (facing < 0 || facing > 7) return NoImage;
    if (state == Idle) return facing;
    if (frame < 0 || frame > 20) return NoImage;
    if (state == Walking) {
        if (frame <= 4) return facing;
        if (frame <= 9) return 8 + facing;
        if (frame <= 14) return facing;
        return 16 + facing;
    }
    if (state == Attacking) {
        if (frame <= 13) return facing;
        if (frame <= 16) return 24 + facing;
        return 32 + facing;
    }
    return NoImage;  // a soldier never trains
}

int32_t SpriteIndex(uint8_t kind, int32_t frame, int32_t state, int32_t facing) {
    switch (kind) {
    case Footman:
    case EnemySoldier: return SoldierIndex(frame, state, facing);
    case Baraks:
        if (state == Dying) {
            if (frame >= 0 && frame <= 6) return 1;
            if (frame >= 7 && frame <= 13) return 2;
            if (frame >= 14 && frame <= 20) return 3;
        }
        return 0;
    case Marker: return frame == 0 ? 43 : NoImage;
    default: return NoImage;
    }
}

namespace {

// A built-in sheet as RGB; an empty picture when the bytes are no PNG.
PngPicture Decode(const unsigned char* data, std::size_t size) {
    PngPicture picture;
    std::string error;
    if (!DecodePng(data, size, PngFormat::Rgb, picture, error)) return {};
    return picture;
}

// Cuts a sheet, images in rows of four, into count images of width x height;
// black in the mask marks an opaque pixel. A sheet of the wrong size gives an
// empty list, which draws nothing.
SpriteList CutSheet(const PngPicture& sheet, const PngPicture& mask, int32_t width, int32_t height, int32_t count) {
    SpriteList list;
    const int32_t rows = (count + 3) / 4;
    for (const PngPicture* d : {&sheet, &mask})
        if (d->Width != 4 * width || d->Height != rows * height) return list;
    list.Width = width;
    list.Height = height;
    list.Count = count;
    list.Rgb.reserve(size_t(count) * width * height * 3);
    list.Mask.reserve(size_t(count) * width * height);
    for (int32_t n = 0; n < count; n++)
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++) {
                const size_t at = (size_t(n / 4 * height + y) * sheet.Width + size_t(n % 4 * width + x)) * 3;
                list.Rgb.insert(list.Rgb.end(), &sheet.Pixels[at], &sheet.Pixels[at] + 3);
                list.Mask.push_back(mask.Pixels[at] < 128 ? 1 : 0);
            }
    PrepareForSurface(list);
    return list;
}

}  // namespace

void LoadSprites(SpriteList& imageList1, SpriteList& imageList2) {
    imageList1 = CutSheet(Decode(KorvaneUnitsPng, KorvaneUnitsPngSize),
                          Decode(KorvaneUnitsMaskPng, KorvaneUnitsMaskPngSize), 20, 20, 44);
    imageList2 = CutSheet(Decode(KorvaneBaraksPng, KorvaneBaraksPngSize),
                          Decode(KorvaneBaraksMaskPng, KorvaneBaraksMaskPngSize), 40, 40, 4);
}
