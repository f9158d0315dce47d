/*
 * Construction creates a new font cache, then fills both sprite lists.
 */
#include "view/Assets.h"

#include "view/Sprites.h"

PictureAssets::PictureAssets() : Fonts(std::make_shared<FontCache>()) { LoadSprites(ImageList1, ImageList2); }

