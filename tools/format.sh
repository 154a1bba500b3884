#!/usr/bin/env bash
# Formats every C++ file of the project in place with the project's clang-format style.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
find engine game app tools tests bench -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i
