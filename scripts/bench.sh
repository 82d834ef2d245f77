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

# The command-line program as a whole process against ls -f on the same folder.
if command -v hyperfine >/dev/null; then
  big=$(mktemp -d)
  trap 'rm -rf "$big"' EXIT
  build-bench/bench/bench_makefolder "$big"
  echo "== velmora-cli list against ls -f"
  hyperfine -N --warmup 3 "ls -f $big" "build-bench/src/cli/velmora-cli list $big"
else
  echo "(hyperfine is not installed: apt-get install hyperfine, for velmora-cli against ls -f)"
fi
