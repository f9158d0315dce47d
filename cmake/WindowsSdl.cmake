# SDL2 for the Windows build, compiled from Debian's own source package
# (scripts/deps.sh windows unpacks it into build/windows-sources/sdl2 with
# Debian's patches applied) by SDL's own CMake, static, with only what the
# window uses: video and its events, threads and timers; no sound, no
# joysticks, no accelerated renderers (the game draws its own picture on the
# window's surface).
include(ExternalProject)
set(KORVANE_WINDOWS_SOURCES ${CMAKE_SOURCE_DIR}/build/windows-sources CACHE PATH
    "Where scripts/deps.sh windows unpacked Debian's SDL2 sources")
set(sdl_source ${KORVANE_WINDOWS_SOURCES}/sdl2)
if(NOT EXISTS ${sdl_source}/include/SDL.h)
  message(FATAL_ERROR "No SDL2 sources in ${KORVANE_WINDOWS_SOURCES}: scripts/deps.sh windows fetches them")
endif()
set(sdl_prefix ${CMAKE_BINARY_DIR}/sdl2)
set(sdl_libraries ${sdl_prefix}/lib/libSDL2.a ${sdl_prefix}/lib/libSDL2main.a)
set(sdl_off)
foreach(option AUDIO JOYSTICK HAPTIC HIDAPI POWER SENSOR FILESYSTEM LOCALE MISC SHARED TEST
               DIRECTX XINPUT WASAPI RENDER_D3D OPENGL OPENGLES VULKAN DUMMYVIDEO OFFSCREEN DISKAUDIO DUMMYAUDIO)
  list(APPEND sdl_off -DSDL_${option}=OFF)
endforeach()
ExternalProject_Add(windows_sdl2_build
  SOURCE_DIR ${sdl_source}
  BINARY_DIR ${CMAKE_BINARY_DIR}/sdl2-build
  INSTALL_DIR ${sdl_prefix}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    # No path of this machine in the library (SDL's messages name their files).
    "-DCMAKE_C_FLAGS=-ffile-prefix-map=${sdl_source}=sdl2"
    -DSDL_STATIC=ON -DSDL_CCACHE=OFF -DSDL2_DISABLE_UNINSTALL=ON
    ${sdl_off}
  BUILD_BYPRODUCTS ${sdl_libraries}
  UPDATE_COMMAND "" PATCH_COMMAND ""
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
file(MAKE_DIRECTORY ${sdl_prefix}/include/SDL2)

add_library(windows_sdl2 INTERFACE)
add_dependencies(windows_sdl2 windows_sdl2_build)
target_include_directories(windows_sdl2 SYSTEM INTERFACE ${sdl_prefix}/include/SDL2)
target_link_libraries(windows_sdl2 INTERFACE ${sdl_prefix}/lib/libSDL2.a
  user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32 setupapi shell32)
# SDL's main for the window: the arguments in UTF-8 from the wide command line.
add_library(windows_sdl2main INTERFACE)
add_dependencies(windows_sdl2main windows_sdl2_build)
target_link_libraries(windows_sdl2main INTERFACE mingw32 ${sdl_prefix}/lib/libSDL2main.a windows_sdl2)
