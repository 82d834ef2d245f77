#!/usr/bin/env bash
# The Win32 program's speed under Wine, as ratios in one run: the start to
# the first shown window against a bare Win32 window started the same way,
# and the filling of the lists of a 100,000-entry folder against the bare
# listing. Needs ./test.sh's build-win/ and build/ (for the folder maker).
set -euo pipefail
cd "$(dirname "$0")/.."
win=$PWD/build-win
cmake --build "$win" --target velmora bench_barewindow bench_win32fill >/dev/null
cmake --build build --target bench_makefolder >/dev/null
export WINEPREFIX=$win/wine-gui WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/big" "$work/small"
build/bench/bench_makefolder "$work/big"
scripts/make-sample.sh "$work/small" >/dev/null

measure() {
  cat >"$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Start to the first shown window, in milliseconds, best of five.
startup() {
  local title=$1; shift
  local best=999999
  for _ in 1 2 3 4 5; do
    local t0 t1
    t0=$(date +%s%N)
    wine "$@" >/dev/null 2>&1 &
    local p=$!
    for _ in $(seq 2000); do
      xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && break
      sleep 0.005
    done
    t1=$(date +%s%N)
    kill $p 2>/dev/null; wait $p 2>/dev/null || true
    wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true
    local ms=$(( (t1 - t0) / 1000000 ))
    (( ms < best )) && best=$ms
  done
  echo $best
}
wine "$BARE" >/dev/null 2>&1 & sleep 5; wineserver -k; wineserver -w   # a warm prefix
bare=$(startup bare "$BARE")
velmora=$(startup "Велмора" "$VELMORA" "$SMALL")
echo "start to the first shown window: bare Win32 window ${bare} ms, velmora.exe ${velmora} ms," \
     "ratio $(python3 -c "print(f'{$velmora/$bare:.2f}')")"
wine "$FILL" "$BIG"
INNER
  chmod +x "$work/run.sh"
  BARE=$win/bench/win32/bench_barewindow.exe VELMORA=$win/src/win32/velmora.exe \
    FILL=$win/bench/win32/bench_win32fill.exe BIG="Z:${work//\//\\}\\big" SMALL="Z:${work//\//\\}\\small" \
    LOCPATH=$win/locale LC_ALL=ru_RU.UTF-8 tests/win32/underx.sh "$work/run.sh"
}
measure
