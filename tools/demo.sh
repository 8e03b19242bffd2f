#!/usr/bin/env bash
# Installs what is missing, builds, prepares a demo board on its first run (its settings file
# and its database, loaded from its result files through the program's own loader) and starts
# the full-mode program on it:
#   ./tools/demo.sh             the Provincial Board of Sevilla of the 2018 Andalusian election
#   ./tools/demo.sh andalucia   a board over the whole region: its eight provinces and the region's totals
# Each board keeps what belongs to its data root (settings file, database, records, backups)
# under build/demos/<board>/, and the application folder's entries of those names lead to the
# board being opened, so that either board keeps its work when the other is opened.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
junta=${1:-sevilla}
case "$junta" in
  sevilla) ficheros="$raiz/data/demo" electores="$raiz/data/demo/cera/ELECTORES.tsv" ;;
  andalucia) ficheros="$raiz/data/demo-andalucia" electores="" ;;
  *)
    echo "uso: $0 [sevilla|andalucia]" >&2
    exit 2
    ;;
esac
"$raiz/tools/dependencias.sh"
"$raiz/tools/compilar.sh" -DESCRUTINIO_TESTS=OFF
app="$raiz/build/bin"
demos="$raiz/build/demos"
propias=(Quelmar.Ini Datos DatosINE Actas Backup)
mkdir -p "$app/Img" "$app/Plantillas"
# An application folder prepared before the boards had folders of their own holds Sevilla's.
if [ -d "$app/Datos" ] && [ ! -L "$app/Datos" ]; then
  mkdir -p "$demos/sevilla"
  for e in "${propias[@]}"; do
    if [ -e "$app/$e" ] && [ ! -L "$app/$e" ]; then mv "$app/$e" "$demos/sevilla/"; fi
  done
fi
carpeta="$demos/$junta"
mkdir -p "$carpeta/Datos" "$carpeta/DatosINE" "$carpeta/Actas" "$carpeta/Backup"
[ -f "$carpeta/Quelmar.Ini" ] || cp "$ficheros/Quelmar.Ini" "$carpeta/Quelmar.Ini"
if [ ! -f "$carpeta/Datos/ESCRUTINIO.MDB" ]; then
  cp "$app/BaseVacia/ESCRUTINIO.MDB" "$carpeta/Datos/ESCRUTINIO.MDB"
  chmod u+w "$carpeta/Datos/ESCRUTINIO.MDB"
  if ! "$raiz/build/tools/preparar_demo" "$carpeta" "$ficheros" ${electores:+"$electores"}; then
    rm -f "$carpeta/Datos/ESCRUTINIO.MDB"
    echo "No se ha podido cargar la junta de demostración." >&2
    exit 1
  fi
fi
for e in "${propias[@]}"; do
  if [ -e "$app/$e" ] && [ ! -L "$app/$e" ]; then
    echo "$app/$e no lleva a una junta de $demos: apártelo y vuelva a empezar." >&2
    exit 1
  fi
  ln -sfn "../demos/$junta/$e" "$app/$e"
done
exec "$app/escrutinio"
