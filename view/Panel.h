// The side panel right of the map: the gold and, for the lowest selected
// living unit, its name, its keys, its life bar, its training bar while it
// trains, and its statistics.
#pragma once

#include <cstdint>

#include "../world/World.h"
#include "Canvas.h"

constexpr Rgb PanelBrown{128, 64, 0};
constexpr Rgb SeparatorBlack{0, 0, 0};
constexpr Rgb TextYellow{255, 255, 0};  // gold and command lines
constexpr Rgb TextGreen{0, 255, 0};     // bar labels, statistics, the life bar
constexpr Rgb NameGrey{128, 128, 128};
constexpr Rgb LifeOutline{0, 128, 0};
constexpr Rgb TrainOutline{0, 0, 128};
constexpr Rgb TrainBlue{0, 0, 255};

constexpr const char* PanelFontName = "Times New Roman";
constexpr int32_t PanelFontPoints = 15;

void PaintPanel(const World& w, Canvas& c);
void PaintLifeBar(const World& w, Canvas& c, int32_t slot);
void PaintTrainBar(const World& w, Canvas& c, int32_t slot);

// The bars and the percentage are reckoned as 80-bit extended floating point
// reckons them, where each operation rounds its exact result to a 64-bit
// significand, halves to even: 150 / (20 / 17) comes out just below 127.5, so
// a Footman at 17 life shows 127 pixels where double precision would give 128.
// These integer routines give that rounding exactly on every machine, whatever
// its long double.

// A non-negative number Sig * 2^Exp with Sig's top bit set, or zero (Sig 0).
struct Extended {
    uint64_t Sig = 0;
    int32_t Exp = 0;
};
Extended ToExtended(uint32_t v);                     // exact
Extended Divide(Extended a, Extended b);             // b nonzero
Extended Multiply(Extended a, Extended b);
int64_t RoundHalfEven(Extended v);                   // to the nearest integer, halves to even

// 150 / (whole / part) rounded half to even; 0 when part is 0 (and, since no
// unit of the game has one, for a whole or part below 1).
int32_t BarLength(int32_t part, int32_t whole);
// (part / whole) x 100 rounded half to even; 0 for a whole below 1 or a part
// below 0.
int32_t Percentage(int32_t part, int32_t whole);
