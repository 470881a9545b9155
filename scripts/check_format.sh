#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ differs from what .clang-format makes of it,
# and names each such file with the command that fixes it.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r -d '' f; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then bad+=("$f"); fi
done < <(find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted with .clang-format (${#bad[@]} files):"
  printf '  %s\n' "${bad[@]}"
  echo "Fix with: clang-format -i ${bad[*]}"
  exit 1
fi
echo "All C++ files follow .clang-format."
