// The game's font as FreeType draws it: the file fontconfig chooses for a
// family, every printable ASCII glyph rasterised at a pixel height, and the
// source text of the glyph table that the game is built with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/Text.h"

// Rasterises the font fontconfig gives for the family at the pixel height
// into font (its Name, Points and PixelHeight set by the caller). False with
// a message when no usable font was found.
bool RasteriseFont(Font& font, std::string& error);

// The C++ source of the glyph tables of the fonts, rasterised, one for each
// size, as view/GlyphTable.cpp holds them.
std::string GlyphTableSource(const std::vector<Font>& fonts);
