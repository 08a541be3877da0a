#!/usr/bin/env bash
# Formats all C++ sources; with --check, only fails if one is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
[[ ${1:-} == --check ]] && mode=(--dry-run --Werror)
find src tests tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -n 32 -P "$(nproc)" clang-format "${mode[@]}"
