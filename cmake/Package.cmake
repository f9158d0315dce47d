# The Debian package, made by CPack from the install rules: the game, its
# desktop entry and icons (cmake/Window.cmake), the runner (CMakeLists.txt),
# the manual pages, the software-centre metadata, and the copyright,
# changelog and README files.
#
# scripts/package.sh builds it the Debian way: the package preset (/usr
# prefix, the programs in games/) with dpkg-buildflags' hardening, into
# build/package/*.deb; tests/package/package.sh checks it.
#
# A plain `cmake --install` to any prefix installs the same files, the
# programs in KORVANE_INSTALL_BINDIR (bin/ unless told otherwise).

set(KORVANE_PACKAGE_NAME trelmo-korvane)
# Where the screenshot of data/screenshot.png is published for software
# centres, which fetch it from there.
set(KORVANE_HOMEPAGE "https://trelmo-korvane.example" CACHE STRING "The game's home page")
set(KORVANE_APP_ID org.trelmo.korvane)

# A stripped install (the package's, `cmake --install --strip`) also drops
# the compilers' notes that a plain strip keeps, as Debian's tools do.
foreach(program korvane korvane-headless)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KORVANE_INSTALL_BINDIR}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

# Manual pages, compressed as Debian's policy wants them: -n keeps the name
# and time out of the gzip header, so the same page gives the same bytes.
set(KORVANE_MAN_PAGES korvane.6 korvane-headless.6)
set(man_outputs)
foreach(page IN LISTS KORVANE_MAN_PAGES)
  set(in ${CMAKE_CURRENT_SOURCE_DIR}/man/${page})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND gzip -9n -c ${in} > ${out}
    DEPENDS ${in}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND man_outputs ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The changelog of the package, compressed the same way.
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/data/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
# The README, for a player who has only the installed game; compressed too,
# as Debian does with every document beyond a few kilobytes.
set(readme ${CMAKE_CURRENT_BINARY_DIR}/README.md.gz)
add_custom_command(OUTPUT ${readme}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/README.md > ${readme}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/README.md
  COMMENT "Compressing the README"
  VERBATIM)
add_custom_target(korvane-docs ALL DEPENDS ${man_outputs} ${changelog} ${readme})

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${KORVANE_PACKAGE_NAME})
install(FILES data/copyright ${changelog} ${readme} DESTINATION ${doc_dir})

# The metadata names the version and the home page, so it is written here.
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${KORVANE_APP_ID}.metainfo.xml)
configure_file(data/korvane.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The committed screenshot against what the runner draws now, like the
# sprite sheets against the art: a change of the picture asks for a new one.
if(KORVANE_TESTS)
  add_test(NAME Screenshot.CommittedScreenshotIsWhatTheRunnerDraws
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/screenshot.sh $<TARGET_FILE:korvane-headless>)
  set_tests_properties(Screenshot.CommittedScreenshotIsWhatTheRunnerDraws PROPERTIES
    LABELS assets SKIP_RETURN_CODE 77)
endif()

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORVANE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Trelmo Korvane developers")
set(CPACK_PACKAGE_CONTACT "The Trelmo Korvane developers <maintainers@trelmo-korvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small real-time strategy game on one fixed map")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Lead seventeen Footmen and two Baraks against a scripted enemy that\n"
  "marches on your fortresses. Select units by dragging over the map, send\n"
  "them to a cell or on an enemy, and train new Footmen for gold. Squares\n"
  "none of your units has seen stay black. The game runs in one small\n"
  "window, in ticks of 50 ms, and can be enlarged for large screens.\n"
  ".\n"
  "The package also holds korvane-headless, which plays scripted sessions\n"
  "without a window and prints the game's state or writes its picture.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KORVANE_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries come from the binaries (dpkg-shlibdeps). The panel's glyphs
# are built into the programs, rasterised from Liberation Serif: the font's
# package comes along with its licence.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
# Only what the install rules list goes in, and directories get the usual
# 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
