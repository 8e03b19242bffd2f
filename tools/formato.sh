#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format; "--comprobar" only checks them.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
command -v clang-format >/dev/null || "$raiz/tools/dependencias.sh"
mapfile -t fuentes < <(git ls-files -co --exclude-standard '*.cpp' '*.h' | grep -v '^build')
if [ "${1:-}" = "--comprobar" ]; then
  clang-format --dry-run -Werror "${fuentes[@]}"
else
  clang-format -i "${fuentes[@]}"
fi
