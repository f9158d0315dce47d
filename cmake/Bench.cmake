# The benchmarks (Google Benchmark) and the whole-game runner that is timed and
# counted under callgrind. Built with the tests, so that they keep compiling,
# or on their own with -DKORVANE_BENCH=ON (scripts/bench.sh); run by
# scripts/bench.sh, never by the tests.
option(KORVANE_BENCH "Build the benchmarks" ${KORVANE_TESTS})
if(KORVANE_BENCH)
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
endif()
