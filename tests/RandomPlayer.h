// A player at random: drags (some with ticks while the button is held),
// clicks, often on a unit, armed orders and the press that gives them,
// trainings at an own Baraks, and every key, between runs of ticks. The long
// sessions of the equivalence and invariant tests play with it, and so does
// the input fuzzer. Where its choices come from is the caller's (seeded dice
// or the fuzzer's bytes), and so is what it plays on: one window, or two
// driven alike, with whatever checks the caller makes after each event.
#pragma once

#include <climits>
#include <cstdint>
#include <iterator>

#include "sim/Random.h"
#include "world/World.h"

// Where the player's choices come from.
class Choices {
public:
    virtual uint32_t Below(uint32_t n) = 0;  // 0..n - 1; 0 when n is 0
    virtual uint32_t Any() = 0;              // any 32-bit value

    int32_t Between(int32_t lo, int32_t hi) { return lo + int32_t(Below(uint32_t(hi - lo + 1))); }
    bool Chance(uint32_t percent) { return Below(100) < percent; }

protected:
    ~Choices() = default;
};

// Seeded dice: the same seed, the same session.
class Dice final : public Choices {
public:
    explicit Dice(uint64_t seed) {
        rng_.state = 0x853c49e6748fea9bULL ^ (seed * 0x9e3779b97f4a7c15ULL);
        rng_.inc = (seed << 1) | 1;
    }
    uint32_t Below(uint32_t n) override { return rng_.Uniform(n); }
    uint32_t Any() override { return rng_.Next(); }

private:
    Pcg32 rng_;
};

// What the player plays on.
class Table {
public:
    virtual const World& Look() const = 0;  // the World the player sees
    virtual void Down(int32_t x, int32_t y) = 0;
    virtual void Move(int32_t x, int32_t y) = 0;
    virtual void Up(int32_t x, int32_t y) = 0;
    virtual void Key(char key) = 0;
    virtual void Ticks(int32_t n) = 0;
    virtual bool Over() const = 0;  // the session ends: a fault found, enough ticks, or no more choices

protected:
    ~Table() = default;
};

class RandomPlayer {
public:
    // longestRun: the most ticks of one run.
    explicit RandomPlayer(Choices& c, int32_t longestRun = 40) : c_(c), longestRun_(longestRun) {}

    // Opens with a training, so that a session from the opening trains
    // before the enemy can reach the Baraks, then acts until the end.
    void Play(Table& t) {
        if (!t.Over()) Train(t);
        while (!t.Over()) Act(t);
    }

    // One act of the player, and the ticks that go with it.
    void Act(Table& t) {
        uint32_t r = c_.Below(100);
        int32_t x, y;
        if (r < 30) {
            t.Ticks(c_.Between(1, longestRun_));
        } else if (r < 45) {  // a drag, with ticks painting the box under way
            t.Move(X(), Y());
            t.Down(X(), Y());
            for (int32_t i = c_.Between(0, 3); i > 0 && !t.Over(); i--) {
                t.Move(X(), Y());
                if (c_.Below(2)) t.Ticks(c_.Between(1, 5));
                if (c_.Below(6) == 0) t.Key(Key());
            }
            t.Up(X(), Y());
        } else if (r < 55) {  // a click, often on a unit
            if (c_.Below(3)) OnAUnit(t.Look(), x, y);
            else x = X(), y = Y();
            Click(t, x, y);
        } else if (r < 75) {  // an armed order and the press that gives it
            t.Key(c_.Below(2) ? 'm' : 'a');
            if (c_.Below(2)) OnAUnit(t.Look(), x, y);
            else x = X(), y = Y();
            if (c_.Below(4)) t.Move(c_.Below(5) ? x : X(), Y());
            t.Down(x, y);
            if (c_.Below(3) == 0) t.Ticks(c_.Between(1, 3));
            t.Up(X(), Y());
        } else if (r < 85) {
            Train(t);
        } else {
            t.Key(Key());
        }
    }

    // A training at an own Baraks, and perhaps its stop.
    void Train(Table& t) {
        int32_t x, y;
        OnAnOwnBaraks(t.Look(), x, y);
        // With an order armed the first click gives it and the second selects.
        if (t.Look().CommandMode != CommandNone) Click(t, x, y);
        Click(t, x, y);
        t.Key('v');
        if (c_.Below(2)) t.Ticks(c_.Between(1, 200));
        if (c_.Below(2)) t.Key('s');
    }

private:
    // Mostly on the map, else anywhere on the surface, just beyond it, at
    // the extremes of the coordinates, or any value at all.
    int32_t Coordinate(int32_t surface) {
        static constexpr int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1000000, -21, -20, -19, -1, 0,
                                               339, 340, 529, 530, 1000000, INT32_MAX - 1, INT32_MAX};
        uint32_t r = c_.Below(100);
        if (r < 60) return c_.Between(0, MapPixels - 1);
        if (r < 75) return c_.Between(0, surface - 1);
        if (r < 85) return c_.Between(-40, surface + 40);
        if (r < 93) return extremes[c_.Below(uint32_t(std::size(extremes)))];
        return int32_t(c_.Any());
    }
    int32_t X() { return Coordinate(ClientWidth); }
    int32_t Y() { return Coordinate(ClientHeight); }

    // The command keys most of the time, else any printable key, or any byte
    // a window might still deliver.
    char Key() {
        uint32_t r = c_.Below(100);
        if (r < 70) return "osmav"[c_.Below(5)];
        if (r < 95) return char(c_.Between('!', '~'));
        return char(c_.Below(256));
    }

    // A point on some unit in use (the next one from a slot at random).
    void OnAUnit(const World& w, int32_t& x, int32_t& y) {
        int32_t s = c_.Between(0, SlotCount - 1);
        for (int i = 0; i < SlotCount && !w.InUse[s]; i++) s = (s + 1) % SlotCount;
        On(w, s, x, y);
    }

    // A point on a living own Baraks chosen at random, or anywhere when
    // none is left.
    void OnAnOwnBaraks(const World& w, int32_t& x, int32_t& y) {
        int32_t baraks[SlotCount], count = 0;
        for (int32_t s = 0; s <= w.LastSlot && s < SlotCount; s++)
            if (Living(w, s) && w.Kind[s] == Baraks && !w.Enemy[s]) baraks[count++] = s;
        if (count == 0) {
            x = X(), y = Y();
            return;
        }
        On(w, baraks[c_.Below(uint32_t(count))], x, y);
    }

    // A point in the footprint of slot s.
    void On(const World& w, int32_t s, int32_t& x, int32_t& y) {
        x = w.PosX[s] + c_.Between(0, w.CellsWide[s] * w.CellSize - 1);
        y = w.PosY[s] + c_.Between(0, w.CellsHigh[s] * w.CellSize - 1);
    }

    void Click(Table& t, int32_t x, int32_t y) {
        t.Move(x, y);
        t.Down(x, y);
        t.Up(x, y);
    }

    Choices& c_;
    int32_t longestRun_;
};
