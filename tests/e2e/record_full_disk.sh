#!/usr/bin/env bash
# A replay watched with --record onto a full disk (a tmpfs of 64 KB): End
# makes the recording of the whole replay, which does not fit; the file
# keeps what it held, whole lines, and a line on stderr says so. Home makes
# one that fits: it is written again, and the live game after Return goes
# on in it. The recording left behind passes the runner. Needs root for the
# mount.
. "$(dirname "$0")/lib.sh"
need xdotool mount umount
[ "$(id -u)" -eq 0 ] || skip "mounting a tmpfs needs root"
start_x

# A replay whose recording is some 300 KB: a key after every tick.
rec="$WORK/long.txt"
awk 'BEGIN { for (i = 0; i < 25000; i++) print "tick 1\nkey m" }' >"$rec"
disk="$WORK/disk"
mkdir "$disk"
mount -t tmpfs -o size=64k tmpfs "$disk" || skip "no tmpfs can be mounted here"
# The game goes before the disk can, and the disk before the work folder.
trap 'st=$?; [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
      GAME_PID=; umount "$disk" 2>/dev/null; (exit $st); cleanup' EXIT
new="$disk/new.txt"

mkfifo "$WORK/said"
exec 5<>"$WORK/said"
GAME_OUT="$WORK/said" start_game --replay "$rec" --record "$new"
IFS= read -r -t 10 line <&5 || fail "the game said nothing as the replay started"
xdotool mousemove --window "$WID" 170 100
sleep 1
xdotool key space
sleep 0.3
cp "$new" "$WORK/before.txt"
xdotool key End
wait_for 'grep -q "cannot write the recording" "$WORK/game.err"' 10 || fail "nothing said of the full disk: $(cat "$WORK/game.err")"
sleep 0.3
cmp -s "$new" "$WORK/before.txt" || fail "the jump changed what was written: $(wc -c <"$new") bytes, $(wc -c <"$WORK/before.txt") before"
"$KORVANE_HEADLESS" "$new" >/dev/null 2>"$WORK/runner.err" || fail "the runner refuses the recording after the jump: $(cat "$WORK/runner.err")"
echo "ok: End did not fit; the file kept its $(wc -c <"$new") bytes, and the runner passes them"
xdotool key Home
wait_for 'grep -q "is written again" "$WORK/game.err"' 10 || fail "the recording was not written again: $(cat "$WORK/game.err")"
xdotool key Return
IFS= read -r -t 10 line <&5 || fail "the game said nothing at the take-over"
sleep 1
xdotool key o
sleep 1
end_game close
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
sed 's/^/stderr: /' "$WORK/game.err"
[ "$(wc -l <"$WORK/game.err")" -eq 2 ] || fail "stderr is not the two lines"
"$KORVANE_HEADLESS" "$new" >/dev/null 2>"$WORK/runner.err" || fail "the runner refuses the recording: $(cat "$WORK/runner.err")"
grep -qx 'key o' "$new" || fail "the live game is not in the recording"
ls "$disk" | grep -vqx new.txt && fail "left on the disk: $(ls "$disk")"
echo "ok: written again from Home on; the live game in it; the runner passes it"
