#!/usr/bin/env bash
# A replay in the real window kept at its end: End, then Home shows the
# runner's frame of tick 0; played to the end (at 16x), then Left shows the
# frame of the tick 100 before it; Return at the end and the game is live,
# the box gone; a replay whose hash does not hold says so in the box, in
# its warning ink (ff7040), which a replay whose hashes hold never shows.
. "$(dirname "$0")/lib.sh"
need xdotool import convert md5sum
rec="$(cd "$(dirname "$0")/../recordings" && pwd)/window.txt"
ticks=$(awk '/^tick/ {n += NF > 1 ? $2 : 1} END {print n}' "$rec")
start_x

BOX="rectangle 341,224 529,339"
masked() { convert "$1" -alpha off -fill black -draw "$BOX" -depth 8 rgb:- | md5sum | cut -c1-32; }
whole() { convert "$1" -alpha off -depth 8 rgb:- | md5sum | cut -c1-32; }
# The recording up to its tick T, with what follows that tick, without its hash lines.
prefix() {
    awk -v t="$2" '/^tick/ { n = NF > 1 ? $2 : 1; if (done == t) exit
                            run = t - done < n ? t - done : n; print "tick " run; done += run
                            if (run < n) exit; next }
                   /^hash/ { next } { print }' "$1"
}
for t in 0 $((ticks - 100)); do
    { prefix "$rec" $t; echo "frame $WORK/t$t.png"; } | "$KORVANE_HEADLESS" >/dev/null || fail "no frame of tick $t"
done
{ cat "$rec"; for ((j = 0; j <= 60; j++)); do echo "frame $WORK/live$j.png"; echo tick; done; } |
    "$KORVANE_HEADLESS" >/dev/null || fail "no frames after the replay"
shows() {
    local want
    want=$(masked "$WORK/t$1.png")
    wait_for 'shot now; [ "$(masked "$WORK/now.png")" = "$want" ]' 5 || fail "the window does not show tick $1 ($2)"
    echo "ok: $2: the window shows the runner's frame of tick $1"
}
warned() { count "$1" 189x116+341+224 ff7040; }

mkfifo "$WORK/said"
exec 5<>"$WORK/said"
GAME_OUT="$WORK/said" start_game --replay "$rec"
IFS= read -r -t 10 line <&5 || fail "the game said nothing as the replay started"
xdotool mousemove --window "$WID" 170 100
end_line="korvane: the replay is at its end after tick $ticks; Return plays on"
at_end() {
    IFS= read -r -t 20 line <&5 || fail "the replay did not reach its end ($1)"
    [ "$line" = "$end_line" ] || fail "$1: the game said: $line"
}
xdotool key End
at_end "End"
shot end
[ "$(warned end)" -eq 0 ] || fail "every hash held, yet the box has the warning's ink"
xdotool key Home
shows 0 "End, then Home"

xdotool key bracketright bracketright bracketright bracketright space
at_end "played at 16x"
xdotool key Left
shows $((ticks - 100)) "played to the end, then Left"

xdotool key End
at_end "End again"
xdotool key Return
IFS= read -r -t 10 line <&5 || fail "the game said nothing at Return"
[ "$line" = "korvane: play on after tick $ticks of the replay; the game is live" ] || fail "at Return the game said: $line"
sleep 0.5
shot live
found=
for ((j = 0; j <= 60; j++)); do [ "$(whole "$WORK/live.png")" = "$(whole "$WORK/live$j.png")" ] && found=$j && break; done
[ -n "$found" ] || fail "after Return the window (box and all) is none of the runner's frames of ticks $ticks to $((ticks + 60))"
echo "ok: Return at the end: the game live, the window the runner's frame of tick $((ticks + found)), no box"
end_game close
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"

# A hash that does not hold: on stderr, and in the box.
sed '0,/^hash [0-9a-f]\{16\}$/s//hash 0000000000000000/' "$rec" >"$WORK/bad.txt"
GAME_OUT="$WORK/said" start_game --replay "$WORK/bad.txt"
IFS= read -r -t 10 line <&5 || fail "the game said nothing as the bad replay started"
xdotool key End
IFS= read -r -t 20 line <&5 || fail "the bad replay did not reach its end"
wait_for 'grep -q "^line [0-9]*: the game.s hash is" "$WORK/game.err"' 5 || fail "stderr: $(cat "$WORK/game.err")"
wait_for 'shot bad; [ "$(warned bad)" -gt 20 ]' 5 || fail "the box does not show the bad hash ($(warned bad) pixels of its ink)"
echo "ok: the bad hash on stderr ($(head -c 60 "$WORK/game.err")...) and $(warned bad) pixels of the warning in the box"
end_game close
exit 0
