#!/bin/sh
# Records and replays on the real program (a Release build):
#   1. a 20-minute headless bot run recorded: the record's size per minute and
#      what recording costs the run (the same run unrecorded beside it);
#   2. the record replayed headless: how fast, and that the traces are the same;
#   3. with --resume (takes a quarter of an hour): a window run (SDL's dummy
#      video) cut off at minute 15, continued at the next start: the wait from
#      "Continue run" to the player's control.
#
#   bench/replay_bench.sh build/release/horde [--resume]
set -eu
horde=${1:-build/release/horde}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/p1" "$work/p2" "$work/p3"
run="--headless --map 0 --seed 11 --seconds 1200 --bot kite --revive ad"

seconds() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['wall_seconds'])" "$1"; }

"$horde" $run --trace "$work/plain.jsonl" --report "$work/plain.json" --profile-dir "$work/p1" >/dev/null 2>&1
"$horde" $run --record "$work/run.rec" --trace "$work/rec.jsonl" --report "$work/rec.json" --profile-dir "$work/p2" >/dev/null 2>&1
"$horde" --headless --replay "$work/run.rec" --trace "$work/replay.jsonl" --report "$work/replay.json" \
    --profile-dir "$work/p3" >/dev/null 2>&1
bytes=$(stat -c %s "$work/run.rec")
game=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['game_seconds'])" "$work/rec.json")
echo "record: $bytes bytes for $game game seconds: $(python3 -c "print(round($bytes / ($game / 60) / 1024, 1))") KiB a minute"
echo "run unrecorded: $(seconds "$work/plain.json") s; recorded: $(seconds "$work/rec.json") s"
echo "replay headless: $(seconds "$work/replay.json") s ($(python3 -c "print(round($game / $(seconds "$work/replay.json")))")x the recorded pace)"
if cmp -s "$work/rec.jsonl" "$work/replay.jsonl"; then echo "traces: the same"; else echo "traces: DIFFER"; fi

if [ "${2:-}" = "--resume" ]; then
    mkdir -p "$work/w"
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    # The window run stops after 15 minutes of play without its result: its record is a cut-off run.
    "$horde" --window-size 540x960 --map 0 --seed 11 --bot kite --revive ad --test-ads --seconds 915 \
        --profile-dir "$work/w" >/dev/null 2>&1
    echo '[{"t": 1.5, "type": "key_down", "key": "enter"}, {"t": 1.6, "type": "key_up", "key": "enter"}]' >"$work/go.json"
    "$horde" --window-size 540x960 --ads none --seconds 2 --script "$work/go.json" --profile-dir "$work/w" \
        --report "$work/resume.json" >/dev/null 2>&1
    python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['resume']; print('continue run -> control: %s s for %d frames' % (r['wall_seconds'], r['frames']))" "$work/resume.json"
fi
