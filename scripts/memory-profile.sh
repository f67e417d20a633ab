#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Generates a site of PAGES pages (default 100000, 15 links a page in random
# order) in a temporary directory, crawls it with `veltrane-map --no-map` under
# heaptrack, and prints the peak heap, the peak resident size and the bytes of
# peak heap per node of the tree. Needs heaptrack (apt-get install heaptrack).
set -euo pipefail
cd "$(dirname "$0")/.."
pages=${1:-100000}
build=${BUILD_DIR:-build}
command -v heaptrack >/dev/null || { echo "memory-profile: heaptrack is not installed" >&2; exit 2; }
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target veltrane-map veltrane-make-site

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/veltrane-make-site" "$work/site" --pages "$pages"
counts=$(heaptrack -o "$work/profile" "$build/src/cli/veltrane-map" --quiet --no-map "$work/site" \
  2>&1 >/dev/null | grep ' links, ')
heaptrack_print -f "$work"/profile.* > "$work/summary.txt" 2>/dev/null || true
peak_heap=$(grep -E '^peak heap memory consumption:' "$work/summary.txt" | sed 's/.*: //')
peak_rss=$(grep -E '^peak RSS' "$work/summary.txt" | sed 's/.*: //')
nodes=${counts%% links*}
echo "site: $pages pages; crawl: $counts"
echo "peak heap: $peak_heap; peak RSS (with overhead): $peak_rss"
# heaptrack prints sizes with units (K, M, G, 1000-based); turn the peak into bytes.
bytes=$(echo "$peak_heap" | awk '{ v=$1; u=substr($1, length($1));
  if (u=="K") v*=1e3; else if (u=="M") v*=1e6; else if (u=="G") v*=1e9; printf "%.0f", v }')
awk -v b="$bytes" -v n="$nodes" 'BEGIN { printf "peak heap per node: %.1f bytes (%d nodes)\n", b / n, n }'
