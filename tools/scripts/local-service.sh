# Sourced by the scripts that play the game against the local web service. After
# `start_local_service NAME BIN`, $data is a scratch folder (removed at exit with the service
# stopped) and $url the service's address; NAME prefixes the message when it does not start.
start_local_service() {
  local name="$1" bin="$2" first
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
  if [[ -z "$url" ]]; then echo "$name: the web service did not start" >&2; exit 1; fi
}
