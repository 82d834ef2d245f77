#!/usr/bin/env bash
# Builds the Debian package build-deb/velmora_VERSION_ARCH.deb from this
# tree, with Debian's hardening flags, as a packaged build (the history in
# the user's config folder); CPack packs what the install rules install.
set -euo pipefail
cd "$(dirname "$0")/.."
VELMORA_WINDOWS=0 scripts/setup.sh

eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# Given on each run, so that the cache follows them; CMake reads no CPPFLAGS.
# The package's own tests are off unless the caller's options (after these)
# ask for them.
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
  -DVELMORA_UI=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_PACKAGED=ON -DVELMORA_SANITIZE=OFF \
  -DVELMORA_PACKAGE_TESTS=OFF -DVELMORA_DIST= "$@"
cmake --build build-deb
rm -f build-deb/velmora_*.deb
(cd build-deb && cpack -G DEB)
ls build-deb/velmora_*.deb
