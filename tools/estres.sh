#!/usr/bin/env bash
# Runs every test several rounds, each "ctest -j <cores>" beside a CPU load of busy processes
# (twice the cores by default) that this script starts and stops, and lists every test that
# failed in any round with its output. Installs and builds first, as tools/pruebas.sh does.
#
#   ./tools/estres.sh [rounds (10)] [busy processes per core (2)]
#
# Each round's log and JUnit report stay in build/estres/.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
rondas=${1:-10}
porNucleo=${2:-2}
nucleos=$(nproc)

"$raiz/tools/dependencias.sh"
"$raiz/tools/compilar.sh" -DESCRUTINIO_TESTS=ON

informes="$raiz/build/estres"
rm -rf "$informes"
mkdir -p "$informes"

# The load: busy shells, each ending by itself once this script is gone.
carga=()
yo=$$
empezar_carga() {
    local i
    for ((i = 0; i < porNucleo * nucleos; i++)); do
        (while kill -0 "$yo" 2>/dev/null; do :; done) &
        carga+=($!)
    done
}
parar_carga() {
    local pid
    for pid in "${carga[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${carga[@]}"; do wait "$pid" 2>/dev/null || true; done
    carga=()
}
trap parar_carga EXIT
trap 'parar_carga; exit 130' INT TERM

cd "$raiz/build"
echo "$rondas rounds of ctest -j $nucleos beside $((porNucleo * nucleos)) busy processes"
for ((r = 1; r <= rondas; r++)); do
    empezar_carga
    inicio=$(date +%s)
    ctest -j "$nucleos" --output-junit "$informes/ronda-$r.xml" >"$informes/ronda-$r.log" 2>&1 || true
    fin=$(date +%s)
    parar_carga
    resumen=$(grep -E "tests passed|No tests were found" "$informes/ronda-$r.log" || echo "ctest did not finish")
    echo "round $r: $resumen ($((fin - inicio)) s)"
done

# Every test that failed in some round, the rounds, and its output in each.
python3 - "$informes" "$rondas" <<'PY'
import sys
import xml.etree.ElementTree as ET

carpeta, rondas = sys.argv[1], int(sys.argv[2])
fallos = {}
for r in range(1, rondas + 1):
    try:
        casos = ET.parse(f"{carpeta}/ronda-{r}.xml").getroot().iter("testcase")
    except (OSError, ET.ParseError):
        fallos.setdefault("(ctest itself)", []).append((r, f"no report: see {carpeta}/ronda-{r}.log"))
        continue
    for caso in casos:
        if caso.get("status") in ("fail", "failed") or caso.find("failure") is not None:
            salida = caso.findtext("system-out") or ""
            fallos.setdefault(caso.get("name"), []).append((r, salida))
if not fallos:
    print(f"Every test passed in all {rondas} rounds.")
    sys.exit(0)
for nombre, veces in sorted(fallos.items()):
    print(f"\n=== {nombre}: failed in round(s) {', '.join(str(r) for r, _ in veces)}")
    for r, salida in veces:
        print(f"--- round {r}\n{salida.rstrip()}")
sys.exit(1)
PY
