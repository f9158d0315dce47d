# The glyphs of the game's font: assets/glyphs.txt is committed and built
# into the program (cmake/Assets.cmake), so that no build needs a font or
# FreeType to draw text (the page in a browser among them). korvane-glyphs
# writes it from what FreeType rasterises of the font fontconfig offers, and
# a test holds the committed glyphs to that where this machine has the
# FreeType and the font version the file names; elsewhere it says that it did
# not compare and counts as skipped (in CI, with CI=true, as failed).
korvane_layer(glyphtool
  SOURCES tools/glyphs/Rasterise.cpp
  USES view
  LIBRARIES PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
add_executable(korvane-glyphs tools/glyphs/main.cpp)
target_link_libraries(korvane-glyphs PRIVATE glyphtool)

# cmake --build --preset dev --target glyphs: write assets/glyphs.txt anew.
add_custom_target(glyphs
  COMMAND korvane-glyphs --out ${CMAKE_CURRENT_SOURCE_DIR}/assets/glyphs.txt
  COMMENT "Rasterising the game's font into assets/glyphs.txt"
  VERBATIM)

add_test(NAME Glyphs.CommittedGlyphsAreWhatFreeTypeDraws
         COMMAND korvane-glyphs --check ${CMAKE_CURRENT_SOURCE_DIR}/assets/glyphs.txt)
set_tests_properties(Glyphs.CommittedGlyphsAreWhatFreeTypeDraws PROPERTIES LABELS assets SKIP_RETURN_CODE 77)
