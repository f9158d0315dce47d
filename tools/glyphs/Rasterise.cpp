#include "tools/glyphs/Rasterise.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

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
bool RasteriseFont(Font& font, Rasteriser& by, std::string& error) {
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
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    by.FreeType = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    FT_Face face = nullptr;
    bool ok = !FT_New_Face(library, font.File.c_str(), index, &face) &&
              !FT_Set_Pixel_Sizes(face, 0, FT_UInt(font.PixelHeight));
    if (!ok) error = "FreeType cannot read " + font.File + " at " + std::to_string(font.PixelHeight) + " pixels";
    if (ok) {
        font.File = std::string(face->family_name ? face->family_name : "?") + " " +
                    (face->style_name ? face->style_name : "?");
        by.Font = font.File;
        // The version in the font's name table, in the English of either
        // platform that has it.
        for (FT_UInt i = 0, n = FT_Get_Sfnt_Name_Count(face); i < n; i++) {
            FT_SfntName name;
            if (FT_Get_Sfnt_Name(face, i, &name) || name.name_id != TT_NAME_ID_VERSION_STRING) continue;
            std::string version;
            if (name.platform_id == TT_PLATFORM_MACINTOSH) {
                version.assign(reinterpret_cast<const char*>(name.string), name.string_len);
            } else if (name.platform_id == TT_PLATFORM_MICROSOFT) {
                for (FT_UInt k = 1; k < name.string_len; k += 2) version += char(name.string[k]);  // UTF-16BE, ASCII
            } else {
                continue;
            }
            by.Font = font.File + ", " + version;
            break;
        }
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

std::string GlyphAsset(const std::vector<Font>& fonts, const Rasteriser& by) {
    std::string s;
    char line[160];
    s += "# The game's font, \"" + fonts[0].Name + "\", at each size the program draws it in, as\n"
         "# FreeType rasterised " + fonts[0].File + ", the font fontconfig offers for it.\n"
         "# Written by korvane-glyphs (tools/glyphs); do not edit. The font's licence\n"
         "# is in data/font-licence.txt. The lines:\n"
         "#   freetype VERSION            the FreeType that rasterised them\n"
         "#   font NAME, VERSION          the font, with the version its name table gives\n"
         "#   size POINTS PIXELS ASCENT   the glyphs of one size follow, ' ' to '~':\n"
         "#   glyph CODE LEFT TOP WIDTH ROWS ADVANCE\n"
         "#                               then ROWS lines of WIDTH coverage bytes in hex\n"
         "freetype " + by.FreeType + "\n"
         "font " + by.Font + "\n";
    for (const Font& font : fonts) {
        std::snprintf(line, sizeof line, "size %d %d %d\n", int(font.Points), int(font.PixelHeight), int(font.Ascent));
        s += line;
        for (int c = Font::FirstChar; c <= Font::LastChar; c++) {
            const Glyph& g = font.Glyphs[c - Font::FirstChar];
            std::snprintf(line, sizeof line, "glyph %d %d %d %d %d %d\n", c, int(g.Left), int(g.Top), int(g.Width),
                          int(g.Rows), int(g.Advance));
            s += line;
            for (int32_t r = 0; r < g.Rows && g.Width > 0; r++) {
                for (int32_t x = 0; x < g.Width; x++) {
                    std::snprintf(line, sizeof line, "%02x",
                                  unsigned(font.Coverage[g.Offset + size_t(r) * size_t(g.Width) + size_t(x)]));
                    s += line;
                }
                s += "\n";
            }
        }
    }
    return s;
}
