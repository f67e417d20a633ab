#!/usr/bin/env bash
# Builds the Debian package of Veltrane, build-package/veltrane_<version>_<arch>.deb,
# from a release build; installs what is missing first, as scripts/test.sh does.
# Install it with: sudo apt-get install ./build-package/veltrane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) and file find the libraries the programs need.
scripts/install-deps.sh dpkg-dev file
build=${PACKAGE_BUILD_DIR:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target veltrane veltrane-map veltrane_manual_pages
rm -f "$build"/veltrane_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/veltrane_*.deb
