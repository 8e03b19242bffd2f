#!/bin/sh
# Builds the consultation copy's installer: the installing script followed by the consultation
# program (without its debugging data) and its pictures as a compressed tar archive.
# Usage: crear_instalador.sh SCRIPT APPLICATION_FOLDER OUTPUT
set -eu
script=$1
app=$2
salida=$3
mkdir -p -- "$(dirname -- "$salida")"
carga=$(mktemp -d)
trap 'rm -rf -- "$carga"' EXIT
cp -R -- "$app/escrutinio-consulta" "$app/Img" "$app/IMG" "$carga/"
strip --strip-debug -- "$carga/escrutinio-consulta"
temporal=$salida.tmp
{
    cat -- "$script"
    tar -czf - -C "$carga" --sort=name --owner=0 --group=0 --numeric-owner escrutinio-consulta Img IMG
} >"$temporal"
chmod 755 -- "$temporal"
mv -f -- "$temporal" "$salida"
