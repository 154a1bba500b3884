#!/usr/bin/env bash
# The soak: the game plays LEVELS levels by itself headless without drawing (--autoplay
# --no-draw), under the leak build by default (the leak checker alone, which reports at the end;
# the asan build works too, but its allocator's own footprint grows by a few per cent over the
# first 50 levels), and compares the resident memory after level FROM with that after the last
# level (after level 2 with level 20 when LEVELS is 20). Builds the preset's program first.
# Leaves build/soak/<preset>-<levels>.json (the profile: the resident memory of every level) and
# .log; exit status 0 only when the game played every level, nothing leaked and the memory grew
# by less than 5 %. Usage:
#   tools/scripts/soak.sh [PRESET [LEVELS [FROM]]]   (default: leak 200 10)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
preset="${1:-leak}"
levels="${2:-200}"
from="${3:-10}"
out="build/soak"
mkdir -p "$out"
profile="$out/$preset-$levels.json"
log="$out/$preset-$levels.log"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
[[ -f "build/$preset/CMakeCache.txt" ]] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target donut donut_assets >/dev/null
echo "soak: $levels levels on the $preset build (about 0.2 s a level; the asan build 2 to 10 s)"
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" LSAN_OPTIONS="${LSAN_OPTIONS:-detect_leaks=1}" \
  nice "build/$preset/bin/donut" --headless \
  --seed 1 --data-dir "$data" --log-level info --autoplay --levels "$levels" --no-draw \
  --profile "$profile" >"$out/$preset-$levels.levels" 2>"$log" || status=$?
if [[ $status -ne 0 ]]; then
  echo "soak: the game ended with status $status (a leak report or where it stuck: $log)" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
rss() { grep -o "{\"level\": $1, .*\"rss_kib\": [0-9]*" "$profile" | grep -o '[0-9]*$'; }
first="$(rss "$from")"
last="$(rss "$levels")"
if [[ -z "$first" || -z "$last" ]]; then echo "soak: no memory figures in $profile" >&2; exit 1; fi
growth="$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.2f", (b - a) * 100 / a }')"
checked="no leak reported"
[[ "$preset" == asan || "$preset" == leak ]] || checked="no leak checker in this build"
echo "soak: resident after level $from: $first KiB, after level $levels: $last KiB" \
  "($growth %); $checked"
awk -v g="$growth" 'BEGIN { exit !(g < 5) }' || { echo "soak: memory grew by $growth %" >&2; exit 1; }
