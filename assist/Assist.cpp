#include "assist/Assist.h"

#include <cstdio>
#include <utility>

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

// ---- where an order went ----

OrderMark OrderOfPress(const World& before, int32_t x, int32_t y) {
    OrderMark none;
    const World& w = before;
    if (!w.MouseInMap || (w.CommandMode != CommandMove && w.CommandMode != CommandAttack)) return none;
    bool ordered = false;  // a unit that the order reaches
    for (int32_t s = 0; s <= w.LastSlot && !ordered; s++)
        ordered = Living(w, s) && w.Selected[s] && !w.Building[s] && !w.Enemy[s];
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
    FrameRect(c, x - 1, y - 1, right + 1, bottom + 1, AttackMarkColour);
    FrameRect(c, x - 2, y - 2, right + 2, bottom + 2, AttackMarkColour);
}

void PaintEnd(Canvas& c, const GameEnd& end) {
    const int32_t bottom = EndBoxBottom(end);
    c.SetBrushColor(EndBoxColour);
    c.FillRect(EndBox::Left, EndBox::Top, EndBox::Right, bottom);
    FrameRect(c, EndBox::Left, EndBox::Top, EndBox::Right - 1, bottom - 1, EndTextColour);
    c.SetBrushClear();
    c.SetFont(GameFontName, GameFontPoints);
    c.SetFontColor(EndTextColour);
    const int32_t x = EndBox::Left + 10;
    std::string who = WhoWon(end.Won);
    who[0] = char(who[0] - 'a' + 'A');
    c.TextOut(x, EndBox::Top + 4, who + ",");
    c.TextOut(x, EndBox::Top + 22, After(end) + ":");
    if (end.From > 0) {  // too long for one line of the box
        c.TextOut(x, EndBox::Top + 40, Counted(end));
        c.TextOut(x, EndBox::Top + 58, CountedFrom(end) + ".");
    } else {
        c.TextOut(x, EndBox::Top + 40, Counted(end) + ".");
    }
}

}  // namespace

void PaintAssistOverlay(Canvas& surface, const World& w, const OrderMark* mark, const GameEnd* end) {
    if (mark) PaintMark(surface, w, *mark);
    if (end && end->Won != Winner::None) PaintEnd(surface, *end);
}

// The move mark lies inside its cell; the attack mark's outer ring two
// pixels outside the unit's footprint, its far sides included.
int32_t AssistOverlayParts(const World& w, const OrderMark* mark, const GameEnd* end, Rect parts[2]) {
    int32_t n = 0;
    const int32_t cell = w.CellSize;
    if (mark && mark->Command == CommandMove)
        parts[n++] = Rect{mark->CellX, mark->CellY, mark->CellX + cell, mark->CellY + cell};
    if (mark && mark->Command == CommandAttack && mark->Slot >= 0 && mark->Slot < NoTarget && w.InUse[mark->Slot]) {
        const int32_t s = mark->Slot, x = w.DrawX[s], y = w.DrawY[s];
        parts[n++] = Rect{x - 2, y - 2, x + w.CellsWide[s] * cell + 3, y + w.CellsHigh[s] * cell + 3};
    }
    if (end && end->Won != Winner::None) parts[n++] = Rect{EndBox::Left, EndBox::Top, EndBox::Right, EndBoxBottom(*end)};
    return n;
}
