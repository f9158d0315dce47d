# The libFuzzer targets of fuzz/ (KORVANE_FUZZ, clang; the sanitizers and the
# coverage are set for the whole project at the top). scripts/fuzz.sh runs
# each for a while; the tests here (label fuzz) replay the seed corpus once.
if(NOT KORVANE_FUZZ)
  return()
endif()
# The tick's passes compare slot against slot hundreds of thousands of
# times; tracing each comparison would make a tick six times slower and
# tells the fuzzer nothing the edge coverage does not. The script reader
# keeps it, where it finds the command words.
foreach(layer world sim input view)
  target_compile_options(${layer} PRIVATE -fno-sanitize-coverage=trace-cmp)
endforeach()
foreach(name script input)
  set(target korvane_fuzz_${name})
  add_executable(${target} fuzz/fuzz_${name}.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE session runner)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  # The target's own code, the checks of the World above all, is the
  # harness and not what is fuzzed: without coverage and the sanitizers, and
  # fully optimised, it costs less (its whole-array checks become vector
  # code), and it does not count its own branches as new ground. The game's
  # code it calls keeps coverage and both sanitizers.
  target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link -fno-sanitize=address,undefined -O3)
  add_test(NAME fuzz.${name}.corpus
           COMMAND ${target} -runs=0 ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(fuzz.${name}.corpus PROPERTIES LABELS fuzz
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endforeach()
