#!/usr/bin/env python3
"""Converts official election results into the compact test data of tests/database/data/.

    tools/convertir_resultados.py [DATA_FOLDER]

DATA_FOLDER holds andalucia-2018/ and es-congreso/ as normalised CSV (default ../shared/data
beside the repository). Writes:

  andalucia2018.txt  every polling station of the 2018 Andalusian Parliament election
  congreso.txt       every province result of the Congress elections 1977-2019

Formats (one record per line, fields separated by ';', lines starting with '#' are comments):

andalucia2018.txt
  C;code;acronym                        a candidature, with the code the tests give it
  P;prov;name;seats;census;cert;certcor;voters;null;blank;valid;candvotes;codes
                                        a province with its published totals; codes are the
                                        candidature codes in the column order of its stations
  V;prov;votes                          published candidature votes, in that same order
  M;mun;district;section;letter;census;cert;certcor;votele;votint;voters;null;blank;votes
                                        a polling station of the last province, votes in that order
                                        (municipality 990 holds the votes from abroad)

congreso.txt
  E;date                                an election
  P;prov;seats;valid;code:votes:seats ... one province of the last election
"""
import csv
import os
import sys
from collections import OrderedDict, defaultdict


def leer(ruta):
    with open(ruta, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def andalucia(origen, destino):
    carpeta = os.path.join(origen, "andalucia-2018")
    mesas = leer(os.path.join(carpeta, "mesas.csv"))
    votos = leer(os.path.join(carpeta, "mesa_candidature_votes.csv"))
    totales = {r["prov"]: r for r in leer(os.path.join(carpeta, "province_totals.csv"))}
    votos_prov = defaultdict(dict)
    for r in leer(os.path.join(carpeta, "province_candidature_votes.csv")):
        votos_prov[r["prov"]][r["candidature"]] = int(r["votes"])
    escanos = {r["prov"]: r["seats_at_stake"] for r in leer(os.path.join(carpeta, "seats_reference.csv"))
               if r["scope"] == "province"}
    # Seats at stake of the provinces without published seats come from the README's list.
    escanos.update({"14": "12", "18": "13", "21": "11", "23": "11", "29": "17"})

    # Candidature columns of each station, in their published order.
    por_mesa = OrderedDict()
    for r in votos:
        por_mesa.setdefault((r["prov"], r["mun"], r["mesa"]), []).append((r["candidature"], int(r["votes"])))
    siglas = sorted({r["candidature"] for r in votos})
    codigo = {s: i + 1 for i, s in enumerate(siglas)}

    lineas = ["# Parlamento de Andalucía, 2 de diciembre de 2018: escrutinio definitivo, por mesas.",
              "# Resultados oficiales de la Junta de Andalucía (DatEscrut_Def_2018), convertidos por",
              "# tools/convertir_resultados.py."]
    lineas += [f"C;{codigo[s]};{s}" for s in siglas]
    provincias = OrderedDict()
    for m in mesas:
        provincias.setdefault(m["prov"], []).append(m)
    vistas = set()
    for prov, filas in provincias.items():
        orden = [s for s, _ in por_mesa[(prov, filas[0]["mun"], filas[0]["mesa"])]]
        t = totales[prov]
        lineas.append(";".join(["P", prov, t["prov_name"], escanos[prov]] +
                               [t[k] for k in ("census", "cert_alta", "cert_correc", "votes_total", "null", "blank",
                                               "valid", "candidature_votes")] +
                               [" ".join(str(codigo[s]) for s in orden)]))
        lineas.append(f"V;{prov};" + " ".join(str(votos_prov[prov][s]) for s in orden))
        for m in filas:
            clave = (prov, m["mun"], m["mesa"])
            if clave in vistas:
                sys.exit(f"mesa repetida: {clave}")
            vistas.add(clave)
            linea = por_mesa[clave]
            if [s for s, _ in linea] != orden:
                sys.exit(f"columnas distintas en {clave}")
            lineas.append(";".join(["M", m["mun"], m["district"], m["section"], m["letter"]] +
                                   [m[k] for k in ("census", "cert_alta", "cert_correc", "votes_electors",
                                                   "votes_interventores", "votes_total", "null", "blank")] +
                                   [" ".join(str(v) for _, v in linea)]))
    escribir(os.path.join(destino, "andalucia2018.txt"), lineas)


def congreso(origen, destino):
    carpeta = os.path.join(origen, "es-congreso")
    totales = leer(os.path.join(carpeta, "congreso_province_totals.csv"))
    candidaturas = defaultdict(list)
    for r in leer(os.path.join(carpeta, "congreso_province_candidature_votes.csv")):
        candidaturas[(r["election_date"], int(r["prov"]))].append(
            f'{int(r["candidature_code"])}:{int(r["votes"])}:{int(r["seats"])}')
    lineas = ["# Congreso de los Diputados, elecciones generales de 1977 a 2019: votos y escaños por provincia.",
              "# Ministerio del Interior, área de descargas de resultados electorales; convertidos por",
              "# tools/convertir_resultados.py."]
    fecha = None
    for t in sorted(totales, key=lambda r: (r["election_date"], int(r["prov"]))):
        if t["election_date"] != fecha:
            fecha = t["election_date"]
            lineas.append(f"E;{fecha}")
        prov = int(t["prov"])
        lineas.append(f'P;{prov};{t["seats"]};{t["valid"]};' + " ".join(candidaturas[(fecha, prov)]))
    escribir(os.path.join(destino, "congreso.txt"), lineas)


def escribir(ruta, lineas):
    temporal = ruta + ".tmp"
    with open(temporal, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lineas) + "\n")
    os.replace(temporal, ruta)


def main():
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    origen = sys.argv[1] if len(sys.argv) > 1 else os.path.join(raiz, "..", "shared", "data")
    destino = os.path.join(raiz, "tests", "database", "data")
    os.makedirs(destino, exist_ok=True)
    andalucia(origen, destino)
    congreso(origen, destino)


if __name__ == "__main__":
    main()
