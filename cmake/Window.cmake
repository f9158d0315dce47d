# The game in its window (SDL2), its icon, and its installation as a desktop
# program: the binary, a .desktop entry and the icon in the hicolor theme.
if(WIN32)
  # On Windows: SDL2 from Debian's sources (cmake/WindowsSdl.cmake), no X.
  include(cmake/WindowsSdl.cmake)
else()
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  if(NOT TARGET PkgConfig::X11)
    pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  endif()
  pkg_check_modules(XEXT REQUIRED IMPORTED_TARGET xext xrender)
endif()

# The host: the window, its presenter, its icon, the pointers of --assist;
# what it does on the X connection past SDL is in XDisplay.cpp (on Windows
# there is none: NoX.cpp).
if(WIN32)
  korvane_layer(sdl
    SOURCES app/sdl/Presenter.cpp app/sdl/NoX.cpp app/sdl/Icon.cpp app/sdl/Pointers.cpp
      app/sdl/EndSignals.cpp app/sdl/Window.cpp app/sdl/Platform.cpp
    USES view host session assist cli
    LIBRARIES windows_sdl2)
else()
  korvane_layer(sdl
    SOURCES app/sdl/Presenter.cpp app/sdl/XScreen.cpp app/sdl/XDisplay.cpp app/sdl/Icon.cpp app/sdl/Pointers.cpp
      app/sdl/EndSignals.cpp app/sdl/Window.cpp app/sdl/Platform.cpp
    USES view host session assist cli
    LIBRARIES PkgConfig::SDL2 PkgConfig::X11 PkgConfig::XEXT)
endif()
add_executable(korvane app/sdl/main.cpp)
target_link_libraries(korvane PRIVATE sdl session record cli)
if(WIN32)
  target_link_libraries(korvane PRIVATE windows_sdl2main)
endif()
set_target_properties(korvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The icon is drawn from the Baraks sprite, so it follows the art.
add_executable(korvane-icon app/sdl/make_icon.cpp)
target_link_libraries(korvane-icon PRIVATE sdl)
if(WIN32)
  include(cmake/Windows.cmake)  # its icon, the manifests, the zip
  return()
endif()

# Whole multiples of the 40-pixel sprite where they fit, 32 sampled down.
set(KORVANE_ICON_SIZES 32 48 96 128 256)
set(KORVANE_ICONS)
foreach(size IN LISTS KORVANE_ICON_SIZES)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/korvane.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND korvane-icon ${size} ${icon}
    DEPENDS korvane-icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND KORVANE_ICONS ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(korvane-icons ALL DEPENDS ${KORVANE_ICONS})

install(TARGETS korvane RUNTIME DESTINATION ${KORVANE_INSTALL_BINDIR})
install(CODE "set(KORVANE_DESKTOP_IN \"${CMAKE_CURRENT_SOURCE_DIR}/data/korvane.desktop.in\")
  set(KORVANE_DESKTOP_BINDIR \"${KORVANE_INSTALL_BINDIR}\")
  set(KORVANE_DESKTOP_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT cmake/InstallDesktopEntry.cmake)
