# What the Windows build adds to the programs: each one's manifest (file
# names and arguments in UTF-8), the window's icon drawn from the art (by
# korvane-icon, run under wine), and the zip a player downloads
# (cmake --build --preset windows --target korvane-zip: build/windows/korvane-windows.zip).
enable_language(RC)
set(KORVANE_MANIFEST ${CMAKE_SOURCE_DIR}/data/windows/korvane.manifest)
set(KORVANE_ICO ${CMAKE_BINARY_DIR}/icons/korvane.ico)
add_custom_command(OUTPUT ${KORVANE_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND korvane-icon --ico ${KORVANE_ICO}
  DEPENDS korvane-icon
  COMMENT "Drawing the program's icon")
foreach(program korvane korvane-headless)
  configure_file(${CMAKE_SOURCE_DIR}/data/windows/${program}.rc.in ${CMAKE_BINARY_DIR}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/${program}.rc)
endforeach()
set_source_files_properties(${CMAKE_BINARY_DIR}/korvane.rc PROPERTIES OBJECT_DEPENDS "${KORVANE_ICO};${KORVANE_MANIFEST}")
set_source_files_properties(${CMAKE_BINARY_DIR}/korvane-headless.rc PROPERTIES OBJECT_DEPENDS ${KORVANE_MANIFEST})
# A window of its own, with no console beside it.
target_link_options(korvane PRIVATE -mwindows)
# Stripped as they link (strip would set a date in the file anew).
target_link_options(korvane PRIVATE -s)
target_link_options(korvane-headless PRIVATE -s)

# The player's download, build/windows/korvane-windows.zip.
add_custom_target(korvane-zip
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows-zip.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/korvane-windows.zip
  DEPENDS korvane korvane-headless
  COMMENT "Packing build/windows/korvane-windows.zip"
  VERBATIM)
