#!/usr/bin/env bash
# velmora-cli rename-all --yes --journal of 10,000 pairs as a whole process
# against its floor, a bare loop of the same renames (bench_barerenames),
# measured in the same run with hyperfine; each run starts from the same
# folder and an empty journal. The ratios are the figures to watch: of the
# median wall time, and of the mean processor time (user and system), which
# a loaded machine sways less.
#   scripts/bench-journal.sh [VELMORA-CLI [PAIRS]]
# BENCH_BARERENAMES names the floor (build-bench/bench/bench_barerenames).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build-bench/src/cli/velmora-cli}
pairs=${2:-10000}
bare=${BENCH_BARERENAMES:-build-bench/bench/bench_barerenames}
command -v hyperfine >/dev/null || { echo "bench-journal: hyperfine is missing (VELMORA_BENCHTOOLS=1 scripts/setup.sh)" >&2; exit 1; }

root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-journal-XXXXXX")
trap 'rm -rf "$root"' EXIT
dir=$root/films
mkdir "$dir"
python3 - "$dir" "$pairs" <<'PY'
import os, sys
d, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    for name in (f"f{i:05}.avi", f"s{i:05}.srt"):
        open(os.path.join(d, name), "w").close()
PY
journal=$root/j.jsonl
# Back to the subtitles' own names, whichever way the run before went.
restore="$bare $dir $pairs back >/dev/null 2>&1 || true; rm -f $journal"
hyperfine --warmup 2 --runs 20 --export-json "$root/out.json" \
  --prepare "$restore" -n floor "$bare $dir $pairs" \
  --prepare "$restore" -n journal "$cli rename-all --yes --journal $journal $dir" \
  --prepare "$restore" -n "journal --quiet" "$cli rename-all --yes --quiet --journal $journal $dir" \
  --prepare "$restore" -n "no journal" "$cli rename-all --yes --quiet $dir" >&2
python3 - "$root/out.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
floor = r["floor"]
cpu = lambda x: x["user"] + x["system"]
print(f"{'':18} {'wall':>12}  {'':10}  {'cpu':>12}")
for name, x in r.items():
    print(f"{name:18} {x['median'] * 1000:9.1f} ms  {x['median'] / floor['median']:5.2f} x floor"
          f"  {cpu(x) * 1000:9.1f} ms  {cpu(x) / cpu(floor):5.2f} x floor")
PY
