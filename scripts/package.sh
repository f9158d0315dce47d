#!/usr/bin/env bash
# Builds the Debian package: the package preset (the release build laid out
# for /usr with the programs in /usr/games) into build/package, compiled with
# Debian's hardening flags from dpkg-buildflags, then cpack -G DEB. Prints the
# path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/package
# The flags are read here, in the source directory, so that their
# -ffile-prefix-map makes the compiler write paths relative to it.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
scripts/build.sh package \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
ls "$PWD/$build"/*.deb
