#!/usr/bin/env bash
# Formats every C++ file of the project in place with the project's clang-format style.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dirs=()
for d in engine game app tools tests bench fuzz; do
  [[ -d "$d" ]] && dirs+=("$d")
done
find "${dirs[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r clang-format -i
