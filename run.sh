#!/usr/bin/env bash
# Sets up what is missing, builds, and starts velmora in FOLDER, or, with no
# folder given, in a freshly made sample folder of films and subtitles.
set -euo pipefail
cd "$(dirname "$0")"
VELMORA_WINDOWS=0 scripts/setup.sh

# test.sh's tree, with its options: a tree has one set of them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_UI=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON -DVELMORA_PACKAGED=OFF -DVELMORA_SANITIZE=OFF >/dev/null
cmake --build build --target velmora

folder=${1:-}
if [[ -z "$folder" ]]; then
  folder=$PWD/sample
  scripts/make-sample.sh "$folder"
fi
exec build/src/velmora "$folder"
