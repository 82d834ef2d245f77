#!/usr/bin/env bash
# The Qt window's start, as whole processes from their start to the first
# paint of their window, against a bare window of the same size started the
# same way, on a folder of 100,000 entries (hyperfine; the ratio to the bare
# window measured in the same run). On the offscreen platform unless
# QT_QPA_PLATFORM says otherwise.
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
hyperfine -N --warmup 3 --min-runs 20 --export-json "$root/times.json" \
  "$paint bare $root/home/" "$paint form $root/home/" >/dev/null 2>&1
python3 - "$root/times.json" <<'PY'
import json, sys
bare, form = json.load(open(sys.argv[1]))["results"]
print(f"{'window':<14} {'first paint ms':>15} {'ratio':>7}")
print(f"{'bare':<14} {bare['median'] * 1000:15.1f} {1.0:7.2f}")
print(f"{'velmora':<14} {form['median'] * 1000:15.1f} {form['median'] / bare['median']:7.2f}")
PY
