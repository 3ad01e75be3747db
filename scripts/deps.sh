#!/usr/bin/env bash
# Install the Debian 12 packages this project builds, runs and tests with.
# Idempotent, non-interactive and quiet; fast when everything is present.
# Works as root (CI) or through sudo.
set -euo pipefail

PKGS=(
  # toolchain and tests
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  # client: window, input, GL, maths, audio, media
  libsdl2-dev libepoxy-dev libglm-dev libopenal-dev
  libtheora-dev libogg-dev libvorbis-dev libmpg123-dev
  # the music tool encodes its tracks to MP3
  libmp3lame-dev
  # network, data, assets, physics
  libenet-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev
  libstb-dev libtinygltf-dev libbullet-dev
  fonts-dejavu-core
  # speech: the talk service's voice and the recorded tutorial lines
  espeak-ng libespeak-ng-dev
  # the admin page is tested in a headless browser
  chromium
  # headless GL for the window tests (Mesa llvmpipe)
  xvfb xauth libgl1-mesa-dri
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#PKGS[@]} packages present"
  exit 0
fi

SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "deps: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
  "${missing[@]}" >/dev/null
echo "deps: done"
