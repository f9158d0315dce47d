# The benchmarks (Google Benchmark) and the whole-game runner that is timed and
# counted under callgrind. Built with the tests, so that they keep compiling,
# or on their own with KORVANE_BENCH (the bench preset, scripts/bench.sh),
# which times them; the tests only run each once, briefly (label bench),
# and assert no figure.
if(NOT KORVANE_BENCH)
  return()
endif()
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark not found: no benchmarks")
  return()
endif()

add_library(korvane_bench_scenarios STATIC bench/Scenarios.cpp)
target_include_directories(korvane_bench_scenarios PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(korvane_bench_scenarios PUBLIC session)

add_executable(korvane_bench bench/bench_tick.cpp)
target_link_libraries(korvane_bench PRIVATE korvane_bench_scenarios benchmark::benchmark)

add_executable(korvane-bench-game bench/run_game.cpp)
target_link_libraries(korvane-bench-game PRIVATE korvane_bench_scenarios)

# Seeking in an hour's replay; the game played at random comes from tests/.
add_executable(korvane_bench_seek bench/bench_seek.cpp)
target_link_libraries(korvane_bench_seek PRIVATE korvane_bench_scenarios record benchmark::benchmark)

# Going back in an hour's live game.
add_executable(korvane_bench_live bench/bench_live.cpp)
target_link_libraries(korvane_bench_live PRIVATE korvane_bench_scenarios record benchmark::benchmark)

# The window's tick in a real window, where the window is built.
if(TARGET sdl)
  add_executable(korvane_bench_window bench/bench_window.cpp)
  target_link_libraries(korvane_bench_window PRIVATE korvane_bench_scenarios sdl host benchmark::benchmark)
endif()

add_test(NAME bench.tick COMMAND korvane_bench --benchmark_min_time=0.001 --benchmark_filter=Tick)
add_test(NAME bench.game COMMAND korvane-bench-game painted 20)
add_test(NAME bench.seek COMMAND korvane_bench_seek --benchmark_min_time=0.001 --benchmark_filter=Seek/Step)
add_test(NAME bench.live COMMAND korvane_bench_live --benchmark_min_time=0.001 --benchmark_filter=LiveBack/LiveBack$)
set_tests_properties(bench.tick bench.game bench.seek bench.live PROPERTIES LABELS bench)
