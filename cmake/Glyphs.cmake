# The glyph table of the game's font: view/GlyphTable.cpp is committed, so
# that no build needs a font or FreeType to draw text (the page in a browser
# among them). korvane-glyphs writes it from what FreeType rasterises of the
# font fontconfig offers, and a test holds the committed table to that.
korvane_layer(glyphtool
  SOURCES tools/glyphs/Rasterise.cpp
  USES view
  LIBRARIES PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
add_executable(korvane-glyphs tools/glyphs/main.cpp)
target_link_libraries(korvane-glyphs PRIVATE glyphtool)

# cmake --build --preset dev --target glyphs: write view/GlyphTable.cpp anew.
add_custom_target(glyphs
  COMMAND korvane-glyphs --out ${CMAKE_CURRENT_SOURCE_DIR}/view/GlyphTable.cpp
  COMMENT "Rasterising the game's font into view/GlyphTable.cpp"
  VERBATIM)

add_test(NAME Glyphs.CommittedTableIsWhatFreeTypeDraws
         COMMAND korvane-glyphs --check ${CMAKE_CURRENT_SOURCE_DIR}/view/GlyphTable.cpp)
set_tests_properties(Glyphs.CommittedTableIsWhatFreeTypeDraws PROPERTIES LABELS assets)
