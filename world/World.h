// The whole state of the game: parallel fixed arrays indexed by slot (one
// unit is the set of entries sharing an index), the fog arrays indexed by fog
// cell, and a few scalars. Every game operation is a free function reading and
// writing these arrays directly; there are no unit objects and no pointers
// between units, only slot indices.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SlotCount = 290;     // entries of every per-slot array
constexpr int FogCellCount = 290;  // fog passes always cover all of them
constexpr int32_t NoTarget = 290;  // one past the last slot: "no unit"

constexpr int32_t MapPixels = 340;  // the map is 17 x 17 cells of 20 pixels
constexpr int32_t MapCells = 17;
constexpr int32_t ClientWidth = 530;
constexpr int32_t ClientHeight = 340;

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

// The 44 fields, in their documented order. A default-constructed World is
// all zeros and all false, which is what the window holds before FormCreate.
struct World {
    int32_t PosX[SlotCount] = {};      // logical position: cell corner, multiple of CellSize
    int32_t PosY[SlotCount] = {};
    int32_t DestX[SlotCount] = {};     // cell the unit is to reach
    int32_t DestY[SlotCount] = {};
    int32_t DrawX[SlotCount] = {};     // where the sprite is painted; glides after PosX
    int32_t DrawY[SlotCount] = {};
    int32_t Facing[SlotCount] = {};    // direction 0..7
    bool Selected[SlotCount] = {};
    int32_t CellsWide[SlotCount] = {};
    int32_t CellsHigh[SlotCount] = {};
    uint8_t Kind[SlotCount] = {};
    bool InUse[SlotCount] = {};
    int32_t Life[SlotCount] = {};
    int32_t MaxLife[SlotCount] = {};
    int32_t DamageMin[SlotCount] = {};
    int32_t DamageMax[SlotCount] = {};
    int32_t Armor[SlotCount] = {};
    int32_t Speed[SlotCount] = {};     // pixels per tick of the glide: 0 or 1
    int32_t Sight[SlotCount] = {};     // radius in cells from the top-left cell
    int32_t State[SlotCount] = {};
    int32_t Frame[SlotCount] = {};     // animation counter 0..FrameCount
    int32_t FrameCount[SlotCount] = {};
    bool Animating[SlotCount] = {};
    bool TurnClockwise[SlotCount] = {};  // detour sense; the same in every slot
    int32_t TrainProgress[SlotCount] = {};
    int32_t TrainTime[SlotCount] = {};
    bool TrainActive[SlotCount] = {};
    int32_t Target[SlotCount] = {};    // slot attacked, or NoTarget
    int32_t FogX[FogCellCount] = {};
    int32_t FogY[FogCellCount] = {};
    bool Fogged[FogCellCount] = {};
    bool Enemy[SlotCount] = {};
    bool Building[SlotCount] = {};
    int32_t Gold = 0;
    int32_t CommandMode = 0;
    bool MouseInMap = false;
    bool MouseHeld = false;
    int32_t DragStartX = 0;
    int32_t DragStartY = 0;
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    int32_t CellSize = 0;
    int32_t LastSlot = 0;
    bool Running = false;

    bool operator==(const World&) const = default;
};

// The hash of the game state, the same on every machine, so that a recorded
// game can be checked against a replay of it anywhere. It is 64-bit FNV-1a:
// start from the offset basis 0xcbf29ce484222325; for each byte, exclusive-or
// it into the hash, then multiply by the prime 0x100000001b3 modulo 2^64. The
// bytes are the 44 fields above in their order, every element of an array in
// index order; each 32-bit number as 4 bytes, lowest first (two's complement);
// each flag as 1 byte, 0 or 1; each Kind as its 1 byte. Then the random
// source's 64-bit state, 8 bytes lowest first (its increment is a constant and
// is left out).
constexpr uint64_t FnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t FnvPrime = 0x100000001b3ULL;
uint64_t Fnv1a(const void* bytes, size_t count, uint64_t hash = FnvOffsetBasis);
uint64_t HashWorld(const World& w, uint64_t randomState);

// A pixel value truncated towards zero to a multiple of CellSize (25 -> 20,
// -5 -> 0, -25 -> -20); 0 while CellSize is still 0 before start-up.
inline int32_t Snap(const World& w, int32_t v) {
    if (w.CellSize == 0) return 0;
    return v / w.CellSize * w.CellSize;
}

// A living unit is a slot in use that is not dying.
inline bool Living(const World& w, int32_t s) { return w.InUse[s] && w.State[s] != Dying; }

// Units.cpp
int32_t FreeSlot(const World& w);  // lowest free slot, or NoTarget when all are taken
void SpawnUnit(World& w, int32_t x, int32_t y, uint8_t kind);
void InitFog(World& w);
void SpawnOpening(World& w);  // the 53 units of the opening, into slots 0..52

// Grid.cpp
bool Blocked(const World& w, int32_t x, int32_t y);
int32_t UnitAt(const World& w, int32_t x, int32_t y);
bool InSight(const World& w, int32_t observer, int32_t other);
