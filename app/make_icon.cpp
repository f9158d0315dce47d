// korvane-icon SIZE FILE: writes the game's icon as a SIZE x SIZE RGBA PNG,
// for the desktop's icon theme. Run by the build.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Icon.h"
#include "view/Sprites.h"

// `rgba` must hold size * size * 4 bytes, rows top first with no padding between them. The file
// stays the caller's to close, on failure too.
static bool WriteRgbaPng(FILE* f, int32_t size, const std::vector<uint8_t>& rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error in the calls below by jumping back to this setjmp, which then
    // returns nonzero and frees both structs. The jump skips destructors, so no object that needs
    // one may be created after this line.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < size; y++) png_write_row(png, rgba.data() + size_t(y) * size * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

int main(int argc, char** argv) {
    // A wrong argument count gives 0, and so does text that is no number, so the range check below
    // turns both away with the usage line.
    int32_t size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: korvane-icon SIZE FILE  (SIZE 16..1024)\n");
        return 2;
    }
    SpriteList imageList1, imageList2;
    LoadSprites(imageList1, imageList2);
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    DrawIcon(imageList2, size, rgba.data(), size * 4);

    FILE* f = std::fopen(argv[2], "wb");
    bool ok = f && WriteRgbaPng(f, size, rgba);
    // Buffered bytes may reach the disk only at the close, so a full disk can show first here,
    // after every PNG call has succeeded.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        // A half-written file left here could pass for a finished icon.
        std::remove(argv[2]);
        std::fprintf(stderr, "korvane-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
