#include "Panel.h"

#include <bit>
#include <cstdio>

#include "MapView.h"

namespace {

using U128 = unsigned __int128;

int BitLength(U128 v) {
    const uint64_t high = uint64_t(v >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(uint64_t(v));
}

// Rounds q * 2^exp to a 64-bit significand, halves to even. sticky says that
// the exact value lies a little above q * 2^exp (a remainder was dropped);
// callers then pass a q of more than 64 bits, so no part of it is lost unseen.
Extended Normalise(U128 q, int32_t exp, bool sticky) {
    if (q == 0) return {};
    const int bits = BitLength(q);
    if (bits <= 64) {
        const int shift = 64 - bits;
        return {uint64_t(q) << shift, exp - shift};
    }
    const int drop = bits - 64;
    const bool half = (q >> (drop - 1)) & 1;
    sticky = sticky || (q & ((U128(1) << (drop - 1)) - 1)) != 0;
    uint64_t sig = uint64_t(q >> drop);
    exp += drop;
    if (half && (sticky || (sig & 1))) {
        sig++;
        if (sig == 0) sig = uint64_t(1) << 63, exp++;  // carried into a new top bit
    }
    return {sig, exp};
}

}  // namespace

Extended ToExtended(uint32_t v) {
    if (v == 0) return {};
    const int lead = std::countl_zero(uint64_t(v));
    return {uint64_t(v) << lead, -lead};
}

// The quotient of the significands carries at least 64 bits; two more from the
// remainder give the rounding bit, and what remains after those is sticky.
Extended Divide(Extended a, Extended b) {
    if (a.Sig == 0 || b.Sig == 0) return {};
    const U128 num = U128(a.Sig) << 64;
    const U128 q = num / b.Sig, r = num % b.Sig;
    const U128 r4 = r * 4;
    return Normalise(q * 4 + r4 / b.Sig, a.Exp - b.Exp - 66, r4 % b.Sig != 0);
}

Extended Multiply(Extended a, Extended b) {
    if (a.Sig == 0 || b.Sig == 0) return {};
    return Normalise(U128(a.Sig) * b.Sig, a.Exp + b.Exp, false);
}

int64_t RoundHalfEven(Extended v) {
    if (v.Sig == 0) return 0;
    if (v.Exp >= 0) return INT64_MAX;  // at least 2^63: beyond anything the game counts
    const int k = -v.Exp;
    if (k > 64) return 0;  // below one half
    const U128 s = v.Sig;
    U128 whole = s >> k;
    const U128 frac = s & ((U128(1) << k) - 1), half = U128(1) << (k - 1);
    if (frac > half || (frac == half && (whole & 1))) whole++;
    return int64_t(whole);
}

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
    c.SetFont(PanelFontName, PanelFontPoints);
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
