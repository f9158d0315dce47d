// The side panel right of the map: the gold and, for the lowest selected
// living unit, its name, its keys, its life bar, its training bar while it
// trains, and its statistics.
#pragma once

#include <cstdint>

#include "view/Canvas.h"
#include "world/World.h"

constexpr Rgb PanelBrown{128, 64, 0};
constexpr Rgb SeparatorBlack{0, 0, 0};
constexpr Rgb TextYellow{255, 255, 0};  // gold and command lines
constexpr Rgb TextGreen{0, 255, 0};     // bar labels, statistics, the life bar
constexpr Rgb NameGrey{128, 128, 128};
constexpr Rgb LifeOutline{0, 128, 0};
constexpr Rgb TrainOutline{0, 0, 128};
constexpr Rgb TrainBlue{0, 0, 255};

void PaintPanel(const World& w, Canvas& c);
void PaintLifeBar(const World& w, Canvas& c, int32_t slot);
void PaintTrainBar(const World& w, Canvas& c, int32_t slot);

// The bars and the percentage are reckoned in 80-bit extended precision
// (view/Extended.h): 150 / (20 / 17) comes out just below 127.5 there, so a
// Footman at 17 life shows 127 pixels where double precision would give 128.

// 150 / (whole / part) rounded half to even; 0 when part is 0 (and, since no
// unit of the game has one, for a whole or part below 1).
int32_t BarLength(int32_t part, int32_t whole);
// (part / whole) x 100 rounded half to even; 0 for a whole below 1 or a part
// below 0.
int32_t Percentage(int32_t part, int32_t whole);
