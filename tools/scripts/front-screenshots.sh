#!/usr/bin/env bash
# Plays tools/scripts/front-screens.script headless at 1080 x 1920 against the local web service
# and leaves the screenshots in build/screenshots/front-*.png. Usage:
#   tools/scripts/front-screenshots.sh [PRESET]      (default: release; it must be built)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
preset="${1:-release}"
bin="build/$preset/bin"
source tools/scripts/local-service.sh
start_local_service front-screenshots "$bin"
echo "front-screenshots: web service at $url"
mkdir -p build/screenshots
status=0
"$bin/donut" --headless --realtime --window 1080x1920 --seed 7 --data-dir "$data/game" \
  --service-url "$url" --host-log build/screenshots/front-host.log \
  --script tools/scripts/front-screens.script || status=$?
echo "front-screenshots: screenshots in $(pwd)/build/screenshots/ (front-*.png)"
exit "$status"
