#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the dev preset
# (build/dev), then the sanitizer and fuzzing presets.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
scripts/build.sh dev
ctest --preset dev -j"$(scripts/build.sh --jobs)"
# The fixed scripts played by the dev, clang, -O0, 64-bit ARM (under qemu),
# WebAssembly (under node) and Windows (under wine) builds, each byte for
# byte what the release build prints and draws.
scripts/compare-builds.sh
# The window of the Windows build under wine, in an Xvfb of its own: the
# window's end-to-end tests that apply there (docs/windows.md).
scripts/windows-e2e.sh
# The web page in Debian's chromium: every recording played in the page, a
# game played there with the mouse and keys, held to the native runner.
scripts/web-tests.sh
# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# then half a minute of fuzzing for each fuzz target.
scripts/sanitize.sh
scripts/fuzz.sh 30
# The Debian package: built, inspected, and (as root) installed and removed.
deb=$(scripts/package.sh)
tests/package/package.sh "$deb"
