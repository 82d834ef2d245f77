#!/usr/bin/env bash
# velmora-cli rename-all --yes --journal of 10,000 pairs as a whole process
# against its floor, a bare loop of the same renames (bench_barerenames),
# measured in the same run: round after round, each command once a round in
# a turning order, so that a load that comes and goes meets them all alike.
# Each run starts from the same folder and an empty journal. The ratios are
# the figures to watch: of the median wall time, and of the median processor
# time (user and system), which a loaded machine sways less.
#   scripts/bench-journal.sh [VELMORA-CLI [PAIRS [ROUNDS]]]
# BENCH_BARERENAMES names the floor (build-bench/bench/bench_barerenames);
# BENCH_JOURNAL_BEFORE another velmora-cli (an earlier build) whose journal
# runs join the rounds, to tell a change from the load.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build-bench/src/cli/velmora-cli}
pairs=${2:-10000}
rounds=${3:-20}
bare=${BENCH_BARERENAMES:-build-bench/bench/bench_barerenames}
before=${BENCH_JOURNAL_BEFORE:-}

root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-journal-XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir "$root/films"
python3 - "$root" "$pairs" "$rounds" "$bare" "$cli" "$before" <<'PY'
import os, statistics, subprocess, sys, time

root, pairs, rounds, bare, cli, before = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), *sys.argv[4:]
folder, journal = os.path.join(root, "films"), os.path.join(root, "j.jsonl")
for i in range(pairs):
    for name in (f"f{i:05}.avi", f"s{i:05}.srt"):
        open(os.path.join(folder, name), "w").close()

commands = {
    "floor": [bare, folder, str(pairs)],
    "journal": [cli, "rename-all", "--yes", "--journal", journal, folder],
    "journal --quiet": [cli, "rename-all", "--yes", "--quiet", "--journal", journal, folder],
    "no journal": [cli, "rename-all", "--yes", "--quiet", folder],
}
if before:
    commands["before: journal"] = [before, "rename-all", "--yes", "--journal", journal, folder]
    commands["before: --quiet"] = [before, "rename-all", "--yes", "--quiet", "--journal", journal, folder]

def restore():
    # Back to the subtitles' own names, whichever way the run before went.
    subprocess.run([bare, folder, str(pairs), "back"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if os.path.exists(journal):
        os.remove(journal)
    # The renames back on the disk before the run: its first sync would
    # otherwise carry them.
    fd = os.open(folder, os.O_RDONLY)
    os.fsync(fd)
    os.close(fd)

def once(argv):
    restore()
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench-journal: {' '.join(argv)} failed")
    return wall, usage.ru_utime + usage.ru_stime

names = list(commands)
for name in names:  # warm-up
    once(commands[name])
wall = {n: [] for n in names}
cpu = {n: [] for n in names}
for r in range(rounds):
    for k in range(len(names)):
        name = names[(r + k) % len(names)]
        w, c = once(commands[name])
        wall[name].append(w)
        cpu[name].append(c)
restore()

med = lambda xs: statistics.median(xs)
floor_wall, floor_cpu = med(wall["floor"]), med(cpu["floor"])
print(f"{pairs} pairs, {rounds} rounds, medians; load {os.getloadavg()[0]:.1f}")
print(f"{'':18} {'wall':>12}  {'':10}  {'cpu':>12}")
for name in names:
    print(f"{name:18} {med(wall[name]) * 1000:9.1f} ms  {med(wall[name]) / floor_wall:5.2f} x floor"
          f"  {med(cpu[name]) * 1000:9.1f} ms  {med(cpu[name]) / floor_cpu:5.2f} x floor")
PY
