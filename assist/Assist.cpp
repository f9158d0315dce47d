#include "assist/Assist.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "view/MapView.h"
#include "view/Text.h"

// ---- the sides apart ----

// How far the blue of a pixel must stand above its red and its green for it to
// be the body: the helmet's dark grey (78, 72, 83) and its shades into the
// face's grey carry at most 5 more blue than red; the faintest shade of the
// body into the helmet carries more than twice that.
constexpr int BodyBlueMargin = 8;

SpriteList RedSoldiers(const SpriteList& imageList1) {
    SpriteList red = imageList1;
    for (size_t i = 0; i + 2 < red.Rgb.size(); i += 3) {
        uint8_t& r = red.Rgb[i];
        const uint8_t g = red.Rgb[i + 1];
        uint8_t& b = red.Rgb[i + 2];
        if (b > r + BodyBlueMargin && b > g + BodyBlueMargin) std::swap(r, b);
    }
    PrepareForSurface(red);
    return red;
}

// ---- the end ----

Winner WinnerOf(const World& w) {
    bool own = false, enemy = false;
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!Living(w, s)) continue;
        if (w.Enemy[s]) enemy = true;
        else own = true;
    }
    if (own && enemy) return Winner::None;
    if (own) return Winner::Player;
    if (enemy) return Winner::Enemy;
    // Before FormCreate there is nobody at all: no game, so nobody has won.
    return w.Running ? Winner::Neither : Winner::None;
}

bool EndWatch::Observe(const World& w, int64_t tick) {
    const bool restart = !started_ || tick < tick_;
    if (!restart && tick == tick_) return false;
    const bool jumped = !restart && tick > tick_ + 1;  // the end came at one of the ticks between
    if (restart && Over() && tick >= end_.Ticks) {
        // Sought back to where the game was over already: the same game, so
        // the end found stands (one side gone stays gone).
    } else if (restart) {
        ownFallen_ = enemyFallen_ = 0;
        from_ = tick;
        end_ = GameEnd();
    } else {
        for (int32_t s = 0; s < SlotCount; s++) {
            if (!living_[s] || (s <= w.LastSlot && Living(w, s))) continue;
            (enemy_[s] ? enemyFallen_ : ownFallen_)++;
        }
    }
    started_ = true;
    tick_ = tick;
    for (int32_t s = 0; s < SlotCount; s++) {
        living_[s] = s <= w.LastSlot && Living(w, s);
        enemy_[s] = w.Enemy[s];
    }
    if (Over()) return false;
    const Winner won = WinnerOf(w);
    if (won == Winner::None) return false;
    end_ = {won, tick, ownFallen_, enemyFallen_, from_, restart || jumped};
    return true;
}

std::string TicksAsClock(int64_t ticks) {
    const int64_t seconds = ticks / 20;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

namespace {

const char* WhoWon(Winner w) {
    switch (w) {
    case Winner::Player: return "you have won";
    case Winner::Enemy: return "the enemy has won";
    case Winner::Neither: return "neither side is left";
    default: return "";
    }
}

std::string After(const GameEnd& end) {
    return std::string(end.Late ? "by " : "after ") + TicksAsClock(end.Ticks) + " (" + std::to_string(end.Ticks) +
           " ticks)";
}

std::string Counted(const GameEnd& end) {
    return std::to_string(end.OwnFallen) + " of yours fell, " + std::to_string(end.EnemyFallen) + " of theirs";
}
std::string CountedFrom(const GameEnd& end) { return "from tick " + std::to_string(end.From) + " on"; }
std::string Fallen(const GameEnd& end) { return end.From > 0 ? Counted(end) + " " + CountedFrom(end) : Counted(end); }

}  // namespace

std::string EndLine(const GameEnd& end) { return std::string(WhoWon(end.Won)) + " " + After(end) + ": " + Fallen(end); }

// ---- what happened ----

namespace {

bool OwnBaraks(const World& w, int32_t s) { return w.Kind[s] == Baraks && !w.Enemy[s]; }

std::string Counted(int32_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

void NoteWatch::Observe(const World& w, int64_t tick) {
    const bool next = started_ && tick == tick_ + 1;
    int32_t started = 0, delivered = 0;
    bool hit = false;
    for (int32_t s = 0; s < SlotCount; s++) {
        const bool living = s <= w.LastSlot && Living(w, s);
        const bool training = living && w.TrainActive[s];
        if (!next) {
            lastHit_[s] = -QuietTicks - 1;  // an attack going on where the look starts is news
        } else if (OwnBaraks(w, s) && living_[s] && (!living || w.Life[s] < life_[s])) {
            hit |= tick - lastHit_[s] > QuietTicks;
            lastHit_[s] = tick;
        }
        if (next && living && living_[s] && OwnBaraks(w, s) && training && !training_[s]) started++;
        if (next && living && !living_[s] && w.Kind[s] == Footman && !w.Enemy[s]) delivered++;
        living_[s] = living;
        training_[s] = training;
        life_[s] = living ? w.Life[s] : 0;
    }
    const int32_t cancelled = next ? (w.Gold - gold_) / TrainingPrice + started : 0;
    started_ = true;
    tick_ = tick;
    gold_ = w.Gold;
    // The costliest news of the tick on top.
    auto note = [&](std::string text, bool warning) {
        notes_[1] = std::move(notes_[0]);
        notes_[0] = {std::move(text), tick, warning};
    };
    if (delivered > 0) note(Counted(delivered, "Footman", "Footmen") + " delivered", false);
    if (hit) note("A Baraks is under attack", true);
    if (cancelled > 0)
        note(Counted(cancelled, "training", "trainings") + " cancelled, " + std::to_string(cancelled * TrainingPrice) +
                 " gold back",
             true);
}

// ---- where an order went ----

OrderMark OrderOfPress(const World& before, int32_t x, int32_t y) {
    OrderMark none;
    const World& w = before;
    if (!w.MouseInMap || (w.CommandMode != CommandMove && w.CommandMode != CommandAttack)) return none;
    bool ordered = false;  // a unit that the order reaches
    for (int32_t s = 0; s <= w.LastSlot && !ordered; s++)
        ordered = Orderable(w, s);
    if (!ordered) return none;
    OrderMark m;
    m.TicksLeft = OrderMark::Ticks;
    if (w.CommandMode == CommandMove) {
        m.Command = CommandMove;
        m.CellX = Snap(w, x);
        m.CellY = Snap(w, y);
        return m;
    }
    if (!Blocked(w, x, y)) return none;
    const int32_t t = UnitAt(w, x, y);
    if (t >= NoTarget) return none;  // a press off the map: the units are stopped, nobody is the target
    m.Command = CommandAttack;
    m.Slot = t;
    m.Kind = w.Kind[t];
    m.Own = !w.Enemy[t];
    return m;
}

// ---- the armed order ----

Pointer PointerOf(const World& w, bool overMap) {
    if (!overMap) return Pointer::Normal;
    if (w.CommandMode == CommandMove) return Pointer::Move;
    if (w.CommandMode == CommandAttack) return Pointer::Attack;
    return Pointer::Normal;
}

// ---- over the picture ----

namespace {

bool Fogged(const World& w, int32_t x, int32_t y) {
    for (int32_t f = 0; f < FogCellCount; f++)
        if (w.Fogged[f] && w.FogX[f] == x && w.FogY[f] == y) return true;
    return false;
}

// Whether no square of the map that `r` meets is covered, as the picture
// covers them (a rectangle off the map is not open).
bool Open(const FogSquares& fog, const Rect& r) {
    if (r.Left < 0 || r.Top < 0 || r.Right > MapPixels || r.Bottom > MapPixels || r.Empty()) return false;
    for (int32_t row = r.Top / CellPixels; row <= (r.Bottom - 1) / CellPixels; row++)
        for (int32_t col = r.Left / CellPixels; col <= (r.Right - 1) / CellPixels; col++)
            if (fog.Covered(row, col)) return false;
    return true;
}

bool HasLifeBar(const World& w, const FogSquares& fog, int32_t s) {
    return Living(w, s) && w.Life[s] < w.MaxLife[s] && w.MaxLife[s] > 0 && Open(fog, LifeBarOf(w, s));
}

}  // namespace

Rect LifeBarOf(const World& w, int32_t s) {
    const int32_t x = w.DrawX[s], y = w.DrawY[s];
    return {x + LifeBar::Inset, y + 1, x + w.CellsWide[s] * w.CellSize - LifeBar::Inset, y + 1 + LifeBar::High};
}

bool HasLifeBar(const World& w, int32_t s) { return HasLifeBar(w, FogSquaresOf(w), s); }

int32_t SelectedCount(const World& w) {
    int32_t n = 0;
    for (int32_t s = 0; s <= w.LastSlot; s++) n += Living(w, s) && w.Selected[s];
    return n;
}

namespace {

void PaintLifeBars(Canvas& c, const World& w) {
    const FogSquares fog = FogSquaresOf(w);
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!HasLifeBar(w, fog, s)) continue;
        const Rect r = LifeBarOf(w, s);
        FrameRect(c, r.Left, r.Top, r.Right - 1, r.Bottom - 1, LifeBarEdge);
        const int32_t inside = r.Right - r.Left - 2;
        const int32_t left = std::max<int32_t>(1, int32_t(int64_t(inside) * w.Life[s] / w.MaxLife[s]));
        c.SetBrushColor(LifeBarLeft);
        c.FillRect(r.Left + 1, r.Top + 1, r.Left + 1 + left, r.Bottom - 1);
        c.SetBrushColor(LifeBarLost);
        c.FillRect(r.Left + 1 + left, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
}

Rect LifeBarsPart(const World& w) {
    const FogSquares fog = FogSquaresOf(w);
    Rect all;
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (HasLifeBar(w, fog, s)) all = Union(all, LifeBarOf(w, s));
    return all;
}

void PaintMark(Canvas& c, const World& w, const OrderMark& m) {
    const int32_t cell = w.CellSize;
    if (m.Command == CommandMove) {
        // A ring that closes in on the middle of the cell as the mark fades.
        const int32_t in = 1 + (OrderMark::Ticks - m.TicksLeft) / 2;
        FrameRect(c, m.CellX + in, m.CellY + in, m.CellX + cell - 1 - in, m.CellY + cell - 1 - in, MoveMarkColour);
        c.SetBrushColor(MoveMarkColour);
        c.FillRect(m.CellX + cell / 2 - 1, m.CellY + cell / 2 - 1, m.CellX + cell / 2 + 1, m.CellY + cell / 2 + 1);
        return;
    }
    const int32_t s = m.Slot;
    if (s >= NoTarget || !w.InUse[s] || w.Kind[s] != m.Kind || Fogged(w, w.PosX[s], w.PosY[s])) return;
    // Two rings just outside the place of the selection ring, following the
    // unit where it glides.
    const int32_t x = w.DrawX[s], y = w.DrawY[s];
    const int32_t right = x + w.CellsWide[s] * cell, bottom = y + w.CellsHigh[s] * cell;
    const Rgb colour = m.Own ? OwnAttackMarkColour : AttackMarkColour;
    FrameRect(c, x - 1, y - 1, right + 1, bottom + 1, colour);
    FrameRect(c, x - 2, y - 2, right + 2, bottom + 2, colour);
}

bool BoxShown(const World& w, const AssistShown& shown) { return shown.Notes[0] || shown.Notes[1] || SelectedCount(w) > 0; }

// The width of a line in a font (none: nothing is drawn, so nothing is wide).
int32_t TextWide(const Font* font, std::string_view text) {
    if (!font) return 0;
    int32_t wide = 0;
    for (unsigned char ch : text)
        if (const Glyph* g = font->Find(ch)) wide += g->Advance;
    return wide;
}

void PaintBox(Canvas& c, const World& w, const AssistShown& shown) {
    constexpr int32_t line = PointsToPixels(AssistBox::Points) + 2;
    constexpr int32_t x = AssistBox::Left + 6, y = AssistBox::Top + 4;
    constexpr int32_t wide = AssistBox::Right - 6 - x;
    constexpr int32_t lines = (AssistBox::Bottom - y) / line;
    c.SetBrushColor(AssistBoxColour);
    c.FillRect(AssistBox::Left, AssistBox::Top, AssistBox::Right, AssistBox::Bottom);
    FrameRect(c, AssistBox::Left, AssistBox::Top, AssistBox::Right - 1, AssistBox::Bottom - 1, EndTextColour);
    c.SetBrushClear();
    c.SetFont(GameFontName, AssistBox::Points);
    const Font* font = c.LoadFont(GameFontName, AssistBox::Points);
    int32_t n = 0;
    auto out = [&](std::string_view text) {
        if (n < lines) c.TextOut(x, y + line * n++, text);
    };
    if (const int32_t k = SelectedCount(w); k > 0) {
        c.SetFontColor(AssistTextColour);
        out(std::to_string(k) + (k == 1 ? " unit selected" : " units selected"));
    }
    for (const Note* note : shown.Notes) {
        if (!note) continue;
        c.SetFontColor(note->Warning ? NoteWarningColour : AssistTextColour);
        // A note too wide for the box goes on on the next line, after the
        // last comma that fits, else after the last space.
        std::string_view text = note->Text;
        while (TextWide(font, text) > wide && n < lines) {
            auto fits = [&](size_t cut, bool comma) {
                return text[cut - 1] == ' ' && (!comma || (cut >= 2 && text[cut - 2] == ',')) &&
                       TextWide(font, text.substr(0, cut - 1)) <= wide;
            };
            size_t cut = 0;
            for (bool comma : {true, false}) {
                for (cut = text.size(); cut > 0 && !fits(cut, comma); cut--) {}
                if (cut > 0) break;
            }
            if (cut == 0) break;
            out(text.substr(0, cut - 1));
            text.remove_prefix(cut);
        }
        out(text);
    }
}

std::string Capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
    return s;
}

void PaintEnd(Canvas& c, const GameEnd& end) {
    // The box's lines, top to bottom; its height follows their number.
    std::string lines[6];
    int32_t n = 0;
    lines[n++] = Capitalised(WhoWon(end.Won)) + ",";
    lines[n++] = After(end) + ":";
    if (end.From > 0) {  // too long for one line of the box
        lines[n++] = Counted(end);
        lines[n++] = CountedFrom(end) + ".";
    } else {
        lines[n++] = Counted(end) + ".";
    }
    lines[n++] = EndKeysLine;
    const int32_t bottom = EndBoxBottom(end);
    c.SetBrushColor(EndBoxColour);
    c.FillRect(EndBox::Left, EndBox::Top, EndBox::Right, bottom);
    FrameRect(c, EndBox::Left, EndBox::Top, EndBox::Right - 1, bottom - 1, EndTextColour);
    c.SetBrushClear();
    c.SetFont(GameFontName, GameFontPoints);
    c.SetFontColor(EndTextColour);
    for (int32_t i = 0; i < n; i++) c.TextOut(EndBox::Left + 10, EndBox::Top + 4 + EndBox::LineHigh * i, lines[i]);
}

}  // namespace

void PaintAssistOverlay(Canvas& surface, const World& w, const AssistShown& shown) {
    PaintLifeBars(surface, w);
    if (shown.Mark) PaintMark(surface, w, *shown.Mark);
    if (BoxShown(w, shown)) PaintBox(surface, w, shown);
    if (shown.End && shown.End->Won != Winner::None) PaintEnd(surface, *shown.End);
}

// The move mark lies inside its cell; the attack mark's outer ring two
// pixels outside the unit's footprint, its far sides included.
int32_t AssistOverlayParts(const World& w, const AssistShown& shown, Rect parts[AssistParts]) {
    int32_t n = 0;
    const int32_t cell = w.CellSize;
    const OrderMark* mark = shown.Mark;
    if (mark && mark->Command == CommandMove)
        parts[n++] = Rect{mark->CellX, mark->CellY, mark->CellX + cell, mark->CellY + cell};
    if (mark && mark->Command == CommandAttack && mark->Slot >= 0 && mark->Slot < NoTarget && w.InUse[mark->Slot]) {
        const int32_t s = mark->Slot, x = w.DrawX[s], y = w.DrawY[s];
        parts[n++] = Rect{x - 2, y - 2, x + w.CellsWide[s] * cell + 3, y + w.CellsHigh[s] * cell + 3};
    }
    if (const Rect bars = LifeBarsPart(w); !bars.Empty()) parts[n++] = bars;
    if (BoxShown(w, shown)) parts[n++] = Rect{AssistBox::Left, AssistBox::Top, AssistBox::Right, AssistBox::Bottom};
    if (shown.End && shown.End->Won != Winner::None)
        parts[n++] = Rect{EndBox::Left, EndBox::Top, EndBox::Right, EndBoxBottom(*shown.End)};
    return n;
}
