#!/usr/bin/env bash
# Kills the game's save code at random moments and checks the five save files as a set
# after each kill: none missing or torn, nothing left behind after the next start, the
# visit's books whole (Medal = PayOut - 3 x games, one medal-log point per 50 games), and
# the lifetime games ahead of the open visit's by exactly the settled visits' games, a
# figure that may only grow, and only when a visit was settled.
#   tests/crash/random_kills.sh CHILD KILLS [PARALLEL]
# CHECKER=OTHER_CHILD checks with another build's child (to judge the saves of an old one).
set -uo pipefail
child=$1 kills=$2 parallel=${3:-4}
checker=${CHECKER:-$child}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lane() {  # lane N COUNT: one data folder killed COUNT times
    local dir=$work/lane$1 count=$2 prev_settled=0 prev_visits=0 prev_settei=0 bad=0 i
    local finished=0 strays=0
    mkdir -p "$dir"
    for ((i = 0; i < count; i++)); do
        "$child" "$dir" day $((RANDOM * 32768 + RANDOM)) 2>/dev/null &
        local pid=$!
        sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", r / 32768 * 1.2 }')"
        kill -9 $pid 2>/dev/null
        wait $pid 2>/dev/null
        local line
        line=$("$checker" "$dir" check 0 2>"$dir.err")
        grep -q "finishing a save" "$dir.err" && finished=$((finished + 1))
        grep -q "temporary file left behind" "$dir.err" && strays=$((strays + 1))
        read -r verdict settled visits settei <<<"$line"
        if [ "$verdict" != ok ]; then
            echo "lane $1 kill $i: $line"; bad=$((bad + 1)); continue
        fi
        if [ "$settled" -lt "$prev_settled" ] ||
           { [ "$visits" -eq "$prev_visits" ] && [ "$settei" -ne 0 ] && [ "$settled" -ne "$prev_settled" ]; }; then
            echo "lane $1 kill $i: settled games $prev_settled -> $settled with visits $prev_visits -> $visits"
            bad=$((bad + 1))
        fi
        prev_settled=$settled prev_visits=$visits prev_settei=$settei
    done
    echo "lane $1: $count kills, $bad inconsistent; start-up finished $finished interrupted sets and" \
         "cleared temporaries after $strays; $prev_visits visits, $prev_settled settled games"
}

per=$(((kills + parallel - 1) / parallel))
for ((l = 0; l < parallel; l++)); do lane $l $per >"$work/out$l" & done
wait
cat "$work"/out*
! grep -q "kill [0-9]*:" "$work"/out*
