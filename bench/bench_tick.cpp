// Time per tick, and its share of the 50 ms tick, on four game states:
//   Opening       the World as FormCreate leaves it (one tick from it);
//   Busiest       the moment of the game without input with the most walking
//                 and attacking units (the 21 ticks from it: one animation
//                 cycle, so every walker takes its step and every fighter
//                 strikes once);
//   DenseFootmen  all 290 slots living, nobody able to step (21 ticks);
//   DenseBattle   all 290 slots living, both sides mixed (21 ticks).
// Each iteration restores the starting state untimed and times only the
// ticks; the reported time is per tick. Sim is phases 1 to 10, Paint is
// PaintFrame alone (timed inside the same ticks), Tick is the whole GameTick,
// and Phase/<name> times one simulation phase inside whole simulated ticks.
#include <benchmark/benchmark.h>

#include <chrono>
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
    RecordingClientArea client;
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
    RunTicks(st, *sc, [](TForm1& f) { f.SimulateTick(); });
}

void BM_Tick(benchmark::State& st, const Scenario* sc) {
    RunTicks(st, *sc, [](TForm1& f) { f.GameTick(); });
}

// PaintFrame alone, on the World as the simulation of each tick leaves it.
void BM_Paint(benchmark::State& st, const Scenario* sc) {
    RecordingClientArea client;
    TForm1 form(client);
    GameState start = sc->make();
    double total = 0;
    for (auto _ : st) {
        Restore(form, start);
        double spent = 0;
        for (int32_t i = 0; i < sc->ticks; i++) {
            form.SimulateTick();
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
    RecordingClientArea client;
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
        RecordingClientArea client;
        TForm1 form(client);
        form.FormCreate();
        for (int32_t i = 0; i < GameTicks; i++) {
            if (paint) form.GameTick();
            else form.SimulateTick();
        }
        benchmark::DoNotOptimize(form.world);
    }
}

void BM_Restore(benchmark::State& st) {
    RecordingClientArea client;
    TForm1 form(client);
    GameState start = Busiest();
    for (auto _ : st) {
        Restore(form, start);
        benchmark::DoNotOptimize(form.world);
    }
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
