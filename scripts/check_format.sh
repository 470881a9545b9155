#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ differs from what .clang-format makes of it,
# and names each such file with the command that fixes it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
      xargs -0 -P"$(nproc)" -n 16 clang-format --style=file --dry-run --Werror 2>&1 || true)
bad=$(printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "Not formatted with .clang-format ($(printf '%s\n' "$bad" | wc -l) files):"
  printf '  %s\n' $bad
  echo "Fix with: clang-format -i" $bad
  exit 1
fi
if printf '%s\n' "$out" | grep -q 'error'; then
  printf '%s\n' "$out" | head -20
  exit 1
fi
echo "All C++ files follow .clang-format."
