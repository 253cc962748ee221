#!/usr/bin/env bash
# Runs every fuzz target (or those named) for SECONDS each, from seed corpora built out of
# the generated resources, real save files and the runner's scripts. New inputs collect in
# FUZZ_DIR/corpus/TARGET; anything found lands in FUZZ_DIR/artifacts/TARGET/.
#   tools/fuzz/fuzz.sh FUZZ_DIR BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
fuzz_dir=$1 build_dir=$2 seconds=$3
shift 3
src=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$src/../.." && pwd)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(plist stores atlas audio_list run_script sound_header png)
res=$build_dir/resources

seed() {  # seed TARGET: fills corpus/TARGET once
    local t=$1 dir=$fuzz_dir/corpus/$1
    [ -d "$dir" ] && return
    mkdir -p "$dir"
    case $t in
    plist|atlas) find "$res" -name '*.plist' -exec cp -t "$dir" {} + ;;
    audio_list) cp "$res/audio.json" "$dir/" ;;
    png) for f in $(find "$res" -name '*.png' | head -40); do head -c 64 "$f" >"$dir/$(basename "$f")"; done ;;
    sound_header) for f in $(find "$res" -name '*.wav' -o -name '*.ogg' | head -40); do head -c 4096 "$f" >"$dir/$(basename "$f")"; done ;;
    run_script)
        local i=0
        for f in $(find "$root/tests" -name '*.script'); do { printf '\001'; cat "$f"; } >"$dir/script$((i++))"; done
        printf '\000--headless\000--data-dir\000/tmp/x\000--seconds\0002.5\000--window\000768x1024\000--seed\0009' >"$dir/flags" ;;
    stores)
        # Real saves: the files of a visit's first save, a bonus and a settlement.
        local saves
        saves=$(mktemp -d)
        for step in first bonus settle; do
            "$build_dir/tests/palmora-save-crash-child" "$saves" $step 7 2>/dev/null
            local k=0
            for name in File_Playing_Data File_Root_Data File_History_Data File_Mission_Data File_Vol File_Trick_Data File_Coin_Data; do
                [ -f "$saves/$name.plist" ] && { printf "\\$(printf '%03o' $k)"; cat "$saves/$name.plist"; } >"$dir/$step-$name"
                k=$((k + 1))
            done
        done
        rm -rf "$saves" ;;
    esac
}

# The stores target writes save files on every run: a RAM disk keeps that cheap.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
mkdir -p "$fuzz_dir/artifacts" "$fuzz_dir/logs"
status=0
for t in "${targets[@]}"; do
    seed "$t"
    mkdir -p "$fuzz_dir/artifacts/$t"
    echo "fuzz: $t for ${seconds}s"
    if ! "$fuzz_dir/tools/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$fuzz_dir/artifacts/$t/" "$fuzz_dir/corpus/$t" "$src/regressions/$t" \
        >"$fuzz_dir/logs/$t.log" 2>&1; then
        echo "fuzz: $t FOUND something: see $fuzz_dir/logs/$t.log and $fuzz_dir/artifacts/$t/"
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$fuzz_dir/logs/$t.log" | sed "s/^/fuzz: $t /" || true
done
exit $status
