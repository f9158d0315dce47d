// korvane-icon SIZE FILE: writes the game's icon as a SIZE x SIZE RGBA PNG,
// for the desktop's icon theme.
// korvane-icon --ico FILE: writes it as a Windows icon file holding it at
// 16, 32, 48 and 256 pixels (each a PNG), for the program's resources.
// Run by the build.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/sdl/Icon.h"
#include "view/Png.h"
#include "view/Sprites.h"

namespace {

bool Draw(const SpriteList& imageList2, int32_t size, std::vector<uint8_t>& png, std::string& error) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    DrawIcon(imageList2, size, rgba.data(), size * 4);
    return EncodePng(PngPixels{rgba.data(), size, size, PngFormat::Rgba}, png, error);
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// The icon directory (little-endian: its header, one entry an image), then
// the images.
bool WriteIco(const SpriteList& imageList2, const char* path, std::string& error) {
    const int32_t sizes[] = {16, 32, 48, 256};
    std::vector<std::vector<uint8_t>> images;
    for (int32_t size : sizes) {
        images.emplace_back();
        if (!Draw(imageList2, size, images.back(), error)) return false;
    }
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);  // an icon
    Put16(file, uint32_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); i++) {
        file.push_back(uint8_t(sizes[i] % 256));  // 0 stands for 256
        file.push_back(uint8_t(sizes[i] % 256));
        file.push_back(0);  // no palette
        file.push_back(0);
        Put16(file, 1);   // planes
        Put16(file, 32);  // bits a pixel
        Put32(file, uint32_t(images[i].size()));
        Put32(file, offset);
        offset += uint32_t(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) file.insert(file.end(), image.begin(), image.end());
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        error = std::string(path) + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !written) {
        error = std::string(path) + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ico = argc == 3 && std::strcmp(argv[1], "--ico") == 0;
    int32_t size = argc == 3 && !ico ? std::atoi(argv[1]) : 0;
    if (!ico && (size < 16 || size > 1024)) {
        std::fprintf(stderr, "usage: korvane-icon SIZE FILE  (SIZE 16..1024)\n       korvane-icon --ico FILE\n");
        return 2;
    }
    SpriteList imageList1, imageList2;
    LoadSprites(imageList1, imageList2);
    std::string error;
    if (ico) {
        if (WriteIco(imageList2, argv[2], error)) return 0;
        std::fprintf(stderr, "korvane-icon: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    DrawIcon(imageList2, size, rgba.data(), size * 4);
    if (!WritePngFile(argv[2], PngPixels{rgba.data(), size, size, PngFormat::Rgba}, error)) {
        std::fprintf(stderr, "korvane-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
