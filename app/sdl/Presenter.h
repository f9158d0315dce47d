// Shows Image1 in the window, each pixel as a square of scale x scale. The
// picture last sent is kept, and only the squares of 20 x 20 picture pixels
// that differ from it are sent again; nothing at all when nothing changed.
// At scale 1, where the window surface is in the picture's own format, the
// surface itself is that picture; otherwise a copy of it is kept. Whenever
// the window system may have lost what the window showed (it was exposed,
// restored, resized) the whole picture goes again.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "view/Canvas.h"

class Presenter {
public:
    Presenter(SDL_Window* window, int32_t scale) : window_(window), scale_(scale) {}

    void ShowWhole() { whole_ = true; }
    void Present(const Canvas& image);

private:
    static constexpr int32_t Tile = 20;

    // Row y of the picture last sent.
    const uint32_t* Shown(const SDL_Surface* screen, int32_t y) const;
    // The picture pixels [left, right) x [top, bottom) into the surface,
    // enlarged; whatever falls outside a smaller surface is left out.
    void Copy(SDL_Surface* screen, const uint32_t* picture, int32_t left, int32_t top, int32_t right, int32_t bottom);

    SDL_Window* window_;
    int32_t scale_;
    bool whole_ = true;
    bool direct_ = false;            // the surface is the picture last sent
    SDL_Surface* screen_ = nullptr;  // the window surface last drawn into
    int screenW_ = 0, screenH_ = 0;  // and its size
    std::vector<uint32_t> shown_;    // else the picture as last sent, 0x00RRGGBB rows top first
    std::vector<SDL_Rect> rects_;
};
