#!/usr/bin/env bash
# Checks the layers of src/: what each folder may include. Prints every include out of
# place and fails when there is one.
#   platform/                        only platform/
#   shell/servicios/                 only itself and platform/
#   database/, datafiles/, graphics/ nothing of the screens (shell/pantallas/)
set -euo pipefail
cd "$(dirname "$0")/../src"
fallos=0
prohibido() {  # <folder> <extended regex of the include paths it may not name>
  local salida
  if salida=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($2)" "$1" --include='*.h' --include='*.cpp'); then
    echo "$salida"
    fallos=1
  fi
}
prohibido platform '[^p]|p[^l]'
prohibido shell/servicios '(database|datafiles|graphics|reports|records|results|consultation|export|transmission|administration|shell/pantallas)/'
for capa in database datafiles graphics; do
  prohibido "$capa" 'shell/pantallas/'
done
# The services' library links nothing of the subsystems above it.
if grep -E 'esc_(database|datafiles|graphics|shell|reports|records)' shell/servicios/CMakeLists.txt; then
  fallos=1
fi
if [ "$fallos" -ne 0 ]; then
  echo "capas: includes out of their layer (above)" >&2
  exit 1
fi
