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
#pragma once

#include <cstdint>
#include <string>

#include "world/World.h"

namespace invariants {

inline std::string Where(const char* what, int32_t index) {
    return std::string(what) + " " + std::to_string(index) + ": ";
}

inline std::string Value(const char* field, int64_t v) {
    return std::string(field) + " " + std::to_string(v);
}

inline int32_t Distance(int32_t a, int32_t b) {
    int64_t d = int64_t(a) - int64_t(b);
    return int32_t(d < 0 ? -d : d);
}

}  // namespace invariants

inline std::string CheckWorld(const World& w) {
    using namespace invariants;
    if (w.CellSize != 20) return Value("CellSize", w.CellSize);
    if (w.LastSlot != SlotCount - 1) return Value("LastSlot", w.LastSlot);
    if (!w.Running) return "Running is false";
    const int32_t cell = w.CellSize;

    for (int32_t s = 0; s < SlotCount; s++) {
        auto at = [s] { return Where("slot", s); };
        // Every slot, free ones included.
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
        if (!w.InUse[s]) continue;

        // Units in use, living or dying.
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
        if (w.PosX[s] < 0 || w.PosY[s] < 0 || w.PosX[s] + w.CellsWide[s] * cell > MapPixels ||
            w.PosY[s] + w.CellsHigh[s] * cell > MapPixels)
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
    }

    for (int32_t i = 0; i < FogCellCount; i++) {
        int32_t x = i < 289 ? i % MapCells * cell : 0, y = i < 289 ? i / MapCells * cell : 0;
        if (w.FogX[i] != x || w.FogY[i] != y) return Where("fog cell", i) + "moved";
    }
    if (w.Fogged[0] != w.Fogged[289]) return "fog cells 0 and 289 differ over the same square";
    if (w.Gold < 0 || w.Gold > StartGold || w.Gold % TrainingPrice)
        return Value("Gold", w.Gold);
    if (w.CommandMode < CommandNone || w.CommandMode > CommandAttack)
        return Value("CommandMode", w.CommandMode);
    return "";
}

// Follows one World through a session; give it every tick and every event.
class WorldWatch {
public:
    explicit WorldWatch(const World& w) : prev_(w) {
        outstanding_ = (StartGold - w.Gold) / TrainingPrice;
    }

    std::string AfterTick(const World& w) { return Step(w, true); }
    std::string AfterEvent(const World& w) { return Step(w, false); }

    // What the session has done so far.
    int64_t Ticks = 0, Events = 0;
    int64_t TrainingsStarted = 0, TrainingsRefunded = 0, TrainingsEnded = 0;
    int64_t Deaths = 0, Spawns = 0, Steps = 0, FogUncovered = 0, Flips = 0;

private:
    std::string Step(const World& w, bool tick) {
        using namespace invariants;
        (tick ? Ticks : Events)++;
        std::string e = CheckWorld(w);
        if (e.empty()) e = Compare(w, tick);
        prev_ = w;
        return e;
    }

    std::string Compare(const World& w, bool tick) {
        using namespace invariants;
        const World& p = prev_;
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
                if (ordered && !(p.Selected[s] && Living(p, s) && !p.Enemy[s] && !p.Building[s]))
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
        return "";
    }

    World prev_;
    int64_t outstanding_ = 0;
};
