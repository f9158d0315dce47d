# The game for the web, by Debian's emscripten (the web preset; nothing is
# downloaded at build time, no emscripten port is used):
#   korvane-headless.js (+ .wasm)   the runner under node, the files of the
#                                   machine as its own (scripts/compare-builds.sh)
#   site/                           the page: index.html, its script, the game
#                                   as korvane.js and korvane.wasm, the font's
#                                   licence; a folder for any static web server
#   korvane.html                    the page as one file (korvane-html), to
#                                   play from the disk with nothing served
set(KORVANE_WASM_FLAGS -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB)

# The runner reads and writes the machine's files as the native one does.
# The loader cannot fetch() a path under node, so the module is compiled at
# once.
target_link_options(korvane-headless PRIVATE ${KORVANE_WASM_FLAGS}
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)

# The page's host: its recording kept as text, and the calls its script makes.
korvane_layer(web
  SOURCES web/TextRecording.cpp
  USES recording host session script assist cli)
set(site ${CMAKE_BINARY_DIR}/site)
add_executable(korvane-page web/Page.cpp)
target_link_libraries(korvane-page PRIVATE web)
target_compile_definitions(korvane-page PRIVATE KORVANE_VERSION="${PROJECT_VERSION}")
set_target_properties(korvane-page PROPERTIES OUTPUT_NAME korvane RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(korvane-page PRIVATE ${KORVANE_WASM_FLAGS}
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=Korvane -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=_malloc,_free --no-entry)

set(KORVANE_SITE_FILES index.html page.js page.css)
set(site_copies)
foreach(file IN LISTS KORVANE_SITE_FILES)
  add_custom_command(OUTPUT ${site}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${site}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file} VERBATIM)
  list(APPEND site_copies ${site}/${file})
endforeach()
add_custom_command(OUTPUT ${site}/font-licence.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/font-licence.txt ${site}/font-licence.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/data/font-licence.txt VERBATIM)
add_custom_target(site ALL DEPENDS ${site_copies} ${site}/font-licence.txt korvane-page)

# The page as one file: the same program linked with its module inside the
# loader (base64), and the site's pieces written into index.html.
get_target_property(page_sources korvane-page SOURCES)
get_target_property(page_libraries korvane-page LINK_LIBRARIES)
get_target_property(page_definitions korvane-page COMPILE_DEFINITIONS)
get_target_property(page_link_options korvane-page LINK_OPTIONS)
add_executable(korvane-page-one-file ${page_sources})
target_link_libraries(korvane-page-one-file PRIVATE ${page_libraries})
target_compile_definitions(korvane-page-one-file PRIVATE ${page_definitions})
target_link_options(korvane-page-one-file PRIVATE ${page_link_options} -sSINGLE_FILE=1)
set_target_properties(korvane-page-one-file PROPERTIES OUTPUT_NAME korvane
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/one-file)
find_program(KORVANE_NODE NAMES nodejs node REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/korvane.html
  COMMAND ${KORVANE_NODE} ${CMAKE_SOURCE_DIR}/web/one-file.mjs ${site}
    $<TARGET_FILE:korvane-page-one-file> ${CMAKE_BINARY_DIR}/korvane.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/one-file.mjs ${site_copies} ${site}/font-licence.txt korvane-page-one-file
  VERBATIM)
add_custom_target(korvane-html ALL DEPENDS ${CMAKE_BINARY_DIR}/korvane.html)

# The whole-game runner of the benchmarks under node, the same program as the
# native one, for the ratio of the two (scripts/measure-web.sh).
add_library(korvane_bench_scenarios STATIC bench/Scenarios.cpp)
target_include_directories(korvane_bench_scenarios PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(korvane_bench_scenarios PUBLIC session)
add_executable(korvane-bench-game EXCLUDE_FROM_ALL bench/run_game.cpp)
target_link_libraries(korvane-bench-game PRIVATE korvane_bench_scenarios)
target_link_options(korvane-bench-game PRIVATE ${KORVANE_WASM_FLAGS}
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
