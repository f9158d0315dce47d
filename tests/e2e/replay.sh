#!/usr/bin/env bash
# A recording played back in the real window with --replay: the player's
# mouse and keys count for nothing while it plays, every hash of it holds,
# and the picture after its last tick is, pixel for pixel, the runner's
# frame at the same point. The recording is one made by record.sh.
. "$(dirname "$0")/lib.sh"
need xdotool import convert od md5sum
rec="$(cd "$(dirname "$0")/../recordings" && pwd)/window.txt"
ticks=$(awk '/^tick/ {n += $2} END {print n}' "$rec")
start_x
xdotool mousemove 799 599  # the pointer off the window until the test moves it

# The game's stdout comes through a pipe, read the moment it speaks.
mkfifo "$WORK/said"
exec 5<>"$WORK/said"
GAME_OUT="$WORK/said" start_game --replay "$rec"

# The player's input, early in the replay: none of it may count.
xdotool mousemove --window "$WID" 10 10 mousedown 1 mousemove --window "$WID" 300 300 mouseup 1
xdotool key o
xdotool mousemove --window "$WID" 170 300 click 1
xdotool mousemove 799 599

IFS= read -r -t 10 line <&5 || fail "the game said nothing as the replay started"
[[ "$line" == "korvane: the replay's keys: "* ]] || fail "the game said first: $line"
IFS= read -r -t 60 line <&5 || fail "the replay did not end within a minute"
kill -STOP "$GAME_PID"
shot last
expected="korvane: the replay is over after tick $ticks; the game is live"
[ "$line" = "$expected" ] || fail "the game said: $line"
[ -s "$WORK/game.err" ] && fail "stderr: $(cat "$WORK/game.err")"
[ "$(convert "$WORK/last.png" -format '%wx%h' info:)" = 530x340 ] || fail "the screenshot is not the client area"

# The runner's frames after the recording's last tick and a few more (the
# game goes on live once the replay is over, so the screenshot may be of a
# tick later on a busy machine).
{
    cat "$rec"
    echo "frame $WORK/f0.png"
    for ((j = 1; j <= 40; j++)); do echo tick; echo "frame $WORK/f$j.png"; done
} >"$WORK/frames.txt"
"$KORVANE_HEADLESS" "$WORK/frames.txt" >/dev/null 2>"$WORK/runner.err" || fail "the runner: $(cat "$WORK/runner.err")"
rgb() { convert "$1" -alpha off -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
want=$(rgb "$WORK/last.png")
for ((j = 0; j <= 40; j++)); do
    if [ "$(rgb "$WORK/f$j.png")" = "$want" ]; then
        echo "ok: the window after tick $((ticks + j)) is the runner's frame of that tick ($j after the replay's last)"
        exit 0
    fi
done
fail "the window's picture is none of the runner's frames after tick $ticks and the 40 ticks after it"
