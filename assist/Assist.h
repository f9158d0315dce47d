// The assisted mode (korvane --assist): what a player who wants help is shown
// beyond the game as designed, none of it a rule. Everything here only reads
// the World; nothing in it reaches the game's state, its hash or a recording.
//
//   - the enemy soldiers in a red variant of the soldier images, so that the
//     two sides, which share every image, can be told apart at a glance;
//   - the pointer over the map while `m` or `a` waits for its click;
//   - a mark for a moment on the cell or the unit an order went to;
//   - a life bar over every hit unit in sight;
//   - a box at the panel's foot: how many units are selected, and notes of
//     what the player may have missed (trainings cancelled, a Footman
//     delivered, a Baraks under attack);
//   - at the end, when one side is gone, who won, after how long and how many
//     of each side fell.
//
// The host decides where each shows: the red soldiers in the picture it
// paints, the bars, the mark, the box and the end over that picture, the
// pointer as the window's. No platform here: the window and the page share these pieces.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "view/Canvas.h"
#include "view/SpriteList.h"
#include "world/World.h"

// ---- the sides apart ----

constexpr Rgb SoldierBlue{0, 0, 255};
constexpr Rgb SoldierRed{255, 0, 0};

// The soldier images of `imageList1` (same poses, same masks, same pixels)
// with the blue of the figure swapped for red. The body is the images' one
// blue; the diagonal images shade it only into the greys of the helmet and
// the face, so a pixel whose blue stands clearly above both its red and its
// green is the body or a shade of it, and exchanging its red and blue values
// turns it into the same shade of red. Nothing else of an image has more blue
// than red: the shield, the sword, the bones, the blood and the marker stay.
SpriteList RedSoldiers(const SpriteList& imageList1);

// ---- the end ----

enum class Winner : uint8_t {
    None,     // both sides still stand
    Player,   // no enemy soldier is left
    Enemy,    // none of the player's units is left
    Neither,  // the last of both fell in the same tick
};

// Who has won as the World stands: a side is gone when none of its units is
// living (dying ones are as good as gone). The player's side is every own
// unit, Barracks too; the enemy's its soldiers.
Winner WinnerOf(const World& w);

struct GameEnd {
    Winner Won = Winner::None;
    int64_t Ticks = 0;        // ticks from the start to the one that ended it
    int32_t OwnFallen = 0;    // units of the player that died, Barracks too
    int32_t EnemyFallen = 0;  // enemy soldiers that died
    // Where a replay was sought back, the watch starts over there: the fallen
    // are counted from tick From on. Where the end lies somewhere before the
    // look that found it (the game was over already where the watch started,
    // or the look came several ticks after the last), Late is set and Ticks
    // is the tick of that look, by which it was over.
    int64_t From = 0;
    bool Late = false;
    bool operator==(const GameEnd&) const = default;
};

// Keeps the count of the fallen from tick to tick and notes the tick at which
// one side is gone. A living unit stops living only by dying, so a fall is a
// slot living at one look and not at the next; looks may be several ticks
// apart (a replay played fast, or sought forward).
class EndWatch {
public:
    // Once after FormCreate (tick 0), then after every tick or run of ticks,
    // with the World as it left it and the number of its last tick. True at
    // the look that finds the end; the end then stays as it was found,
    // whatever the game goes on to do. A look at an earlier tick than the
    // last (a replay sought back) starts the watch over from there; one at
    // the same tick changes nothing.
    bool Observe(const World& w, int64_t tick);
    bool Over() const { return end_.Won != Winner::None; }
    const GameEnd& End() const { return end_; }

private:
    bool started_ = false;
    bool living_[SlotCount] = {};
    bool enemy_[SlotCount] = {};
    int64_t tick_ = 0, from_ = 0;
    int32_t ownFallen_ = 0, enemyFallen_ = 0;
    GameEnd end_;
};

// "m:ss" of a number of ticks of 50 ms, "h:mm:ss" from an hour on.
std::string TicksAsClock(int64_t ticks);

// The end in one line, as the window prints it on stdout after "korvane: ":
// "the enemy has won after 1:27 (1740 ticks): 19 of yours fell, 10 of theirs".
std::string EndLine(const GameEnd& end);

// ---- where an order went ----

struct OrderMark {
    static constexpr int32_t Ticks = 10;  // about half a second
    int32_t Command = CommandNone;        // CommandMove: the cell; CommandAttack: the unit
    int32_t CellX = 0, CellY = 0;         // a move: the corner of the cell ordered
    int32_t Slot = NoTarget;              // an attack: the unit ordered, followed as it moves
    uint8_t Kind = 0;                     // and its kind, so that a slot freed and taken anew is not it
    int32_t TicksLeft = 0;
    bool Own = false;                     // an attack on one of the player's own units
};

// What a press at (x, y) orders, read from the World just before the press
// reaches it: the order Image1MouseDown gives, when it gives one to at least
// one unit; no order otherwise (Command CommandNone).
OrderMark OrderOfPress(const World& before, int32_t x, int32_t y);

// The mark of the last order, shown for OrderMark::Ticks ticks.
class OrderMarks {
public:
    // Before the press reaches the main window.
    void Press(const World& before, int32_t x, int32_t y) {
        if (OrderMark m = OrderOfPress(before, x, y); m.Command != CommandNone) mark_ = m, fresh_ = true;
    }
    // After every tick: the mark is shown by the ticks that follow the press.
    void Tick() {
        if (fresh_) fresh_ = false;
        else if (mark_.TicksLeft > 0) mark_.TicksLeft--;
    }
    // The mark to show now, or null.
    const OrderMark* Shown() const { return !fresh_ && mark_.TicksLeft > 0 ? &mark_ : nullptr; }

private:
    OrderMark mark_;
    bool fresh_ = false;  // pressed since the last tick: no picture shows the order yet
};

// ---- what happened ----

// A short line in the assisted box about something the player may have
// missed, noted at the look of tick `Tick`.
struct Note {
    std::string Text;
    int64_t Tick = -1;
    bool Warning = false;  // gold or a building lost: in the warning colour
};

// Compares the World from one look to the next, a tick apart, and notes
//   - trainings an order cancelled ("2 trainings cancelled, 400 gold back"),
//   - a Footman delivered by a Baraks,
//   - a Baraks hit, once an attack: a blow after QuietTicks without one.
// Gold changes only by the player's orders: it falls by the price when `v`
// starts a training and rises by it for each training an order stops, so
// the gold back over one tick and the trainings started in it tell how many
// were cancelled (a training started and cancelled again between the same
// two ticks gives nothing back and is not told). Looks further apart (a seek,
// a replay played fast) note nothing and start the comparison over there.
class NoteWatch {
public:
    static constexpr int64_t ShownTicks = 60;   // 3 s
    static constexpr int64_t QuietTicks = 100;  // 5 s without a blow ends an attack
    static constexpr int32_t Kept = 2;          // the box has room for two

    void Observe(const World& w, int64_t tick);
    // The notes to show at the last look, newest first (of one tick, the
    // costliest first); null where there is none.
    const Note* Shown(int32_t i = 0) const {
        const Note& n = notes_[i];
        return n.Tick >= 0 && n.Tick <= tick_ && tick_ < n.Tick + ShownTicks ? &n : nullptr;
    }

private:
    bool started_ = false;
    int64_t tick_ = 0;
    int32_t gold_ = 0;
    bool living_[SlotCount] = {};
    bool training_[SlotCount] = {};
    int32_t life_[SlotCount] = {};
    int64_t lastHit_[SlotCount] = {};
    Note notes_[Kept];
};

// What a host of the assisted mode keeps between its pictures: the watch on
// the end, the notes, the last order's mark, and whether the end is still to
// be told.
//
// A replay is one game whatever seeks come: its end is watched tick by tick
// as the replay first passes each tick (Passed), so that it is found at the
// tick it came with the count of every fall, and it is shown and told once
// the position on the screen has reached it. A live game is watched by the
// looks at the ticks on the screen.
struct AssistWatch {
    EndWatch End;
    NoteWatch Notes;
    OrderMarks Marks;
    bool EndToTell = false;

    // A replay's tick, the first time the replay passes it.
    void Passed(const World& w, int64_t tick) { End.Observe(w, tick); }
    // A look at the game on the screen after its ticks (tick: the last of
    // them) or a seek; `replaying`: the game is a replay's, whose ticks
    // Passed has seen.
    void Look(const World& w, int64_t tick, bool replaying) {
        if (!replaying) End.Observe(w, tick);
        Notes.Observe(w, tick);
        shownAt_ = tick;
        if (const GameEnd* e = Ended(); e && !(*e == told_)) EndToTell = true;
    }
    // After every timer event.
    void Ticked(const World& w, int64_t tick, bool replaying) {
        Marks.Tick();
        Look(w, tick, replaying);
    }
    // The end, once the tick on the screen has reached it.
    const GameEnd* Ended() const { return End.Over() && End.End().Ticks <= shownAt_ ? &End.End() : nullptr; }
    // The picture showing the end is on the screen: its line, once (after
    // "korvane: "); else false.
    bool TakeEndLine(std::string& line) {
        if (!std::exchange(EndToTell, false) || !Ended()) return false;
        told_ = *Ended();
        line = EndLine(told_);
        return true;
    }

private:
    int64_t shownAt_ = 0;
    GameEnd told_;  // the end last told: never told twice
};

// ---- the armed order ----

enum class Pointer : uint8_t { Normal, Move, Attack };

// The pointer while it lies over the map: a move or an attack waiting for its
// click says so; otherwise, and anywhere off the map, the usual arrow.
Pointer PointerOf(const World& w, bool overMap);

// ---- over the picture ----

constexpr Rgb MoveMarkColour{255, 255, 255};
constexpr Rgb AttackMarkColour{255, 255, 0};
// An attack on an own unit: a mistake more often than not.
constexpr Rgb OwnAttackMarkColour{255, 0, 255};
constexpr Rgb EndBoxColour{0, 0, 0};
constexpr Rgb EndTextColour{255, 255, 255};
constexpr Rgb LifeBarLeft{0, 224, 0};
constexpr Rgb LifeBarLost{192, 0, 0};
constexpr Rgb LifeBarEdge{0, 0, 0};
constexpr Rgb AssistBoxColour{0, 0, 0};
constexpr Rgb AssistTextColour{255, 255, 255};
constexpr Rgb NoteWarningColour{255, 160, 0};

// The bar over a unit that has lost life: across the top rows of its
// footprint, the life left from the left, the life lost after it.
struct LifeBar {
    static constexpr int32_t Inset = 2, High = 4;  // the edge included
};
// Where the bar over slot s goes.
Rect LifeBarOf(const World& w, int32_t s);
// Whether slot s has a bar: living, some life lost, and every square under
// its bar open, so that a bar never tells of a unit the fog hides.
bool HasLifeBar(const World& w, int32_t s);

// The assisted box, at the foot of the panel (where a replay's box shows
// its keys for a moment): the number of units selected and the last notes.
struct AssistBox {
    static constexpr int32_t Left = PanelLeft, Top = 288, Right = ClientWidth, Bottom = ClientHeight;
    static constexpr int32_t Points = 10;
};
int32_t SelectedCount(const World& w);

// The box of the end, over the middle of the map, a line every LineHigh
// pixels: who won, when, the fallen, and where they are counted from a later
// tick on (`GameEnd::From`) that too, and last the keys that go on from there.
inline constexpr char EndKeysLine[] = "Home a new game, Left back 5 s";
struct EndBox {
    static constexpr int32_t Left = 10, Top = 136, Right = 330, Bottom = 220, BottomCounted = 238;
    static constexpr int32_t LineHigh = 18;
};
inline int32_t EndBoxBottom(const GameEnd& end) { return end.From > 0 ? EndBox::BottomCounted : EndBox::Bottom; }

// What the assisted mode draws over a picture, all read from the World and
// the watch: the mark of the last order, the end once there is one, the last
// note; the life bars and the number selected come from the World itself.
struct AssistShown {
    const OrderMark* Mark = nullptr;
    const GameEnd* End = nullptr;
    const Note* Notes[NoteWatch::Kept] = {};  // newest first
};
inline AssistShown ShownOf(const AssistWatch& watch) {
    return {watch.Marks.Shown(), watch.Ended(), {watch.Notes.Shown(0), watch.Notes.Shown(1)}};
}

// Paints onto `surface` (a copy of the picture, never Image1 itself) the life
// bars, the mark of the last order, the assisted box and the end. An attack
// mark shows only where the fog leaves its unit to be seen; a move mark marks
// the cell clicked, under the fog too.
void PaintAssistOverlay(Canvas& surface, const World& w, const AssistShown& shown);
// The parts of the picture that PaintAssistOverlay may paint over with the
// same arguments, at most AssistParts (the mark's, the bars', the box, the
// end box), into `parts`; how many. A host that sends only the parts of the
// picture that changed sends these too, and once more after they have gone.
constexpr int32_t AssistParts = 4;
int32_t AssistOverlayParts(const World& w, const AssistShown& shown, Rect parts[AssistParts]);
