#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the core, the programs and every test (the window tests too, where Qt is
# installed) with clang's AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, and runs the tests. Any report fails: the first
# error ends the process that made it, and every report, also one made by a
# program that a test starts, is written to a log that is checked at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SANITIZE_BUILD_DIR:-build-sanitize}
BUILD_DIR="$build" scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}
gui=OFF
compgen -G "/usr/lib/*/cmake/Qt6Widgets" >/dev/null && gui=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVELTRANE_SANITIZE=ON -DVELTRANE_BENCH=OFF \
  -DVELTRANE_FUZZ=OFF -DVELTRANE_GUI="$gui"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
common=abort_on_error=1:print_suppressions=0
export ASAN_OPTIONS=$common:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=$common:halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
# The build lists the tests by running the test programs: they are checked too.
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=$ASAN_OPTIONS:log_path=$logs/report
export UBSAN_OPTIONS=$UBSAN_OPTIONS:log_path=$logs/report
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 || status=$?
if compgen -G "$logs/*" >/dev/null; then
  echo "sanitize: reports were made:" >&2
  for log in "$logs"/*; do
    echo "==== $(basename "$log")" >&2
    cat "$log" >&2
  done
  status=1
fi
[ "$status" -eq 0 ] && echo "sanitize: no reports" >&2
exit "$status"
