#!/usr/bin/env python3
"""Writes the eleven result files of the Provincial Board of Sevilla for the 2018 election
to the Parliament of Andalusia (definitive scrutiny) from the official per-polling-station
results, normalised as CSV (mesas.csv, mesa_candidature_votes.csv, province_totals.csv,
province_candidature_votes.csv, seats_reference.csv).

    convertir_sevilla_2018.py <folder of the CSV files> <output folder>

Fields the official data do not carry (candidate names, the judicial district, the carried
flags) get plainly marked placeholders or neutral values. The figures of the municipality and
totals files are the sums of the polling stations, checked against the published province
totals before anything is written."""

import csv
import os
import sys
from collections import OrderedDict, defaultdict

REGION, PROVINCE, ELECTION = 1, 41, 5
CONSTITUENCY = 1  # the province is one constituency; DISELE 0 is the province row
SEATS = 18
THRESHOLD = 300  # 3 % x 100
PROVINCE_NAME = "Sevilla"
REGION_NAME = "Andalucía"
ELECTION_NAME = "Elecciones al Parlamento de Andalucía 2018"


class File:
    """Fixed-width records of one result file, CR LF after each and once more at the end."""

    def __init__(self, table, length):
        self.table, self.length, self.records, self.current = table, length, [], b""

    def n(self, value, width):
        value = int(value)
        text = str(value).rjust(width, "0")
        if value < 0 or len(text) > width:
            raise ValueError(f"{self.table}: {value} does not fit {width} digits")
        self.current += text.encode("ascii")
        return self

    def t(self, text, width):
        self.current += text[:width].ljust(width).encode("cp1252")
        return self

    def p(self, part, base):
        """Percentage in hundredths, rounded half away from zero, times 100 in 5 digits."""
        return self.n(0 if base == 0 else (part * 10000 * 2 + base) // (2 * base), 5)

    def end(self):
        if len(self.current) != self.length:
            raise ValueError(f"{self.table}: record of {len(self.current)} bytes, expected {self.length}")
        self.records.append(self.current)
        self.current = b""

    def write(self, folder):
        data = b"".join(r + b"\r\n" for r in self.records)
        if self.records:
            data += b"\r\n"
        with open(os.path.join(folder, self.table + ".DAT"), "wb") as f:
            f.write(data)


def read_csv(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


class Totals:
    FIELDS = ("census", "cert_alta", "votes_total", "blank", "null", "candidature_votes")

    def __init__(self, parties):
        self.v = dict.fromkeys(self.FIELDS, 0)
        self.party = dict.fromkeys(parties, 0)

    def add(self, other):
        for k in self.FIELDS:
            self.v[k] += other.v[k]
        for k in self.party:
            self.party[k] += other.party[k]

    @property
    def absten(self):
        return self.v["census"] + self.v["cert_alta"] - self.v["votes_total"]

    @property
    def valid(self):
        return self.v["blank"] + self.v["candidature_votes"]


def common_figures(f, t, width):
    for value in (t.v["census"], t.v["cert_alta"], t.v["votes_total"], t.absten, t.v["blank"], t.v["null"],
                  t.v["candidature_votes"], t.valid):
        f.n(value, width)


def percentages(f, t):
    base = t.v["census"] + t.v["cert_alta"]
    f.p(t.v["votes_total"], base).p(t.absten, base).p(t.v["blank"], t.v["votes_total"]).p(t.v["null"], t.v["votes_total"])


def main(source, target):
    mesas = [m for m in read_csv(source, "mesas.csv") if int(m["prov"]) == PROVINCE]
    votes = defaultdict(dict)
    for row in read_csv(source, "mesa_candidature_votes.csv"):
        if int(row["prov"]) == PROVINCE:
            votes[(int(row["mun"]), row["mesa"])][row["candidature"]] = int(row["votes"])
    published = next(r for r in read_csv(source, "province_totals.csv") if int(r["prov"]) == PROVINCE)
    published_party = OrderedDict((r["candidature"], int(r["votes"]))
                                  for r in read_csv(source, "province_candidature_votes.csv")
                                  if int(r["prov"]) == PROVINCE)
    seats = {r["candidature"]: int(r["seats"]) for r in read_csv(source, "seats_reference.csv")
             if r["scope"] == "province" and r["prov"] and int(r["prov"]) == PROVINCE}

    # Presentation order: the order of the columns of the official file.
    parties = list(published_party)
    code = {p: i + 1 for i, p in enumerate(parties)}

    jcontr, jerror, jnommu = File("JCONTR", 169), File("JERROR", 104), File("JNOMMU", 64)
    jparti, jcandi, jmesco = File("JPARTI", 184), File("JCANDI", 104), File("JMESCO", 113)
    jmespa, jmunco, jmunpa = File("JMESPA", 34), File("JMUNCO", 96), File("JMUNPA", 43)
    jtotco, jtotpa = File("JTOTCO", 151), File("JTOTPA", 46)

    jcontr.n(ELECTION, 1).n(REGION, 2).n(PROVINCE, 2).n(0, 2).t("P", 1).t(PROVINCE_NAME, 22).t(REGION_NAME, 20)
    jcontr.t("", 50).t(ELECTION_NAME, 60).t("D", 1).t("S", 1).t("N", 1).t("S", 1).n(THRESHOLD, 3).t("N", 1).t("N", 1)
    jcontr.end()

    # The validation errors of a polling station, in Castellano.
    for number, short, long in (
            (1, "Interventores > 9", "Más de 9 votos de interventores"),
            (2, "Votos > censo", "Votos a candidaturas, nulos y blancos por encima del censo y las certificaciones"),
            (3, "Votos != votantes", "Votos a candidaturas, nulos y blancos distintos de los votos de electores e interventores")):
        jerror.n(1, 2).n(number, 2).t(short, 20).t(long, 80).end()

    for p in parties:
        jparti.n(code[p], 4).t(p, 60).t(p, 120).end()
        for order in range(1, SEATS + 1):
            name = f"[SIN DATOS] Candidato/a n.º {order:02d} de la lista {p}"
            jcandi.n(ELECTION, 1).n(PROVINCE, 2).n(CONSTITUENCY, 1).n(0, 3).n(code[p], 4).n(order, 3).t(name, 90).end()

    municipalities = OrderedDict()
    for m in mesas:
        municipalities.setdefault(int(m["mun"]), m["mun_name"])
    for mun, name in sorted(municipalities.items()):
        jnommu.n(PROVINCE, 2).n(mun, 3).t(name, 50)
        for flag in ("N", "N", "N", "N", "S", "N", "N", "N", "N"):  # INDREF ... IND250
            jnommu.t(flag, 1)
        jnommu.end()

    by_municipality = OrderedDict((mun, Totals(parties)) for mun in sorted(municipalities))
    for m in sorted(mesas, key=lambda m: (int(m["mun"]), int(m["district"]), m["section"], m["letter"])):
        mun = int(m["mun"])
        mesa_votes = votes[(mun, m["mesa"])]
        if set(mesa_votes) != set(parties):
            raise ValueError(f"polling station {mun} {m['mesa']}: candidatures differ")
        t = Totals(parties)
        for k in Totals.FIELDS:
            t.v[k] = int(m[k])
        t.party.update(mesa_votes)
        if sum(mesa_votes.values()) != t.v["candidature_votes"]:
            raise ValueError(f"polling station {mun} {m['mesa']}: candidature votes do not add up")
        by_municipality[mun].add(t)

        section = m["section"].ljust(4)  # "1-001 -A": district 1, section "001 ", letter A
        key = (ELECTION, 1), (PROVINCE, 2), (mun, 3), (int(m["district"]), 2)
        for value, width in key:
            jmesco.n(value, width)
        jmesco.t(section, 4).t(m["letter"], 1).n(CONSTITUENCY, 1).n(0, 3).t(" ", 1).n(0, 2).t("", 10).t("", 5)
        for field, width in (("census", 6), ("cert_alta", 5), ("cert_correc", 5), ("votes_total", 5),
                             ("votes_electors", 5), ("votes_interventores", 2), ("blank", 5), ("null", 5)):
            jmesco.n(m[field], width).n(m[field], width)
        jmesco.n(len(parties), 2).end()
        for p in parties:
            for value, width in key:
                jmespa.n(value, width)
            jmespa.t(section, 4).t(m["letter"], 1).n(code[p], 2).n(code[p], 4).n(0, 4).n(0, 1)
            jmespa.n(mesa_votes[p], 5).n(mesa_votes[p], 5).end()

    province = Totals(parties)
    for mun, t in by_municipality.items():
        province.add(t)
        jmunco.n(ELECTION, 1).n(REGION, 2).n(PROVINCE, 2).n(mun, 3).n(CONSTITUENCY, 1).n(0, 2).n(0, 3).t("N", 1)
        common_figures(jmunco, t, 7)
        jmunco.n(len(parties), 2).n(0, 3)
        percentages(jmunco, t)
        jmunco.end()
        for p in parties:
            jmunpa.n(ELECTION, 1).n(REGION, 2).n(PROVINCE, 2).n(mun, 3).n(code[p], 2).n(code[p], 4).n(0, 1)
            jmunpa.n(code[p], 4).n(code[p], 4).n(0, 4).n(t.party[p], 8).n(0, 3).p(t.party[p], t.valid).end()

    # The sums must be the published ones before anything is written.
    checks = {"census": "census", "cert_alta": "cert_alta", "votes_total": "votes_total", "null": "null",
              "blank": "blank", "candidature_votes": "candidature_votes"}
    for mine, theirs in checks.items():
        if province.v[mine] != int(published[theirs]):
            raise ValueError(f"province {mine}: {province.v[mine]} summed, {published[theirs]} published")
    for p, v in published_party.items():
        if province.party[p] != v:
            raise ValueError(f"{p}: {province.party[p]} summed, {v} published")
    if sum(seats.values()) != SEATS:
        raise ValueError("the published seats do not add up to 18")

    for disele in (0, CONSTITUENCY):
        jtotco.n(ELECTION, 1).n(REGION, 2).n(PROVINCE, 2).n(disele, 1).n(0, 2).n(0, 3).t(PROVINCE_NAME, 50).t("N", 1)
        common_figures(jtotco, province, 8)
        jtotco.n(len(parties), 2).n(SEATS, 3)
        percentages(jtotco, province)
        jtotco.end()
        for p in parties:
            jtotpa.n(ELECTION, 1).n(REGION, 2).n(PROVINCE, 2).n(disele, 1).n(0, 2).n(0, 3).n(code[p], 2)
            jtotpa.n(code[p], 4).n(0, 1).n(code[p], 4).n(code[p], 4).n(0, 4).n(province.party[p], 8)
            jtotpa.n(seats.get(p, 0), 3).p(province.party[p], province.valid).end()

    os.makedirs(target, exist_ok=True)
    for f in (jcontr, jerror, jnommu, jparti, jcandi, jmesco, jmespa, jmunco, jmunpa, jtotco, jtotpa):
        f.write(target)
        print(f"{f.table}.DAT {len(f.records)}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
