// Time per tick, and its share of the 50 ms tick, on four game states:
//   Opening       the World as FormCreate leaves it (one tick from it);
//   Busiest       the moment of the game without input with the most walking
//                 and attacking units (the 21 ticks from it: one animation
//                 cycle, so every walker takes its step and every fighter
//                 strikes once);
//   DenseFootmen  all 290 slots living, nobody able to step (21 ticks);
//   DenseBattle   all 290 slots living, both sides mixed (21 ticks).
// Each iteration restores the starting state untimed and times only the
// ticks; the reported time is per tick.
//
// Also, in the window's rhythm: consecutive ticks of the opening (1 - 100),
// of the first fight (265 - 420) and of the quiet after the battle (2001 -
// 2100, when nothing moves any more) with a sleep of 50 ms before each, as
// the window has them, so that what cold caches cost is in the figure; the
// same ticks without the sleeps beside them. And the painting of the
// opening's picture against a memset of the 530 x 340 x 4 bytes of the
// surface, timed turn about in the same iterations. Sim is phases 1 to 10, Paint is
// PaintFrame alone (timed inside the same ticks), Tick is the whole tick as shown (ShownTick),
// and Phase/<name> times one simulation phase inside whole simulated ticks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include "bench/Scenarios.h"
#include "sim/Sim.h"

namespace {

constexpr double TickBudget = 0.050;  // seconds
constexpr int32_t GameTicks = 6000;

struct Scenario {
    const char* name;
    int32_t ticks;  // consecutive ticks timed per iteration
    GameState (*make)();
    int32_t phaseIterations;  // a phase alone is timed in whole ticks: a fixed count bounds them
};

int32_t BusiestTick = 0, BusiestCount = 0;

GameState Busiest() {
    static const GameState state = BusiestState(GameTicks, &BusiestTick, &BusiestCount);
    return state;
}

const Scenario Scenarios[] = {
    {"Opening", 1, OpeningState, 2000},
    {"Busiest", 21, Busiest, 200},
    {"DenseFootmen", 21, DenseFootmenState, 40},
    {"DenseBattle", 21, DenseBattleState, 40},
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void Report(benchmark::State& st, double tickSeconds) {
    st.counters["budget_%"] = benchmark::Counter(tickSeconds / TickBudget * 100, benchmark::Counter::kAvgIterations);
}

// What one iteration runs: `ticks` consecutive ticks of some kind.
void RunTicks(benchmark::State& st, const Scenario& sc, void (*tick)(TForm1&)) {
    WindowlessClientArea client;
    TForm1 form(client);
    GameState start = sc.make();
    double total = 0;
    for (auto _ : st) {
        Restore(form, start);
        auto t0 = Clock::now();
        for (int32_t i = 0; i < sc.ticks; i++) tick(form);
        auto t1 = Clock::now();
        double perTick = Seconds(t0, t1) / sc.ticks;
        st.SetIterationTime(perTick);
        total += perTick;
    }
    benchmark::DoNotOptimize(form.world);
    Report(st, total);
}

void BM_Sim(benchmark::State& st, const Scenario* sc) {
    RunTicks(st, *sc, [](TForm1& f) { f.Timer1Timer(); });
}

void BM_Tick(benchmark::State& st, const Scenario* sc) {
    RunTicks(st, *sc, [](TForm1& f) { ShownTick(f); });
}

// PaintFrame alone, on the World as the simulation of each tick leaves it.
void BM_Paint(benchmark::State& st, const Scenario* sc) {
    WindowlessClientArea client;
    TForm1 form(client);
    GameState start = sc->make();
    double total = 0;
    for (auto _ : st) {
        Restore(form, start);
        double spent = 0;
        for (int32_t i = 0; i < sc->ticks; i++) {
            form.Timer1Timer();
            auto t0 = Clock::now();
            form.PaintFrame();
            spent += Seconds(t0, Clock::now());
        }
        benchmark::DoNotOptimize(form.Image1.Pixels());
        st.SetIterationTime(spent / sc->ticks);
        total += spent / sc->ticks;
    }
    Report(st, total);
}

// The phases of the simulation in their order, to time one of them within
// whole ticks (each phase works on what the phases before it did).
struct Phase {
    const char* name;
    void (*run)(TForm1&);
};
const Phase Phases[] = {
    {"FixClientSize", [](TForm1& f) { f.FixClientSize(); }},
    {"SettleIdle", [](TForm1& f) { SettleIdle(f.world); }},
    {"CheckDeaths", [](TForm1& f) { CheckDeaths(f.world); }},
    {"AdvanceFrames", [](TForm1& f) { AdvanceFrames(f.world); }},
    {"AdvanceTraining", [](TForm1& f) { AdvanceTraining(f.world); }},
    {"UpdateCombat", [](TForm1& f) { UpdateCombat(f.world, f.Random); }},
    {"UpdateMovement", [](TForm1& f) { UpdateMovement(f.world); }},
    {"AcquireTargets", [](TForm1& f) { AcquireTargets(f.world); }},
    {"EnemyOrders", [](TForm1& f) { EnemyOrders(f.world); }},
    {"RevealFog", [](TForm1& f) { RevealFog(f.world); }},
};

void BM_Phase(benchmark::State& st, const Scenario* sc, int timed) {
    WindowlessClientArea client;
    TForm1 form(client);
    GameState start = sc->make();
    double total = 0;
    for (auto _ : st) {
        Restore(form, start);
        double spent = 0;
        for (int32_t i = 0; i < sc->ticks; i++) {
            for (int p = 0; p < int(std::size(Phases)); p++) {
                if (p != timed) {
                    Phases[p].run(form);
                    continue;
                }
                auto t0 = Clock::now();
                Phases[p].run(form);
                spent += Seconds(t0, Clock::now());
            }
        }
        st.SetIterationTime(spent / sc->ticks);
        total += spent / sc->ticks;
    }
    Report(st, total);
}

// A whole game without input, from FormCreate: what the headless runner does
// for "tick 6000", with the painting and without it.
void BM_WholeGame(benchmark::State& st, bool paint) {
    for (auto _ : st) {
        WindowlessClientArea client;
        TForm1 form(client);
        form.FormCreate();
        for (int32_t i = 0; i < GameTicks; i++) {
            if (paint) ShownTick(form);
            else form.Timer1Timer();
        }
        benchmark::DoNotOptimize(form.world);
    }
}

void BM_Restore(benchmark::State& st) {
    WindowlessClientArea client;
    TForm1 form(client);
    GameState start = Busiest();
    for (auto _ : st) {
        Restore(form, start);
        benchmark::DoNotOptimize(form.world);
    }
}

// Ticks first..last of the game without input, each after a sleep of
// `sleep` (untimed); the ticks before `first` run unslept and untimed. The
// time reported is the mean of a tick; the counters split it into the
// simulation and the painting, and give the slowest tick.
void BM_Rhythm(benchmark::State& st, int32_t first, int32_t last, std::chrono::milliseconds sleep) {
    WindowlessClientArea client;
    TForm1 form(client);
    form.LoadAssets();  // as the window does before its first tick
    double sim = 0, paint = 0, slowest = 0;
    int64_t ticks = 0;
    for (auto _ : st) {
        Restore(form, OpeningState());
        for (int32_t t = 1; t < first; t++) ShownTick(form);
        double spent = 0;
        for (int32_t t = first; t <= last; t++) {
            if (sleep.count() > 0) std::this_thread::sleep_for(sleep);
            auto t0 = Clock::now();
            form.Timer1Timer();
            auto t1 = Clock::now();
            form.PaintFrame();
            auto t2 = Clock::now();
            sim += Seconds(t0, t1), paint += Seconds(t1, t2);
            slowest = std::max(slowest, Seconds(t0, t2));
            spent += Seconds(t0, t2);
            ticks++;
        }
        benchmark::DoNotOptimize(form.Image1.Pixels());
        st.SetIterationTime(spent / (last - first + 1));
    }
    st.counters["sim_us"] = sim / double(ticks) * 1e6;
    st.counters["paint_us"] = paint / double(ticks) * 1e6;
    st.counters["slowest_us"] = slowest * 1e6;
    st.counters["budget_%"] = (sim + paint) / double(ticks) / TickBudget * 100;
}

// The picture of the opening (after its first simulated tick) painted again
// and again, against writing the same number of bytes as the surface holds
// with memset: in each iteration fifty of one, then fifty of the other, so
// that both see the same machine and each finds its own bytes in the cache.
void BM_PaintAgainstMemset(benchmark::State& st) {
    constexpr int Batch = 50;
    WindowlessClientArea client;
    TForm1 form(client);
    Restore(form, OpeningState());
    form.Timer1Timer();
    std::vector<uint8_t> bytes(size_t(Canvas::Width) * Canvas::Height * 4);
    double paint = 0, fill = 0;
    int value = 0;
    for (auto _ : st) {
        auto t0 = Clock::now();
        for (int i = 0; i < Batch; i++) {
            form.PaintFrame();
            benchmark::ClobberMemory();
        }
        auto t1 = Clock::now();
        for (int i = 0; i < Batch; i++) {
            std::memset(bytes.data(), value++ & 0xff, bytes.size());
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        paint += Seconds(t0, t1) / Batch, fill += Seconds(t1, t2) / Batch;
        st.SetIterationTime(Seconds(t0, t1) / Batch);
    }
    benchmark::DoNotOptimize(bytes.data());
    const double n = double(st.iterations());
    st.counters["paint_us"] = paint / n * 1e6;
    st.counters["memset_us"] = fill / n * 1e6;
    st.counters["paint/memset"] = paint / fill;
    st.counters["memset_bytes"] = double(bytes.size());
}

void RegisterAll() {
    for (const Scenario& sc : Scenarios) {
        std::string n = sc.name;
        // The time of an iteration is that of one of its ticks: about half a
        // second of ticks in all.
        const double minTime = 0.5 / sc.ticks;
        benchmark::RegisterBenchmark(("Sim/" + n).c_str(), BM_Sim, &sc)
            ->UseManualTime()->MinTime(minTime)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Paint/" + n).c_str(), BM_Paint, &sc)
            ->UseManualTime()->MinTime(minTime)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Tick/" + n).c_str(), BM_Tick, &sc)
            ->UseManualTime()->MinTime(minTime)->Unit(benchmark::kMicrosecond);
    }
    for (const Scenario& sc : Scenarios)
        for (int p = 0; p < int(std::size(Phases)); p++)
            benchmark::RegisterBenchmark((std::string("Phase/") + Phases[p].name + "/" + sc.name).c_str(), BM_Phase, &sc, p)
                ->UseManualTime()
                ->Iterations(sc.phaseIterations)
                ->Repetitions(1)
                ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WholeGame6000/Painted", BM_WholeGame, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WholeGame6000/Unpainted", BM_WholeGame, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RestoreState", BM_Restore)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PaintAgainstMemset/Opening", BM_PaintAgainstMemset)
        ->UseManualTime()->MinTime(0.01)->Unit(benchmark::kMicrosecond);
    // One pass each: 100, 156 and 100 ticks, five, eight and five seconds with the sleeps.
    using std::chrono::milliseconds;
    benchmark::RegisterBenchmark("Rhythm/Opening1-100/Sleep50ms", BM_Rhythm, 1, 100, milliseconds(50))
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Rhythm/Opening1-100/NoSleep", BM_Rhythm, 1, 100, milliseconds(0))
        ->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Rhythm/Fight265-420/Sleep50ms", BM_Rhythm, 265, 420, milliseconds(50))
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Rhythm/Fight265-420/NoSleep", BM_Rhythm, 265, 420, milliseconds(0))
        ->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
    // Quiet: the fight is over and nothing moves on the map any more.
    benchmark::RegisterBenchmark("Rhythm/Quiet2001-2100/Sleep50ms", BM_Rhythm, 2001, 2100, milliseconds(50))
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Rhythm/Quiet2001-2100/NoSleep", BM_Rhythm, 2001, 2100, milliseconds(0))
        ->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    Busiest();
    benchmark::AddCustomContext("busiest_moment", "after tick " + std::to_string(BusiestTick) + " of " +
                                                      std::to_string(GameTicks) + ", " + std::to_string(BusiestCount) +
                                                      " units walking or attacking");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
