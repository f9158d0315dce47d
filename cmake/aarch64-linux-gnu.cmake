# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64
# libraries of Debian multiarch (dpkg --add-architecture arm64; scripts/deps.sh
# test installs both where they can be had), as the aarch64 preset builds it
# without the window:
#
#   scripts/build.sh aarch64
#
# The programs run on this machine under qemu-user: ctest and the test
# discovery go through CMAKE_CROSSCOMPILING_EMULATOR, and by hand it is
# `qemu-aarch64 build/aarch64/korvane-headless`. The arm64 C library and
# libraries sit in the machine's own /lib and /usr/lib/aarch64-linux-gnu, so the
# emulated program needs no separate root and reads the machine's own fonts
# and fontconfig configuration.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

find_program(KORVANE_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(KORVANE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVANE_QEMU_AARCH64})
endif()

# pkg-config and find_package see only the arm64 libraries, never the
# machine's own x86-64 ones.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
