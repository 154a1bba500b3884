#!/usr/bin/env bash
# The long monkey: seeded random events against the game headless, each seed in its own process
# and data folder (run side by side, at a low priority), against the local web service so that the
# exit dialog and the app wall show their icons. Each seed leaves build/monkey/seed-S.json (the
# events each screen got) and seed-S.log (the program's log; a broken check is at its end).
# Usage:
#   tools/scripts/monkey.sh [PRESET] [EVENTS] [SEED...]   (default: release 50000 1 2 3 4 5;
#                                                          the preset must be built)
# Exit status 0 when every seed ran all its events with every check holding, else 1.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
preset="${1:-release}"
events="${2:-50000}"
shift $(($# < 2 ? $# : 2))
seeds=("$@")
if [[ ${#seeds[@]} -eq 0 ]]; then seeds=(1 2 3 4 5); fi
bin="build/$preset/bin"
out="build/monkey"
source tools/scripts/local-service.sh
start_local_service monkey "$bin"
mkdir -p "$out"
echo "monkey: $events events for each of the seeds ${seeds[*]}, side by side"
pids=()
for seed in "${seeds[@]}"; do
  nice "$bin/donut" --headless --window 540x960 --seed "$seed" --data-dir "$data/game-$seed" \
    --pictures-dir "$data/pictures-$seed" --service-url "$url" --log-level warning \
    --monkey "$events" >"$out/seed-$seed.json" 2>"$out/seed-$seed.log" &
  pids+=($!)
done
status=0
for i in "${!seeds[@]}"; do
  seed="${seeds[$i]}"
  if wait "${pids[$i]}"; then
    echo "monkey: seed $seed: every check held: $(cat "$out/seed-$seed.json")"
  else
    status=1
    echo "monkey: seed $seed FAILED: $(tail -n 1 "$out/seed-$seed.log")"
  fi
done
exit $status
