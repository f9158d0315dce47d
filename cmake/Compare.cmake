# korvane-compare: what two builds of the headless runner printed and drew
# for the same scripts, compared down to the first field or pixel that
# differs (scripts/compare-builds.sh plays the scripts and calls it).
add_library(korvane_compare STATIC tools/compare/Compare.cpp)
target_include_directories(korvane_compare PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(korvane_compare PUBLIC PkgConfig::LIBPNG)

add_executable(korvane-compare tools/compare/main.cpp)
target_link_libraries(korvane-compare PRIVATE korvane_compare)

if(TARGET korvane_tests)
  target_link_libraries(korvane_tests PRIVATE korvane_compare)
  # The comparison itself must fail on one altered byte of a dump or a frame.
  add_test(NAME CompareBuilds.OneAlteredByteIsFound
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/compare-altered.sh
                   $<TARGET_FILE:korvane-headless> $<TARGET_FILE:korvane-compare>)
  set_tests_properties(CompareBuilds.OneAlteredByteIsFound PROPERTIES TIMEOUT 120)
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    set_tests_properties(CompareBuilds.OneAlteredByteIsFound PROPERTIES ENVIRONMENT "KORVANE_EMULATOR=${emulator}")
  endif()
endif()
