// The choice of image for a unit and the decoding of the built-in sheets.
#include "Sprites.h"

#include "../world/World.h"

static int32_t SoldierIndex(int32_t frame, int32_t state, int32_t facing) {
    if (state == Dying) {
        if (frame >= 0 && frame <= 6) return 40;
        if (frame >= 7 && frame <= 13) return 41;
        if (frame >= 14 && frame <= 20) return 42;
        return NoImage;
    }
    if (facing < 0 || facing > 7) return NoImage;
    if (state == Idle) return facing;
    if (frame < 0 || frame > 20) return NoImage;
    if (state == Walking) {
        if (frame <= 4) return facing;
        if (frame <= 9) return 8 + facing;
        if (frame <= 14) return facing;
        return 16 + facing;
    }
    if (state == Attacking) {
        if (frame <= 13) return facing;
        if (frame <= 16) return 24 + facing;
        return 32 + facing;
    }
    return NoImage;  // a soldier never trains
}

int32_t SpriteIndex(uint8_t kind, int32_t frame, int32_t state, int32_t facing) {
    switch (kind) {
    case Footman:
    case EnemySoldier: return SoldierIndex(frame, state, facing);
    case Baraks:
        if (state == Dying) {
            if (frame >= 0 && frame <= 6) return 1;
            if (frame >= 7 && frame <= 13) return 2;
            if (frame >= 14 && frame <= 20) return 3;
        }
        return 0;
    case Marker: return frame == 0 ? 43 : NoImage;
    default: return NoImage;
    }
}

// Placeholder until the sheets are built in: empty lists draw nothing.
void LoadSprites(SpriteList&, SpriteList&) {}
