# The sprite sheets: the program in tools/ that draws them into assets/, the
# committed PNG files built into the view target as byte arrays (nothing is read
# from disk at run time), and a test that the committed sheets are exactly
# what the program draws. The glyphs of the game's font (assets/glyphs.txt,
# cmake/Glyphs.cmake) are built in the same way.
#
# Run as a script (cmake -DASSETS=dir -DOUTPUT=file -P Assets.cmake) this
# file writes the byte arrays; included from CMakeLists.txt it sets up the rest.

set(KORVANE_SHEETS
  KorvaneUnitsPng units.png
  KorvaneUnitsMaskPng units-mask.png
  KorvaneBaraksPng baraks.png
  KorvaneBaraksMaskPng baraks-mask.png
  KorvaneGlyphsTxt glyphs.txt)

if(CMAKE_SCRIPT_MODE_FILE)
  set(text "// Generated at build time from the files in assets/; do not edit.\n#include <cstddef>\n")
  list(LENGTH KORVANE_SHEETS n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET KORVANE_SHEETS ${i} symbol)
    list(GET KORVANE_SHEETS ${j} file)
    file(READ "${ASSETS}/${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
    string(APPEND text "\n// ${file}\nextern const unsigned char ${symbol}[] = {\n    ${bytes}\n};\n"
                       "extern const std::size_t ${symbol}Size = ${size};\n")
  endforeach()
  # Only touch the file when the sheets changed, so nothing rebuilds needlessly.
  if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
  endif()
  return()
endif()

# The art and the sheets drawn from it, a layer of their own that uses only
# the PNG files; the web page's build only has the committed sheets.
if(NOT EMSCRIPTEN)
  korvane_layer(tools
    SOURCES tools/Art.cpp tools/Sheets.cpp
    USES png)
  add_executable(korvane-sprites tools/main.cpp)
  target_link_libraries(korvane-sprites PRIVATE tools)
endif()

set(sheet_files)
list(LENGTH KORVANE_SHEETS n)
math(EXPR last "${n} - 1")
foreach(i RANGE 1 ${last} 2)
  list(GET KORVANE_SHEETS ${i} file)
  list(APPEND sheet_files "${CMAKE_CURRENT_SOURCE_DIR}/assets/${file}")
endforeach()

set(sheet_source "${CMAKE_CURRENT_BINARY_DIR}/generated/SpriteSheets.cpp")
add_custom_command(
  OUTPUT "${sheet_source}"
  COMMAND ${CMAKE_COMMAND} -DASSETS=${CMAKE_CURRENT_SOURCE_DIR}/assets -DOUTPUT=${sheet_source}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${sheet_files} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Building the sprite sheets and the glyphs into the program"
  VERBATIM)
target_sources(view PRIVATE "${sheet_source}")

if(EMSCRIPTEN)
  return()
endif()

# cmake --build --preset dev --target sprites: redraw assets/ and the contact sheet.
add_custom_target(sprites
  COMMAND korvane-sprites --out ${CMAKE_CURRENT_SOURCE_DIR}/assets
                          --contact ${CMAKE_CURRENT_BINARY_DIR}/contact.png
  COMMENT "Drawing assets/*.png and contact.png in the build directory"
  VERBATIM)

add_test(NAME SpriteSheets.CommittedSheetsAreWhatTheArtDraws
         COMMAND korvane-sprites --check ${CMAKE_CURRENT_SOURCE_DIR}/assets)
set_tests_properties(SpriteSheets.CommittedSheetsAreWhatTheArtDraws PROPERTIES LABELS assets)
