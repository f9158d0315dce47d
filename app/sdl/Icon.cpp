#include "app/sdl/Icon.h"

#include <cstring>

void DrawIcon(const SpriteList& imageList2, int32_t size, uint8_t* rgba, int32_t pitch) {
    for (int32_t y = 0; y < size; y++) std::memset(rgba + y * pitch, 0, size_t(size) * 4);

    const SpriteList& s = imageList2;
    size_t pixels = size_t(s.Width > 0 ? s.Width : 0) * size_t(s.Height > 0 ? s.Height : 0);
    if (s.Count < 1 || pixels == 0 || s.Rgb.size() < pixels * 3 || s.Mask.size() < pixels) {
        // The map's green ground with a rim of the panel's brown.
        int32_t rim = size / 12 + 1;
        for (int32_t y = 0; y < size; y++)
            for (int32_t x = 0; x < size; x++) {
                uint8_t* p = rgba + y * pitch + x * 4;
                bool edge = x < rim || y < rim || x >= size - rim || y >= size - rim;
                p[0] = edge ? 128 : 0, p[1] = edge ? 64 : 255, p[2] = 0, p[3] = 255;
            }
        return;
    }

    // Pixel art keeps its edges only at whole multiples; below its own size
    // it is sampled down, nearest pixel.
    int32_t side = s.Width > s.Height ? s.Width : s.Height;
    int32_t drawn = size >= side ? size / side * side : size;
    int32_t left = (size - drawn * s.Width / side) / 2;
    int32_t top = (size - drawn * s.Height / side) / 2;
    for (int32_t y = 0; y < drawn * s.Height / side; y++)
        for (int32_t x = 0; x < drawn * s.Width / side; x++) {
            int32_t sx = x * side / drawn, sy = y * side / drawn;
            size_t at = size_t(sy) * s.Width + sx;  // image 0 comes first
            if (!s.Mask[at]) continue;
            uint8_t* p = rgba + (top + y) * pitch + (left + x) * 4;
            p[0] = s.Rgb[at * 3], p[1] = s.Rgb[at * 3 + 1], p[2] = s.Rgb[at * 3 + 2], p[3] = 255;
        }
}
