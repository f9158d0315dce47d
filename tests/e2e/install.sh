#!/usr/bin/env bash
# `cmake --install` puts the game where a desktop finds it: the program in
# bin, a valid .desktop entry in Game;StrategyGame;, and the icon, drawn from
# the Baraks, in the hicolor theme.
. "$(dirname "$0")/lib.sh"
need desktop-file-validate identify convert od
build=$1
root="$WORK/root"

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$WORK/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$WORK/install.log")"

[ -x "$root/usr/bin/korvane" ] || fail "no program in /usr/bin"
entry="$root/usr/share/applications/korvane.desktop"
[ -f "$entry" ] || fail "no .desktop entry"
desktop-file-validate "$entry" >"$WORK/validate" 2>&1 || fail "desktop-file-validate: $(cat "$WORK/validate")"
[ ! -s "$WORK/validate" ] || fail "desktop-file-validate warns: $(cat "$WORK/validate")"
grep -qx 'Categories=Game;StrategyGame;' "$entry" || fail "categories: $(grep Categories "$entry")"
grep -qx 'Exec=korvane' "$entry" || fail "the entry does not start korvane"
icon=$(sed -n 's/^Icon=//p' "$entry")

sizes=0
for png in "$root"/usr/share/icons/hicolor/*/apps/"$icon".png; do
    [ -f "$png" ] || fail "no icon named $icon in the hicolor theme"
    dir=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(identify -format '%wx%h' "$png")" = "$dir" ] || fail "$png measures $(identify -format '%wx%h' "$png")"
    sizes=$((sizes + 1))
done
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no 48x48 icon"

# The 96 x 96 icon is the Baraks at twice its size on a transparent square:
# the corners clear, the middle drawn, and its pixels come in 2 x 2 blocks.
png="$root/usr/share/icons/hicolor/96x96/apps/$icon.png"
cp "$png" "$WORK/icon.png"
alpha=$(convert "$png" -alpha extract -format '%[hex:p{0,0}] %[hex:p{48,48}]' info:)
[ "$alpha" = "00 FF" ] || [ "$alpha" = "000000 FFFFFF" ] || fail "icon transparency at corner and middle: $alpha"
[ "$(colours icon 96x96+0+0 | wc -w)" -ge 4 ] || fail "the icon is nearly plain: $(colours icon 96x96+0+0)"
[ "$(region icon 2x2+48+48 | sort -u | wc -l)" -eq 1 ] || fail "the icon's pixels are not doubled"
echo "ok: $sizes icon sizes"
