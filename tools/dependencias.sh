#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail
paquetes=(cmake ninja-build g++ pkgconf ccache qt6-base-dev fonts-dejavu-core fonts-liberation2 xvfb xauth
  poppler-utils libsqlite3-dev sqlite3 unixodbc-dev unixodbc libsqliteodbc tdsodbc libcurl4-openssl-dev
  python3-pyftpdlib libxlsxwriter-dev libzip-dev zipcmp zipmerge ziptool libpugixml-dev libburn-dev
  libisofs-dev xorriso gzip zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev)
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
