#!/usr/bin/env bash
# Pictures of every screen in a known state, and one sheet of them all:
#   tools/screens/screens.sh BUILD_DIR OUT_DIR
# Each script runs headless with a fresh copy of the fixture data and a fixed seed, so
# the same build gives the same pictures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
out=${2:-$build/screens}
mkdir -p "$out"
out=$(cd "$out" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {  # script, data overlay (or "")
    local name=$1 overlay=$2 data="$scratch/$1"
    mkdir -p "$data"
    cp "$here"/data/*.plist "$data"/
    if [ -n "$overlay" ]; then cp "$here/$overlay"/*.plist "$data"/; fi
    (cd "$out" && "$build/palmora" --headless --seed 3 --strict-assets --data-dir "$data" \
        --script "$here/$name.script" >"$scratch/$name.log" 2>&1) || {
        echo "screens: $name.script failed:" >&2
        cat "$scratch/$name.log" >&2
        return 1
    }
}

run screens ""
run bonus bonus-data
run closing closing-data
"$build/palmora-assetgen" --screens-sheet "$out/all-screens.png" "$out"/[0-9][0-9]-*.png
echo "screens: $(ls "$out"/[0-9][0-9]-*.png | wc -l) pictures and all-screens.png in $out"
