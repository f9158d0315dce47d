// korvane-glyphs: the glyphs of the game's font at each size it is drawn
// in, the ones the game is built with (assets/glyphs.txt), rasterised by
// FreeType from the font fontconfig offers.
//
//   korvane-glyphs --out assets/glyphs.txt     writes them
//   korvane-glyphs --check assets/glyphs.txt   fails unless that file is what
//                                              FreeType draws here
//
// Another FreeType or another version of the font may draw other pixels
// with nothing wrong in the game, so --check compares only where both are
// those the file names; otherwise it says that it did not compare, and ends
// with status 77 (counted as skipped), or 1 in CI (CI=true), where nothing
// may be skipped.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/glyphs/Rasterise.h"

namespace {

// The value of the first line of the text starting with `key `.
std::string Field(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "--out") != 0 && std::strcmp(argv[1], "--check") != 0)) {
        std::fprintf(stderr, "usage: korvane-glyphs --out FILE | --check FILE\n");
        return 2;
    }
    std::vector<Font> fonts(std::size(GameFontSizes));
    Rasteriser by;
    for (size_t i = 0; i < fonts.size(); i++) {
        Font& font = fonts[i];
        font.Name = GameFontName;
        font.Points = GameFontSizes[i];
        font.PixelHeight = PointsToPixels(font.Points);
        std::string error;
        if (!RasteriseFont(font, by, error)) {
            std::fprintf(stderr, "korvane-glyphs: %s (install fonts-liberation)\n", error.c_str());
            return 1;
        }
    }
    const std::string asset = GlyphAsset(fonts, by);
    const std::string path = argv[2];
    if (std::strcmp(argv[1], "--out") == 0) {
        std::ofstream out(path, std::ios::binary);
        out << asset;
        out.close();
        if (!out) {
            std::fprintf(stderr, "korvane-glyphs: cannot write %s\n", path.c_str());
            return 1;
        }
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string committed = read.str();
    if (!in) {
        std::fprintf(stderr, "korvane-glyphs: cannot read %s\n", path.c_str());
        return 1;
    }
    const std::string freetype = Field(committed, "freetype"), font = Field(committed, "font");
    if (freetype != by.FreeType || font != by.Font) {
        const char* ci = std::getenv("CI");
        const bool inCi = ci && std::strcmp(ci, "true") == 0;
        std::fprintf(inCi ? stderr : stdout,
                     "korvane-glyphs: did not compare %s: it was rasterised by FreeType %s from %s, this machine "
                     "has FreeType %s and %s%s\n",
                     path.c_str(), freetype.c_str(), font.c_str(), by.FreeType.c_str(), by.Font.c_str(),
                     inCi ? " (CI=true: nothing is skipped)" : "");
        return inCi ? 1 : 77;
    }
    if (committed != asset) {
        std::fprintf(stderr,
                     "korvane-glyphs: %s is not what FreeType %s draws of %s on this machine "
                     "(korvane-glyphs --out %s writes it anew)\n",
                     path.c_str(), by.FreeType.c_str(), by.Font.c_str(), path.c_str());
        return 1;
    }
    std::printf("korvane-glyphs: %s is what FreeType %s draws of %s\n", path.c_str(), by.FreeType.c_str(),
                by.Font.c_str());
    return 0;
}
