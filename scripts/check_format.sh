#!/usr/bin/env bash
# Fails naming every tracked C++ source that clang-format 14 would change.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
FORMAT="$(command -v clang-format-14 || true)"
if [[ -z "$FORMAT" ]]; then
    echo "check_format: clang-format-14 is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
# Each file that differs yields "file:line:col: error: code should be clang-formatted".
bad="$(git ls-files -z -- '*.cpp' '*.h' |
    xargs -0 -n 40 -P "$(nproc)" "$FORMAT" --dry-run --Werror 2>&1 |
    sed -n 's/^\(.*\.\(cpp\|h\)\):[0-9]*:[0-9]*: error: .*clang-format.*/\1/p' | sort -u || true)"
if [[ -n "$bad" ]]; then
    echo "check_format: not formatted (run clang-format-14 -i on them):" >&2
    sed 's/^/  /' <<<"$bad" >&2
    exit 1
fi
echo "check_format: every source is formatted"
