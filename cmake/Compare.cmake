# korvane-compare: what two builds of the headless runner printed and drew
# for the same scripts, compared down to the first field or pixel that
# differs (scripts/compare-builds.sh plays the scripts and calls it). A tool
# for the developers, built with the tests or on its own.
korvane_layer(compare
  SOURCES tools/compare/Compare.cpp
  USES png script)
add_executable(korvane-compare EXCLUDE_FROM_ALL tools/compare/main.cpp)
target_link_libraries(korvane-compare PRIVATE compare)

if(TARGET korvane_tests)
  target_link_libraries(korvane_tests PRIVATE compare)
  add_dependencies(korvane_tests korvane-compare)
  # The comparison itself must fail on one altered byte of a dump or a frame
  # (a tool of the machine that compares the builds, so not a Windows one).
  if(NOT WIN32)
    add_test(NAME CompareBuilds.OneAlteredByteIsFound
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/compare-altered.sh
                     $<TARGET_FILE:korvane-headless> $<TARGET_FILE:korvane-compare>)
    set_tests_properties(CompareBuilds.OneAlteredByteIsFound PROPERTIES TIMEOUT 120 LABELS unit)
    if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
      list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
      set_tests_properties(CompareBuilds.OneAlteredByteIsFound PROPERTIES ENVIRONMENT "KORVANE_EMULATOR=${emulator}")
    endif()
  endif()
endif()
