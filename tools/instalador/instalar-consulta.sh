#!/bin/sh
# Installs the consultation program of the board's election into the folder given: the program
# with its pictures, and the ESCRUTINIO.MDB lying beside this script as its database
# (CARPETA/Datos/ESCRUTINIO.MDB). Then start CARPETA/escrutinio-consulta.
set -eu

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "Uso: sh $0 CARPETA" >&2
    exit 2
fi
destino=$1
base=$(dirname -- "$0")/ESCRUTINIO.MDB
if [ ! -f "$base" ]; then
    echo "No se encuentra la base de datos $base" >&2
    exit 1
fi

mkdir -p -- "$destino/Datos"
# The program follows the line __PROGRAMA__ as a compressed tar archive.
inicio=$(awk '/^__PROGRAMA__$/ { print NR + 1; exit }' "$0")
tail -n +"$inicio" -- "$0" | tar -xzf - -C "$destino"

# The database goes in whole or not at all: copied beside its place, then renamed.
temporal=$(mktemp "$destino/Datos/.ESCRUTINIO.MDB.XXXXXX")
trap 'rm -f -- "$temporal"' EXIT
cp -- "$base" "$temporal"
chmod 644 -- "$temporal"
sync -- "$temporal" 2>/dev/null || sync
mv -f -- "$temporal" "$destino/Datos/ESCRUTINIO.MDB"
trap - EXIT
echo "Instalado en $destino"
exit 0
__PROGRAMA__
