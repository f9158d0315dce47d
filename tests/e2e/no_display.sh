#!/usr/bin/env bash
# Without a display the game says so in one line on stderr and ends with
# exit status 1: no window, no crash, and no game left running unseen.
. "$(dirname "$0")/lib.sh"

# A display number nobody serves.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# name | environment
cases=(
    "no display at all|-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"
    "an X display that is not there|-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:$free"
    "a Wayland display that is not there|-u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=none-such XDG_RUNTIME_DIR=$WORK"
    "a video driver that does not exist|-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none-such"
)
for c in "${cases[@]}"; do
    name=${c%%|*}
    read -r -a environment <<<"${c#*|}"
    timeout 10 env "${environment[@]}" "$KORVANE" >"$WORK/out" 2>"$WORK/err"
    refused "$name" $? 1 '^korvane: cannot open the display .*: .'
done
echo "ok"
