#!/usr/bin/env bash
# Installs what is missing, builds, prepares the application folder as a data root on first
# run (the settings file and the Provincial Board of Sevilla of the 2018 Andalusian election,
# loaded from its result files through the program's own loader) and starts the full-mode
# program on it.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/tools/dependencias.sh"
"$raiz/tools/compilar.sh" -DESCRUTINIO_TESTS=OFF
app="$raiz/build/bin"
mkdir -p "$app/Datos" "$app/Backup" "$app/Img" "$app/Plantillas" "$app/Actas"
[ -f "$app/Quelmar.Ini" ] || cp "$raiz/data/demo/Quelmar.Ini" "$app/Quelmar.Ini"
if [ ! -f "$app/Datos/ESCRUTINIO.MDB" ]; then
  cp "$app/BaseVacia/ESCRUTINIO.MDB" "$app/Datos/ESCRUTINIO.MDB"
  chmod u+w "$app/Datos/ESCRUTINIO.MDB"
  if ! "$raiz/build/tools/preparar_demo" "$app" "$raiz/data/demo" "$raiz/data/demo/cera/ELECTORES.tsv"; then
    rm -f "$app/Datos/ESCRUTINIO.MDB"
    echo "No se ha podido cargar la junta de demostración." >&2
    exit 1
  fi
fi
exec "$app/escrutinio"
