#!/usr/bin/env bash
# ./run --web: builds the web version (the web preset: build/web/bin/donut.js, .wasm, .data,
# .worker.js and the page, web/) and the local web service (release preset), then serves both
# from one loopback origin: donut-service on a free port with --web-root build/web/bin, which
# sends the cross-origin isolation headers the game's threads need. It prints the address to
# open and serves until Ctrl-C.
# Arguments are the program's options, as in ./run; they become the address's query
# (--autoplay --model 2 → ?autoplay=1&model=2), which the page hands to the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target donut-service
cmake --preset web >/dev/null
cmake --build --preset web
root="build/web/bin"
for file in index.html donut.js donut.wasm donut.data; do
  if [[ ! -f "$root/$file" ]]; then
    echo "run --web: the web build left no $root/$file" >&2
    exit 1
  fi
done

# The program's options as the page's query.
query=""
while [[ $# -gt 0 ]]; do
  name="${1#--}"
  if [[ "$1" != --* || -z "$name" ]]; then
    echo "run --web: \"$1\" is no option (options start with --)" >&2
    exit 2
  fi
  shift
  value="1"
  if [[ $# -gt 0 && "$1" != --* ]]; then value="$1"; shift; fi
  encoded="$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$value")"
  query+="${query:+&}$name=$encoded"
done

out="$(mktemp)"
./build/release/bin/donut-service --port 0 --web-root "$root" >"$out" &
service=$!
trap 'kill "$service" 2>/dev/null || true; rm -f "$out"' EXIT
url=""
for _ in $(seq 100); do
  first="$(head -n 1 "$out")"
  if [[ "$first" == "listening on "* ]]; then url="${first#listening on }"; break; fi
  sleep 0.1
done
if [[ -z "$url" ]]; then echo "run --web: the local web service did not start" >&2; exit 1; fi
echo "run --web: the game and its web service at $url"
echo "run --web: open $url/${query:+?$query}   (Ctrl-C stops the service)"
wait "$service"
