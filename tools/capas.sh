#!/usr/bin/env bash
# Checks the layers of src/: what each folder may include. Prints every include out of
# place and fails when there is one.
#   platform/                        only platform/
#   shell/servicios/                 only itself and platform/
#   database/, datafiles/, graphics/ nothing of the screens (shell/pantallas/)
#   graphics/ (the charts)           of the reports, only the page layout (reports/maquetacion/)
#   shell/pantallas/                 no subsystem's screens; of the reports, only the page layout
#   a screen folder                  nothing of another screen folder (what two screens share
#                                    lives in shell/pantallas/), but for the pieces named below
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
# The charts and the shell's screens draw through the page layout, not the printed reports.
prohibido graphics '(results|consultation|export|records|transmission|administration)/|reports/[^/"]*"'
prohibido shell/pantallas '(results|consultation|export|records|transmission|administration)/|reports/[^/"]*"'
# No screen folder reaches into another's files. The pieces still shared from a screen folder
# are named here one by one: the folder chooser, CD recording and transmission state
# (administration).
pantallas=(results consultation export records transmission administration)
compartidos='export/(frmSelectFolderCopy|GrabacionCD)\.h|transmission/(AvisosTransmision|FPVTransmissionStatus)\.h'
for capa in "${pantallas[@]}"; do
  otras=$(printf '%s\n' "${pantallas[@]}" | grep -vx "$capa" | paste -sd'|')
  if salida=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($otras)/" "$capa" --include='*.h' --include='*.cpp' |
    grep -vE "\"($compartidos)\""); then
    echo "$salida"
    fallos=1
  fi
done
# The services' library links nothing of the subsystems above it.
if grep -E 'esc_(database|datafiles|graphics|shell|reports|records)' shell/servicios/CMakeLists.txt; then
  fallos=1
fi
# The charts link the page layout, not the printed reports; the results and consultation screens
# link no other screen folder's library.
if grep -E 'esc_reports' graphics/CMakeLists.txt; then
  fallos=1
fi
if grep -E 'esc_(consultation|export|records|transmission|administration)' results/CMakeLists.txt; then
  fallos=1
fi
if grep -E 'esc_(results|export|records|transmission|administration)' consultation/CMakeLists.txt; then
  fallos=1
fi
if [ "$fallos" -ne 0 ]; then
  echo "capas: includes out of their layer (above)" >&2
  exit 1
fi
