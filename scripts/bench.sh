#!/usr/bin/env bash
# Builds and runs the benchmarks; each compares itself with a baseline
# measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
VELMORA_WINDOWS=0 VELMORA_BENCHTOOLS=1 scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON >/dev/null
cmake --build build-bench
for b in listing window rename history plan journal; do
  echo "== bench_$b"
  build-bench/bench/bench_$b "$@"
done

# The window's start up to its first paint against a bare window's.
echo "== the window's first paint against a bare window"
BENCH_MAKEFOLDER=build-bench/bench/bench_makefolder scripts/bench-window.sh build-bench/bench/bench_firstpaint

# The command-line program as a whole process against ls -f on the same folders.
echo "== velmora-cli list against ls -f"
scripts/bench-process.sh
