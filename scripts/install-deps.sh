#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Quick and quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  # toolchain and test frameworks
  cmake ninja-build g++ pkg-config make python3
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries the game links
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev rapidjson-dev libfontconfig-dev
  # asset generator
  libcairo2-dev libpango1.0-dev espeak-ng sox
  # fonts the game resolves through fontconfig
  fonts-noto-cjk fonts-dseg fonts-motoya-l-maruberi fonts-ipafont-mincho
  fonts-liberation2 fonts-dejavu-core fontconfig
  # headless screenshots of a real window
  xvfb xauth
  # opening links and the share page in the system browser
  xdg-utils
  # desktop install: quiet sound probing, checking the menu entry and the metainfo
  libasound2-dev desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
