#!/usr/bin/env bash
# Installs what is missing, builds, prepares the application folder as a data root
# on first run and starts the full-mode program on it.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/tools/dependencias.sh"
"$raiz/tools/compilar.sh" -DESCRUTINIO_TESTS=OFF
app="$raiz/build/bin"
mkdir -p "$app/Datos" "$app/Backup" "$app/Img" "$app/Plantillas" "$app/Actas"
[ -f "$app/Datos/ESCRUTINIO.MDB" ] || cp "$app/BaseVacia/ESCRUTINIO.MDB" "$app/Datos/ESCRUTINIO.MDB"
[ -f "$app/Quelmar.Ini" ] || cp "$raiz/data/demo/Quelmar.Ini" "$app/Quelmar.Ini"
exec "$app/escrutinio"
