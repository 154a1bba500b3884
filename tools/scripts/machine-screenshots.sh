#!/usr/bin/env bash
# Plays the machine scripts headless (a first start, the model selection, the machine to order,
# the dough station) and leaves the screenshots in build/screenshots/machine-*.png: at 1080 x 1920
# the whole run for a plain order (seed 2) and for a chocolate order (seed 3,
# build/screenshots/chocolate/), and the machine at the dough step at 1080 x 2340
# (build/screenshots/tall/) and below a 100-pixel notch (build/screenshots/notch/). Usage:
#   tools/scripts/machine-screenshots.sh [PRESET]   (default: release; it must be built)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root="$(pwd)"
preset="${1:-release}"
bin="$root/build/$preset/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
scripts="$root/tools/scripts"
cat "$scripts/machine-front.script" "$scripts/machine-order.script" \
  "$scripts/machine-dough.script" >"$work/machine.script"
cat "$scripts/machine-front.script" "$scripts/machine-order.script" >"$work/layout.script"

status=0
# play DIR SCRIPT SEED [OPTIONS...]: one headless run with its screenshots in DIR.
play() {
  local dir="$1" script="$2" seed="$3"
  shift 3
  mkdir -p "$dir"
  (cd "$dir" && "$bin/donut" --headless --seed "$seed" --log-level error \
    --data-dir "$work/data-$(basename "$dir")" --script "$script" "$@") || status=$?
}
out="$root/build/screenshots"
play "$out" "$work/machine.script" 2 --window 1080x1920
play "$out/chocolate" "$work/machine.script" 3 --window 1080x1920
play "$out/tall" "$work/layout.script" 2 --window 1080x2340
play "$out/notch" "$work/layout.script" 2 --window 1080x1920 --safe-top 100
echo "machine-screenshots: screenshots in $out/ (machine-*.png, chocolate/, tall/, notch/)"
exit "$status"
