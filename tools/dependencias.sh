#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail
# What the build and the tests use; "--bench" adds what the benchmarks need.
paquetes=(cmake ninja-build g++ pkgconf ccache qt6-base-dev fonts-dejavu-core fonts-liberation2
  libzip-dev zipcmp zipmerge ziptool libpugixml-dev libxlsxwriter-dev
  clang-format libsqlite3-dev sqlite3 unixodbc-dev unixodbc libsqliteodbc tdsodbc python3-pyftpdlib libcurl4-openssl-dev zlib1g-dev libpng-dev gzip libgtest-dev libgmock-dev
  python3-mutagen xorriso libburn-dev libisofs-dev poppler-utils ppp vsftpd)
[ "${1:-}" = "--bench" ] && paquetes+=(libbenchmark-dev libdeflate-dev)
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=300 update -q
$sudo apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${faltan[@]}"
