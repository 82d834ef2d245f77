#!/usr/bin/env bash
# The Qt window's start, as whole processes from their start to the first
# paint of their window, against a bare window of the same size started the
# same way, on a folder of 100,000 entries (hyperfine; the ratio to the bare
# window measured in the same run, in rounds that take turns). On the
# offscreen platform unless QT_QPA_PLATFORM says otherwise.
#   scripts/bench-window.sh [BENCH-FIRSTPAINT]
# BENCH_MAKEFOLDER names the folder maker (build-bench/bench/bench_makefolder).
set -euo pipefail
cd "$(dirname "$0")/.."
paint=$(realpath "${1:-build-bench/bench/bench_firstpaint}")
make=${BENCH_MAKEFOLDER:-build-bench/bench/bench_makefolder}
for tool in hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "bench-window: $tool is missing (VELMORA_BENCHTOOLS=1 scripts/setup.sh)" >&2; exit 1; }
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-window-XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir "$root/folder" "$root/home"
"$make" "$root/folder" 50000
# No history: the start lists the folder it is started in.
cd "$root/folder"
bare="$paint bare $root/home/" form="$paint form $root/home/"
hyperfine -N --warmup 3 --runs 1 "$bare" "$form" >/dev/null 2>&1
# Short rounds that take turns, each its own order, so that a change in the
# machine's load falls on both alike; the medians are over every round.
for round in $(seq 1 20); do
  if (( round % 2 )); then order=("$bare" "$form"); else order=("$form" "$bare"); fi
  hyperfine -N --runs 3 --export-json "$root/round-$round.json" "${order[@]}" >/dev/null 2>&1
done
python3 - "$bare" "$form" "$root"/round-*.json <<'PY'
import json, statistics, sys
bare, form = sys.argv[1:3]
times = {bare: [], form: []}
for path in sys.argv[3:]:
    for result in json.load(open(path))["results"]:
        times[result["command"]] += result["times"]
b, f = statistics.median(times[bare]), statistics.median(times[form])
print(f"{'window':<14} {'first paint ms':>15} {'ratio':>7}")
print(f"{'bare':<14} {b * 1000:15.1f} {1.0:7.2f}")
print(f"{'velmora':<14} {f * 1000:15.1f} {f / b:7.2f}")
PY
