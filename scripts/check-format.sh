#!/usr/bin/env bash
# Fails when a C++ file does not follow .clang-format. Pass --fix to reformat.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ ${#files[@]} -eq 0 ] && exit 0
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/zooswap-format.log; then
  grep -E '^[^ ].*: (error|warning)' /tmp/zooswap-format.log | cut -d: -f1 | sort -u | sed 's/^/unformatted: /' >&2
  echo "Run scripts/check-format.sh --fix to reformat." >&2
  exit 1
fi
