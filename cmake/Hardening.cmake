# Builds that look for faults rather than play, each in a build directory of
# its own: scripts/sanitize.sh (build-asan/) and scripts/fuzz.sh (build-fuzz/).
#
#   KORVANE_SANITIZE  everything built with AddressSanitizer and
#                     UndefinedBehaviorSanitizer; the first report ends the run.
#   KORVANE_FUZZ      the same, plus coverage for libFuzzer, and the fuzz
#                     targets of fuzz/. Needs clang (CC=clang CXX=clang++).
option(KORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KORVANE_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(KORVANE_SANITIZE OR KORVANE_FUZZ)
  # Set at directory level, so that every target of the project gets them,
  # also those defined after this file.
  set(KORVANE_SANITIZER_FLAGS "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
  string(APPEND CMAKE_CXX_FLAGS " ${KORVANE_SANITIZER_FLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -fsanitize=address,undefined")
endif()

if(KORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVANE_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  string(APPEND CMAKE_CXX_FLAGS " -fsanitize=fuzzer-no-link")
  # The tick's passes compare slot against slot hundreds of thousands of
  # times; tracing each comparison would make a tick six times slower and
  # tells the fuzzer nothing the edge coverage does not. The script reader
  # keeps it, where it finds the command words.
  target_compile_options(korvane_core PRIVATE -fno-sanitize-coverage=trace-cmp)
  target_compile_options(korvane_view PRIVATE -fno-sanitize-coverage=trace-cmp)
  foreach(target korvane_fuzz_script korvane_fuzz_input)
    string(REPLACE "korvane_fuzz_" "" name ${target})
    add_executable(${target} fuzz/fuzz_${name}.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE korvane_app)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    # The target's own code, the checks of the World above all, is the
    # harness and not what is fuzzed: without coverage and address checks it
    # costs less, and it does not count its own branches as new ground. The
    # game's code it calls keeps both.
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link -fno-sanitize=address)
  endforeach()
endif()
