#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks that every C++ file of the tree is laid out as .clang-format says
# (clang-format --dry-run -Werror): each difference is shown and fails the check.
#
#   scripts/check-format.sh         check
#   scripts/check-format.sh --fix   format the files in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mode=(--dry-run -Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find bench fuzz resources src tests \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
clang-format "${mode[@]}" "${files[@]}"
echo "check-format: ${#files[@]} files as .clang-format says" >&2
