// The persistent 530 x 340 drawing surface that everything the game shows is
// drawn on, its pixels kept as the screen takes them (a 32-bit SurfaceWord
// each), so showing it is at most a copy, with the few drawing
// operations the game needs and exactly the pixel coverage it relies on.
// Everything outside the surface is clipped, and everything outside the clip
// when one is set.
// The brush, the pen (with its current point) and the font carry over from one
// operation to the next, and so from one tick to the next.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "view/SpriteList.h"
#include "world/World.h"

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};

// The pixels x Left..Right - 1 by y Top..Bottom - 1; empty when either range is.
struct Rect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
    bool Meets(const Rect& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom && !Empty() && !o.Empty();
    }
    bool operator==(const Rect&) const = default;
};

// The pixels in both (empty where they do not meet), and the box around
// both (an empty one adds nothing).
inline Rect Intersection(const Rect& a, const Rect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}
inline Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// A colour as a pixel of the surface (view/SurfaceWord.h).
constexpr uint32_t SurfaceWord(Rgb c) { return SurfaceWord(c.R, c.G, c.B); }

struct Font;
class FontCache;

#ifdef KORVANE_TEXT_LOG
// Only in the builds with tests: told of every text as it is asked to be
// drawn, before any clipping and whether or not a font could be had, for a
// test that watches what is written rather than its pixels. The game's own
// builds have none.
class TextSink {
public:
    virtual void Text(int32_t x, int32_t y, std::string_view text, Rgb colour) = 0;

protected:
    ~TextSink() = default;
};
#endif

class Canvas {
public:
    static constexpr int32_t Width = ClientWidth;  // the whole client area
    static constexpr int32_t Height = ClientHeight;

    // Black, as the window's background before any drawing, with fonts of its
    // own or from a cache it shares with other surfaces (a copy of the canvas
    // shares its cache too).
    Canvas();
    explicit Canvas(std::shared_ptr<FontCache> fonts);

    void SetBrushColor(Rgb c);  // the brush becomes that colour and solid
    void SetBrushClear();
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom);   // right, bottom excluded
    void SetPenColor(Rgb c);
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);  // the end point is not drawn
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);  // pen outline, brush fill
    void SetFont(std::string_view name, int32_t points);
    // Loads a font into the cache without choosing it, so that its first text
    // costs no more than any other; null where no usable font was found.
    const Font* LoadFont(std::string_view name, int32_t points);
    void SetFontColor(Rgb c);
    void TextOut(int32_t x, int32_t y, std::string_view text);  // top-left of the line at (x, y)
    void Draw(const SpriteList& list, int32_t index, int32_t x, int32_t y);  // through the mask

    // Every operation draws only inside the clip: the pixels x left..right - 1
    // by y top..bottom - 1 of the surface, the whole surface until set and
    // again after ClearClip. Painting a part of the picture again is painting
    // all of it with the clip on that part.
    void SetClip(Rect r);
    void ClearClip() { SetClip({0, 0, Width, Height}); }

    // Where a text would put pixels: the smallest box holding every glyph
    // TextOut(x, y, text) draws in the font now chosen (or the one it would
    // choose), whatever the clip; empty when it draws nothing.
    Rect TextBox(int32_t x, int32_t y, std::string_view text);

    Rgb Pixel(int32_t x, int32_t y) const;
    const uint32_t* Pixels() const { return pixels_.Get(); }  // Width * Height SurfaceWords, rows top first
    // The picture as RGB bytes, Width * Height * 3 of them, rows top first:
    // what the frame files hold.
    void CopyRgb(uint8_t* out) const;

#ifdef KORVANE_TEXT_LOG
    // Where set, every TextOut is told to it.
    void SetTextSink(TextSink* sink) { textSink_ = sink; }
#endif

    // From now on the pixels live at `memory` (Width * Height words, which
    // outlive the canvas), the picture so far moved there: memory the display
    // reads straight from, so that showing a part of the picture is no copy
    // at all. A copy of the canvas has pixels of its own; a canvas assigned
    // to this one has its pixels copied to wherever this one keeps them.
    void KeepPixelsIn(uint32_t* memory) { pixels_.Relocate(memory); }

private:
    void Plot(int32_t x, int32_t y, Rgb c);  // clipped
    void Span(int32_t y, int32_t x0, int32_t x1, Rgb c);  // x0..x1 - 1, clipped

    // The canvas's own pixels, or those at a host's memory.
    class Store {
    public:
        static constexpr size_t Count = size_t(Width) * Height;
        Store() : own_(Count, SurfaceWord(0, 0, 0)), at_(own_.data()) {}
        Store(const Store& o) : own_(o.at_, o.at_ + Count), at_(own_.data()) {}
        Store& operator=(const Store& o) {
            if (this != &o) std::copy(o.at_, o.at_ + Count, at_);
            return *this;
        }
        void Relocate(uint32_t* memory) {
            std::copy(at_, at_ + Count, memory);
            at_ = memory;
            own_ = {};
        }
        uint32_t* Get() { return at_; }
        const uint32_t* Get() const { return at_; }
        uint32_t& operator[](size_t i) { return at_[i]; }
        uint32_t operator[](size_t i) const { return at_[i]; }

    private:
        std::vector<uint32_t> own_;
        uint32_t* at_;
    };

    Store pixels_;
    int32_t clip_[4] = {0, 0, Width, Height};  // left, top, right, bottom
    Rgb brush_{255, 255, 255};
    bool brushClear_ = false;
    Rgb pen_{0, 0, 0};
    int32_t penX_ = 0, penY_ = 0;
    std::shared_ptr<FontCache> fonts_;
    const Font* font_ = nullptr;  // resolved at SetFont, or at the first text
    bool fontSet_ = false;
    Rgb fontColor_{0, 0, 0};
#ifdef KORVANE_TEXT_LOG
    TextSink* textSink_ = nullptr;
#endif
};

// The one-pixel outline of the rectangle with corners (x1, y1) and (x2, y2),
// both included, whichever way they lie to each other; in the pen, which it
// leaves in that colour.
void FrameRect(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rgb colour);
