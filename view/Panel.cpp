#include "view/Panel.h"

#include <cstdio>

#include "view/Extended.h"
#include "view/Text.h"

int32_t BarLength(int32_t part, int32_t whole) {
    if (part <= 0 || whole <= 0) return 0;
    const Extended quotient = Divide(ToExtended(uint32_t(whole)), ToExtended(uint32_t(part)));
    return int32_t(RoundHalfEven(Divide(ToExtended(150), quotient)));
}

int32_t Percentage(int32_t part, int32_t whole) {
    if (part < 0 || whole <= 0) return 0;
    const Extended share = Divide(ToExtended(uint32_t(part)), ToExtended(uint32_t(whole)));
    return int32_t(RoundHalfEven(Multiply(share, ToExtended(100))));
}

namespace {

// Where and how each item is drawn. A text's top-left corner is at
// (PanelLeft, Y); a bar's outline runs over x 377..528 and y Y..Y + 14,
// leaving an inside of 150 x 13 pixels that a full bar fills exactly.
struct ItemLook {
    const char* Format;  // null for a bar
    int32_t Y;
    Rgb Colour;    // of the text, or of the bar
    Rgb Outline;   // of a bar
};
constexpr ItemLook Looks[PanelItemCount] = {
    /* GoldLine */ {"Gold %d", 0, TextYellow, {}},
    /* StopLine */ {"S - Stop", 45, TextYellow, {}},
    /* MoveLine */ {"M - Move", 60, TextYellow, {}},
    /* AttakLine */ {"A - Attak", 75, TextYellow, {}},
    /* TrainKeyLine */ {"V - Vycvicit", 60, TextYellow, {}},
    /* LifeLabel */ {"Life", 105, TextGreen, {}},
    /* LifeBar */ {nullptr, 107, TextGreen, LifeOutline},
    /* CompleteLine */ {"Complete %d", 69, TextGreen, {}},
    /* TrainBar */ {nullptr, 91, TrainBlue, TrainOutline},
    /* LifeLine */ {"Life %d/%d", 120, TextGreen, {}},
    /* ArmorLine */ {"Armor %d", 136, TextGreen, {}},
    /* DamageLine */ {"Damage %d-%d", 152, TextGreen, {}},
    /* SpeedLine */ {"Speed %d", 168, TextGreen, {}},
    /* SightLine */ {"Sight %d", 184, TextGreen, {}},
    /* WidthLine */ {"Width %d*%d", 200, TextGreen, {}},
    /* NameLine */ {nullptr, 20, NameGrey, {}},
};
constexpr int32_t BarLeft = 377, BarRight = 528;

bool IsBar(int32_t id) { return id == LifeBar || id == TrainBar; }

// The text of an item, formatted on the stack: each "%d" a signed decimal.
void ItemText(int32_t id, const PanelItem& item, char (&text)[48]) {
    if (id == NameLine) {
        std::snprintf(text, sizeof text, "%s", item.A == Footman ? "Footman" : "Baraks");
        return;
    }
    std::snprintf(text, sizeof text, Looks[id].Format, int(item.A), int(item.B));
}

// A bar: its outline, then its length in 13 lines of one pixel.
void PaintBar(Canvas& c, int32_t id, int32_t length) {
    const ItemLook& look = Looks[id];
    FrameRect(c, BarLeft, look.Y, BarRight, look.Y + 14, look.Outline);
    for (int32_t i = 1; i <= 13; i++) {
        c.SetPenColor(look.Colour);
        c.MoveTo(BarLeft + 1, look.Y + i);
        c.LineTo(BarLeft + 1 + length, look.Y + i);
    }
}

void PaintItem(Canvas& c, int32_t id, const PanelItem& item) {
    if (IsBar(id)) {
        PaintBar(c, id, item.A);
        return;
    }
    char text[48];
    ItemText(id, item, text);
    c.SetFontColor(Looks[id].Colour);
    c.TextOut(PanelLeft, Looks[id].Y, text);
}

// The brown fill and the separator, which also covers the right side of the
// ring of a selected unit in the last map column; then the texts with a
// clear brush.
void PaintBackground(Canvas& c) {
    c.SetBrushColor(PanelBrown);
    c.FillRect(PanelLeft, 0, ClientWidth, ClientHeight);
    c.SetPenColor(SeparatorBlack);
    c.MoveTo(MapPixels, 0);
    c.LineTo(MapPixels, ClientHeight);
    c.SetBrushClear();
    c.SetFont(GameFontName, GameFontPoints);
}

}  // namespace

// The panel unit is the lowest slot that is living and selected; a Baraks
// whose training has just ended (TrainActive clear, State still Training)
// shows neither key nor training bar for that one frame.
PanelContent PanelContentOf(const World& w) {
    PanelContent p;
    PanelItem* it = p.Items;
    it[GoldLine] = {true, w.Gold, 0};
    int32_t s = 0;
    while (s <= w.LastSlot && !(Living(w, s) && w.Selected[s])) s++;
    if (s > w.LastSlot) return p;
    const bool building = w.Building[s];
    it[StopLine].Shown = w.TrainActive[s] || !building;
    it[MoveLine].Shown = !building;
    it[AttakLine].Shown = !building;
    it[TrainKeyLine].Shown = building && w.Kind[s] == Baraks && w.State[s] == Idle;
    it[LifeLabel].Shown = true;
    it[LifeBar] = {true, BarLength(w.Life[s], w.MaxLife[s]), 0};
    if (w.TrainActive[s]) {
        it[CompleteLine] = {true, Percentage(w.TrainProgress[s], w.TrainTime[s]), 0};
        it[TrainBar] = {true, BarLength(w.TrainProgress[s], w.TrainTime[s]), 0};
    }
    it[LifeLine] = {true, w.Life[s], w.MaxLife[s]};
    if (!building) {
        it[ArmorLine] = {true, w.Armor[s], 0};
        it[DamageLine] = {true, w.DamageMin[s], w.DamageMax[s]};
        it[SpeedLine] = {true, w.Speed[s], 0};
        it[SightLine] = {true, w.Sight[s], 0};
    }
    it[WidthLine] = {true, w.CellsWide[s], w.CellsHigh[s]};
    if (w.Kind[s] == Footman || w.Kind[s] == Baraks) it[NameLine] = {true, w.Kind[s], 0};
    return p;
}

void PaintPanelPart(const PanelPicture& p, Canvas& c, const Rect& part) {
    PaintBackground(c);
    for (int32_t id = 0; id < PanelItemCount; id++)
        if (p.Content.Items[id].Shown && p.Box[id].Meets(part)) PaintItem(c, id, p.Content.Items[id]);
}

void MeasurePanel(Canvas& c, PanelPicture& p) {
    for (int32_t id = 0; id < PanelItemCount; id++)
        p.Box[id] = p.Content.Items[id].Shown ? PanelItemBox(c, id, p.Content.Items[id]) : Rect{};
}

Rect PanelItemBox(Canvas& c, int32_t id, const PanelItem& item) {
    if (IsBar(id)) return {BarLeft, Looks[id].Y, BarRight + 1, Looks[id].Y + 15};
    char text[48];
    ItemText(id, item, text);
    c.SetFont(GameFontName, GameFontPoints);
    return c.TextBox(PanelLeft, Looks[id].Y, text);
}

Rect BarInterior(int32_t id) { return {BarLeft + 1, Looks[id].Y + 1, BarRight, Looks[id].Y + 14}; }
