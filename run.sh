#!/usr/bin/env bash
# Sets up what is missing, builds, and starts velmora in FOLDER, or, with no
# folder given, in a freshly made sample folder of films and subtitles.
set -euo pipefail
cd "$(dirname "$0")"
VELMORA_WINDOWS=0 scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target velmora

folder=${1:-}
if [[ -z "$folder" ]]; then
  folder=$PWD/sample
  scripts/make-sample.sh "$folder"
fi
exec build/src/velmora "$folder"
