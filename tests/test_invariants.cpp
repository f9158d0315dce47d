// Long random sessions driven through the main window's handlers, with the
// World checked after every tick and every event; and the checker itself
// shown to see each broken rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/session/WindowlessClientArea.h"
#include "app/session/UnitKorvane.h"
#include "sim/Sim.h"
#include "tests/Invariants.h"
#include "tests/RandomPlayer.h"

namespace {

// Runs the window's own start-up, so the tests begin from the state FormCreate builds, not from a
// hand-made one. The World is returned as a copy, which stays valid after the form and client are
// destroyed here.
World Opening() {
    WindowlessClientArea client;
    TForm1 form(client);
    form.FormCreate();
    return form.world;
}

// A main window for the random player, its simulation ticked without the
// painting; what follows each tick and event is the subclass's.
struct WindowTable : Table {
    WindowlessClientArea client;
    TForm1 form{client};
    const World& Look() const override { return form.world; }
    void Down(int32_t x, int32_t y) override { form.Image1MouseDown(x, y), AfterEvent(); }
    void Move(int32_t x, int32_t y) override { form.Image1MouseMove(x, y), AfterEvent(); }
    void Up(int32_t x, int32_t y) override { form.Image1MouseUp(x, y), AfterEvent(); }
    void Key(char key) override { form.FormKeyPress(key), AfterEvent(); }
    void Ticks(int32_t n) override {
        for (int32_t i = 0; i < n && !Over(); i++) form.Timer1Timer(), AfterTick();
    }
    virtual void AfterTick() = 0;
    virtual void AfterEvent() = 0;

protected:
    ~WindowTable() = default;
};

// ---- The checker sees every broken rule -------------------------------

struct Breakage {
    const char* name;
    // Gets its own copy of the opening World and edits it in place.
    std::function<void(World&)> breakIt;
    const char* expected;  // part of the message
};

TEST(InvariantCheck, TheOpeningHoldsAndEachBrokenRuleIsSeen) {
    const World opening = Opening();
    ASSERT_EQ(CheckWorld(opening), "");

    const Breakage table[] = {
        {"position off the grid", [](World& w) { w.PosX[3] = 61; }, "not on a cell corner"},
        {"destination off the grid, free slot", [](World& w) { w.DestY[200] = -5; }, "destination"},
        {"facing 8", [](World& w) { w.Facing[0] = DirArrived; }, "Facing 8"},
        {"negative target", [](World& w) { w.Target[100] = -1; }, "Target -1"},
        {"target past NoTarget", [](World& w) { w.Target[5] = NoTarget + 1; }, "Target 291"},
        {"frame past the cycle", [](World& w) { w.Frame[4] = 21; w.Animating[4] = true; }, "Frame 21"},
        {"frame at rest", [](World& w) { w.Frame[4] = 7; }, "not animating"},
        {"one slot turns the other way", [](World& w) { w.TurnClockwise[289] = true; }, "TurnClockwise"},
        {"enemy building", [](World& w) { w.Enemy[17] = true; }, "both Enemy and Building"},
        {"a building with a destination", [](World& w) { w.DestX[18] += 20; }, "building"},
        {"life above the maximum", [](World& w) { w.Life[0] = 21; }, "Life 21"},
        {"life below 0", [](World& w) { w.Life[19] = -2; }, "Life -2"},
        {"dead but not dying", [](World& w) { w.Life[19] = 0; }, "Life 0"},
        {"a unit off the map", [](World& w) { w.PosX[16] = w.DestX[16] = w.DrawX[16] = 340; }, "off the map"},
        {"a Baraks reaching off the map", [](World& w) {
             w.PosX[18] = w.DestX[18] = w.DrawX[18] = 320; }, "off the map"},
        {"a sprite far from its cell", [](World& w) { w.DrawY[2] = 40; }, "drawn"},
        {"an enemy selected", [](World& w) { w.Selected[30] = true; }, "selected"},
        {"a free slot selected", [](World& w) { w.Selected[60] = true; }, "selected"},
        {"the marker kind", [](World& w) { w.Kind[40] = Marker; }, "Kind 3"},
        {"stats of another kind", [](World& w) { w.Armor[40] = 3; }, "statistics"},
        {"a Footman training", [](World& w) { w.State[1] = Training; }, "training"},
        {"an idle Baraks with a training", [](World& w) { w.TrainActive[17] = true; }, "training"},
        {"training past its time", [](World& w) { w.TrainProgress[17] = 151; }, "TrainProgress"},
        {"a Baraks with a target", [](World& w) { w.Target[18] = 20; }, "target"},
        {"a fog cell moved", [](World& w) { w.FogX[289] = 20; }, "fog cell 289"},
        {"the two top-left fog cells apart", [](World& w) { w.Fogged[289] = false; }, "289"},
        {"gold above the start", [](World& w) { w.Gold = 2200; }, "Gold 2200"},
        {"gold not in whole trainings", [](World& w) { w.Gold = 1990; }, "Gold 1990"},
        {"unknown order", [](World& w) { w.CommandMode = 3; }, "CommandMode 3"},
    };
    for (const Breakage& b : table) {
        World w = opening;
        b.breakIt(w);
        EXPECT_NE(CheckWorld(w).find(b.expected), std::string::npos)
            << b.name << ": " << CheckWorld(w);
    }
}

#if KORVANE_CHECKS
// The passes' own checks fire where they are built in: a World broken in
// one way each stops the movement or the fog pass with the condition.
TEST(InvariantCheckDeathTest, ThePassesStopOnAWorldOffItsSquares) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void(World&)> brake;
        void (*pass)(World&);
        const char* said;
    };
    const std::vector<Case> table = {
        {"a unit between squares, moving", [](World& w) { w.PosX[0] += 3; }, UpdateMovement,
         "check failed: w.PosX\\[s\\] % CellPixels == 0"},
        {"a unit off the map, moving", [](World& w) { w.PosY[0] = MapPixels; }, UpdateMovement,
         "check failed: cx >= 0 && cy >= 0"},
        {"another square size, moving", [](World& w) { w.CellSize = CellPixels + 1; }, UpdateMovement,
         "check failed: w.CellSize == CellPixels"},
        {"a unit between squares, seeing", [](World& w) { w.PosY[0] += 5; }, RevealFog,
         "check failed: w.PosX\\[s\\] % CellPixels == 0"},
        {"a fog square off the map", [](World& w) { w.FogX[7] = -CellPixels; }, RevealFog,
         "check failed: x >= 0 && y >= 0"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        World w = Opening();
        c.pass(w);  // the opening as it stands passes
        c.brake(w);
        w.Fogged[7] = true;  // the fog pass looks only while some fog is left
        EXPECT_DEATH(c.pass(w), c.said);
    }
}
#endif

// These rules concern the change from one World to the next. Many of the changed states would pass
// as a state on their own, so the watch has to be given the state before as well.
TEST(InvariantCheck, TheWatchSeesWhatHappensBetweenTwoLooks) {
    World opening = Opening();
    // Needed by the row that covers fog cell 5 again: setting it to true is a change only if it
    // was uncovered before. Cell 100 stays covered for the row in which a handler uncovers it.
    RevealFog(opening);  // the top rows uncovered
    // Starts a training at Baraks 17 without touching Gold. It serves both as a forbidden change
    // and as the starting state for a refund that was never paid for.
    auto training = [](World& w) {
        w.TrainActive[17] = true;
        w.State[17] = Training;
    };
    // The same training with its price taken, so that ending it without giving the gold back is
    // the only thing wrong.
    auto paidTraining = [&](World& w) {
        training(w);
        w.Gold = 1800;
    };
    struct Change {
        const char* name;
        std::function<void(World&)> before;  // may be empty
        // Chooses AfterTick or AfterEvent. The two allow different changes: gold may change in an
        // event that starts a training, but not in a tick.
        bool tick;
        std::function<void(World&)> change;
        const char* expected;
    };
    // The first two rows separate the step from the glide. Footman 0 going from y 0 to 40 is two
    // cells, though its sprite at 20 is only one cell behind; going from x 0 to 20 is a proper
    // step, but its sprite may not cover 2 pixels in one tick.
    const Change table[] = {
        {"a unit jumps two cells", {}, true, [](World& w) { w.PosY[0] = w.DestY[0] = 40; w.DrawY[0] = 20; }, "more than one cell"},
        {"a sprite glides two pixels", {}, true, [](World& w) { w.PosX[0] = 20; w.DrawX[0] = 2; }, "Speed"},
        {"fog covered again", {}, true, [](World& w) { w.Fogged[5] = true; }, "covered again"},
        {"gold changes in a tick", {}, true, [](World& w) { w.Gold = 1800; }, "Gold changed"},
        {"a training starts in a tick", {}, true, training, "training started"},
        {"the detour sense flips in a tick", {}, true, [](World& w) {
             // All slots flip together, since a single one would already break the rule that they
             // agree. Only the moment is wrong: the sense may change through a key, not in a tick.
             for (bool& t : w.TurnClockwise) t = true; }, "TurnClockwise"},
        {"an enemy appears", {}, true, [](World& w) { SpawnUnit(w, 0, 300, EnemySoldier); }, "other than a trained Footman"},
        {"gold paid without a training", {}, false, [](World& w) { w.Gold = 1800; }, "paid and not refunded"},
        {"a training without its price", {}, false, training, "paid and not refunded"},
        {"a stop without its refund", paidTraining, false, [](World& w) { w.TrainActive[17] = false; }, "paid and not refunded"},
        {"a refund of an unpaid training", training, false, [](World& w) { w.TrainActive[17] = false; }, "more trainings refunded"},
        {"a handler moves a unit", {}, false, [](World& w) { w.PosX[0] = 20; }, "outside the orders"},
        {"a handler uncovers fog", {}, false, [](World& w) { w.Fogged[100] = false; }, "uncovered"},
        {"an order to an unselected unit", {}, false, [](World& w) { w.Target[3] = 40; }, "selected own mobile"},
    };
    for (const Change& c : table) {
        World before = opening;
        // An empty std::function tests false; calling it would throw.
        if (c.before) c.before(before);
        // The watch starts from the state after the preparation, so only the change itself is
        // judged.
        WorldWatch watch(before);
        World after = before;
        c.change(after);
        std::string e = c.tick ? watch.AfterTick(after) : watch.AfterEvent(after);
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.name << ": " << e;
    }

    // And a look with nothing changed is no fault, in a tick or an event.
    WorldWatch watch(opening);
    EXPECT_EQ(watch.AfterTick(opening), "");
    EXPECT_EQ(watch.AfterEvent(opening), "");
}

// The fast verdicts (whole arrays at once) are the rules' own: on the
// states of random sessions, each also broken at random, CheckWorld says what
// the rules told one by one say, and a watch says and counts what a thorough
// watch does.
TEST(InvariantCheck, TheFastVerdictsAreTheRulesOneByOne) {
    struct Recorded final : WindowTable {
        std::vector<std::pair<World, bool>> steps;  // each state, and whether a tick led to it
        // Each step keeps a whole World, hence the limit. Events don't ask Over() themselves, so a
        // few may still be added after the 600th step.
        bool Over() const override { return steps.size() >= 600; }
        void AfterTick() override { steps.emplace_back(form.world, true); }
        void AfterEvent() override { steps.emplace_back(form.world, false); }
    };
    // Values at the edges of the rules and of int32.
    const int32_t edges[] = {0, 1, -1, 2, 4, 7, 8, 19, 20, 21, 40, 150, 151, 200, 289, 290, 291, 320, 339,
                             340, 341, 2000, 2200, -20, -2147483640, 2147483640, INT32_MIN, INT32_MAX};
    // Separate from the player's Dice, so the breakages don't alter how a session is played. It
    // runs on across the seeds instead of starting again for each.
    Pcg32 rng;
    auto pick = [&](uint32_t n) { return rng.Uniform(n); };
    // Sets one element of one field of w to a value at an edge or next to its own.
    auto breakOne = [&](World& w) {
        const int32_t field = int32_t(pick(WorldFieldCount));
        int32_t at = 0;
        // ForEachField visits the fields in turn with their length and first element; the counter
        // lets all but the drawn one pass. WorldFieldCount must match the number of visits, or
        // some draws would break nothing and some fields might never be drawn.
        ForEachField([&](const char*, int32_t n, bool, auto* a) {
            if (at++ != field) return;
            auto& e = a[pick(uint32_t(n))];
            using T = std::remove_reference_t<decltype(e)>;
            // A bool has only its opposite. A uint8_t becomes 255 one time in five and otherwise 0
            // to 3. The int32 fields take an edge value half the time and a near neighbour the
            // other half.
            if constexpr (std::is_same_v<T, bool>) e = !e;
            else if constexpr (std::is_same_v<T, uint8_t>) e = uint8_t(pick(5) == 4 ? 255 : pick(4));
            else if (pick(2)) e = edges[pick(std::size(edges))];
            else e = int32_t(int64_t(e) + (pick(2) ? 1 : -1) * (pick(2) ? 1 : 20));
        }, w);
    };
    int64_t rejected = 0;
    for (uint64_t seed = 1; seed <= 3; seed++) {
        Recorded r;
        r.form.FormCreate();
        Dice dice(seed);
        RandomPlayer(dice).Play(r);
        // Written as i + 1 < size() because size() - 1 would wrap round to a huge number if no
        // step had been recorded.
        for (size_t i = 0; i + 1 < r.steps.size(); i++) {
            // The state before is always the recorded one; only the state after it is broken.
            const World& prev = r.steps[i].first;
            for (int m = 0; m < 12; m++) {
                World next = r.steps[i + 1].first;
                const bool tick = r.steps[i + 1].second;
                // With m above 0 this makes one to three breaks: a draw of 2 runs k through 2, 1
                // and 0. Two breaks may hit the same element and cancel out, so a broken look can
                // still be a valid one.
                for (int k = int(pick(3)); m > 0 && k >= 0; k--) breakOne(next);  // the first look unbroken
                const std::string told = invariants::DescribeWorld(next);
                ASSERT_EQ(CheckWorld(next), told) << "seed " << seed << ", step " << i;
                // New watches for each look, both starting from prev, so neither carries counts or
                // state over from the look before.
                WorldWatch fast(prev), thorough(prev);
                thorough.Thorough = true;
                const std::string e = tick ? fast.AfterTick(next) : fast.AfterEvent(next);
                ASSERT_EQ(e, tick ? thorough.AfterTick(next) : thorough.AfterEvent(next))
                    << "seed " << seed << ", step " << i;
                // Equal messages are not enough, as the counters could still differ. Both lists
                // must name the same counters in the same order, and std::equal takes its length
                // from the first.
                const int64_t counts[] = {fast.TrainingsStarted, fast.TrainingsRefunded, fast.TrainingsEnded,
                                          fast.Deaths, fast.Spawns, fast.Steps, fast.FogUncovered, fast.Flips};
                const int64_t thoroughCounts[] = {thorough.TrainingsStarted, thorough.TrainingsRefunded,
                                                  thorough.TrainingsEnded, thorough.Deaths, thorough.Spawns,
                                                  thorough.Steps, thorough.FogUncovered, thorough.Flips};
                ASSERT_TRUE(std::equal(std::begin(counts), std::end(counts), thoroughCounts))
                    << "seed " << seed << ", step " << i;
                rejected += !e.empty();
            }
        }
    }
    // Without this the test could pass on agreement over valid states alone. A session of 600
    // steps gives 599 pairs and so 7188 looks, which leaves the bound well within reach.
    EXPECT_GT(rejected, 1000);  // the broken states were broken
}

// ---- Long random sessions ---------------------------------------------

// One session of the random player on one window, the World checked after
// each tick and each event.
class RandomSession final : public Table {
public:
    explicit RandomSession(uint64_t seed) : dice_(seed), form_(client_) {
        form_.FormCreate();
        // The watch can be made only once FormCreate has set up the World it starts from, which is
        // why it is an optional.
        watch_.emplace(form_.world);
    }

    // Plays until `ticks` ticks have run or a rule is broken; returns the
    // first broken rule with the last actions before it.
    std::string Play(int64_t ticks) {
        // Set before playing because Over() reads it; at its initial 0 the session would count as
        // over at once.
        ticks_ = ticks;
        RandomPlayer(dice_).Play(*this);
        if (failure_.empty()) return "";
        std::string trail;
        for (const std::string& a : trail_) trail += "\n  " + a;
        return failure_ + "\nafter " + std::to_string(watch_->Ticks) + " ticks and " +
               std::to_string(watch_->Events) + " events; the last actions:" + trail;
    }

    const WorldWatch& Watch() const { return *watch_; }

    const World& Look() const override { return form_.world; }
    bool Over() const override { return !failure_.empty() || watch_->Ticks >= ticks_; }
    void Ticks(int32_t n) override {
        Note("tick " + std::to_string(n));
        for (int32_t i = 0; i < n && !Over(); i++) {
            if (form_.Timer1Timer()) form_.PaintFrame();
            Check(watch_->AfterTick(form_.world));
        }
    }
    void Down(int32_t x, int32_t y) override {
        Note("down " + std::to_string(x) + " " + std::to_string(y));
        form_.Image1MouseDown(x, y);
        Check(watch_->AfterEvent(form_.world));
    }
    void Move(int32_t x, int32_t y) override {
        Note("move " + std::to_string(x) + " " + std::to_string(y));
        form_.Image1MouseMove(x, y);
        Check(watch_->AfterEvent(form_.world));
    }
    void Up(int32_t x, int32_t y) override {
        Note("up " + std::to_string(x) + " " + std::to_string(y));
        form_.Image1MouseUp(x, y);
        Check(watch_->AfterEvent(form_.world));
    }
    void Key(char key) override {
        Note("key " + std::to_string(int(static_cast<unsigned char>(key))));
        form_.FormKeyPress(key);
        Check(watch_->AfterEvent(form_.world));
    }

private:
    void Note(std::string action) {
        trail_.push_back(std::move(action));
        // Only the last 16 actions are kept, so a long run doesn't grow the trail.
        if (trail_.size() > 16) trail_.pop_front();
    }
    void Check(const std::string& e) {
        // The first broken rule is kept. Events may still arrive before the player asks Over()
        // again, and what they report may only follow from the first fault.
        if (failure_.empty() && !e.empty()) failure_ = e;
    }

    Dice dice_;
    WindowlessClientArea client_;
    TForm1 form_;
    std::optional<WorldWatch> watch_;
    std::deque<std::string> trail_;
    std::string failure_;
    int64_t ticks_ = 0;
};

// The sessions below require each one to have trained; the player makes
// sure of it by opening with a training. Its training act must start one at
// an idle own Baraks with the gold for it, also with an order armed, which
// its first click gives instead of selecting, and after a Baraks has fallen.
TEST(RandomPlayerTraining, StartsATrainingWhateverTheWindowIsAt) {
    struct Watched final : WindowTable {
        std::optional<WorldWatch> watch;
        std::string failure;
        // Never over, so ticks asked for by the training act all run, and the act has to come to
        // its end by itself.
        bool Over() const override { return false; }
        void AfterTick() override { Note(watch->AfterTick(form.world)); }
        void AfterEvent() override { Note(watch->AfterEvent(form.world)); }
        void Note(const std::string& e) {
            if (failure.empty()) failure = e;
        }
    };
    // Drags over the top row, whose 17 cells hold Footmen 0 to 16. The order keys need a selected
    // mobile unit, and the rectangle ends at the last move, so a move precedes both the press and
    // the release.
    auto selectFootmen = [](TForm1& f) {
        f.Image1MouseMove(0, 0), f.Image1MouseDown(0, 0);
        f.Image1MouseMove(339, 19), f.Image1MouseUp(339, 19);
    };
    auto fellFirstBaraks = [](TForm1& f) {
        for (int32_t s = 0; s < SlotCount; s++)
            if (Living(f.world, s) && f.world.Kind[s] == Baraks) {
                // Life, State and Animating change together, since a unit with life 0 that isn't
                // dying breaks a rule. Returning after the first leaves the other Baraks standing
                // to train at.
                f.world.Life[s] = 0, f.world.State[s] = Dying, f.world.Animating[s] = true;
                return;
            }
    };
    struct Case {
        const char* name;
        std::function<void(TForm1&)> setUp;
    };
    const Case table[] = {
        {"the opening", [](TForm1&) {}},
        {"a move order armed", [&](TForm1& f) { selectFootmen(f), f.FormKeyPress('m'); }},
        {"an attack order armed", [&](TForm1& f) { selectFootmen(f), f.FormKeyPress('a'); }},
        {"a Baraks fallen", [&](TForm1& f) { fellFirstBaraks(f); }},
        {"a Baraks fallen and an order armed",
         [&](TForm1& f) { fellFirstBaraks(f), selectFootmen(f), f.FormKeyPress('m'); }},
        {"a drag under way", [](TForm1& f) { f.Image1MouseMove(5, 5), f.Image1MouseDown(5, 5); }},
    };
    for (const Case& c : table)
        for (uint64_t seed = 1; seed <= 40; seed++) {
            Watched t;
            t.form.FormCreate();
            c.setUp(t.form);
            // Made after the set-up, so the fields written directly there are part of the starting
            // state and aren't reported as changes by a handler.
            t.watch.emplace(t.form.world);
            Dice dice(seed);
            RandomPlayer(dice).Train(t);
            ASSERT_EQ(t.failure, "") << c.name << ", seed " << seed;
            // Exactly one: the act must neither miss its training nor start a second.
            EXPECT_EQ(t.watch->TrainingsStarted, 1) << c.name << ", seed " << seed;
        }
}

// Eight sessions of a thousand ticks keep the suite quick; for a long run
// set KORVANE_SESSIONS and KORVANE_SESSION_TICKS.
int64_t FromEnvironment(const char* name, int64_t fallback) {
    const char* v = std::getenv(name);
    // Unset and empty both give the fallback. Text that doesn't begin with a number gives 0, not
    // the fallback, and "20x" gives 20.
    return v && *v ? std::strtoll(v, nullptr, 10) : fallback;
}

class RandomSessions : public testing::TestWithParam<uint64_t> {};

TEST_P(RandomSessions, KeepEveryRuleAfterEveryTickAndEvent) {
    const int64_t ticks = FromEnvironment("KORVANE_SESSION_TICKS", 1000);
    RandomSession session(GetParam());
    std::string failure = session.Play(ticks);
    ASSERT_EQ(failure, "") << "seed " << GetParam();

    // The session must have played the game, not idled through it.
    const WorldWatch& w = session.Watch();
    // Printed before the expectations, so the figures are there to read when one of them fails.
    std::cout << "seed " << GetParam() << ": " << w.Ticks << " ticks, " << w.Events << " events, "
              << w.Steps << " steps, " << w.Deaths << " deaths, " << w.TrainingsStarted
              << " trainings (" << w.TrainingsRefunded << " refunded), " << w.Spawns
              << " Footmen trained, " << w.FogUncovered << " fog cells uncovered, " << w.Flips
              << " flips\n";
    // Refunds, trained Footmen and flips are printed but not required. A run set to very few ticks
    // can fail here without any rule being broken.
    EXPECT_GT(w.Steps, 0);
    EXPECT_GT(w.Deaths, 0);
    EXPECT_GT(w.TrainingsStarted, 0);
    EXPECT_GT(w.FogUncovered, 0);
}

// The range leaves out its end, so the default of 8 gives seeds 1 to 8. GoogleTest numbers the
// instances from 0, so seed 5 is the one whose name ends in /4.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSessions,
                         testing::Range<uint64_t>(1, 1 + uint64_t(FromEnvironment("KORVANE_SESSIONS", 8))));

}  // namespace
