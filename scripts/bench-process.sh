#!/usr/bin/env bash
# velmora-cli list as a whole process against ls -f on the same folders:
# wall time (hyperfine), peak memory and minor page faults (GNU time), each
# also as a ratio to ls -f measured in the same run; /names is the peak as a
# ratio to the folder's names (the bytes ls -f writes, a newline after each),
# and own/names the same for what the listing adds to the program's peak on
# an empty folder (its code and libraries, the same at any size).
# Any further velmora-cli given is measured beside the first; LABEL=PATH
# names one in the table.
#   scripts/bench-process.sh [[LABEL=]VELMORA-CLI...]
# BENCH_MAKEFOLDER names the folder maker (build-bench/bench/bench_makefolder).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -gt 0 ]] || set -- velmora-cli=build-bench/src/cli/velmora-cli
labels=() clis=()
for arg in "$@"; do
  if [[ $arg == *=* ]]; then labels+=("${arg%%=*}"); clis+=("${arg#*=}"); else labels+=("$(basename "$arg")"); clis+=("$arg"); fi
done
make=${BENCH_MAKEFOLDER:-build-bench/bench/bench_makefolder}
for tool in hyperfine /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "bench-process: $tool is missing (VELMORA_BENCHTOOLS=1 scripts/setup.sh)" >&2; exit 1; }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-process-XXXXXX")
trap 'rm -rf "$root"' EXIT

# Free space and inodes on the folders' disk for n entries, with a margin.
hasroom() {
  local n=$1
  local kb inodes
  kb=$(df -Pk "$root" | awk 'NR == 2 {print $4}')
  inodes=$(df -Pi "$root" | awk 'NR == 2 {print $4}')
  [[ $kb -gt $((n / 1000 * 600 + 1048576)) && ( $inodes == - || $inodes -gt $((2 * n)) ) ]]
}

# The medians of GNU time's peak memory (KiB) and minor faults over five runs.
memory() {
  local runs
  runs=$(for _ in 1 2 3 4 5; do /usr/bin/time -f '%M %R' "$@" 2>&1 >/dev/null | tail -1; done)
  echo "$(cut -d' ' -f1 <<<"$runs" | sort -n | sed -n 3p) $(cut -d' ' -f2 <<<"$runs" | sort -n | sed -n 3p)"
}

mkdir "$root/empty"
emptykb=()
for cli in "${clis[@]}"; do emptykb+=("$(memory "$cli" list "$root/empty" | cut -d' ' -f1)"); done

printf '%-18s %-12s %9s %7s %9s %7s %9s %7s %7s %9s\n' folder program "time ms" ratio "peak KiB" ratio faults ratio /names own/names
for spec in 10000:mixed 100000:mixed 100000:long 1000000:mixed; do
  n=${spec%%:*}
  shape=${spec#*:}
  if [[ $n -gt 200000 ]] && ! hasroom "$n"; then
    echo "$n entries ($shape): skipped, the disk of $root has no room for them"
    continue
  fi
  dir=$root/$n-$shape
  mkdir "$dir"
  "$make" "$dir" $((n / 2)) $([[ $shape == long ]] && echo long)
  commands=("ls -f $dir")
  for cli in "${clis[@]}"; do commands+=("$cli list $dir"); done
  hyperfine -N --warmup 3 --min-runs 10 --export-json "$root/times.json" "${commands[@]}" >/dev/null 2>&1
  read -r -a means <<<"$(python3 -c 'import json, sys
print(" ".join(str(r["median"] * 1000) for r in json.load(open(sys.argv[1]))["results"]))' "$root/times.json")"
  read -r lskb lsfaults <<<"$(memory ls -f "$dir")"
  names=$(ls -f "$dir" | wc -c)
  for k in "${!commands[@]}"; do
    if [[ $k -eq 0 ]]; then
      name="ls -f" kb=$lskb faults=$lsfaults empty=-1
    else
      name=${labels[$((k - 1))]}
      empty=${emptykb[$((k - 1))]}
      read -r kb faults <<<"$(memory ${commands[$k]})"
    fi
    awk -v f="$n $shape" -v p="$name" -v t="${means[$k]}" -v t0="${means[0]}" -v kb="$kb" -v kb0="$lskb" \
        -v fl="$faults" -v fl0="$lsfaults" -v names="$names" -v empty="$empty" \
        'BEGIN {printf "%-18s %-12s %9.1f %7.2f %9d %7.2f %9d %7.2f %7.2f %9s\n", f, p, t, t / t0, kb, kb / kb0, fl, fl / fl0, kb * 1024 / names,
                empty < 0 ? "-" : sprintf("%.2f", (kb - empty) * 1024 / names)}'
  done
  rm -rf "$dir"
done
