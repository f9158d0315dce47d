#include "view/Assets.h"

#include "view/Sprites.h"

PictureAssets::PictureAssets() : Fonts(std::make_shared<FontCache>()) { LoadSprites(ImageList1, ImageList2); }

bool PictureAssets::LoadGameFont() const { return Fonts->Find(GameFontName, GameFontPoints) != nullptr; }
