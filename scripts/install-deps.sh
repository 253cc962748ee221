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
  nlohmann-json3-dev
  # asset generator
  libcairo2-dev libpango1.0-dev espeak-ng sox
  # fonts the game resolves through fontconfig
  fonts-noto-cjk fonts-dseg fonts-motoya-l-maruberi fonts-ipafont-mincho
  fonts-liberation2 fonts-dejavu-core fontconfig
  # headless screenshots of a real window
  xvfb xauth
  # opening links and the share page in the system browser
  xdg-utils
  # --- the browser build (make web) ---
  emscripten node-acorn binaryen libstb-dev fonts-dejavu-extra
  # desktop install: quiet sound probing, checking the menu entry and the metainfo
  libasound2-dev desktop-file-utils appstream
)

# --- web build: resource conversion (lame, pngquant) and the browser test ----------------
# The test's three engines: Chromium headless; Firefox and WebKit in a window on a private
# Xvfb (software GL from mesa) with a PulseAudio null sink, without which neither lets an
# AudioContext run; WebKit decodes MP3 through GStreamer's mpg123 plugin.
PACKAGES+=(lame pngquant chromium nodejs
  firefox-esr webkit2gtk-driver libgl1-mesa-dri pulseaudio gstreamer1.0-plugins-good)
command -v npm >/dev/null || PACKAGES+=(npm)
# The browser test's node modules (puppeteer-core drives the system's Chromium and Firefox
# and downloads no browser), once the packages are in; on every successful exit.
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
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# While another package manager holds apt's lock (a fresh desktop's automatic updates, a
# second set-up) apt-get waits for it up to APT_LOCK_WAIT seconds, and says so once.
# apt-get update gives up on the lists' lock at once whatever the timeout, so it is tried
# again until the same time is up. Its output is shown only when it fails.
APT_LOCK_WAIT="${APT_LOCK_WAIT:-300}"
apt_get() {
  local log rc start=$SECONDS
  log="$(mktemp)"
  while :; do
    set +e
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" "$@" </dev/null 2>&1 |
      tee "$log" |
      awk -v said="$log.said" -v wait="$APT_LOCK_WAIT" '
        /Could not get lock|Waiting for cache lock/ && system("test -e " said) != 0 {
          sub(/^(E: |Waiting for cache lock: )/, "")
          sub(/\.\.\.? *$/, "")
          printf "install-deps: waiting up to %d s for the package lock (%s)\n", wait, $0
          fflush(); system("touch " said)
        }'
    rc=${PIPESTATUS[0]}
    set -e
    if [ "$rc" -eq 0 ] || ! grep -q 'Could not get lock' "$log" || [ $((SECONDS - start)) -ge "$APT_LOCK_WAIT" ]; then
      break
    fi
    sleep 3
  done
  if [ -e "$log.said" ] && [ "$rc" -eq 0 ]; then echo "install-deps: the package lock is free, going on"; fi
  if [ "$rc" -ne 0 ]; then
    if grep -q 'Could not get lock\|Unable to acquire the dpkg' "$log"; then
      echo "install-deps: the package lock was still held after $APT_LOCK_WAIT s" >&2
    fi
    echo "install-deps: apt-get $1 failed (exit $rc):" >&2
    grep -v '^Waiting for cache lock' "$log" | tail -n 25 >&2
  fi
  rm -f "$log" "$log.said"
  return "$rc"
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi

# --- the browser build: pugixml's source for em++ -------------------------------------
# Debian's libpugixml-dev has headers and a native library only; the web build compiles
# the same XML reader from Debian's source package of the very version installed. It is
# fetched with a private sources list into a cache, leaving the system's apt alone.
PUGI_CACHE="${PALMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/palmora}/pugixml"
PUGI_VERSION="$(dpkg-query -W -f='${Version}' libpugixml-dev)"
fetch_pugixml_source() {
  local apt_dir codename
  apt_dir="$(mktemp -d)" || return 1
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/get"
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
    >"$apt_dir/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
              -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)" -qq)
  apt-get "${opts[@]}" update &&
    (cd "$apt_dir/get" && apt-get "${opts[@]}" source --download-only "pugixml=$PUGI_VERSION" >/dev/null) &&
    mkdir -p "$PUGI_CACHE/$PUGI_VERSION" &&
    tar -xzf "$apt_dir"/get/pugixml_*.orig.tar.gz -C "$PUGI_CACHE/$PUGI_VERSION" --strip-components=1
  local rc=$?
  rm -rf "$apt_dir"
  return $rc
}
if [ ! -f "$PUGI_CACHE/$PUGI_VERSION/src/pugixml.cpp" ]; then
  echo "install-deps: fetching the source of pugixml $PUGI_VERSION for the web build"
  fetch_pugixml_source || echo "install-deps: pugixml's source could not be fetched; the web build needs it" >&2
fi
if [ -f "$PUGI_CACHE/$PUGI_VERSION/src/pugixml.cpp" ]; then ln -sfn "$PUGI_VERSION" "$PUGI_CACHE/current"; fi
