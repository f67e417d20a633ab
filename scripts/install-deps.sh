#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what a fresh Debian machine lacks to build, test and run Veltrane,
# and the packages named as arguments. Does nothing when everything is there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  xvfb xauth x11-utils fonts-dejavu-core
  # A desktop's common fonts besides DejaVu: the tests run on this richer set, and
  # the font tests once more on DejaVu alone.
  fonts-noto-mono fonts-urw-base35 fonts-droid-fallback
  poppler-utils imagemagick graphviz libgumbo-dev libclang-rt-14-dev valgrind
  pkg-config python3
  # veltrane-map --check-offsite asks offsite addresses over HTTP(S); its tests make
  # their certificate with openssl.
  libcurl4-openssl-dev openssl
  # The JUnit report of veltrane-map is read back by a JUnit reader.
  python3-junitparser
  desktop-file-utils appstream man-db
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
