#!/usr/bin/env bash
# The player's download of the Windows build: a zip of the two programs
# (linked stripped), a short read-me of how to play, and the licences of all that
# is in them. The same tree gives the same bytes: every file dated
# SOURCE_DATE_EPOCH (else the last commit's date), stored in a fixed order
# with no owner, no extra timestamps and fixed permissions.
#   scripts/windows-zip.sh BUILD_DIR OUTPUT.zip
# The build runs it: cmake --build --preset windows --target korvane-zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd); out=$2
command -v zip >/dev/null || { echo "windows-zip: no zip (scripts/deps.sh windows installs it)" >&2; exit 1; }
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1767225600)}
stage=$build/zip/Trelmo-Korvane
rm -rf "$build/zip"; mkdir -p "$stage/licences"
cp "$build/korvane.exe" "$build/korvane-headless.exe" "$stage/"

# Text for Windows: CRLF line ends.
crlf() { sed 's/\r$//; s/$/\r/'; }
{
    cat <<'TEXT'
Trelmo Korvane for Windows

korvane.exe is the game: start it, and play against the computer's side on
its 17 x 17 map. korvane-headless.exe plays a scripted game without a
window (korvane-headless.exe --help says how). Both take --help and
--version; "korvane.exe --scale 2" shows the game twice as large, and
--record FILE and --replay FILE keep a game and play it back.

TEXT
    # The README's How to play, up to its words on Linux's own commands
    # (the manual page, this tree's builds).
    awk '/^## How to play/ {on = 1; print "How to play"; print "-----------"; next}
         on && /^## / {exit}
         on && /^(After `\.\/play\.sh`|`korvane --help`)/ {exit}
         on {print}' "$root/README.md" | tr -d '`'
    cat <<'TEXT'
The licences of the game and of what is built into it are in licences\.
TEXT
} | crlf >"$stage/README.txt"

# The game's own terms, as its copyright file has them.
awk '/^Files: \*$/ {on = 1} on && /^$/ {exit} on {print}' "$root/data/copyright" | crlf >"$stage/licences/Trelmo Korvane.txt"
crlf <"$root/data/font-licence.txt" >"$stage/licences/Liberation fonts (the glyphs).txt"
crlf <"$root/build/windows-sources/sdl2/LICENSE.txt" >"$stage/licences/SDL2.txt"
crlf <"$root/build/sources/libpng/LICENSE" >"$stage/licences/libpng.txt"
crlf <"$root/build/sources/zlib/LICENSE" >"$stage/licences/zlib.txt"
# The compiler's runtime (libstdc++, libgcc: the GPL with the GCC Runtime
# Library Exception) and mingw-w64's runtime and winpthreads, as Debian
# ships their terms.
{ cat /usr/share/doc/gcc-mingw-w64-base/copyright; echo; cat /usr/share/common-licenses/GPL-3; } |
    crlf >"$stage/licences/GCC runtime (libstdc++, libgcc).txt"
crlf </usr/share/doc/mingw-w64-x86-64-dev/copyright >"$stage/licences/mingw-w64 runtime and winpthreads.txt"

find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/*.exe
find "$stage" -exec touch -h -d "@$epoch" {} +
rm -f "$out"
(cd "$build/zip" && find Trelmo-Korvane -type f | LC_ALL=C sort |
    TZ=UTC zip -X -D -9 -q "$out.part" -@) && mv "$out.part" "$out"
