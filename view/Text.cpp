#include "view/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <memory>

namespace {

// The file fontconfig chooses for a family in the regular style; where the
// family itself is missing this is its closest substitute (for "Times New
// Roman", the metric-compatible Liberation Serif).
bool MatchFontFile(const std::string& family, int32_t pixels, std::string& file, int& index) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool found = result == FcResultMatch && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) {
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

// Rasterises every printable ASCII glyph, antialiased and hinted, with whole
// pixel advances. FreeType is needed only here: the face is closed again.
bool Rasterise(Font& font, int index) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return false;
    FT_Face face = nullptr;
    bool ok = !FT_New_Face(library, font.File.c_str(), index, &face) &&
              !FT_Set_Pixel_Sizes(face, 0, FT_UInt(font.PixelHeight));
    if (ok) {
        // The top of a line lies the font's ascent above its baseline: the
        // sized face's ascender, which FreeType rounds up to whole pixels. So
        // a text placed at y has its baseline at y + Ascent, and its capitals
        // and descenders lie inside the rows below y, as on the panel.
        font.Ascent = int32_t((face->size->metrics.ascender + 63) >> 6);
        for (int c = Font::FirstChar; c <= Font::LastChar; c++) {
            Glyph& g = font.Glyphs[c - Font::FirstChar];
            if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT | FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.Advance = int32_t((slot->advance.x + 32) >> 6);
            if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;  // spaces and odd faces: advance only
            g.Left = slot->bitmap_left;
            g.Top = slot->bitmap_top;
            g.Width = int32_t(bm.width);
            g.Rows = int32_t(bm.rows);
            g.Offset = uint32_t(font.Coverage.size());
            for (int32_t r = 0; r < g.Rows; r++) {
                const unsigned char* row = bm.buffer + r * bm.pitch;
                font.Coverage.insert(font.Coverage.end(), row, row + g.Width);
            }
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

}  // namespace

const Font* FontCache::Find(std::string_view name, int32_t points) {
    for (const Entry& e : fonts_)
        if (e.Points == points && e.Name == name) return e.Loaded.get();

    auto font = std::make_unique<Font>();
    font->Name = name;
    font->Points = points;
    font->PixelHeight = PointsToPixels(points);
    int index = 0;
    bool ok = font->PixelHeight > 0 && MatchFontFile(font->Name, font->PixelHeight, font->File, index) &&
              Rasterise(*font, index);
    if (!ok) {
        if (!complained_)
            std::fprintf(stderr, "korvane: no usable font found for \"%s\" %d pt; the game goes on without text\n",
                         font->Name.c_str(), int(points));
        complained_ = true;
        font.reset();
    }
    fonts_.push_back(Entry{std::string(name), points, std::move(font)});
    return fonts_.back().Loaded.get();
}
