// The window's tick in the window's rhythm: the game without input, each
// tick after a sleep of 50 ms, simulated, painted and shown in a real window
// by the host game and the window's own presenter (up to the X server's having taken the
// picture), as the game's loop runs it. The counters split it into the
// simulation, the painting and the showing, and give the median tick. Needs
// a display: scripts/measure-web.sh runs it in an Xvfb of its own.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/host/HostGame.h"
#include "app/sdl/Presenter.h"
#include "app/session/WindowlessClientArea.h"
#include "bench/Scenarios.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micro(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

SDL_Window* Window() {
    static SDL_Window* window = [] {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
        return SDL_CreateWindow("korvane_bench_window", 0, 0, Canvas::Width, Canvas::Height, 0);
    }();
    return window;
}

// Ticks first..last of the game without input, the ones before `first`
// played untimed.
void BM_WindowRhythm(benchmark::State& st, int32_t first, int32_t last) {
    SDL_Window* window = Window();
    if (!window) {
        st.SkipWithError("no display");
        return;
    }
    static const PictureAssets assets;
    WindowlessClientArea client;
    std::ostringstream told;
    std::vector<double> ticks;
    double sim = 0, paint = 0, show = 0;
    for (auto _ : st) {
        HostGame game(client, assets, told, told);
        game.LoadAssets();
        game.StartClock(HostGame::Time{});
        game.Start(std::nullopt, nullptr, false, HostGame::Time{});
        Presenter presenter(window, 1);
        presenter.PaintInPlace(game.Picture(), game.Scratch());
        auto present = [&] {
            const HostGame::Frame frame = game.TakeFrame(HostGame::Time{});
            presenter.Present(frame.Picture, frame.Whole, frame.Parts);
        };
        for (int32_t t = 1; t < first; t++) game.Tick(), present(), game.Shown();
        double spent = 0;
        for (int32_t t = first; t <= last; t++) {
            SDL_PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(TickPeriodMs));
            const auto t0 = Clock::now();
            game.Tick();
            const auto t1 = Clock::now();
            const HostGame::Frame frame = game.TakeFrame(HostGame::Time{});
            const auto t2 = Clock::now();
            presenter.Present(frame.Picture, frame.Whole, frame.Parts);
            game.Shown();
            const auto t3 = Clock::now();
            sim += Micro(t0, t1), paint += Micro(t1, t2), show += Micro(t2, t3);
            ticks.push_back(Micro(t0, t3));
            spent += Micro(t0, t3);
        }
        st.SetIterationTime(spent / (last - first + 1) / 1e6);
    }
    const double n = double(ticks.size());
    std::nth_element(ticks.begin(), ticks.begin() + ticks.size() / 2, ticks.end());
    st.counters["sim_us"] = sim / n;
    st.counters["paint_us"] = paint / n;
    st.counters["show_us"] = show / n;
    st.counters["median_us"] = ticks[ticks.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // One pass each, as the window plays them: 100 and 156 ticks, five and
    // eight seconds with the sleeps.
    benchmark::RegisterBenchmark("WindowRhythm/Opening1-100/Sleep50ms", BM_WindowRhythm, 1, 100)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WindowRhythm/Fight265-420/Sleep50ms", BM_WindowRhythm, 265, 420)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
