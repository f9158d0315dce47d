// The side panel right of the map: the gold and, for the lowest selected
// living unit, its name, its keys, its life bar, its training bar while it
// trains, and its statistics.
#pragma once

#include <algorithm>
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

// The items of the panel, in the order they are drawn: the texts overlap a
// little, and where they do the later one blends over the earlier.
enum PanelItemId : int32_t {
    GoldLine,      // always, also without a panel unit
    StopLine,      // the panel unit's keys
    MoveLine,
    AttakLine,
    TrainKeyLine,  // "V - Vycvicit", in the row of "M - Move", never with it
    LifeLabel,
    LifeBar,
    CompleteLine,  // while it trains
    TrainBar,
    LifeLine,
    ArmorLine,
    DamageLine,
    SpeedLine,
    SightLine,
    WidthLine,
    NameLine,  // last
    PanelItemCount
};

// One item as the World has it: whether it is shown, and the numbers of its
// text in order (a bar's length in A, the name's Kind in A).
struct PanelItem {
    bool Shown = false;
    int32_t A = 0, B = 0;
    bool operator==(const PanelItem&) const = default;
};

// What the panel shows. Texts are formatted only when drawn or measured.
struct PanelContent {
    PanelItem Items[PanelItemCount];
};
PanelContent PanelContentOf(const World& w);

// The panel as last painted, with where each of its items puts pixels, so
// that a part of it can be painted again.
struct PanelPicture {
    PanelContent Content;
    Rect Box[PanelItemCount];  // of each item shown
};

// The parts of the picture in which the panel `now` differs from `shown`,
// each given to add: a text's old and new boxes, the changed end of a bar;
// `shown` becomes `now`. The canvas only measures the texts.
template <typename Add>
void PanelDifferences(Canvas& c, PanelPicture& shown, const PanelContent& now, Add add);
// The panel of `p`, over whatever clip the canvas has, leaving out the items
// that lie wholly outside `part`.
void PaintPanelPart(const PanelPicture& p, Canvas& c, const Rect& part);
// Measures the box of every item shown in p.Content.
void MeasurePanel(Canvas& c, PanelPicture& p);

// The pixels an item can put when shown, measured in the canvas' font.
Rect PanelItemBox(Canvas& c, int32_t id, const PanelItem& item);
// The interior of a bar, where its length shows: x 378..527 by 13 rows.
Rect BarInterior(int32_t id);

// The bars and the percentage are reckoned in 80-bit extended precision
// (view/Extended.h): 150 / (20 / 17) comes out just below 127.5 there, so a
// Footman at 17 life shows 127 pixels where double precision would give 128.

// 150 / (whole / part) rounded half to even; 0 when part is 0 (and, since no
// unit of the game has one, for a whole or part below 1).
int32_t BarLength(int32_t part, int32_t whole);
// (part / whole) x 100 rounded half to even; 0 for a whole below 1 or a part
// below 0.
int32_t Percentage(int32_t part, int32_t whole);

template <typename Add>
void PanelDifferences(Canvas& c, PanelPicture& shown, const PanelContent& now, Add add) {
    for (int32_t id = 0; id < PanelItemCount; id++) {
        const PanelItem &was = shown.Content.Items[id], &is = now.Items[id];
        if (was == is) continue;
        if ((id == LifeBar || id == TrainBar) && was.Shown && is.Shown) {
            // Only the end of the bar between its two lengths changes.
            const Rect inside = BarInterior(id);
            add(Rect{inside.Left + std::min(was.A, is.A), inside.Top, inside.Left + std::max(was.A, is.A), inside.Bottom});
            continue;
        }
        if (was.Shown) add(shown.Box[id]);
        shown.Box[id] = is.Shown ? PanelItemBox(c, id, is) : Rect{};
        if (is.Shown) add(shown.Box[id]);
    }
    shown.Content = now;
}
