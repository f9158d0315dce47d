// korvane-icon SIZE FILE: writes the game's icon as a SIZE x SIZE RGBA PNG,
// for the desktop's icon theme. Run by the build.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/sdl/Icon.h"
#include "view/Png.h"
#include "view/Sprites.h"

int main(int argc, char** argv) {
    int32_t size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: korvane-icon SIZE FILE  (SIZE 16..1024)\n");
        return 2;
    }
    SpriteList imageList1, imageList2;
    LoadSprites(imageList1, imageList2);
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    DrawIcon(imageList2, size, rgba.data(), size * 4);

    std::string error;
    if (!WritePngFile(argv[2], PngPixels{rgba.data(), size, size, PngFormat::Rgba}, error)) {
        std::fprintf(stderr, "korvane-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
