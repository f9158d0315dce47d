// The window's picture sent from memory that the X server reads itself
// (its shared-memory extension), where the display is X's and offers it:
// the game paints its picture in that memory, so a part of it is shown as
// it lies, with no copy; at a larger scale the X server enlarges the parts
// it is sent (its rendering extension, nearest pixel), so the game never
// touches the enlarged pixels at all. Where anything of it is missing (a
// remote display, another kind of screen), Open gives nothing and the
// window's surface does the work.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

// The pixels x Left..Right - 1 by y Top..Bottom - 1 of a picture (this file
// sees none of the game's own types: X has names of its own for them).
struct ScreenPart {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class XScreen {
public:
    // For pictures of width x height; null where the window cannot be shown
    // this way.
    static std::unique_ptr<XScreen> Open(SDL_Window* window, int32_t scale, int32_t width, int32_t height);
    ~XScreen();

    // Two pictures of width x height words 0x00RRGGBB, rows top first, in
    // the shared memory: 0 and 1.
    uint32_t* Memory(int32_t which);

    // Sends `parts` of picture `which` to the window, enlarged, and waits
    // until the X server has taken them, so that the picture may be painted
    // again at once. With `beyond`, the window outside the picture (should
    // it be larger, `width` x `height`) is blacked too.
    void Show(int32_t which, std::span<const ScreenPart> parts, bool beyond, int32_t width, int32_t height);

private:
    struct Link;
    explicit XScreen(std::unique_ptr<Link> link);
    std::unique_ptr<Link> link_;
};
