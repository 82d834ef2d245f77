#!/usr/bin/env bash
# Builds a release from this tree into dist/: the Debian package, the
# portable Windows zip, the setup program and the MSI, the release notes
# (the newest section of CHANGELOG.md) and SHA256SUMS over them. The Debian
# package and the two installers are packaged builds (the history in the
# user's config folder); the zip is a portable one (the history beside
# velmora.exe).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

if [[ -n "$(git status --porcelain 2>/dev/null)" ]]; then
  echo "release: note: the tree has changes that are not committed" >&2
fi

# The native build gives nothing to the others but is where the versions
# are read; the .deb is built by package.sh in build-deb.
scripts/package.sh "$@"

# Trees of their own, every option given on each run, so that what ran in
# them before (test.sh's build-win, a hand-made configuration) changes
# nothing in the release.
wincommon=(-G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
           -DVELMORA_UI=OFF -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_SANITIZE=OFF)
cmake -S . -B build-zip "${wincommon[@]}" -DVELMORA_PACKAGED=OFF
cmake --build build-zip --target zip
cmake -S . -B build-msi "${wincommon[@]}" -DVELMORA_PACKAGED=ON
cmake --build build-msi --target msi setup

rm -rf dist
mkdir dist
cp build-deb/velmora_*.deb build-zip/velmora-*-win64.zip build-msi/velmora-*-win64.msi \
   build-msi/velmora-*-win64-setup.exe dist/
cp build-deb/generated/release-notes.md dist/
(cd dist && sha256sum -- *.deb *.zip *.msi *-setup.exe release-notes.md > SHA256SUMS)
ls -l dist
