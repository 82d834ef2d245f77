#!/usr/bin/env bash
# Builds and runs the benchmarks; each compares itself with a baseline
# measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
VELMORA_WINDOWS=0 scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build build-bench
for b in listing window rename history; do
  echo "== bench_$b"
  build-bench/bench/bench_$b "$@"
done
