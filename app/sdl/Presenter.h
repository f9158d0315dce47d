// Shows Image1 in the window, each pixel as a square of scale x scale. The
// painter says which parts of the picture it painted since they were last
// shown; only those are enlarged into the window surface and sent, nothing
// at all when nothing changed, and no pixel is compared. Whenever the window
// system may have lost what the window showed (it was exposed, restored,
// resized) or the window has a new surface, the whole picture goes again.
// Where the display can read the picture's memory itself (XScreen), the
// picture is painted there and sent from it as it lies, and enlarged by the
// display; else it is enlarged into the window's surface here.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/sdl/XScreen.h"
#include "view/Canvas.h"

class Presenter {
public:
    Presenter(SDL_Window* window, int32_t scale)
        : window_(window), scale_(scale), x_(XScreen::Open(window, scale, Canvas::Width, Canvas::Height)) {}

    // Where the display reads the picture's memory itself, `picture` (what
    // the game paints) and `scratch` (a copy of it that the host draws
    // over, made anew before each time it is shown) keep their pixels there,
    // and are shown from it; elsewhere nothing changes.
    void PaintInPlace(Canvas& picture, Canvas& scratch);

    // Shows `image`: all of it when `whole`, else only `parts` of it.
    void Present(const Canvas& image, bool whole, std::span<const Rect> parts);

private:
    // The picture pixels of `part` into the surface, enlarged; whatever falls
    // outside the surface is left out. The part of the surface written, or
    // an empty one.
    SDL_Rect Copy(SDL_Surface* screen, const uint32_t* picture, const Rect& part);
    void PresentFromMemory(const Canvas& image, std::span<const Rect> parts);

    SDL_Window* window_;
    int32_t scale_;
    bool whole_ = true;
    SDL_Surface* screen_ = nullptr;  // the window surface last drawn into, and its size
    int screenW_ = 0, screenH_ = 0;
    std::vector<SDL_Rect> rects_;
    std::unique_ptr<XScreen> x_;  // where the display reads the picture itself
    std::vector<ScreenPart> parts_;
};
