# Cross build for 64-bit Windows with Debian's mingw-w64, the posix thread
# model (the win32 one of GCC 12 has no std::mutex nor std::thread), every
# program one static file:
#
#   scripts/build.sh windows
#
# SDL2, libpng and zlib are compiled from Debian's own source packages
# (scripts/deps.sh windows unpacks them); the programs run on this machine
# under wine: ctest and the test discovery go through
# CMAKE_CROSSCOMPILING_EMULATOR (scripts/wine-run.sh, a wine prefix of the tree's
# own, build/wine), and by hand it is `wine build/windows/korvane-headless.exe`.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file per program: the compiler's runtime and winpthreads inside, and
# no link date in the file, so that two builds of one tree are the same
# bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
