// The word of one pixel of the surface, laid out as the screen the game is
// shown on takes it straight from memory, so that showing the surface is at
// most a copy: on the desktop 0x00RRGGBB (B, G, R, 0 in memory, an X
// server's 24-bit pixel), in a web page R, G, B, 255 in memory (a canvas's
// image data). Every pixel the game draws is one of these words; nothing
// else of the game depends on the layout.
#pragma once

#include <cstdint>

#if defined(__EMSCRIPTEN__)
constexpr uint32_t SurfaceWord(uint8_t r, uint8_t g, uint8_t b) {
    return 0xff000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}
constexpr uint8_t RedOf(uint32_t p) { return uint8_t(p); }
constexpr uint8_t BlueOf(uint32_t p) { return uint8_t(p >> 16); }
#else
constexpr uint32_t SurfaceWord(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
constexpr uint8_t RedOf(uint32_t p) { return uint8_t(p >> 16); }
constexpr uint8_t BlueOf(uint32_t p) { return uint8_t(p); }
#endif
constexpr uint8_t GreenOf(uint32_t p) { return uint8_t(p >> 8); }
