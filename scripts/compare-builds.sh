#!/usr/bin/env bash
# The same game from every build. Plays the project's fixed scripts
# (tests/scripts/*.txt, the recordings of tests/recordings/*.txt, and
# tests/compare/*.txt, the panel's bars at many values) with
# other builds of the headless runner and requires of each what the release
# build prints and draws, byte for byte: every dump, hash and frame.
#
#   scripts/compare-builds.sh [LEG...]     build, test and compare these legs
#                                          (default: dev clang O0 aarch64 web
#                                          windows)
#   scripts/compare-builds.sh --outputs REFERENCE_DIR OTHER_DIR NAME
#                                          only compare two folders laid out
#                                          as build/compare/LEG, one folder a
#                                          set that scripts/play-scripts.sh
#                                          left (scripts/, recordings/,
#                                          compare/)
#
# The reference is the release preset (build/release). The legs are presets
# of CMakePresets.json, each in build/LEG:
#   dev      the development build, as ./test.sh built it (-O2)
#   clang    clang++ at the release level
#   O0       g++ at -O0
#   aarch64  g++ for 64-bit ARM at the release level, run under qemu-user;
#            skipped, with one line saying why, on a machine without the
#            cross compiler, the arm64 libraries or qemu-user (in CI, with
#            CI=true, a leg whose tools are missing fails instead)
#   web      the runner compiled to WebAssembly by Debian's emscripten, as
#            the web page runs the game, run under node
#   windows  the runner for 64-bit Windows by Debian's mingw-w64, as the
#            player's zip holds it, run under wine (scripts/wine-run.sh)
# clang, O0, aarch64 and web leave the window out. clang and O0 build the runner
# and the test suite and run their test preset before playing the scripts;
# aarch64 builds only the runner, and with KORVANE_ARM_TESTS=1 the test suite
# too, which it runs under qemu (all but label slow); windows builds the
# runner and the unit tests that apply there (cmake/Tests.cmake), which it
# runs under wine.
#
# Everything played lands in build/compare/LEG/SET (SET: scripts, recordings,
# compare). A difference prints one line
# naming the build, the script, the script's line and the first field (the
# dump's key and index) or pixel (x, y) that differs, and the status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(scripts/build.sh --jobs)
say() { echo "compare-builds: $*"; }

# The sets of scripts, each played into a folder of its own (a recording
# may share its name with the script it was made from).
sets=()
for dir in tests/scripts tests/recordings tests/compare; do
    if compgen -G "$dir/*.txt" >/dev/null; then sets+=("$dir"); fi
done
count=0
for set in "${sets[@]}"; do files=("$set"/*.txt); count=$((count + ${#files[@]})); done

# The reference runner and the comparing program, built natively.
start=$SECONDS
scripts/build.sh release --target korvane-headless --target korvane-compare >/dev/null
compare=$root/build/release/korvane-compare

# Plays every set with a runner: play RUNNER OUTDIR [WRAPPER...]
play() {
    local runner=$1 dir=$2 set; shift 2
    for set in "${sets[@]}"; do
        KORVANE_SCRIPTS="$(echo "$set"/*.txt)" scripts/play-scripts.sh "$runner" "$dir/$(basename "$set")" "$@" || return 1
    done
}
# Compares every set: compare NAME REFERENCE_DIR OTHER_DIR
compare() {
    local status=0 set
    for set in "${sets[@]}"; do
        "$compare" "$1" "$2/$(basename "$set")" "$3/$(basename "$set")" "$set"/*.txt || status=1
    done
    return $status
}

if [ "${1:-}" = "--outputs" ]; then
    [ $# -eq 4 ] || { echo "usage: $0 --outputs REFERENCE_DIR OTHER_DIR NAME" >&2; exit 2; }
    compare "$4" "$2" "$3"
    exit
fi

legs=("$@")
[ ${#legs[@]} -gt 0 ] || legs=(dev clang O0 aarch64 web windows)

# The emulator for the ARM leg, one that runs, or nothing.
qemu() {
    local q
    for q in qemu-aarch64 qemu-aarch64-static; do
        q=$(command -v "$q") && "$q" --version >/dev/null 2>&1 && { echo "$q"; return; }
    done
    true
}

# Why a leg cannot be had on this machine, or nothing.
missing() {
    case $1 in
        dev | O0) ;;
        clang) command -v clang++ >/dev/null || echo "no clang++" ;;
        aarch64)
            command -v aarch64-linux-gnu-g++ >/dev/null || { echo "no aarch64-linux-gnu-g++"; return; }
            [ -n "$(qemu)" ] || { echo "no qemu-aarch64 (qemu-user)"; return; }
            for pc in freetype2 fontconfig libpng; do
                [ -f "/usr/lib/aarch64-linux-gnu/pkgconfig/$pc.pc" ] || { echo "no arm64 $pc (Debian multiarch)"; return; }
            done ;;
        web)
            command -v em++ >/dev/null || { echo "no em++ (emscripten)"; return; }
            command -v node >/dev/null || echo "no node" ;;
        windows)
            command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "no x86_64-w64-mingw32-g++-posix (mingw-w64)"; return; }
            command -v wine >/dev/null || { echo "no wine"; return; }
            [ -f build/windows-sources/sdl2/include/SDL.h ] || echo "no SDL2 sources in build/windows-sources" ;;
    esac
}
for leg in "${legs[@]}"; do
    case $leg in dev | clang | O0 | aarch64 | web | windows) ;; *) say "no leg $leg (dev, clang, O0, aarch64, web, windows)" >&2; exit 2 ;; esac
done

out=build/compare
rm -rf "$out"; mkdir -p "$out"
play build/release/korvane-headless "$out/release"
say "release: built and $count scripts played in $((SECONDS - start)) s"

failed=()
for leg in "${legs[@]}"; do
    why=$(missing "$leg")
    if [ -n "$why" ]; then
        if [ "${CI:-}" = true ]; then
            say "$leg: FAILED, $why on this machine (CI=true: no leg is skipped)" >&2
            failed+=("$leg"); continue
        fi
        say "$leg: SKIPPED, $why on this machine (scripts/deps.sh test installs it where it can be had)"
        continue
    fi
    start=$SECONDS
    log=$out/$leg.log
    built=0 tested=0
    step="the build"
    if [ "$leg" = dev ]; then
        # Built and tested by ./test.sh already; alone, only the runner.
        scripts/build.sh dev --target korvane-headless >"$log" 2>&1 && step=
        built=$((SECONDS - start))
    elif [ "$leg" = web ]; then
        # The runner alone: the test suite is the native one's.
        cmake --preset web >"$log" 2>&1 &&
            cmake --build build/web -j"$jobs" --target korvane-headless >>"$log" 2>&1 && step=
        built=$((SECONDS - start))
    elif [ "$leg" = windows ]; then
        # The runner and the test suite, run under wine; the window is
        # tested there by scripts/windows-e2e.sh.
        if scripts/build.sh windows --target korvane-headless --target korvane_tests >"$log" 2>&1; then
            built=$((SECONDS - start))
            step="the test suite"
            ctest --preset windows -j"$jobs" >>"$log" 2>&1 && step=
            tested=$((SECONDS - start - built))
        fi
    elif [ "$leg" = aarch64 ] && [ -z "${KORVANE_ARM_TESTS:-}" ]; then
        # Building and emulating the test suite for ARM would double the
        # whole comparison's time; the runner alone shows the game.
        scripts/build.sh aarch64 --target korvane-headless >"$log" 2>&1 && step=
        built=$((SECONDS - start))
    elif scripts/build.sh "$leg" >"$log" 2>&1; then
        built=$((SECONDS - start))
        step="the test suite"
        ctest --preset "$leg" -j"$jobs" >>"$log" 2>&1 && step=
        tested=$((SECONDS - start - built))
    fi
    if [ -n "$step" ]; then
        tail -n 40 "$log" >&2
        say "$leg: $step failed (all of it in $log)" >&2
        failed+=("$leg"); continue
    fi
    start=$SECONDS
    wrap=()
    runner=build/$leg/korvane-headless
    if [ "$leg" = aarch64 ]; then wrap=("$(qemu)"); fi
    if [ "$leg" = web ]; then wrap=(node); runner=build/web/korvane-headless.js; fi
    if [ "$leg" = windows ]; then wrap=("$root/scripts/wine-run.sh"); runner=build/windows/korvane-headless.exe; fi
    if ! play "$runner" "$out/$leg" "${wrap[@]}"; then
        say "$leg: a script did not play to its end" >&2; failed+=("$leg"); continue
    fi
    if ! compare "$leg" "$out/release" "$out/$leg" >&2; then
        failed+=("$leg"); continue
    fi
    say "$leg: the same as the release build on $count scripts" \
        "(built in $built s, tests in $tested s, played in $((SECONDS - start)) s)"
done

if [ ${#failed[@]} -gt 0 ]; then
    say "FAILED: ${failed[*]}" >&2
    exit 1
fi
