#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

# Every part ON: what is missing stops the build instead of being left out.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_UI=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON
cmake --build build
ctest --test-dir build --output-on-failure

# Every test once more under AddressSanitizer (leaks too) and
# UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
  -DVELMORA_UI=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure

# The Windows program: cross-built with mingw-w64 (velmora.exe, velmora-cli.exe
# and the portable build-win/velmora-1.0.0-win64.zip), its logic, platform
# layer and windows tested under Wine with the code pages 1252 and 1251, the
# windows on a virtual X server, and velmora.exe once driven with xdotool;
# xpm2ico comes from the build above. bench/win32 is built too, for
# scripts/bench-win32.sh; the other benchmarks want a Google Benchmark the
# cross build has not.
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=ON -DVELMORA_BENCH=AUTO \
  -DVELMORA_XPM2ICO="$PWD/build/res/xpm2ico"
cmake --build build-win
ctest --test-dir build-win --output-on-failure

# The Debian package, built with Debian's flags by CPack, then checked: its
# files and dependencies, desktop-file-validate, appstreamcli, lintian, and
# the installed programs run from a scratch root (tests/package).
scripts/package.sh -DVELMORA_PACKAGE_TESTS=ON
ctest --test-dir build-deb --output-on-failure
