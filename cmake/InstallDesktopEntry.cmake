# Run at the install (cmake --install, CPack): writes the desktop entry with
# the game's whole path under the install's own prefix, so that every Exec
# starts the game whatever the desktop's PATH (root's has no /usr/games).
# Set before it by the install rules: KORVANE_DESKTOP_IN, the template;
# KORVANE_DESKTOP_BINDIR and KORVANE_DESKTOP_DATADIR, as the build has them.
foreach(kind BINDIR DATADIR)
  set(dir "${KORVANE_DESKTOP_${kind}}")
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  set(${kind} "${dir}")
endforeach()

# A path of plain characters stands as it is; any other is quoted as a
# desktop entry quotes an argument, then escaped as its strings are.
set(KORVANE_EXEC "${BINDIR}/korvane")
if(KORVANE_EXEC MATCHES "[^A-Za-z0-9/._+-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" KORVANE_EXEC "${KORVANE_EXEC}")
  string(REPLACE "\\" "\\\\" KORVANE_EXEC "\"${KORVANE_EXEC}\"")
endif()
string(REPLACE "%" "%%" KORVANE_EXEC "${KORVANE_EXEC}")

set(entry "$ENV{DESTDIR}${DATADIR}/applications/korvane.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${KORVANE_DESKTOP_IN}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
