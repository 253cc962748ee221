#!/bin/sh
# Instructions per game and per day of palmora-sim, and the share of them that opening a
# visit takes, counted exactly by callgrind (one worker, so the count does not depend on
# the machine's load).
#
#   bench/callgrind-sim.sh [BUILD_DIR] [DAYS]     (defaults: build, 200 days of setting 1)
#
# Measured (RelWithDebInfo, 200 days): with the role list shuffled at every opened visit,
# 471 instructions a game, 4.92 M a day, opening 39.7 %; with palmora-sim's list left in
# build order, 297 a game, 3.10 M a day, opening 4.2 % (two 64 KB memsets, which callgrind
# counts a byte at a time).
set -eu
build=${1:-build}
days=${2:-200}
sim="$build/palmora-sim"
[ -x "$sim" ] || { echo "callgrind-sim: no $sim (build first)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "callgrind-sim: valgrind is not installed" >&2; exit 2; }

out=$(mktemp -d /tmp/callgrind-sim-XXXXXX)
trap 'rm -rf "$out"' EXIT

# The worker is a forked child: follow it, and name each process's file by its pid.
valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$out/cg.%p" \
    "$sim" --setting 1 --visits "$days" --threads 1 --seed 1 --json >"$out/run.json" 2>"$out/valgrind.log"

games=$(sed -n 's/.*"games": \([0-9]*\).*/\1/p' "$out/run.json" | head -n 1)
[ -n "$games" ] || { echo "callgrind-sim: no game count in the run's output" >&2; cat "$out/valgrind.log" >&2; exit 1; }

total=0
open=0
for f in "$out"/cg.*; do
    t=$(callgrind_annotate "$f" 2>/dev/null | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
    [ -n "$t" ] || continue
    total=$((total + t))
    # Inclusive cost of opening a visit (the role list built and shuffled, mode and ceiling drawn).
    o=$(callgrind_annotate --inclusive=yes "$f" 2>/dev/null |
        sed -n 's/^ *\([0-9,]*\) .*machine::Visit::startNew.*/\1/p' | head -n 1 | tr -d ,)
    open=$((open + ${o:-0}))
done

awk -v total="$total" -v open="$open" -v games="$games" -v days="$days" 'BEGIN {
    printf "palmora-sim, setting 1, %d days (%d games), one worker, all processes counted\n", days, games
    printf "instructions per game      %10.1f\n", total / games
    printf "instructions per day       %10.0f\n", total / days
    printf "opening a visit, per day   %10.0f  (%.1f%% of all)\n", open / days, 100 * open / total
}'
