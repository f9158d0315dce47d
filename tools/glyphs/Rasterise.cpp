#include "tools/glyphs/Rasterise.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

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

}  // namespace

// Every printable ASCII glyph, antialiased and hinted, with whole pixel
// advances.
bool RasteriseFont(Font& font, std::string& error) {
    int index = 0;
    if (!MatchFontFile(font.Name, font.PixelHeight, font.File, index)) {
        error = "fontconfig gives no font for \"" + font.Name + "\"";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) {
        error = "FreeType does not start";
        return false;
    }
    FT_Face face = nullptr;
    bool ok = !FT_New_Face(library, font.File.c_str(), index, &face) &&
              !FT_Set_Pixel_Sizes(face, 0, FT_UInt(font.PixelHeight));
    if (!ok) error = "FreeType cannot read " + font.File + " at " + std::to_string(font.PixelHeight) + " pixels";
    if (ok) {
        font.File = std::string(face->family_name ? face->family_name : "?") + " " +
                    (face->style_name ? face->style_name : "?");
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

std::string GlyphTableSource(const std::vector<Font>& fonts) {
    std::string s;
    char line[160];
    s += "// The game's font, \"" + fonts[0].Name + "\", at each size the program draws it in, as\n"
         "// FreeType rasterised " + fonts[0].File + ", the font fontconfig offers for it.\n"
         "// Written by korvane-glyphs (tools/glyphs); do not edit. The font's licence\n"
         "// is in data/font-licence.txt.\n"
         "#include \"view/Text.h\"\n\n"
         "namespace {\n";
    for (const Font& font : fonts) {
        s += "\n// " + std::to_string(font.Points) + " points (" + std::to_string(font.PixelHeight) +
             " pixels): each glyph's coverage, a row of bytes per pixel row.\n"
             "const uint8_t Coverage" + std::to_string(font.Points) + "[] = {\n";
        for (int c = Font::FirstChar; c <= Font::LastChar; c++) {
            const Glyph& g = font.Glyphs[c - Font::FirstChar];
            if (g.Width == 0 || g.Rows == 0) continue;
            std::snprintf(line, sizeof line, "    // '%c'\n", char(c));
            s += line;
            for (int32_t r = 0; r < g.Rows; r++) {
                s += "   ";
                for (int32_t x = 0; x < g.Width; x++) {
                    std::snprintf(line, sizeof line, " %d,", int(font.Coverage[g.Offset + size_t(r) * size_t(g.Width) + size_t(x)]));
                    s += line;
                }
                s += "\n";
            }
        }
        s += "};\n";
    }
    s += "\n}  // namespace\n\nextern const GlyphTable GameGlyphs[std::size(GameFontSizes)] = {\n";
    for (const Font& font : fonts) {
        std::snprintf(line, sizeof line, "    {%d, %d, %d, {\n", int(font.Points), int(font.PixelHeight), int(font.Ascent));
        s += line;
        s += "        // Left, Top, Width, Rows, Advance, Offset\n";
        for (int c = Font::FirstChar; c <= Font::LastChar; c++) {
            const Glyph& g = font.Glyphs[c - Font::FirstChar];
            std::snprintf(line, sizeof line, "        {%d, %d, %d, %d, %d, %u},  // '%c'\n", int(g.Left), int(g.Top),
                          int(g.Width), int(g.Rows), int(g.Advance), unsigned(g.Offset), char(c));
            s += line;
        }
        s += "    }, Coverage" + std::to_string(font.Points) + ", sizeof Coverage" + std::to_string(font.Points) +
             ", \"" + font.File + "\"},\n";
    }
    s += "};\n";
    return s;
}
