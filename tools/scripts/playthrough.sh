#!/usr/bin/env bash
# Lets the game play itself headless against the local web service, one level of each model
# (--autoplay --levels 2), and leaves in build/screenshots/: playthrough.mp4 (the video, 540 x
# 960 at 30 frames a second), autoplay/ (one picture of each screen and the captured donuts
# and box of each level) and playthrough-sheet.png (the screens' pictures on one sheet). Usage:
#   tools/scripts/playthrough.sh [PRESET]      (default: release; it must be built)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
preset="${1:-release}"
bin="build/$preset/bin"
out="build/screenshots"
source tools/scripts/local-service.sh
start_local_service playthrough "$bin"
mkdir -p "$out"
rm -rf "$out/autoplay"
echo "playthrough: two levels played by the game itself (a few minutes)"
"$bin/donut" --headless --seed 1 --data-dir "$data/game" --service-url "$url" \
  --log-level warning --autoplay --levels 2 --shots "$out/autoplay" \
  --video "$out/playthrough.mp4" | tee "$out/playthrough.json"
"$bin/donut-assets-sheet" --pictures "$out/playthrough-sheet.png" "$out"/autoplay/[0-9]*.png
here="$(pwd)/$out"
echo "playthrough: the video is $here/playthrough.mp4, the sheet of its screens" \
  "$here/playthrough-sheet.png (the pictures in $here/autoplay/, the level summaries in" \
  "$here/playthrough.json)"
