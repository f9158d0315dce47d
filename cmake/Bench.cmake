# The benchmarks (Google Benchmark) and the whole-game runner that is timed and
# counted under callgrind. Built when the library is there; run by
# scripts/bench.sh, never by the tests.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_library(korvane_bench_scenarios STATIC bench/Scenarios.cpp)
  target_include_directories(korvane_bench_scenarios PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(korvane_bench_scenarios PUBLIC korvane_app)

  add_executable(korvane_bench bench/bench_tick.cpp)
  target_link_libraries(korvane_bench PRIVATE korvane_bench_scenarios benchmark::benchmark)

  add_executable(korvane-bench-game bench/run_game.cpp)
  target_link_libraries(korvane-bench-game PRIVATE korvane_bench_scenarios)
else()
  message(STATUS "Google Benchmark not found: no benchmarks")
endif()
