#!/usr/bin/env bash
# A replay taken over in the real window with --record: paused, sought to
# tick 400 and back, Return plays on there, and the game goes on live
# under the player's keys. The new recording holds the replay up to tick 400
# and then the live game: the runner plays it through every hash to the
# window's state at its close, and its state at tick 400 is the original
# recording's there.
. "$(dirname "$0")/lib.sh"
need xdotool import convert
rec="$(cd "$(dirname "$0")/../recordings" && pwd)/training.txt"
new="$WORK/new.txt"
start_x

# The recording up to its tick T and what follows that tick, then its hash.
hash_at() {
    { awk -v t="$2" '/^tick/ { n = NF > 1 ? $2 : 1; if (done == t) exit
                              run = t - done < n ? t - done : n; print "tick " run; done += run
                              if (run < n) exit; next }
                     /^hash/ { next } { print }' "$1"; echo hash; } | "$KORVANE_HEADLESS" | sed 's/^hash //'
}

mkfifo "$WORK/said"
exec 5<>"$WORK/said"
GAME_OUT="$WORK/said" start_game --replay "$rec" --record "$new"
IFS= read -r -t 10 line <&5 || fail "the game said nothing as the replay started"
xdotool mousemove --window "$WID" 170 100
xdotool key space Right Right Right Right Right Left End Home Right Right Right Right
sleep 0.5
IFS= read -r -t 10 line <&5 || fail "the game said nothing at End"
[ "$line" = "korvane: the replay is at its end after tick 1812; Return plays on" ] || fail "at End the game said: $line"
xdotool key Return
IFS= read -r -t 10 line <&5 || fail "the game said nothing at the take-over"
[ "$line" = "korvane: play on after tick 400 of the replay; the game is live" ] || fail "the game said: $line"
# Live: the keys are the game's again. `o` flips the sense of every
# unit's turn, a state the replay never had.
sleep 0.5
xdotool key o
sleep 1
"$KORVANE_WM_CLOSE" "$WID" || fail "could not send WM_DELETE_WINDOW"
wait_for gone 5 || fail "the game still runs 5 s after the close"
wait "$GAME_PID"
status=$?
GAME_PID=
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"

"$KORVANE_HEADLESS" "$new" >/dev/null 2>"$WORK/runner.err" || fail "the runner refuses the new recording: $(cat "$WORK/runner.err")"
echo "ok: korvane-headless passes the new recording, exit 0"
ticks=$(awk '/^tick/ {n += $2} END {print n}' "$new")
[ "$ticks" -gt 420 ] || fail "the new recording has $ticks ticks"
a=$(hash_at "$rec" 400) b=$(hash_at "$new" 400)
[ -n "$a" ] && [ "$a" = "$b" ] || fail "at tick 400 the original's hash is $a, the new recording's $b"
echo "ok: at tick 400 both recordings' hash is $a"
awk '/^tick/ {n += $2} /^key o$/ && n > 400 {found = 1} END {exit !found}' "$new" || fail "no live 'key o' after tick 400"
# And it counts: without the live key the game at the close is another.
grep -v -x 'key o' "$new" | "$KORVANE_HEADLESS" >/dev/null 2>&1
[ $? -eq 3 ] || fail "the new recording without its live key still holds"
echo "ok: the live part ($((ticks - 400)) ticks, the key o) follows the replay's 400 ticks"
