#!/usr/bin/env bash
# korvane --assist telling a new player what he would miss, in the real
# window: both Baraks set training, then a drag over them and the Footmen
# and `a` cancels both trainings; the box at the panel's foot says how many
# are selected (white) and that the trainings were cancelled (orange). The
# `a` then clicked on the own Baraks marks it in magenta.
. "$(dirname "$0")/lib.sh"
need xdotool import convert
start_x
start_game --assist
drag() {
    xdotool mousemove --window "$WID" "$1" "$2" mousedown 1 mousemove --window "$WID" $((($1 + $3) / 2)) $((($2 + $4) / 2)) \
        mousemove --window "$WID" "$3" "$4" mouseup 1
    sleep 0.2
}
box=189x52+341+288
drag 85 45 255 75  # both Baraks
xdotool key v
sleep 0.3
shot training
[ "$(count training "$box" ffa000)" -eq 0 ] || fail "a note in the warning colour before anything was lost"
drag 2 3 335 75  # the Footmen and both Baraks
xdotool key a
sleep 0.3
shot cancelled
[ "$(count cancelled "$box" ffa000)" -gt 20 ] || fail "no note in the warning colour in the box"
[ "$(count cancelled "$box" ffffff)" -gt 20 ] || fail "no count of the selected in the box"
xdotool mousemove --window "$WID" 100 60 click 1
sleep 0.15
shot marked
[ "$(count marked 48x48+76+36 ff00ff)" -gt 100 ] || fail "no magenta mark round the own Baraks"
echo "the note: $(count cancelled "$box" ffa000) orange pixels; the mark: $(count marked 48x48+76+36 ff00ff) magenta"
end_game close
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
if [ -s "$WORK/game.err" ]; then fail "stderr: $(cat "$WORK/game.err")"; fi
