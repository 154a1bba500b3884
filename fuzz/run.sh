#!/usr/bin/env bash
# The long fuzz runs: builds the fuzz preset and runs each fuzz program (all, or those named) for
# SECONDS (600 unless --seconds says otherwise), one after the other, or JOBS at a time with
# --jobs. Each keeps what it learns in build/fuzz/long/<name>/ (the next run starts from there,
# on top of the seed corpus and fuzz/cases/<name>/), writes its findings to
# build/fuzz/long/<name>-findings/ and its log to build/fuzz/long/<name>.log. At the end one line
# a program: inputs run, inputs a second, findings. Exit status 1 when anything was found.
#
#   fuzz/run.sh                        # every program, 10 minutes each
#   fuzz/run.sh --seconds 60 png       # one program for a minute
#   fuzz/run.sh --jobs 3               # three at a time
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=600
jobs=1
names=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
if [[ ${#names[@]} -eq 0 ]]; then
  mapfile -t names < <(sed -n 's/^ *\([a-z_]*\):[0-9]*.*/\1/p' fuzz/FuzzTargets.cmake)
fi

./tools/install-deps.sh >/dev/null
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

long=build/fuzz/long
mkdir -p "$long"
# The settings store makes its writes durable; on a memory file system that costs nothing.
scratch="${TMPDIR:-/tmp}"
if [[ -d /dev/shm && -w /dev/shm ]]; then scratch=/dev/shm; fi
symbolizer=""
if [[ -x /usr/bin/llvm-symbolizer ]]; then
  symbolizer=":external_symbolizer_path=/usr/bin/llvm-symbolizer"
fi

run_one() {
  local name="$1"
  local cases=()
  [[ -d "fuzz/cases/$name" ]] && cases=("fuzz/cases/$name")
  mkdir -p "$long/$name" "$long/$name-findings"
  TMPDIR="$scratch" ASAN_OPTIONS="${ASAN_OPTIONS:-}$symbolizer" \
    "build/fuzz/bin/fuzz_$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$long/$name-findings/" \
    "$long/$name" "build/fuzz/corpus/$name" "${cases[@]}" >"$long/$name.log" 2>&1 || true
}
export -f run_one
export long seconds scratch symbolizer
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
printf '%-16s %12s %10s %9s\n' program inputs inputs/s findings
for name in "${names[@]}"; do
  log="$long/$name.log"
  units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  found=$(find "$long/$name-findings" -type f | wc -l)
  printf '%-16s %12s %10s %9s\n' "$name" "${units:-?}" "${speed:-?}" "$found"
  if [[ "$found" -gt 0 || -z "$units" ]]; then status=1; fi
done
exit "$status"
