// The whole state of the game: parallel fixed arrays indexed by slot (one
// unit is the set of entries sharing an index), the fog arrays indexed by fog
// cell, and a few scalars. Every game operation is a free function reading and
// writing these arrays directly; there are no unit objects and no pointers
// between units, only slot indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

constexpr int SlotCount = 290;     // entries of every per-slot array
constexpr int FogCellCount = 290;  // fog passes always cover all of them
constexpr int32_t NoTarget = 290;  // one past the last slot: "no unit"

// The map is 17 x 17 cells of 20 pixels; FormCreate puts the side of a cell
// into CellSize, and the passes that divide by it rely on it being this.
constexpr int32_t CellPixels = 20;
constexpr int32_t MapCells = 17;
constexpr int32_t MapPixels = MapCells * CellPixels;  // 340

// The client area: the map at x 0..339, the separator line at x 340, the
// side panel from x 341 to the right edge.
constexpr int32_t ClientWidth = 530;
constexpr int32_t ClientHeight = MapPixels;
constexpr int32_t PanelLeft = MapPixels + 1;

// The game's period: one tick every 50 ms of the player's time. The World
// knows nothing of time; every host's clock and every replay's speed count
// in it.
constexpr int32_t TickPeriodMs = 50;

// State
constexpr int32_t Idle = 0;
constexpr int32_t Walking = 1;
constexpr int32_t Attacking = 2;
constexpr int32_t Dying = 3;
constexpr int32_t Training = 4;

// Kind
constexpr uint8_t Footman = 0;
constexpr uint8_t Baraks = 1;
constexpr uint8_t EnemySoldier = 2;
constexpr uint8_t Marker = 3;  // has a sprite, but nothing ever spawns it

// Direction: 0 up, then clockwise in steps of 45 degrees. 8 only ever comes
// out of HeadingToDest and is never stored in Facing.
constexpr int32_t DirUp = 0;
constexpr int32_t DirUpRight = 1;
constexpr int32_t DirRight = 2;
constexpr int32_t DirDownRight = 3;
constexpr int32_t DirDown = 4;
constexpr int32_t DirDownLeft = 5;
constexpr int32_t DirLeft = 6;
constexpr int32_t DirUpLeft = 7;
constexpr int32_t DirArrived = 8;

// Neighbour offsets in cells, by direction.
constexpr int32_t DirDX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t DirDY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// CommandMode
constexpr int32_t CommandNone = 0;
constexpr int32_t CommandMove = 1;    // the next press on the map sets a destination
constexpr int32_t CommandAttack = 2;  // the next press on a unit sets a target

constexpr int32_t TrainingPrice = 200;
constexpr int32_t StartGold = 2000;

static_assert(sizeof(bool) == 1, "flags are one-byte booleans");

// The 44 fields of the World, in the order the runner's dump writes them and
// the struct lays them out. This list is the only place they are spelled:
// the struct is declared from it, and the dump, the comparison of two Worlds
// and anything else that walks every field goes through ForEachField.
//   ARRAY(type, name, length): one entry per slot or per fog cell
//   SCALAR(type, name):        one value
// The types are int32_t, bool (a flag) and uint8_t (the Kind), nothing else.
// clang-format off
#define KORVANE_WORLD_FIELDS(ARRAY, SCALAR)                                         \
    ARRAY(int32_t, PosX, SlotCount)          /* logical position: cell corner */    \
    ARRAY(int32_t, PosY, SlotCount)          /* (a multiple of CellSize) */         \
    ARRAY(int32_t, DestX, SlotCount)         /* cell the unit is to reach */        \
    ARRAY(int32_t, DestY, SlotCount)                                                \
    ARRAY(int32_t, DrawX, SlotCount)         /* where the sprite is painted; */     \
    ARRAY(int32_t, DrawY, SlotCount)         /* it glides after PosX, PosY */       \
    ARRAY(int32_t, Facing, SlotCount)        /* direction 0..7 */                   \
    ARRAY(bool, Selected, SlotCount)                                                \
    ARRAY(int32_t, CellsWide, SlotCount)                                            \
    ARRAY(int32_t, CellsHigh, SlotCount)                                            \
    ARRAY(uint8_t, Kind, SlotCount)                                                 \
    ARRAY(bool, InUse, SlotCount)                                                   \
    ARRAY(int32_t, Life, SlotCount)                                                 \
    ARRAY(int32_t, MaxLife, SlotCount)                                              \
    ARRAY(int32_t, DamageMin, SlotCount)                                            \
    ARRAY(int32_t, DamageMax, SlotCount)                                            \
    ARRAY(int32_t, Armor, SlotCount)                                                \
    ARRAY(int32_t, Speed, SlotCount)         /* pixels per tick of the glide */     \
    ARRAY(int32_t, Sight, SlotCount)         /* radius in cells from top-left */    \
    ARRAY(int32_t, State, SlotCount)                                                \
    ARRAY(int32_t, Frame, SlotCount)         /* animation counter 0..FrameCount */  \
    ARRAY(int32_t, FrameCount, SlotCount)                                           \
    ARRAY(bool, Animating, SlotCount)                                               \
    ARRAY(bool, TurnClockwise, SlotCount)    /* detour sense; same in every slot */ \
    ARRAY(int32_t, TrainProgress, SlotCount)                                        \
    ARRAY(int32_t, TrainTime, SlotCount)                                            \
    ARRAY(bool, TrainActive, SlotCount)                                             \
    ARRAY(int32_t, Target, SlotCount)        /* slot attacked, or NoTarget */       \
    ARRAY(int32_t, FogX, FogCellCount)                                              \
    ARRAY(int32_t, FogY, FogCellCount)                                              \
    ARRAY(bool, Fogged, FogCellCount)                                               \
    ARRAY(bool, Enemy, SlotCount)                                                   \
    ARRAY(bool, Building, SlotCount)                                                \
    SCALAR(int32_t, Gold)                                                           \
    SCALAR(int32_t, CommandMode)                                                    \
    SCALAR(bool, MouseInMap)                                                        \
    SCALAR(bool, MouseHeld)                                                         \
    SCALAR(int32_t, DragStartX)                                                     \
    SCALAR(int32_t, DragStartY)                                                     \
    SCALAR(int32_t, MouseX)                                                         \
    SCALAR(int32_t, MouseY)                                                         \
    SCALAR(int32_t, CellSize)                                                       \
    SCALAR(int32_t, LastSlot)                                                       \
    SCALAR(bool, Running)
// clang-format on

// A default-constructed World is all zeros and all false, which is what the
// window holds before FormCreate. Two Worlds are equal when every field is.
struct World {
#define KORVANE_DECLARE_ARRAY(type, name, length) type name[length] = {};
#define KORVANE_DECLARE_SCALAR(type, name) type name = {};
    KORVANE_WORLD_FIELDS(KORVANE_DECLARE_ARRAY, KORVANE_DECLARE_SCALAR)
#undef KORVANE_DECLARE_ARRAY
#undef KORVANE_DECLARE_SCALAR

    bool operator==(const World&) const = default;
};

// What an element of a field is.
enum class FieldType : uint8_t { Int32, Flag, Kind };

template <typename T>
constexpr FieldType FieldTypeOf() {
    using U = std::remove_cv_t<T>;
    static_assert(std::is_same_v<U, int32_t> || std::is_same_v<U, bool> || std::is_same_v<U, uint8_t>,
                  "a World field holds int32_t, bool or uint8_t");
    if constexpr (std::is_same_v<U, bool>) return FieldType::Flag;
    else if constexpr (std::is_same_v<U, uint8_t>) return FieldType::Kind;
    else return FieldType::Int32;
}

// Calls visit(name, length, isArray, first element in each World...) for
// every field in the order of the list; a scalar is one element.
template <typename Visit, typename... Worlds>
void ForEachField(Visit&& visit, Worlds&... worlds) {
#define KORVANE_VISIT_ARRAY(type, name, length) visit(#name, int32_t(length), true, &worlds.name[0]...);
#define KORVANE_VISIT_SCALAR(type, name) visit(#name, int32_t(1), false, &worlds.name...);
    KORVANE_WORLD_FIELDS(KORVANE_VISIT_ARRAY, KORVANE_VISIT_SCALAR)
#undef KORVANE_VISIT_ARRAY
#undef KORVANE_VISIT_SCALAR
}

#define KORVANE_COUNT_FIELD(...) +1
constexpr int WorldFieldCount = 0 KORVANE_WORLD_FIELDS(KORVANE_COUNT_FIELD, KORVANE_COUNT_FIELD);
#undef KORVANE_COUNT_FIELD
static_assert(WorldFieldCount == 44);

// The hash of the game state, the same on every machine, so that a recorded
// game can be checked against a replay of it anywhere. It is 64-bit FNV-1a:
// start from the offset basis 0xcbf29ce484222325; for each byte, exclusive-or
// it into the hash, then multiply by the prime 0x100000001b3 modulo 2^64.
// The bytes are the 44 fields of the list above in its order, every element
// of an array in index order; each 32-bit number as 4 bytes, lowest first
// (two's complement); each flag as 1 byte, 0 or 1; each Kind as its 1 byte.
// Then the random source's 64-bit state, 8 bytes lowest first (its increment
// is a constant and is left out).
constexpr uint64_t FnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t FnvPrime = 0x100000001b3ULL;
uint64_t HashWorld(const World& w, uint64_t randomState);

// A pixel value truncated towards zero to a multiple of CellSize (25 -> 20,
// -5 -> 0, -25 -> -20); 0 while CellSize is still 0 before start-up.
inline int32_t Snap(const World& w, int32_t v) {
    if (w.CellSize == 0) return 0;
    return v / w.CellSize * w.CellSize;
}

// A living unit is a slot in use that is not dying.
inline bool Living(const World& w, int32_t s) { return w.InUse[s] && w.State[s] != Dying; }
// A selected own mobile unit: the only kind that move and attack orders reach.
inline bool Orderable(const World& w, int32_t s) {
    return Living(w, s) && w.Selected[s] && !w.Building[s] && !w.Enemy[s];
}

// The starting values of a unit of each kind that fights or trains, by Kind,
// as spawning writes them. The Marker has none: spawning it sets only its
// animation.
struct KindStats {
    int32_t Size = 0;  // cells wide and high
    int32_t Life = 0;  // and MaxLife
    int32_t DamageMin = 0, DamageMax = 0, Armor = 0;
    int32_t Speed = 0, Sight = 0;
    int32_t TrainTime = 0;  // ticks of a training; 0: does not train, TrainTime is left as it was
    bool Enemy = false, Building = false;
};
constexpr KindStats KindTable[] = {
    /* Footman */ {.Size = 1, .Life = 20, .DamageMin = 2, .DamageMax = 4, .Armor = 3, .Speed = 1, .Sight = 1},
    /* Baraks */ {.Size = 2, .Life = 200, .Sight = 2, .TrainTime = 150, .Building = true},
    /* EnemySoldier */
    {.Size = 1, .Life = 30, .DamageMin = 3, .DamageMax = 6, .Armor = 1, .Speed = 1, .Sight = 1, .Enemy = true},
};
constexpr int32_t FrameCycle = 20;  // FrameCount of every unit spawned: frames 0..20
constexpr int32_t BlowFrame = 19;   // a fighting unit strikes at this frame, not at the last

// The statistics of a kind, or null for the Marker and a kind the game lacks.
constexpr const KindStats* StatsOf(uint8_t kind) {
    return kind < std::size(KindTable) ? &KindTable[kind] : nullptr;
}
static_assert(StatsOf(Baraks)->Building && StatsOf(EnemySoldier)->Enemy && !StatsOf(Marker));

// Units.cpp
int32_t FreeSlot(const World& w);  // lowest free slot, or NoTarget when all are taken
void SpawnUnit(World& w, int32_t x, int32_t y, uint8_t kind);
void InitFog(World& w);
void SpawnOpening(World& w);  // the 53 units of the opening, into slots 0..52

// Grid.cpp
bool Blocked(const World& w, int32_t x, int32_t y);
int32_t UnitAt(const World& w, int32_t x, int32_t y);
bool InSight(const World& w, int32_t observer, int32_t other);
