// Going back in an hour's live game with its time controls (--assist): the
// game played live for 72,000 ticks (a game played at random, its events
// given as the player gives them), then Left to a tick just before a kept
// state, the farthest any going back plays on from one, for every kept state
// in turn:
//   LiveBack          from the end of what was played;
//   LiveBackRecorded  the same with --record: the file written again to hold
//                     the game as now played, up to that tick;
// each followed, unmeasured, by Right back to the end. Counters: the ticks
// each move played (ticks_replayed), the slowest move (max_ms), the spacing
// of the kept states and the bytes kept for them (memory_MB).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/record/Recorder.h"
#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/RandomRecording.h"

namespace {

constexpr int64_t Hour = 72'000;

const PictureAssets& Assets() {
    static const PictureAssets assets;
    return assets;
}

struct Played {
    WindowlessClientArea client;
    GameSession session{client, Assets()};
    std::ostringstream out, err;
    Recorder recorder{err};
    std::string file;

    explicit Played(bool recorded) {
        session.Create();
        session.SteerLive();
        if (recorded) {
            file = "/tmp/korvane-bench-live-" + std::to_string(getpid()) + ".txt";
            std::remove(file.c_str());
            recorder.Create(file, "bench", 0);
        }
        session.Start(std::nullopt, recorded ? &recorder : nullptr, out, err);
        std::istringstream in(RandomRecording(Assets(), 1, Hour));
        std::vector<ReplayStep> steps;
        LoadReplay(in, steps);
        for (const ReplayStep& s : steps) {
            if (s.op == ScriptCommand::Tick)
                for (int32_t i = 0; i < s.x; i++) session.Tick();
            else if (s.op != ScriptCommand::CheckHash) session.Event({.op = s.op, .x = s.x, .y = s.y});
        }
    }
    ~Played() {
        if (!file.empty()) std::remove(file.c_str());
    }
};

using Clock = std::chrono::steady_clock;

void LiveBack(benchmark::State& st, bool recorded) {
    Played p(recorded);
    LiveControl& l = *p.session.Live();
    const int64_t interval = l.Interval(), states = Hour / interval;
    int64_t k = 1, replayed = 0, moves = 0;
    double worst = 0;
    for (auto _ : st) {
        const int64_t target = k * interval - 1;
        const auto t0 = Clock::now();
        l.Back(l.Position() - target);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        st.SetIterationTime(s);
        worst = std::max(worst, s);
        replayed += l.TicksReplayed();
        moves++;
        if (l.Position() != target) st.SkipWithError("not at the tick gone back to");
        l.On(Hour);
        k = k % states + 1;
    }
    st.counters["ticks_replayed"] = double(replayed) / double(moves);
    st.counters["max_ms"] = worst * 1e3;
    st.counters["interval"] = double(interval);
    st.counters["memory_MB"] = double(l.MemoryKept()) / 1e6;
    if (!p.err.str().empty()) st.SkipWithError(p.err.str().c_str());
}

BENCHMARK_CAPTURE(LiveBack, LiveBack, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LiveBack, LiveBackRecorded, true)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
