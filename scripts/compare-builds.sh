#!/usr/bin/env bash
# The same game from every build. Plays the project's fixed scripts
# (tests/scripts/*.txt, and the recordings of tests/recordings/*.txt) with
# other builds of the headless runner and requires of each what the native
# release build printed and drew, byte for byte: every dump, hash and frame.
#
#   scripts/compare-builds.sh [LEG...]     build, test and compare these legs
#                                          (default: clang O0 aarch64)
#   scripts/compare-builds.sh --outputs REFERENCE_DIR OTHER_DIR NAME
#                                          only compare two folders that
#                                          scripts/play-scripts.sh left
#
# The legs, each built into build/LEG without the window (KORVANE_WINDOW=OFF):
#   clang    clang++ at the release level
#   O0       g++ at -O0
#   aarch64  g++ for 64-bit ARM (cmake/aarch64-linux-gnu.cmake), run under
#            qemu-user; skipped, with one line saying why, on a machine
#            without the cross compiler, the arm64 libraries or qemu-user
# Each leg builds the runner and the test suite and runs the suite (but the
# window's tests and the benchmarks; under qemu also but the two long random
# sessions, unless KORVANE_QEMU_ALL_TESTS=1) before playing the scripts.
#
# The reference is the release build in build/ (KORVANE_REFERENCE=DIR for
# another build directory); everything played lands in build/compare/. A
# difference prints one line naming the build, the script, the script's line
# and the first field (the dump's key and index) or pixel (x, y) that
# differs, and the status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
reference=${KORVANE_REFERENCE:-build}
say() { echo "compare-builds: $*"; }

shopt -s nullglob
scripts=(tests/scripts/*.txt tests/recordings/*.txt)
shopt -u nullglob
if [ -n "${KORVANE_SCRIPTS:-}" ]; then read -r -a scripts <<<"$KORVANE_SCRIPTS"; fi
dupes=$(for s in "${scripts[@]}"; do basename "$s" .txt; done | sort | uniq -d)
if [ -n "$dupes" ]; then
    say "two scripts share the name $dupes; their outputs would overwrite each other" >&2
    exit 2
fi
export KORVANE_SCRIPTS="${scripts[*]}"

# The reference runner and the comparing program, built natively.
if [ ! -f "$reference/CMakeCache.txt" ]; then
    cmake -S . -B "$reference" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$reference" -j"$jobs" --target korvane-headless korvane-compare >/dev/null
compare=$(realpath "$reference/korvane-compare")

if [ "${1:-}" = "--outputs" ]; then
    [ $# -eq 4 ] || { echo "usage: $0 --outputs REFERENCE_DIR OTHER_DIR NAME" >&2; exit 2; }
    exec "$compare" "$4" "$2" "$3" "${scripts[@]}"
fi

legs=("$@")
[ ${#legs[@]} -gt 0 ] || legs=(clang O0 aarch64)

# ccache, where there is one, shared between clones: paths inside the tree
# are hashed relative to it.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
fi
# The levels of the release build (-O2) and of -O0, without the debug
# information nobody reads here, which only costs time.
common=(-DKORVANE_WINDOW=OFF -DKORVANE_TESTS=ON -DKORVANE_BENCH=OFF "${launcher[@]}")
release=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")

# Why a leg cannot be had on this machine, or nothing.
missing() {
    case $1 in
        clang) command -v clang++ >/dev/null || echo "no clang++" ;;
        O0) ;;
        aarch64)
            command -v aarch64-linux-gnu-g++ >/dev/null || { echo "no aarch64-linux-gnu-g++"; return; }
            command -v qemu-aarch64 >/dev/null || command -v qemu-aarch64-static >/dev/null ||
                { echo "no qemu-aarch64 (qemu-user)"; return; }
            for pc in freetype2 fontconfig libpng; do
                [ -f "/usr/lib/aarch64-linux-gnu/pkgconfig/$pc.pc" ] || { echo "no arm64 $pc (Debian multiarch)"; return; }
            done ;;
        *) echo "no such leg (clang, O0, aarch64)" ;;
    esac
}

configure() {
    case $1 in
        clang) cmake -S . -B build/clang -DCMAKE_CXX_COMPILER=clang++ "${release[@]}" "${common[@]}" ;;
        O0) cmake -S . -B build/O0 -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0" "${common[@]}" ;;
        aarch64) cmake -S . -B build/aarch64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
                     "${release[@]}" "${common[@]}" ;;
    esac
}

wrapper() {
    [ "$1" = aarch64 ] || return 0
    command -v qemu-aarch64 || command -v qemu-aarch64-static
}

out=build/compare
rm -rf "$out"; mkdir -p "$out"
start=$SECONDS
scripts/play-scripts.sh "$reference/korvane-headless" "$out/release"
say "release: ${#scripts[@]} scripts played in $((SECONDS - start)) s"

failed=()
for leg in "${legs[@]}"; do
    why=$(missing "$leg")
    if [ -n "$why" ]; then
        if [ "$why" = "no such leg (clang, O0, aarch64)" ]; then say "$leg: $why" >&2; exit 2; fi
        say "$leg: SKIPPED, $why on this machine (scripts/deps.sh test installs it where it can be had)"
        continue
    fi
    start=$SECONDS
    configure "$leg" >/dev/null
    cmake --build "build/$leg" -j"$jobs" >"build/$leg/build.log" 2>&1 ||
        { cat "build/$leg/build.log" >&2; say "$leg: the build failed" >&2; failed+=("$leg"); continue; }
    built=$((SECONDS - start)); start=$SECONDS
    # Under qemu the two long random sessions of the fast forms against the
    # plain ones would take half the leg's time; every other leg runs them.
    skip=()
    if [ "$leg" = aarch64 ] && [ -z "${KORVANE_QEMU_ALL_TESTS:-}" ]; then skip=(-E '^Equivalence\.RandomSessions'); fi
    if ! ctest --test-dir "build/$leg" -LE 'e2e|bench' "${skip[@]}" -j"$jobs" --output-on-failure >"build/$leg/test.log" 2>&1; then
        cat "build/$leg/test.log" >&2; say "$leg: its test suite failed" >&2; failed+=("$leg"); continue
    fi
    tested=$((SECONDS - start)); start=$SECONDS
    read -r -a wrap <<<"$(wrapper "$leg")"
    if ! scripts/play-scripts.sh "build/$leg/korvane-headless" "$out/$leg" "${wrap[@]}"; then
        say "$leg: a script did not play to its end" >&2; failed+=("$leg"); continue
    fi
    played=$((SECONDS - start))
    if ! "$compare" "$leg" "$out/release" "$out/$leg" "${scripts[@]}" >&2; then
        failed+=("$leg"); continue
    fi
    say "$leg: the same as the release build on ${#scripts[@]} scripts" \
        "(built in $built s, tests in $tested s, played in $played s)"
done

if [ ${#failed[@]} -gt 0 ]; then
    say "FAILED: ${failed[*]}" >&2
    exit 1
fi
