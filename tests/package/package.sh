#!/usr/bin/env bash
# Checks the Debian package as Debian's tools and a player's machine see it:
#   tests/package/package.sh DEB      (scripts/package.sh prints its path)
# The control fields and the files, no build paths inside, lintian, the
# software-centre metadata, the manual pages, the screenshot against the
# packaged runner's own picture; then, as root, installed with apt-get, run,
# and removed without a trace.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(realpath "$1")
build=$(dirname "$deb")
package=trelmo-korvane
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-package.XXXXXX")
installed=0
cleanup() {
    [ "$installed" -eq 0 ] || dpkg --purge "$package" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in dpkg-deb lintian appstreamcli man groff identify compare; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh test)"
done

# The one version of the build, in the top-level project() call.
version=$(tr '\n' ' ' <"$root/CMakeLists.txt" | sed -nE 's/.*project\([^)]*VERSION[[:space:]]+([0-9][0-9.]*).*/\1/p')
[ -n "$version" ] || fail "no VERSION in the project() of CMakeLists.txt"

# --- The control fields ---------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }
while read -r name want; do
    [ "$(field "$name")" = "$want" ] || fail "$name is '$(field "$name")', not '$want'"
done <<EOF
Package $package
Section games
Version $version
Architecture $(dpkg --print-architecture)
EOF
depends=$(field Depends)
# The libraries with the lowest versions dpkg-shlibdeps found the binaries
# need, and the font the panel's glyphs were rasterised from (its licence).
for dep in 'fonts-liberation' 'libc6 (>= ' 'libsdl2-2.0-0 (>= ' 'libpng16-16 (>= '; do
    case ", $depends" in *", $dep"*) ;; *) fail "Depends lacks '$dep': $depends" ;; esac
done
top=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$root/data/changelog")
[ "$top" = "$version" ] || fail "data/changelog begins at version $top, the build is $version: add an entry"

# --- The files --------------------------------------------------------------
dpkg-deb --contents "$deb" >"$work/contents"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$work/contents" >&2 ||
    fail "files not owned by root/root"
awk '$1 !~ /^d/ { print $1, $6 }' "$work/contents" | sed 's| \./| /|' | sort -k2 >"$work/files"
sort -k2 >"$work/expected" <<EOF
-rwxr-xr-x /usr/games/korvane
-rwxr-xr-x /usr/games/korvane-headless
-rw-r--r-- /usr/share/applications/korvane.desktop
-rw-r--r-- /usr/share/doc/$package/changelog.gz
-rw-r--r-- /usr/share/doc/$package/README.md.gz
-rw-r--r-- /usr/share/doc/$package/copyright
-rw-r--r-- /usr/share/man/man6/korvane-headless.6.gz
-rw-r--r-- /usr/share/man/man6/korvane.6.gz
EOF
# The icons (their sizes are checked by tests/e2e/install.sh) and the one
# metadata file, whose name is its id.
grep -Ev ' /usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/korvane\.png$| /usr/share/metainfo/[a-z0-9.]+\.metainfo\.xml$' \
    "$work/files" | diff "$work/expected" - >&2 || fail "the package's files differ from the expected (< expected, > found)"
grep -q ' /usr/share/icons/hicolor/48x48/apps/korvane\.png$' "$work/files" || fail "no 48x48 icon"
[ "$(grep -c ' /usr/share/metainfo/' "$work/files")" -eq 1 ] || fail "not one metadata file: $(grep metainfo "$work/files")"
grep ' /usr/share/' "$work/files" | grep -v '^-rw-r--r-- ' >&2 && fail "data files not 0644"

# Nothing of the machine that built it: neither the source nor the build
# directory in any file, compressed or not (the programs' debugging
# information and __FILE__ are where such paths hide).
pkg="$work/root"
dpkg-deb --extract "$deb" "$pkg"
leaks=$(find "$pkg" -type f | while read -r f; do
    # (no grep -q: stopping at the first match would kill zcat, and the
    # pipeline would then count as no match)
    if zcat -f "$f" | grep -aF -e "$root" -e "$build" >/dev/null; then echo "${f#"$pkg"}"; fi
done)
[ -z "$leaks" ] || fail "build paths in: $leaks"

# --- lintian ----------------------------------------------------------------
# Errors and warnings fail; information and pedantic notes are shown.
status=0
lintian --info --pedantic --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian" >&2 || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings (above)"

# --- The software-centre metadata ---------------------------------------------
metainfo=$(ls "$pkg"/usr/share/metainfo/*.metainfo.xml)
id=$(basename "$metainfo" .metainfo.xml)
# Offline: what needs the network (that the home page and the screenshot's
# address answer) is left out; everything else is validated.
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream")"
grep -E '^[EW]:' "$work/appstream" >&2 && fail "appstreamcli validate warns"
tag() { sed -n "s|.*<$1[^>]*>\([^<]*\)</$1>.*|\1|p" "$metainfo"; }
[ "$(tag id)" = "$id" ] || fail "the metadata's id $(tag id) is not its file name $id"
launchable=$(tag launchable)
[ -f "$pkg/usr/share/applications/$launchable" ] || fail "the metadata launches $launchable, not in the package"
# Every start of the desktop entry names the game where the package put it:
# /usr/games is in no PATH of root's, nor of every desktop's.
execs=$(grep '^Exec=' "$pkg/usr/share/applications/$launchable")
[ "$(grep -c . <<<"$execs")" -eq 3 ] || fail "the desktop entry has not three Exec lines: $execs"
grep -v '^Exec=/usr/games/korvane\( \|$\)' <<<"$execs" && fail "an Exec of the desktop entry is not /usr/games/korvane"
for binary in $(tag binary); do
    [ -x "$pkg/usr/games/$binary" ] || fail "the metadata provides $binary, not in /usr/games"
done
image=$(tag image)
case "$image" in https://*/screenshot.png) ;; *) fail "the screenshot's address $image" ;; esac
size=$(sed -n 's|.*<image[^>]* width="\([0-9]*\)" height="\([0-9]*\)".*|\1x\2|p' "$metainfo")
[ "$(identify -format '%wx%h' "$root/data/screenshot.png")" = "$size" ] ||
    fail "data/screenshot.png is not $size as the metadata says"

# The screenshot is what the packaged runner draws for its script, every
# pixel doubled.
"$root/tests/package/screenshot.sh" "$pkg/usr/games/korvane-headless" || fail "the screenshot"

# --- The manual pages ---------------------------------------------------------
# Rendered as man and lintian render them, and by groff with every warning.
for page in "$pkg"/usr/share/man/man6/*.6.gz; do
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>"$work/man.err" >/dev/null ||
        fail "man -l $(basename "$page")"
    zcat "$page" | groff -ww -man -Tutf8 -z 2>>"$work/man.err"
    [ ! -s "$work/man.err" ] || fail "$(basename "$page") renders with warnings: $(cat "$work/man.err")"
done
# Every option a program's --help lists is in its manual page.
for program in korvane korvane-headless; do
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$pkg/usr/games/$program" --help 2>&1) ||
        fail "$program --help: $help"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$pkg/usr/share/man/man6/$program.6.gz" 2>/dev/null)
    options=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
    [ -n "$options" ] || fail "$program --help lists no option: $help"
    for option in $options; do
        grep -qF -- "$option" <<<"$text" || fail "$option of $program --help is not in its manual page"
    done
done

# --- Installed, run, removed --------------------------------------------------
# Left out where they cannot run, but never in CI (CI=true), where that fails.
skip() {
    [ "${CI:-}" = true ] && fail "$* (CI=true: nothing is skipped)"
    echo "skip: $*"
    exit 0
}
if [ "$(id -u)" -ne 0 ]; then
    skip "installing the package needs root; the install, run and removal checks did not run"
fi
status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
if [ -n "$status" ] && [ "$status" != not-installed ]; then
    skip "$package is $status on this machine already; the install, run and removal checks leave it alone"
fi
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(cat "$work/apt.log")"
dpkg -L "$package" >"$work/list"
grep -qx /usr/games/korvane "$work/list" || fail "dpkg -L lists no /usr/games/korvane"

for program in korvane korvane-headless; do
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "/usr/games/$program" --version 2>&1) ||
        fail "$program --version: $said"
    grep -qw -- "$version" <<<"$said" || fail "$program --version says '$said', the package is $version"
    [ "$(man -w "$program")" = "/usr/share/man/man6/$program.6.gz" ] || fail "man -w $program: $(man -w "$program" 2>&1)"
done
# The installed game loads all its libraries and says why it has no window.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 /usr/games/korvane 2>&1) && fail "korvane ran without a display"
grep -q '^korvane: cannot open the display' <<<"$said" || fail "korvane without a display: $said"
# The installed runner plays the same game as the one built.
printf 'tick 6000\ndump\n' | /usr/games/korvane-headless >"$work/installed.dump" || fail "the installed runner"
printf 'tick 6000\ndump\n' | "$build/korvane-headless" >"$work/built.dump"
cmp -s "$work/installed.dump" "$work/built.dump" || fail "the installed runner plays another game than the one built"

dpkg --purge "$package" >"$work/purge.log" 2>&1 || fail "dpkg --purge: $(cat "$work/purge.log")"
installed=0
status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "$package is $status after the purge"
# Every file gone; a directory that stays holds others' files or is theirs.
while read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        [ -n "$(ls -A "$path")" ] || dpkg-query -S "$path" >/dev/null 2>&1 || fail "empty directory $path left behind"
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "$path left behind"
    fi
done <"$work/list"
echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes, installed, run and removed"
