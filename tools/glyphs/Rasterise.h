// The game's font as FreeType draws it: the file fontconfig chooses for a
// family, every printable ASCII glyph rasterised at a pixel height, and the
// source text of the glyph table that the game is built with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/Text.h"

// What rasterised the glyphs: FreeType's version and the font's own
// (its family and style, and the version its name table gives).
struct Rasteriser {
    std::string FreeType;  // e.g. "2.13.2"
    std::string Font;      // e.g. "Liberation Serif Regular, Version 2.1.5"
};

// Rasterises the font fontconfig gives for the family at the pixel height
// into font (its Name, Points and PixelHeight set by the caller), and says
// what did it. False with a message when no usable font was found.
bool RasteriseFont(Font& font, Rasteriser& by, std::string& error);

// The glyph asset of the fonts, rasterised, one for each size, as
// assets/glyphs.txt holds them (the format is read by FontFromGlyphs).
std::string GlyphAsset(const std::vector<Font>& fonts, const Rasteriser& by);
