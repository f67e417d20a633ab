#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian package of Veltrane, build-package/veltrane_<version>_<arch>.deb,
# from a release build; installs what is missing first, as scripts/test.sh does.
# Install it with: sudo apt-get install ./build-package/veltrane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) and file find the libraries the programs need.
scripts/install-deps.sh dpkg-dev file lintian
build=${PACKAGE_BUILD_DIR:-build-package}
# The distribution's hardening: fortified functions, the strong stack protector,
# full RELRO with immediate binding, and PIE (the compiler's default on Debian 12).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# Two builds of one commit are identical: every time stamp is the last commit's.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DVELTRANE_DEBIAN_DOCS=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
cmake --build "$build" -j "${JOBS:-$(nproc)}" \
  --target veltrane veltrane-map veltrane_manual_pages veltrane_debian_docs
rm -f "$build"/veltrane_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/veltrane_*.deb
# The checks a distribution runs on a package: no error and no warning.
lintian --fail-on error,warning "$build"/veltrane_*.deb
