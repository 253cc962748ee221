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
)

# --- web build: resource conversion (lame, pngquant) and the browser test ----------------
PACKAGES+=(lame pngquant chromium nodejs)
command -v npm >/dev/null || PACKAGES+=(npm)
# The browser test's node modules (puppeteer-core drives the system's chromium and
# downloads no browser), once the packages are in; on every successful exit.
web_test_modules() {
  local rc=$?
  [ "$rc" -eq 0 ] || exit "$rc"
  local dir
  dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/web"
  if [ -f "$dir/package-lock.json" ] && [ ! -d "$dir/node_modules/puppeteer-core" ]; then
    echo "install-deps: npm ci in tests/web"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
}
trap web_test_modules EXIT
# --- end web build ------------------------------------------------------------------------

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
