// Checks of the World against the rules that every operation of the game
// keeps, for the tests, the fuzzers and the benchmarks. Each check returns a
// description of the first rule it finds broken, or an empty string.
//
// CheckWorld looks at one World as it stands between two events (after
// FormCreate, after a whole tick, after a mouse or key handler). WorldWatch
// follows a World from event to event and adds what follows from the rules
// over time: fog never covered again, gold accounted for by the trainings
// started and refunded, a tick moving no unit by more than one cell, the
// handlers touching nothing but orders, selection, trainings and gold.
//
// They run after every tick and event of the long sessions and the fuzzers,
// so each first reaches a verdict over whole arrays at once, in loops the
// compiler vectorises, and tells the rules one by one only when the verdict
// is that something is broken. The tests hold the two answers equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "world/World.h"

namespace invariants {

// The fog cells where InitFog puts them: row by row over the squares, and
// the last one again on the top-left square.
struct FogCorners {
    int32_t x[FogCellCount] = {}, y[FogCellCount] = {};
    constexpr FogCorners() {
        for (int32_t i = 0; i < MapCells * MapCells; i++) {
            x[i] = i % MapCells * CellPixels;
            y[i] = i / MapCells * CellPixels;
        }
    }
};
inline constexpr FogCorners LaidOutFog;
static_assert(FogCellCount == MapCells * MapCells + 1);

inline std::string Where(const char* what, int32_t index) {
    return std::string(what) + " " + std::to_string(index) + ": ";
}

// Two arrays alike, compared in a loop of the checks' own: libc's memcmp
// would go through the address checker's interceptor.
template <typename T, size_t N>
bool Equal(const T (&a)[N], const T (&b)[N]) {
    bool differ = false;
    for (size_t i = 0; i < N; i++) differ |= a[i] != b[i];
    return !differ;
}

inline std::string Value(const char* field, int64_t v) {
    return std::string(field) + " " + std::to_string(v);
}

inline int64_t Distance(int32_t a, int32_t b) {
    int64_t d = int64_t(a) - int64_t(b);
    return d < 0 ? -d : d;
}

// The rules of a slot, free or not.
inline std::string FreeSlotRule(const World& w, int32_t s) {
    constexpr int32_t cell = CellPixels;
    auto at = [s] { return Where("slot", s); };
    if (w.PosX[s] % cell || w.PosY[s] % cell)
        return at() + "position (" + std::to_string(w.PosX[s]) + ", " + std::to_string(w.PosY[s]) +
               ") not on a cell corner";
    if (w.DestX[s] % cell || w.DestY[s] % cell)
        return at() + "destination (" + std::to_string(w.DestX[s]) + ", " + std::to_string(w.DestY[s]) +
               ") not on a cell corner";
    if (w.Facing[s] < 0 || w.Facing[s] > 7) return at() + Value("Facing", w.Facing[s]);
    if (w.Target[s] < 0 || w.Target[s] > NoTarget) return at() + Value("Target", w.Target[s]);
    if (w.Frame[s] < 0 || w.Frame[s] > w.FrameCount[s])
        return at() + Value("Frame", w.Frame[s]) + " outside 0.." + std::to_string(w.FrameCount[s]);
    if (w.TurnClockwise[s] != w.TurnClockwise[0]) return at() + "TurnClockwise differs from slot 0";
    if (w.Enemy[s] && w.Building[s]) return at() + "both Enemy and Building";
    if (w.Building[s] && (w.DestX[s] != w.PosX[s] || w.DestY[s] != w.PosY[s]))
        return at() + "a building with a destination off its position";
    if (w.Selected[s] && (!Living(w, s) || w.Enemy[s]))
        return at() + "selected, but not a living own unit";
    return {};
}

// The rules of a slot in use, for a unit living or dying.
inline std::string InUseRule(const World& w, int32_t s) {
    constexpr int32_t cell = CellPixels;
    auto at = [s] { return Where("slot", s); };
    const KindStats* k = StatsOf(w.Kind[s]);
    if (!k) return at() + Value("Kind", w.Kind[s]);
    if (w.CellsWide[s] != k->Size || w.CellsHigh[s] != k->Size || w.MaxLife[s] != k->Life ||
        w.DamageMin[s] != k->DamageMin || w.DamageMax[s] != k->DamageMax ||
        w.Armor[s] != k->Armor || w.Speed[s] != k->Speed || w.Sight[s] != k->Sight ||
        w.Enemy[s] != k->Enemy || w.Building[s] != k->Building || w.FrameCount[s] != FrameCycle)
        return at() + "statistics differ from those of kind " + std::to_string(w.Kind[s]);
    if (k->TrainTime && w.TrainTime[s] != k->TrainTime) return at() + Value("TrainTime", w.TrainTime[s]);
    if (w.State[s] < Idle || w.State[s] > Training) return at() + Value("State", w.State[s]);
    if (!w.Animating[s] && w.Frame[s] != 0)
        return at() + Value("Frame", w.Frame[s]) + " while not animating";
    if (w.Life[s] < 0 || w.Life[s] > w.MaxLife[s])
        return at() + Value("Life", w.Life[s]) + " outside 0.." + std::to_string(w.MaxLife[s]);
    if ((w.Life[s] == 0) != (w.State[s] == Dying))
        return at() + Value("Life", w.Life[s]) + " with " + Value("State", w.State[s]);
    if (w.State[s] == Dying && !w.Animating[s]) return at() + "dying without animating";
    if (w.PosX[s] < 0 || w.PosY[s] < 0 || int64_t(w.PosX[s]) + w.CellsWide[s] * cell > MapPixels ||
        int64_t(w.PosY[s]) + w.CellsHigh[s] * cell > MapPixels)
        return at() + "off the map at (" + std::to_string(w.PosX[s]) + ", " +
               std::to_string(w.PosY[s]) + ")";
    if (Distance(w.DrawX[s], w.PosX[s]) > cell || Distance(w.DrawY[s], w.PosY[s]) > cell)
        return at() + "drawn more than a cell away from its position";
    if (w.State[s] == Training && w.Kind[s] != Baraks) return at() + "training, but not a Baraks";
    if (w.TrainActive[s] && w.Kind[s] != Baraks) return at() + "a training, but not a Baraks";
    if (w.TrainActive[s] && Living(w, s) && w.State[s] != Training)
        return at() + "a training under way while " + Value("State", w.State[s]);
    if (w.Kind[s] == Baraks && (w.TrainProgress[s] < 0 || w.TrainProgress[s] > w.TrainTime[s]))
        return at() + Value("TrainProgress", w.TrainProgress[s]);
    if (w.Building[s] && w.Target[s] != NoTarget) return at() + "a building with a target";
    return {};
}

// The rules of the fog, the gold and the command.
inline std::string WorldRule(const World& w, bool fogMayHaveMoved = true) {
    for (int32_t i = 0; fogMayHaveMoved && i < FogCellCount; i++)
        if (w.FogX[i] != LaidOutFog.x[i] || w.FogY[i] != LaidOutFog.y[i]) return Where("fog cell", i) + "moved";
    if (w.Fogged[0] != w.Fogged[289]) return "fog cells 0 and 289 differ over the same square";
    if (w.Gold < 0 || w.Gold > StartGold || w.Gold % TrainingPrice)
        return Value("Gold", w.Gold);
    if (w.CommandMode < CommandNone || w.CommandMode > CommandAttack)
        return Value("CommandMode", w.CommandMode);
    return {};
}

// Every rule of CheckWorld, told in its order: the first one broken.
inline std::string DescribeWorld(const World& w) {
    if (w.CellSize != CellPixels) return Value("CellSize", w.CellSize);
    if (w.LastSlot != SlotCount - 1) return Value("LastSlot", w.LastSlot);
    if (!w.Running) return "Running is false";

    for (int32_t s = 0; s < SlotCount; s++) {
        if (std::string e = FreeSlotRule(w, s); !e.empty()) return e;
        if (!w.InUse[s]) continue;
        if (std::string e = InUseRule(w, s); !e.empty()) return e;
    }
    return WorldRule(w);
}

// The rules CheckWorld asks of every slot, free ones included, as one verdict
// over whole arrays: loops without a branch, which the compiler vectorises.
inline bool EverySlotHolds(const World& w) {
    constexpr int32_t cell = CellPixels;
    uint32_t bad = 0;
    // v % 20 != 0 for every int32 v, as vectors compute it cheaply: shifted
    // by a multiple of 20 into the unsigned range (the eight lowest values,
    // none a multiple, wrap to eight that are none either), a multiple of 20
    // is a multiple of 4 whose product with the inverse of 5 is at most
    // 0xffffffff / 5.
    auto offCorner = [](int32_t v) {
        static_assert(cell == 20, "the multiples of 20 are found by the inverse of 5");
        uint32_t u = uint32_t(v) + 2147483640u;
        return uint32_t((u & 3u) != 0) | uint32_t(u * 0xcccccccdu > 0x33333333u);
    };
    for (int32_t s = 0; s < SlotCount; s++)
        bad |= offCorner(w.PosX[s]) | offCorner(w.PosY[s]) | offCorner(w.DestX[s]) | offCorner(w.DestY[s]);
    for (int32_t s = 0; s < SlotCount; s++)
        bad |= uint32_t(uint32_t(w.Facing[s]) > 7u) | uint32_t(uint32_t(w.Target[s]) > uint32_t(NoTarget)) |
               uint32_t(w.Frame[s] < 0) | uint32_t(w.Frame[s] > w.FrameCount[s]);
    for (int32_t s = 0; s < SlotCount; s++)
        bad |= uint32_t(w.Building[s]) & (uint32_t(w.DestX[s] != w.PosX[s]) | uint32_t(w.DestY[s] != w.PosY[s]));
    // The flags as bytes; Living is InUse and not Dying.
    const auto* clockwise = reinterpret_cast<const uint8_t*>(w.TurnClockwise);
    const auto* enemy = reinterpret_cast<const uint8_t*>(w.Enemy);
    const auto* building = reinterpret_cast<const uint8_t*>(w.Building);
    const auto* selected = reinterpret_cast<const uint8_t*>(w.Selected);
    const auto* inUse = reinterpret_cast<const uint8_t*>(w.InUse);
    const uint8_t first = clockwise[0];
    uint8_t flags = 0;
    for (int32_t s = 0; s < SlotCount; s++)
        flags |= uint8_t(clockwise[s] ^ first) | uint8_t(enemy[s] & building[s]) |
                 uint8_t(selected[s] & ((inUse[s] ^ 1) | enemy[s]));
    for (int32_t s = 0; s < SlotCount; s++) bad |= uint32_t(w.Selected[s]) & uint32_t(w.State[s] == Dying);
    return (bad | flags) == 0;
}

}  // namespace invariants

// The rules of one World as it stands between two events: the first broken,
// or an empty string. The rules every slot must keep are asked of all of them
// at once first, and told one by one only when one is broken.
inline std::string CheckWorld(const World& w) {
    using namespace invariants;
    if (w.CellSize != CellPixels || w.LastSlot != SlotCount - 1 || !w.Running || !EverySlotHolds(w)) {
        std::string broken = DescribeWorld(w);
        return broken.empty() ? "the checks disagree: a slot's rule is broken that no rule tells" : broken;
    }
    for (int32_t s = 0; s < SlotCount; s++)
        if (w.InUse[s])
            if (std::string e = InUseRule(w, s); !e.empty()) return e;
    return WorldRule(w, !(Equal(w.FogX, LaidOutFog.x) && Equal(w.FogY, LaidOutFog.y)));
}

// Follows one World through a session; give it every tick and every event.
class WorldWatch {
public:
    explicit WorldWatch(const World& w) {
        prev_.Take(w);
        outstanding_ = (StartGold - w.Gold) / TrainingPrice;
    }

    std::string AfterTick(const World& w) { return Step(w, true); }
    std::string AfterEvent(const World& w) { return Step(w, false); }

    // Every step told by the rules one by one, without the fast verdicts
    // (which the tests hold against this).
    bool Thorough = false;

    // What the session has done so far.
    int64_t Ticks = 0, Events = 0;
    int64_t TrainingsStarted = 0, TrainingsRefunded = 0, TrainingsEnded = 0;
    int64_t Deaths = 0, Spawns = 0, Steps = 0, FogUncovered = 0, Flips = 0;

private:
    std::string Step(const World& w, bool tick) {
        using namespace invariants;
        (tick ? Ticks : Events)++;
        std::string e = Thorough ? DescribeWorld(w) : CheckWorld(w);
        if (e.empty()) e = Compare(w, tick);
        prev_.Take(w);
        return e;
    }

    // What one step adds to the counts of the session.
    struct Counts {
        int64_t started = 0, stopped = 0, ended = 0, deaths = 0, spawns = 0;
        int64_t steps = 0, uncovered = 0, flips = 0;
    };

    // Describe's verdict on the step to w, and the counts it adds, reached
    // in whole-array loops and compares without a branch per slot; w has
    // passed CheckWorld.
    bool Holds(const World& w, bool tick, Counts& n) const {
        using namespace invariants;
        const Before& p = prev_;
        auto bytes = [](const bool* flags) { return reinterpret_cast<const uint8_t*>(flags); };
        const uint8_t *wasUsed = bytes(p.InUse), *used = bytes(w.InUse);
        const uint8_t *wasActive = bytes(p.TrainActive), *active = bytes(w.TrainActive);
        uint32_t bad = 0;
        int32_t started = 0, stopped = 0, deaths = 0, spawns = 0, strangers = 0;
        for (int32_t s = 0; s < SlotCount; s++) {
            started += active[s] & (wasActive[s] ^ 1);
            stopped += wasActive[s] & (active[s] ^ 1);
            deaths += wasUsed[s] & (used[s] ^ 1);
            spawns += used[s] & (wasUsed[s] ^ 1);
            strangers += used[s] & (wasUsed[s] ^ 1) & uint8_t(w.Kind[s] != Footman);
        }
        n.deaths = deaths;
        n.spawns = spawns;
        bad |= uint32_t(strangers);
        const bool flipped = !Equal(p.TurnClockwise, w.TurnClockwise);
        const uint8_t *wasFogged = bytes(p.Fogged), *fogged = bytes(w.Fogged);
        if (tick) {
            bad |= uint32_t(flipped) | uint32_t(started);
            n.ended = stopped;
            // One tick moves a unit by at most one cell, and its sprite by Speed.
            for (int32_t s = 0; s < SlotCount; s++) {
                if (!w.InUse[s] || !p.InUse[s] || p.State[s] == Dying) continue;
                bad |= uint32_t(Distance(p.PosX[s], w.PosX[s]) > w.CellSize) |
                       uint32_t(Distance(p.PosY[s], w.PosY[s]) > w.CellSize) |
                       uint32_t(Distance(p.DrawX[s], w.DrawX[s]) > w.Speed[s]) |
                       uint32_t(Distance(p.DrawY[s], w.DrawY[s]) > w.Speed[s]);
                n.steps += (p.PosX[s] != w.PosX[s]) | (p.PosY[s] != w.PosY[s]);
            }
            int32_t covered = 0, uncovered = 0;
            for (int32_t i = 0; i < FogCellCount; i++) {
                covered += fogged[i] & (wasFogged[i] ^ 1);
                uncovered += wasFogged[i] & (fogged[i] ^ 1);
            }
            bad |= uint32_t(covered) | uint32_t(p.Gold != w.Gold);
            n.uncovered = uncovered;
        } else {
            n.flips = p.TurnClockwise[0] != w.TurnClockwise[0];
            n.started = started;
            n.stopped = stopped;
            // The handlers change orders, selection, trainings and gold only.
            bad |= uint32_t(!Equal(p.InUse, w.InUse) || !Equal(p.Kind, w.Kind) || !Equal(p.PosX, w.PosX) ||
                            !Equal(p.PosY, w.PosY) || !Equal(p.DrawX, w.DrawX) || !Equal(p.DrawY, w.DrawY) ||
                            !Equal(p.Life, w.Life) || !Equal(p.Frame, w.Frame) ||
                            !Equal(p.Animating, w.Animating) || !Equal(p.Facing, w.Facing) ||
                            !Equal(p.Fogged, w.Fogged));
            if (!Equal(p.DestX, w.DestX) || !Equal(p.DestY, w.DestY) || !Equal(p.Target, w.Target))
                for (int32_t s = 0; s < SlotCount; s++) {
                    bool ordered = p.DestX[s] != w.DestX[s] || p.DestY[s] != w.DestY[s] ||
                                   p.Target[s] != w.Target[s];
                    bool mobile = p.Selected[s] && p.InUse[s] && p.State[s] != Dying && !p.Enemy[s] &&
                                  !p.Building[s];
                    bad |= uint32_t(ordered && !mobile);
                }
        }
        const int64_t outstanding = outstanding_ + n.started - n.stopped;
        bad |= uint32_t(outstanding < 0) | uint32_t(int64_t(w.Gold) != StartGold - TrainingPrice * outstanding);
        return bad == 0;
    }

    std::string Compare(const World& w, bool tick) {
        if (Thorough) return Describe(w, tick);
        Counts n;
        if (!Holds(w, tick, n)) {
            std::string broken = Describe(w, tick);
            return broken.empty() ? "the checks disagree: a step is rejected that no rule tells" : broken;
        }
        TrainingsStarted += n.started;
        TrainingsRefunded += n.stopped;
        TrainingsEnded += n.ended;
        outstanding_ += n.started - n.stopped;
        Deaths += n.deaths;
        Spawns += n.spawns;
        Steps += n.steps;
        FogUncovered += n.uncovered;
        Flips += n.flips;
        return {};
    }

    // The rules over time, told in their order: the first one broken. The
    // counts are those of the step as far as that rule.
    std::string Describe(const World& w, bool tick) {
        using namespace invariants;
        const Before& p = prev_;
        const char* when = tick ? "in a tick: " : "in an event: ";
        int64_t started = 0, stopped = 0;
        for (int32_t s = 0; s < SlotCount; s++) {
            auto at = [&] { return when + Where("slot", s); };
            if (p.TurnClockwise[s] != w.TurnClockwise[s]) {
                if (tick) return at() + "TurnClockwise changed";
                if (s == 0) Flips++;
            }
            if (!p.TrainActive[s] && w.TrainActive[s]) {
                if (tick) return at() + "a training started";
                started++;
            }
            if (p.TrainActive[s] && !w.TrainActive[s]) {
                if (tick) TrainingsEnded++;
                else stopped++;
            }
            if (p.InUse[s] && !w.InUse[s]) Deaths++;
            if (!p.InUse[s] && w.InUse[s]) {
                Spawns++;
                if (w.Kind[s] != Footman) return at() + "a unit other than a trained Footman appeared";
            }

            if (!tick) {
                // The handlers change orders, selection, trainings and gold only.
                if (p.InUse[s] != w.InUse[s] || p.Kind[s] != w.Kind[s] || p.PosX[s] != w.PosX[s] ||
                    p.PosY[s] != w.PosY[s] || p.DrawX[s] != w.DrawX[s] || p.DrawY[s] != w.DrawY[s] ||
                    p.Life[s] != w.Life[s] || p.Frame[s] != w.Frame[s] ||
                    p.Animating[s] != w.Animating[s] || p.Facing[s] != w.Facing[s])
                    return at() + "a unit changed outside the orders";
                bool ordered = p.DestX[s] != w.DestX[s] || p.DestY[s] != w.DestY[s] ||
                               p.Target[s] != w.Target[s];
                bool mobile = p.Selected[s] && p.InUse[s] && p.State[s] != Dying && !p.Enemy[s] && !p.Building[s];
                if (ordered && !mobile)
                    return at() + "an order reached a unit that is not a selected own mobile unit";
                continue;
            }
            // One tick moves a unit by at most one cell, and its sprite by Speed.
            bool same = p.InUse[s] && w.InUse[s] && p.State[s] != Dying;
            if (!same) continue;
            if (Distance(p.PosX[s], w.PosX[s]) > w.CellSize || Distance(p.PosY[s], w.PosY[s]) > w.CellSize)
                return at() + "stepped more than one cell";
            if (Distance(p.DrawX[s], w.DrawX[s]) > w.Speed[s] || Distance(p.DrawY[s], w.DrawY[s]) > w.Speed[s])
                return at() + "glided faster than its Speed";
            if (p.PosX[s] != w.PosX[s] || p.PosY[s] != w.PosY[s]) Steps++;
        }
        for (int32_t i = 0; i < FogCellCount; i++) {
            if (!p.Fogged[i] && w.Fogged[i]) return when + Where("fog cell", i) + "covered again";
            if (p.Fogged[i] && !w.Fogged[i]) {
                if (!tick) return when + Where("fog cell", i) + "uncovered";
                FogUncovered++;
            }
        }
        if (tick && p.Gold != w.Gold) return std::string(when) + "Gold changed";
        TrainingsStarted += started;
        TrainingsRefunded += stopped;
        outstanding_ += started - stopped;
        if (outstanding_ < 0) return when + std::string("more trainings refunded than paid");
        if (int64_t(w.Gold) != StartGold - TrainingPrice * outstanding_)
            return when + Value("Gold", w.Gold) + " with " + std::to_string(outstanding_) +
                   " trainings paid and not refunded";
        return {};
    }

    // The fields of the last World that the rules over time look at: taking
    // these alone after every step costs much less than copying the World.
#define KORVANE_WATCHED(X)                                                                                \
    X(PosX) X(PosY) X(DestX) X(DestY) X(DrawX) X(DrawY) X(Facing) X(Selected) X(Kind) X(InUse) X(Life) \
    X(State) X(Frame) X(Animating) X(TurnClockwise) X(TrainActive) X(Target) X(Fogged) X(Enemy)         \
    X(Building) X(Gold)
    struct Before {
#define KORVANE_DECLARE(name) decltype(World::name) name;
        KORVANE_WATCHED(KORVANE_DECLARE)
#undef KORVANE_DECLARE
        // Copied inline where the compiler can: libc's memcpy would go
        // through the address checker's interceptor.
        void Take(const World& w) {
#if defined(__has_builtin) && __has_builtin(__builtin_memcpy_inline)
#define KORVANE_TAKE(name) __builtin_memcpy_inline(&name, &w.name, sizeof name);
#else
#define KORVANE_TAKE(name) std::memcpy(&name, &w.name, sizeof name);
#endif
            KORVANE_WATCHED(KORVANE_TAKE)
#undef KORVANE_TAKE
        }
    };
#undef KORVANE_WATCHED
    Before prev_;
    int64_t outstanding_ = 0;
};
