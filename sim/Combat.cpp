// Chasing, facing, blows, and who picks whom as a target.
#include <algorithm>
#include <cstdint>

#include "sim/Sim.h"

// Facing toward a target, by the signs of the differences of the top-left
// corners; the same cell leaves the facing as it is.
static void FaceTarget(World& w, int32_t s, int32_t t) {
    int32_t ux = w.PosX[s], uy = w.PosY[s], tx = w.PosX[t], ty = w.PosY[t];
    if (tx == ux && ty > uy) w.Facing[s] = DirDown;
    else if (tx < ux && ty > uy) w.Facing[s] = DirDownLeft;
    else if (tx < ux && ty == uy) w.Facing[s] = DirLeft;
    else if (tx < ux && ty < uy) w.Facing[s] = DirUpLeft;
    else if (tx == ux && ty < uy) w.Facing[s] = DirUp;
    else if (tx > ux && ty < uy) w.Facing[s] = DirUpRight;
    else if (tx > ux && ty == uy) w.Facing[s] = DirRight;
    else if (tx > ux && ty > uy) w.Facing[s] = DirDownRight;
}

void UpdateCombat(World& w, Pcg32& rng) {
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        // 1. Engagement.
        if (Living(w, s) && !w.Building[s] && w.Target[s] < NoTarget) {
            int32_t t = w.Target[s];
            if (t == s) {
                w.Target[s] = NoTarget;
            } else if (InSight(w, s, t)) {
                w.DestX[s] = w.PosX[s];
                w.DestY[s] = w.PosY[s];
                // Still gliding into its cell: it has stopped chasing, but
                // turns and strikes only once the sprite is at rest.
                if (w.DrawX[s] == w.PosX[s] && w.DrawY[s] == w.PosY[s]) {
                    FaceTarget(w, s, t);
                    w.State[s] = Attacking;
                    w.Animating[s] = true;
                    // Blows fall at frame 19, not at the last frame 20.
                    if (w.Frame[s] == BlowFrame) {
                        Strike(w, rng, s, t);
                        if (w.Life[t] < 1) w.Target[s] = NoTarget;
                    }
                }
            } else {
                w.DestX[s] = w.PosX[t];
                w.DestY[s] = w.PosY[t];
            }
        }
        // 2. Clean-up, for every slot, free and dying ones included.
        int32_t t = w.Target[s];
        if (t < NoTarget && !Living(w, t)) {
            w.DestX[s] = w.PosX[s];
            w.DestY[s] = w.PosY[s];
            w.Target[s] = NoTarget;
        }
    }
}

// The draw comes first and always happens, even when the blow lands nowhere.
void Strike(World& w, Pcg32& rng, int32_t attacker, int32_t victim) {
    uint32_t n = uint32_t(w.DamageMax[attacker] - w.DamageMin[attacker] + 1);
    int32_t r = int32_t(rng.Uniform(n));
    int32_t damage = w.DamageMin[attacker] + r - w.Armor[victim] / 2;
    if (damage < 1) damage = 1;
    if (!Living(w, attacker)) return;
    w.Life[victim] -= damage;
    CheckDeaths(w);  // a victim brought to zero is Dying before the next slot acts
}

// Of several enemies in sight the highest slot wins, as if every slot were
// asked in ascending order and each match overwrote the last. Nothing this
// phase writes (only Target) changes who is a living enemy or where anyone
// stands, so the living enemies and their footprints are listed once, and
// each idle unit asks them from the highest slot down, stopping at the first
// in sight. The test is InSight's, for a living observer.
void AcquireTargets(World& w) {
    int32_t slot[SlotCount], left[SlotCount], top[SlotCount], right[SlotCount], bottom[SlotCount];
    int32_t count = 0;
    // The box holding every footprint: a sight square that misses it meets
    // none of them.
    int32_t allLeft = INT32_MAX, allTop = INT32_MAX, allRight = INT32_MIN, allBottom = INT32_MIN;
    for (int32_t j = 0; j <= w.LastSlot; j++) {
        if (!Living(w, j) || !w.Enemy[j]) continue;
        slot[count] = j;
        left[count] = w.PosX[j];
        top[count] = w.PosY[j];
        right[count] = w.PosX[j] + w.CellsWide[j] * w.CellSize;  // excluded
        bottom[count] = w.PosY[j] + w.CellsHigh[j] * w.CellSize;
        allLeft = std::min(allLeft, left[count]);
        allTop = std::min(allTop, top[count]);
        allRight = std::max(allRight, right[count]);
        allBottom = std::max(allBottom, bottom[count]);
        count++;
    }
    if (count == 0) return;
    for (int32_t i = 0; i <= w.LastSlot; i++) {
        if (!w.InUse[i] || w.Enemy[i] || w.Building[i] || w.State[i] != Idle) continue;
        int32_t r = w.Sight[i] * w.CellSize;
        int32_t x0 = w.PosX[i] - r, y0 = w.PosY[i] - r, x1 = w.PosX[i] + r, y1 = w.PosY[i] + r;
        if (!(x0 < allRight && y0 < allBottom && x1 >= allLeft && y1 >= allTop)) continue;
        for (int32_t k = count - 1; k >= 0; k--)
            if (x0 < right[k] && y0 < bottom[k] && x1 >= left[k] && y1 >= top[k]) {
                w.Target[i] = slot[k];
                break;
            }
    }
}

// Every idle enemy soldier gets the same answer, and giving it changes nothing
// the answer depends on, so it is worked out once, when first needed.
void EnemyOrders(World& w) {
    int32_t target = -1;
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (Living(w, s) && w.Enemy[s] && !w.Building[s] && w.State[s] == Idle) {
            if (target < 0) target = ChooseEnemyTarget(w);
            w.Target[s] = target;
        }
}

// The same answer for every asker: the lowest living own Baraks, then the
// lowest living own Footman, then nobody.
int32_t ChooseEnemyTarget(const World& w) {
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (Living(w, s) && !w.Enemy[s] && w.Kind[s] == Baraks) return s;
    for (int32_t s = 0; s <= w.LastSlot; s++)
        if (Living(w, s) && !w.Enemy[s] && w.Kind[s] == Footman) return s;
    return NoTarget;
}
