#!/usr/bin/env bash
# Plays tools/scripts/front-screens.script headless at 1080 x 1920 against the local web service
# and leaves the screenshots in build/screenshots/front-*.png. Usage:
#   tools/scripts/front-screenshots.sh [PRESET]      (default: release; it must be built)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
preset="${1:-release}"
bin="build/$preset/bin"
data="$(mktemp -d)"
"$bin/donut-service" --port 0 >"$data/service.out" &
service=$!
trap 'kill "$service" 2>/dev/null || true; rm -rf "$data"' EXIT
url=""
for _ in $(seq 100); do
  first="$(head -n 1 "$data/service.out")"
  if [[ "$first" == "listening on "* ]]; then url="${first#listening on }"; break; fi
  sleep 0.1
done
if [[ -z "$url" ]]; then echo "front-screenshots: the web service did not start" >&2; exit 1; fi
echo "front-screenshots: web service at $url"
mkdir -p build/screenshots
status=0
"$bin/donut" --headless --realtime --window 1080x1920 --seed 7 --data-dir "$data/game" \
  --service-url "$url" --host-log build/screenshots/front-host.log \
  --script tools/scripts/front-screens.script || status=$?
echo "front-screenshots: screenshots in $(pwd)/build/screenshots/ (front-*.png)"
exit "$status"
