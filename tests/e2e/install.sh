#!/usr/bin/env bash
# `cmake --install` puts the game where a desktop finds it: the program in
# bin, a valid .desktop entry in Game;StrategyGame;, and the icon, drawn from
# the Baraks, in the hicolor theme. The entry names the program by its whole
# path under the install's prefix, and each of its starts (the plain game,
# the assisted one, the largest scale that fits) opens the game's window
# with root's PATH, which holds neither that prefix nor /usr/games.
. "$(dirname "$0")/lib.sh"
need desktop-file-validate identify convert od xdotool xwininfo
build=$1
root="$WORK/root"

cmake --install "$build" --prefix "$root" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$WORK/install.log")"

[ -x "$root/bin/korvane" ] || fail "no program in bin"
entry="$root/share/applications/korvane.desktop"
[ -f "$entry" ] || fail "no .desktop entry"
desktop-file-validate "$entry" >"$WORK/validate" 2>&1 || fail "desktop-file-validate: $(cat "$WORK/validate")"
[ ! -s "$WORK/validate" ] || fail "desktop-file-validate warns: $(cat "$WORK/validate")"
grep -qx 'Categories=Game;StrategyGame;' "$entry" || fail "categories: $(grep Categories "$entry")"

# Each Exec as a desktop starts it, with root's PATH and nothing else of
# this shell's environment, on a screen where --scale auto picks 3.
start_x 2400x1600
rootpath=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
starts=0
while read -r size exec; do
    line=$(grep -x "Exec=$exec" "$entry") || fail "no start '$exec' in the entry: $(grep '^Exec=' "$entry")"
    KORVANE=env start_game -i PATH="$rootpath" DISPLAY="$DISPLAY" HOME="$WORK" sh -c "exec ${line#Exec=}"
    [ "$(client_size)" = "${size/x/ }" ] || fail "$exec: client area $(client_size), not $size"
    end_game TERM
    [ "$STATUS" -eq 0 ] || fail "$exec: exit status $STATUS after SIGTERM: $(cat "$WORK/game.err")"
    starts=$((starts + 1))
done <<EOF
530x340 $root/bin/korvane
530x340 $root/bin/korvane --assist
1590x1020 $root/bin/korvane --scale auto
EOF
[ "$(grep -c '^Exec=' "$entry")" -eq "$starts" ] || fail "the entry has starts not tried: $(grep '^Exec=' "$entry")"

# A prefix with a space in it is quoted in the entry as a desktop quotes an
# argument, and the game still starts.
spaced="$WORK/a games dir"
cmake --install "$build" --prefix "$spaced" >"$WORK/install.log" 2>&1 || fail "cmake --install: $(cat "$WORK/install.log")"
line=$(grep -m1 '^Exec=' "$spaced/share/applications/korvane.desktop")
[ "$line" = "Exec=\"$spaced/bin/korvane\"" ] || fail "the spaced prefix's entry: $line"
desktop-file-validate "$spaced/share/applications/korvane.desktop" || fail "the spaced prefix's entry does not validate"
KORVANE=env start_game -i PATH="$rootpath" DISPLAY="$DISPLAY" HOME="$WORK" sh -c "exec ${line#Exec=}"
end_game TERM

icon=$(sed -n 's/^Icon=//p' "$entry")

sizes=0
for png in "$root"/share/icons/hicolor/*/apps/"$icon".png; do
    [ -f "$png" ] || fail "no icon named $icon in the hicolor theme"
    dir=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(identify -format '%wx%h' "$png")" = "$dir" ] || fail "$png measures $(identify -format '%wx%h' "$png")"
    sizes=$((sizes + 1))
done
[ -f "$root/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no 48x48 icon"

# The 96 x 96 icon is the Baraks at twice its size on a transparent square:
# the corners clear, the middle drawn, and its pixels come in 2 x 2 blocks.
png="$root/share/icons/hicolor/96x96/apps/$icon.png"
cp "$png" "$WORK/icon.png"
alpha=$(convert "$png" -alpha extract -format '%[hex:p{0,0}] %[hex:p{48,48}]' info:)
[ "$alpha" = "00 FF" ] || [ "$alpha" = "000000 FFFFFF" ] || fail "icon transparency at corner and middle: $alpha"
[ "$(colours icon 96x96+0+0 | wc -w)" -ge 4 ] || fail "the icon is nearly plain: $(colours icon 96x96+0+0)"
[ "$(region icon 2x2+48+48 | sort -u | wc -l)" -eq 1 ] || fail "the icon's pixels are not doubled"
echo "ok: $starts starts, $sizes icon sizes"
