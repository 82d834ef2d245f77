#!/usr/bin/env bash
# Runs a command with a fresh virtual X server as its display, and lets Wine
# end before the server goes. The server picks a free display itself.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
# Minutes as a guard against a server that never comes, not a measurement.
end=$((SECONDS + 300))
while [[ ! -s "$dir/display" ]] && ((SECONDS < end)) && kill -0 "$server" 2>/dev/null; do
  sleep 0.1
done
if [[ ! -s "$dir/display" ]]; then
  echo "underx: the X server did not start" >&2
  cat "$dir/xvfb.log" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
"$@"
rc=$?
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc
