// What the picture is painted with that is loaded rather than drawn: the
// fonts, each rasterised at its first use, and the two sprite lists decoded
// from the built-in sheets. A main window has a set of its own, or shares one
// with the other windows of its process, so that the glyphs are rasterised
// and the sheets decoded once for all of them.
#pragma once

#include <memory>

#include "view/SpriteList.h"
#include "view/Text.h"

struct PictureAssets {
    PictureAssets();  // decodes the sheets; the fonts wait for their first use

    std::shared_ptr<FontCache> Fonts;
    SpriteList ImageList1;  // 44 images of 20 x 20
    SpriteList ImageList2;  // 4 images of 40 x 40
};
