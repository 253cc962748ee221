#!/bin/sh
# Instructions per game and per day of palmora-sim, and the share of them that opening a
# visit takes, counted exactly by callgrind (one worker, so the count does not depend on
# the machine's load).
#
#   bench/callgrind-sim.sh [BUILD_DIR] [DAYS]     (defaults: build, 200 days of setting 1)
#
# It also gives a normal game (one tick, with the booking of a bonus it wins) and a bonus
# game (one turn of AutoCounting) alone, each without the simulator's own listener body.
#
# Measured (RelWithDebInfo, 200 days): with the role list shuffled at every opened visit,
# 471 instructions a game, 4.92 M a day, opening 39.7 %; with palmora-sim's list left in
# build order, 297 a game, 3.10 M a day, opening 4.2 % (two 64 KB memsets, which callgrind
# counts a byte at a time). Later figures are in bench/README.md.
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
normal=$(sed -n 's/.*"normal_games": \([0-9]*\).*/\1/p' "$out/run.json" | head -n 1)
[ -n "$games" ] && [ -n "$normal" ] || {
    echo "callgrind-sim: no game count in the run's output" >&2; cat "$out/valgrind.log" >&2; exit 1; }

total=0
open=0
tick=0
bonus=0
for f in "$out"/cg.*; do
    t=$(callgrind_annotate "$f" 2>/dev/null | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
    [ -n "$t" ] || continue
    total=$((total + t))
    # Inclusive cost of opening a visit (the role list built, mode and ceiling drawn).
    o=$(callgrind_annotate --inclusive=yes "$f" 2>/dev/null |
        sed -n 's/^ *\([0-9,]*\) .*machine::Visit::startNew.*/\1/p' | head -n 1 | tr -d ,)
    open=$((open + ${o:-0}))
    # A normal game is one tick (ChoiceFlag, with the booking of a won bonus), a bonus game
    # one turn of AutoCounting's loop; both inclusive, less the simulator's own listener
    # (gamePlayed), which counts what the game does not.
    # Read from the profile itself: a function's cost lines and the inclusive cost of each
    # call it makes.
    set -- $(awk '
        function name(s,   id, rest) {
            id = s; sub(/\).*/, "", id); sub(/^\(/, "", id)
            rest = s; if (sub(/^\([0-9]+\) /, "", rest)) names[id] = rest
            return names[id]
        }
        /^fn=/ { fn = name(substr($0, 4)); mine = fn ~ /GameCycle::(ChoiceFlag|AutoCounting)\(/; next }
        /^cfn=/ { cfn = name(substr($0, 5)); next }
        /^calls=/ { call = 1; next }
        /^[0-9+*-]/ {
            if (mine) { cost[fn] += $NF; if (call && cfn ~ /gamePlayed/) cost[fn] -= $NF }
            call = 0
        }
        END {
            for (f in cost) {
                if (f ~ /ChoiceFlag/) tick += cost[f]
                else bonus += cost[f]
            }
            printf "%d %d\n", tick, bonus
        }' "$f")
    tick=$((tick + ${1:-0}))
    bonus=$((bonus + ${2:-0}))
done

awk -v total="$total" -v open="$open" -v games="$games" -v normal="$normal" -v days="$days" \
    -v tick="$tick" -v bonus="$bonus" 'BEGIN {
    printf "palmora-sim, setting 1, %d days (%d games), one worker, all processes counted\n", days, games
    printf "instructions per game      %10.1f\n", total / games
    printf "instructions per day       %10.0f\n", total / days
    printf "opening a visit, per day   %10.0f  (%.1f%% of all)\n", open / days, 100 * open / total
    printf "per normal game            %10.1f  (a tick and the booking of its bonus; the listener not counted)\n", tick / normal
    printf "per bonus game             %10.1f  (without reels; the listener not counted)\n", bonus / (games - normal)
}'
