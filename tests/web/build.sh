#!/usr/bin/env bash
# Builds the browser tests' wasm programs (tests/web/CMakeLists.txt) into build/web-tests/bin
# with Debian's emscripten.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
# Debian's emscripten runs its JavaScript tools with the node on the PATH; Debian keeps their
# modules (acorn) in /usr/share/nodejs, where a node of another origin does not look.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
if [[ ! -f build/web-tests/build.ninja ]]; then
  emcmake cmake -S tests/web -B build/web-tests -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/web-tests -j "${DONUT_JOBS:-4}"
