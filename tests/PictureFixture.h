// Helpers for pixel tests: sprite lists made up for the test, and looking at
// regions of the drawing surface.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/Canvas.h"
#include "view/Sprites.h"

// One text as it was asked to be drawn.
struct TextDrawn {
    int32_t X = 0, Y = 0;
    std::string Text;
    Rgb Color;
    bool operator==(const TextDrawn&) const = default;
};

// Every text a canvas is asked to draw, in order.
struct TextLog final : TextSink {
    std::vector<TextDrawn> Texts;
    void Text(int32_t x, int32_t y, std::string_view text, Rgb colour) override {
        Texts.push_back({x, y, std::string(text), colour});
    }
};

// count images of size x size, image n a solid (200, n, 100), every pixel opaque.
inline SpriteList SolidSprites(int32_t count, int32_t size) {
    SpriteList l;
    l.Width = l.Height = size;
    l.Count = count;
    for (int32_t n = 0; n < count; n++)
        for (int32_t i = 0; i < size * size; i++) {
            l.Rgb.insert(l.Rgb.end(), {200, uint8_t(n), 100});
            l.Mask.push_back(1);
        }
    PrepareForSurface(l);
    return l;
}

inline Rgb SpriteColour(int32_t n) { return {200, uint8_t(n), 100}; }

inline std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << '(' << int(c.R) << ", " << int(c.G) << ", " << int(c.B) << ')';
}
inline std::ostream& operator<<(std::ostream& o, const TextDrawn& t) {
    return o << '"' << t.Text << "\" at (" << t.X << ", " << t.Y << ") in " << t.Color;
}

// Checks every pixel of x0..x1, y0..y1 (inclusive) against expect(x, y);
// reports the first few that differ.
inline testing::AssertionResult RegionIs(const Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                         const std::function<Rgb(int32_t, int32_t)>& expect) {
    int wrong = 0;
    testing::AssertionResult r = testing::AssertionFailure();
    for (int32_t y = y0; y <= y1; y++)
        for (int32_t x = x0; x <= x1; x++)
            if (c.Pixel(x, y) != expect(x, y)) {
                if (wrong++ < 5) r << "(" << x << ", " << y << ") is " << c.Pixel(x, y) << ", not " << expect(x, y) << "; ";
            }
    if (wrong == 0) return testing::AssertionSuccess();
    return r << wrong << " pixels differ";
}

inline testing::AssertionResult RegionAll(const Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb colour) {
    return RegionIs(c, x0, y0, x1, y1, [&](int32_t, int32_t) { return colour; });
}

inline int CountColour(const Canvas& c, Rgb colour) {
    int n = 0;
    for (int32_t y = 0; y < Canvas::Height; y++)
        for (int32_t x = 0; x < Canvas::Width; x++) n += c.Pixel(x, y) == colour;
    return n;
}
