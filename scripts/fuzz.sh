#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the libFuzzer targets (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while, starting from the seed
# corpus in fuzz/corpus. A crash, a sanitizer report, a differing link, a hang or
# a leak fails the run; the input that caused it is kept in the artifacts
# directory (FUZZ_ARTIFACTS, default build-fuzz/artifacts).
#
#   scripts/fuzz.sh [SECONDS_EACH] [TARGET...]   (default: 60 seconds, every target;
#                                                0 builds the targets only)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(link_scanner site_crawl css_tokenizer html_links html5_read_ahead)
scripts/install-deps.sh
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVELTRANE_FUZZ=ON -DVELTRANE_GUI=OFF -DVELTRANE_BENCH=OFF
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzzer}"
# 0 seconds: build only (for a long run by hand, see the README).
[ "$seconds" -eq 0 ] && exit 0

artifacts=${FUZZ_ARTIFACTS:-$build/artifacts}
mkdir -p "$artifacts"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=abort_on_error=1:halt_on_error=1:print_stacktrace=1
status=0
for target in "${targets[@]}"; do
  # New inputs go to a working corpus outside the repository; the seeds are read only.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/$target.log"
  # The HTML5 link collector takes pages of up to a megabyte.
  max_len=8192
  [ "$target" = html_links ] && max_len=1048576
  echo "fuzz: $target for $seconds s (log: $log)" >&2
  if "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
    "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log" >&2
  else
    tail -n 150 "$log" >&2
    status=1
  fi
done
if [ "$status" -ne 0 ]; then
  echo "fuzz: failed; inputs kept in $artifacts" >&2
fi
exit "$status"
