#!/usr/bin/env bash
# The comparison of two builds must fail on one altered byte, and say where:
# a small session is played once, copied, and the copy altered by one byte in
# a dump and then in a frame; korvane-compare (what scripts/compare-builds.sh
# runs on every leg) must pass
# the untouched copy and name the build, the script, the line and the first
# difference of each altered one.
#   tests/compare-altered.sh RUNNER COMPARE
# KORVANE_EMULATOR, when set, runs both programs (a cross build's).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$1; compare=$2
read -r -a emulator <<<"${KORVANE_EMULATOR:-}"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/session.txt" <<'SCRIPT'
# Two dumps and a frame.
tick 3
dump

frame opening.png
tick 2
dump
SCRIPT
KORVANE_SCRIPTS="$tmp/session.txt" "$root/scripts/play-scripts.sh" "$runner" "$tmp/a" "${emulator[@]}"

fails=0
check() {  # NAME EXPECTED_STATUS EXPECTED_MESSAGE
    local got status=0
    got=$(cd "$tmp" && "${emulator[@]}" "$compare" altered a "$1" session.txt 2>&1) || status=$?
    if [ "$status" -ne "$2" ] || [ "$got" != "$3" ]; then
        echo "$1: expected status $2 and"; echo "  $3"; echo "got status $status and"; echo "  $got"
        fails=1
    fi
}

cp -r "$tmp/a" "$tmp/same"
check same 0 ""

# The second dump, the fourth Footman's x: 60 becomes 69.
cp -r "$tmp/a" "$tmp/dump"
grep -q '^{"PosX":\[0,20,40,60,' "$tmp/dump/session/stdout"
sed -i '2s/^{"PosX":\[0,20,40,60,/{"PosX":[0,20,40,69,/' "$tmp/dump/session/stdout"
check dump 1 "altered: session.txt line 7 (dump): PosX[3]: 60 vs 69"

# One byte of the frame's compressed pixels, in the middle of the file.
cp -r "$tmp/a" "$tmp/frame"
png=$tmp/frame/session/opening.png
offset=$(( $(stat -c %s "$png") / 2 ))
byte=$(od -An -tu1 -j"$offset" -N1 "$png" | tr -d ' ')
printf "$(printf '\\%03o' $(( (byte + 1) % 256 )))" | dd of="$png" bs=1 seek="$offset" conv=notrunc status=none
got=$(cd "$tmp" && "${emulator[@]}" "$compare" altered a frame session.txt 2>&1) && { echo "frame: passed"; fails=1; }
case $got in
    "altered: session.txt line 5 (frame opening.png): not readable as a picture ("*"); first difference: byte $offset") ;;
    *) echo "frame: unexpected message: $got"; fails=1 ;;
esac

# The frame missing, and a dump line more.
cp -r "$tmp/a" "$tmp/less"
rm "$tmp/less/session/opening.png"
echo '{}' >>"$tmp/less/session/stdout"
check less 1 "altered: session.txt output line 3: 2 lines printed vs 3
altered: session.txt line 5 (frame opening.png): missing"

exit $fails
