#!/usr/bin/env bash
# What the window shows after the first ticks, untouched: the green map with
# the rows the player's units have uncovered, black fog everywhere else, the
# black separator and the brown panel with its gold line.
. "$(dirname "$0")/lib.sh"
need xdotool import convert od
start_x
start_game

# The first tick paints the panel; the fog stays as it then is until a unit
# of the player moves.
wait_for 'shot open; [ "$(pixels open 500,330)" = 804000 ]' 5 || fail "no panel after the first ticks"
sleep 0.3
shot open

# region WxH+X+Y  expected colours (every colour of it, sorted)
expect=(
    "340x20+0+20    00ff00"   # row 1: ground, nothing on it
    "20x60+120+40   00ff00"   # column 6 of rows 2..4, uncovered by the left Baraks
    "40x40+40+40    00ff00"   # columns 2..3 of rows 2..3, left of that Baraks
    "100x20+40+80   00ff00"   # row 4, columns 2..6
    "100x20+180+80  00ff00"   # row 4, columns 9..13
    "40x60+0+40     000000"   # columns 0..1 of rows 2..4: fog
    "40x60+140+40   000000"   # columns 7..8
    "60x60+280+40   000000"   # columns 14..16
    "340x240+0+100  000000"   # rows 5..16, the enemy soldiers under it
    "1x340+340+0    000000"   # the separator
    "189x315+341+25 804000"   # the panel below the gold line: nothing selected
)
for e in "${expect[@]}"; do
    read -r geometry want <<<"$e"
    got=$(colours open "$geometry")
    [ "$got" = "$want" ] || fail "region $geometry shows $got, not $want"
done

# The gold line: yellow text on the brown at the top of the panel.
yellow=$(count open 189x25+341+0 ffff00)
[ "$yellow" -ge 20 ] || fail "the gold line has $yellow yellow pixels"
[ "$(pixels open 528,2)" = 804000 ] || fail "the gold line reaches the panel's right edge"

# The Footmen along the top row and the two Baraks are drawn over the ground.
[ "$(plain_cells open 0)" -eq 0 ] || fail "$(plain_cells open 0) cells of the top row show no Footman"
for b in "40x40+80+40" "40x40+220+40"; do
    [ "$(count open "$b" 00ff00)" -lt 1600 ] || fail "no Baraks at $b"
done

echo "ok"
