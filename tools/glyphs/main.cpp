// korvane-glyphs: the glyph tables of the game's font at each size it is
// drawn in, the ones the game is built with, rasterised by FreeType from
// the font fontconfig offers.
//
//   korvane-glyphs --out view/GlyphTable.cpp     writes the table's source
//   korvane-glyphs --check view/GlyphTable.cpp   fails unless that file is
//                                                what FreeType draws here
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/glyphs/Rasterise.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "--out") != 0 && std::strcmp(argv[1], "--check") != 0)) {
        std::fprintf(stderr, "usage: korvane-glyphs --out FILE | --check FILE\n");
        return 2;
    }
    std::vector<Font> fonts(std::size(GameFontSizes));
    for (size_t i = 0; i < fonts.size(); i++) {
        Font& font = fonts[i];
        font.Name = GameFontName;
        font.Points = GameFontSizes[i];
        font.PixelHeight = PointsToPixels(font.Points);
        std::string error;
        if (!RasteriseFont(font, error)) {
            std::fprintf(stderr, "korvane-glyphs: %s (install fonts-liberation)\n", error.c_str());
            return 1;
        }
    }
    const Font& font = fonts[0];
    const std::string source = GlyphTableSource(fonts);
    const std::string path = argv[2];
    if (std::strcmp(argv[1], "--out") == 0) {
        std::ofstream out(path, std::ios::binary);
        out << source;
        out.close();
        if (!out) {
            std::fprintf(stderr, "korvane-glyphs: cannot write %s\n", path.c_str());
            return 1;
        }
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream committed;
    committed << in.rdbuf();
    if (!in || committed.str() != source) {
        std::fprintf(stderr,
                     "korvane-glyphs: %s is not what FreeType draws of %s on this machine "
                     "(korvane-glyphs --out %s writes it anew)\n",
                     path.c_str(), font.File.c_str(), path.c_str());
        return 1;
    }
    return 0;
}
