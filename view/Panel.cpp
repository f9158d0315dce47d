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

// The panel reads the World only. Texts are formatted on the stack; the lines
// are closer together than the font's line height and overlap a little, which
// the clear brush allows.
void PaintPanel(const World& w, Canvas& c) {
    char text[48];
    c.SetBrushColor(PanelBrown);
    c.FillRect(341, 0, 530, 340);
    c.SetPenColor(SeparatorBlack);
    c.MoveTo(340, 0);
    c.LineTo(340, 340);  // also covers the ring's right side of a unit in the last map column

    c.SetBrushClear();
    c.SetFont(GameFontName, GameFontPoints);
    c.SetFontColor(TextYellow);
    std::snprintf(text, sizeof text, "Gold %d", int(w.Gold));
    c.TextOut(341, 0, text);

    int32_t s = 0;
    while (s <= w.LastSlot && !(Living(w, s) && w.Selected[s])) s++;
    if (s > w.LastSlot) return;

    c.SetFontColor(TextYellow);
    if (w.TrainActive[s] || !w.Building[s]) c.TextOut(341, 45, "S - Stop");
    if (!w.Building[s]) c.TextOut(341, 60, "M - Move");
    if (!w.Building[s]) c.TextOut(341, 75, "A - Attak");
    if (w.Building[s] && w.Kind[s] == Baraks && w.State[s] == Idle) c.TextOut(341, 60, "V - Vycvicit");

    c.SetFontColor(TextGreen);
    PaintLifeBar(w, c, s);
    if (w.TrainActive[s]) PaintTrainBar(w, c, s);
    std::snprintf(text, sizeof text, "Life %d/%d", int(w.Life[s]), int(w.MaxLife[s]));
    c.TextOut(341, 120, text);
    if (!w.Building[s]) {
        std::snprintf(text, sizeof text, "Armor %d", int(w.Armor[s]));
        c.TextOut(341, 136, text);
        std::snprintf(text, sizeof text, "Damage %d-%d", int(w.DamageMin[s]), int(w.DamageMax[s]));
        c.TextOut(341, 152, text);
        std::snprintf(text, sizeof text, "Speed %d", int(w.Speed[s]));
        c.TextOut(341, 168, text);
        std::snprintf(text, sizeof text, "Sight %d", int(w.Sight[s]));
        c.TextOut(341, 184, text);
    }
    std::snprintf(text, sizeof text, "Width %d*%d", int(w.CellsWide[s]), int(w.CellsHigh[s]));
    c.TextOut(341, 200, text);

    // The name comes last.
    c.SetFontColor(NameGrey);
    if (w.Kind[s] == Footman) c.TextOut(341, 20, "Footman");
    if (w.Kind[s] == Baraks) c.TextOut(341, 20, "Baraks");
}

// The outline leaves an inside of 150 x 13 pixels, x 378..527 by y 108..120,
// which a full bar fills exactly.
void PaintLifeBar(const World& w, Canvas& c, int32_t slot) {
    const int32_t length = BarLength(w.Life[slot], w.MaxLife[slot]);
    c.TextOut(341, 105, "Life");
    FrameRect(c, 377, 107, 528, 121, LifeOutline);
    for (int32_t i = 1; i <= 13; i++) {
        c.SetPenColor(TextGreen);
        c.MoveTo(378, 107 + i);
        c.LineTo(378 + length, 107 + i);
    }
}

// Inside x 378..527 by y 92..104. With the 150 ticks of every training the bar
// is as long as the ticks done, and the percentage two thirds of them.
void PaintTrainBar(const World& w, Canvas& c, int32_t slot) {
    const int32_t length = BarLength(w.TrainProgress[slot], w.TrainTime[slot]);
    const int32_t percent = Percentage(w.TrainProgress[slot], w.TrainTime[slot]);
    char text[32];
    std::snprintf(text, sizeof text, "Complete %d", int(percent));
    c.TextOut(341, 69, text);
    FrameRect(c, 377, 91, 528, 105, TrainOutline);
    for (int32_t i = 1; i <= 13; i++) {
        c.SetPenColor(TrainBlue);
        c.MoveTo(378, 91 + i);
        c.LineTo(378 + length, 91 + i);
    }
}
