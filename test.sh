#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

# Every part ON: what is missing stops the build instead of being left out.
# Each tree is built with one set of options, all of them given on each
# run; scripts/release.sh builds the release in trees of its own.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_UI=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON -DVELMORA_PACKAGED=OFF -DVELMORA_SANITIZE=OFF
cmake --build build
ctest --test-dir build --output-on-failure

# Root's rights read and write everything, so the tests of folders and files
# that refuse a user skip for root: as root (as in CI) they run once more as
# nobody, from a copy that user can read wherever the tree lies.
if [[ $(id -u) -eq 0 ]]; then
  unprivileged=$(mktemp -d)
  trap 'rm -rf "$unprivileged"' EXIT
  cp build/tests/core_tests "$unprivileged/"
  chmod 755 "$unprivileged" "$unprivileged/core_tests"
  (cd "$unprivileged" && setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
     env HOME="$unprivileged" TMPDIR=/tmp ./core_tests --gtest_brief=1)
fi

# Every test once more under AddressSanitizer (leaks too) and
# UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
  -DVELMORA_UI=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF -DVELMORA_PACKAGED=OFF
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure

# The Windows program: cross-built with mingw-w64 (velmora.exe, velmora-cli.exe
# and the portable zip), its logic, platform layer and windows tested under
# Wine with the code pages 1252 and 1251, the windows on a virtual X server,
# and velmora.exe once driven with xdotool. bench/win32 is built too, for
# scripts/bench-win32.sh; the other benchmarks want a Google Benchmark the
# cross build has not.
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVELMORA_UI=OFF -DVELMORA_TESTS=ON -DVELMORA_BENCH=AUTO -DVELMORA_PACKAGED=OFF \
  -DVELMORA_SANITIZE=OFF
cmake --build build-win
ctest --test-dir build-win --output-on-failure

# The release: scripts/release.sh writes dist/ (the .deb built with Debian's
# flags by CPack, the zip, the MSI and SHA256SUMS); then the .deb is checked
# (its files and dependencies, desktop-file-validate, appstreamcli, lintian,
# the installed programs run from a scratch root), and the rest of dist/ (the
# zip's layout, the MSI installed, started and removed under Wine, the sums,
# every version shown).
scripts/release.sh -DVELMORA_PACKAGE_TESTS=ON -DVELMORA_DIST="$PWD/dist"
ctest --test-dir build-deb --output-on-failure
