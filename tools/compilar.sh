#!/usr/bin/env bash
# Configures and builds into build/ (ccache shared across clones).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$raiz"
# Debug info names the build folder; without this, clones in other folders never hit the cache.
export CCACHE_NOHASHDIR=1
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$raiz/build"
