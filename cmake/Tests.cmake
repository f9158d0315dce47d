# The tests, each with a label that says what kind it is, for `ctest -L` and
# `ctest -LE`:
#   unit    GoogleTest cases of tests/ that take a moment
#   slow    GoogleTest cases that take seconds (KORVANE_SLOW_TESTS below)
#   e2e     the real game in a private X server, and its installation
#           (cmake/E2E.cmake)
#   assets  the committed sprite sheets against the art (cmake/Assets.cmake),
#           the committed screenshot against the runner (cmake/Package.cmake)
#   fuzz    the fuzz targets over their seed corpus (cmake/Fuzz.cmake)
#   bench   one short run of each benchmark program (cmake/Bench.cmake)
if(NOT KORVANE_TESTS)
  return()
endif()
file(GLOB KORVANE_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
if(WIN32)
  # For Windows, GoogleTest from Debian's sources (libgtest-dev's
  # /usr/src/googletest), and the tests but those of the runner as a
  # program, of its frame files and of the files and pipes a recording and
  # a PNG file are written through, which are POSIX's (the comparison of
  # the builds plays every script with the Windows runner instead).
  set(INSTALL_GTEST OFF)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)  # GTest::gtest, GTest::gtest_main
  foreach(posix compare frame_file headless png replay replay_control web_recording)
    list(REMOVE_ITEM KORVANE_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/test_${posix}.cpp)
  endforeach()
else()
  find_package(GTest REQUIRED)
  list(REMOVE_ITEM KORVANE_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/test_frame_file_windows.cpp)
endif()
add_executable(korvane_tests ${KORVANE_TEST_SOURCES})
target_include_directories(korvane_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(korvane_tests PRIVATE host session record runner cli assist GTest::gtest GTest::gtest_main)
# The tests start the runner as a program of its own. In a cross build they
# start it through the emulator, by a small script standing in its place.
set(KORVANE_HEADLESS_FOR_TESTS "$<TARGET_FILE:korvane-headless>")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(KORVANE_HEADLESS_FOR_TESTS ${CMAKE_BINARY_DIR}/korvane-headless-emulated)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  file(GENERATE OUTPUT ${KORVANE_HEADLESS_FOR_TESTS}
    CONTENT "#!/bin/sh\nexec ${emulator} '$<TARGET_FILE:korvane-headless>' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
# Preloaded into the runner to play a file system without unnamed files
# (not through an emulator, which would take it for itself).
set(KORVANE_NO_TMPFILE_FOR_TESTS "")
if(NOT WIN32)
  add_library(korvane_no_tmpfile MODULE tests/shims/NoTmpfile.cpp)
  target_link_libraries(korvane_no_tmpfile PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(korvane_tests korvane_no_tmpfile)
  if(NOT (CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR))
    set(KORVANE_NO_TMPFILE_FOR_TESTS "$<TARGET_FILE:korvane_no_tmpfile>")
  endif()
endif()
target_compile_definitions(korvane_tests PRIVATE
  KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  KORVANE_HEADLESS="${KORVANE_HEADLESS_FOR_TESTS}"
  KORVANE_NO_TMPFILE="${KORVANE_NO_TMPFILE_FOR_TESTS}"
  KORVANE_VERSION="${PROJECT_VERSION}")
add_dependencies(korvane_tests korvane-headless)

include(GoogleTest)
# By cost: the cases that take more than two seconds in the slowest build
# that runs them, the O0 preset (seconds there, as ctest measured them).
set(KORVANE_SLOW_TESTS
  Equivalence.RandomSessionsOnACrowdedMap                  # 13.9
  Equivalence.RandomSessionsFromTheOpening                 # 12.2
  RandomPlayerTraining.StartsATrainingWhateverTheWindowIsAt # 4.2
  InvariantCheck.TheFastVerdictsAreTheRulesOneByOne        # 3.2
  Recordings.EveryCommittedRecordingHoldsToItsLastHash     # 2.1
)
list(JOIN KORVANE_SLOW_TESTS ":" KORVANE_SLOW_TESTS)
gtest_discover_tests(korvane_tests TEST_FILTER "-${KORVANE_SLOW_TESTS}"
                     DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
gtest_discover_tests(korvane_tests TEST_FILTER "${KORVANE_SLOW_TESTS}"
                     DISCOVERY_TIMEOUT 60 PROPERTIES LABELS slow)

if(KORVANE_WINDOW AND NOT WIN32)
  include(cmake/E2E.cmake)
endif()

# The web page's recording, held to the window's recorder (the rest of the
# page is tested in a browser: web/tests).
target_sources(korvane_tests PRIVATE web/TextRecording.cpp)
