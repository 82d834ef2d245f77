#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need;
# quick when they are all there. Runs as root or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3
  qt6-base-dev qt6-translations-l10n libicu-dev
  libgtest-dev libbenchmark-dev
  fonts-liberation librsvg2-bin
  xvfb xauth xdotool
  dpkg-dev lintian desktop-file-utils appstream bash-completion
)
if [[ "${VELMORA_WINDOWS:-1}" != 0 ]]; then
  packages+=(mingw-w64 wine wine64 locales msitools wixl nsis)  # wixl makes the MSI, makensis the setup program
fi
if [[ "${VELMORA_BENCHTOOLS:-0}" != 0 ]]; then
  packages+=(hyperfine time)  # scripts/bench-process.sh
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
