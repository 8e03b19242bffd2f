#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/tools/dependencias.sh"
"$raiz/tools/compilar.sh" -DESCRUTINIO_TESTS=ON
cd "$raiz/build"
ctest --output-on-failure -j "$(nproc)"
