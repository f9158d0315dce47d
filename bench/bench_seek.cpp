// Seeking in an hour's replay (72,000 ticks of a game played at random, with
// its events and a hash line every 100 ticks), once the replay has been
// passed through:
//   Seek/Back     from the end to a tick just before a kept state, the
//                 farthest any seek plays on from one: the worst case;
//   Seek/Forward  the same ticks from the start;
//   Seek/Step     one tick back, as `,` while paused, at the same ticks;
//   Seek/BackRecorded  as Back, with --record: the new file is written
//                 again to hold the replay up to each new position;
// every kept state's worst tick in turn, so the busy and the quiet parts of
// the game are in the mean, and the slowest one in max_ms. Counters: the
// ticks each seek played (ticks_replayed), the spacing of the kept states
// and the bytes kept for seeking (memory_MB). And PassAhead: the one pass
// through the whole hour that the window makes in its spare time at the
// start (WorkAhead, AheadPerPeriod ticks each period), and the seek to the
// end before any of it, which plays the whole hour. And EndOfALongReplay:
// End on a replay of one run of N ticks (a few bytes), as a host runs it:
// the key's own call (first_call_ms, after which the host puts a picture),
// then one WorkAhead a period until it lands: the longest of those calls
// (max_call_ms, what holds the host), their count (periods) and the time of
// all of them (the iteration's, as long as the seek took in one call when
// it was made at once).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/record/Recorder.h"
#include "app/session/GameSession.h"
#include "app/session/ReplayControl.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/RandomRecording.h"

namespace {

constexpr int64_t Hour = 72'000;

const PictureAssets& Assets() {
    static const PictureAssets assets;
    return assets;
}

const std::vector<ReplayStep>& HourSteps() {
    static const std::vector<ReplayStep> steps = [] {
        std::istringstream in(RandomRecording(Assets(), 1, Hour));
        std::vector<ReplayStep> s;
        LoadReplay(in, s);
        return s;
    }();
    return steps;
}

struct Watched {
    WindowlessClientArea client;
    GameSession session{client, Assets()};
    std::ostringstream out, err;
    Recorder recorder{err};
    std::string file;
    ReplayControl* replay = nullptr;

    explicit Watched(bool passed, bool recorded = false) {
        session.Create();
        if (recorded) {
            file = "/tmp/korvane-bench-seek-" + std::to_string(getpid()) + ".txt";
            std::remove(file.c_str());
            recorder.Create(file, "bench", 0);
        }
        session.Start(HourSteps(), recorded ? &recorder : nullptr, out, err);
        replay = session.Replay();
        replay->TogglePause();
        if (passed) replay->WorkAhead(Hour);
    }
    ~Watched() {
        if (!file.empty()) std::remove(file.c_str());
    }
};

using Clock = std::chrono::steady_clock;

enum class From { End, Start, NextTick, EndRecorded };

void Seek(benchmark::State& st, From from) {
    Watched w(true, from == From::EndRecorded);
    ReplayControl& r = *w.replay;
    const int64_t interval = r.Interval(), states = Hour / interval;
    int64_t k = 1, replayed = 0, seeks = 0;
    double worst = 0;
    for (auto _ : st) {
        const int64_t target = k * interval - 1;  // the most ticks after a kept state
        r.SeekTo(from == From::End || from == From::EndRecorded ? Hour : from == From::Start ? 0 : target + 1);
        const auto t0 = Clock::now();
        r.SeekTo(target);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        st.SetIterationTime(s);
        worst = std::max(worst, s);
        replayed += r.TicksReplayed();
        seeks++;
        k = k % states + 1;
    }
    st.counters["ticks_replayed"] = double(replayed) / double(seeks);
    st.counters["max_ms"] = worst * 1e3;
    st.counters["interval"] = double(interval);
    st.counters["memory_MB"] = double(r.MemoryKept()) / 1e6;
    if (!w.err.str().empty()) st.SkipWithError(w.err.str().c_str());
}

void PassAhead(benchmark::State& st) {
    for (auto _ : st) {
        Watched w(false);
        auto t0 = Clock::now();
        w.replay->SeekTo(Hour);  // at once, then in the periods after it
        while (w.replay->Seeking()) w.replay->WorkAhead(ReplayControl::AheadPerPeriod);
        const double end = std::chrono::duration<double>(Clock::now() - t0).count();
        w.replay->SeekTo(0);
        Watched ahead(false);
        t0 = Clock::now();
        ahead.replay->WorkAhead(Hour);
        st.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        st.counters["end_before_ms"] = end * 1e3;
        st.counters["memory_MB"] = double(ahead.replay->MemoryKept()) / 1e6;
    }
}

void EndOfALongReplay(benchmark::State& st) {
    const int64_t length = st.range(0);
    for (auto _ : st) {
        WindowlessClientArea client;
        GameSession session{client, Assets()};
        std::ostringstream out, err;
        session.Create();
        session.Start(std::vector<ReplayStep>{{.op = ScriptCommand::Tick, .x = int32_t(length), .y = 0, .hash = 0, .line = 1}}, nullptr,
                      out, err);
        ReplayControl& r = *session.Replay();
        auto t0 = Clock::now();
        r.SeekTo(length);
        const double first = std::chrono::duration<double>(Clock::now() - t0).count();
        double worst = first, all = first;
        int64_t periods = 0;
        while (r.Seeking()) {
            t0 = Clock::now();
            r.WorkAhead(ReplayControl::AheadPerPeriod);
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            worst = std::max(worst, s), all += s, periods++;
        }
        if (r.Position() != length) st.SkipWithError("the seek did not land at the end");
        st.SetIterationTime(all);
        st.counters["first_call_ms"] = first * 1e3;
        st.counters["max_call_ms"] = worst * 1e3;
        st.counters["periods"] = double(periods);
    }
}

BENCHMARK_CAPTURE(Seek, Back, From::End)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Seek, Forward, From::Start)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Seek, Step, From::NextTick)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Seek, BackRecorded, From::EndRecorded)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PassAhead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EndOfALongReplay)->Arg(2'000'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
