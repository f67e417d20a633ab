#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what a fresh Debian machine lacks to build, test and run Veltrane,
# and the packages named as arguments, and puts parse5 (the second reference parser
# of the link tests, from the npm registry, at the version tests/oracle/package-lock.json
# names) in the build folder (BUILD_DIR, default build). Does nothing when everything
# is there already.
set -euo pipefail
cd "$(dirname "$0")/.."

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
  # Node.js runs parse5, the second reference parser of the link tests.
  nodejs
  desktop-file-utils appstream man-db
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's nodejs comes without npm, which is a package of its own; a nodejs that
# brings its own npm needs none.
command -v npm >/dev/null || missing+=(npm)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# parse5 as the lock file names it, installed again when the lock file changes.
references="${BUILD_DIR:-build}/link-references"
if ! cmp -s tests/oracle/package-lock.json "$references/package-lock.json" ||
  [ ! -f "$references/node_modules/parse5/package.json" ]; then
  mkdir -p "$references"
  cp tests/oracle/package.json tests/oracle/package-lock.json "$references/"
  for attempt in 1 2 3; do
    (cd "$references" && npm ci --no-audit --no-fund --loglevel=error) && break
    [ "$attempt" -eq 3 ] && { echo "install-deps: npm could not install parse5" >&2; exit 1; }
    sleep $((attempt * 5))
  done
fi
