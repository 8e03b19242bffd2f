#!/usr/bin/env bash
# Configures and builds into build/ (ccache shared across clones).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$raiz"
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$raiz/build"
