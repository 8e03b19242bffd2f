#!/usr/bin/env python3
"""Writes the eleven result files of the Provincial Board of Sevilla for the 2018 election
to the Parliament of Andalusia (definitive scrutiny) from the official per-polling-station
results, normalised as CSV (mesas.csv, mesa_candidature_votes.csv, province_totals.csv,
province_candidature_votes.csv, seats_reference.csv).

    convertir_sevilla_2018.py <folder of the CSV files> <output folder>

Fields the official data do not carry (candidate names, the judicial district, the carried
flags) get plainly marked placeholders or neutral values. The figures of the municipality and
totals files are the sums of the polling stations, checked against the published province
totals before anything is written; the seats are those of the quotient rule on them, checked
against the published seats. tools/convertir_andalucia_2018.py writes every province of the
region with the same code."""

import csv
import os
import sys
from collections import OrderedDict, defaultdict
from functools import cmp_to_key

REGION, ELECTION = 1, 5
CONSTITUENCY = 1  # each province is one constituency; DISELE 0 is the province row
THRESHOLD = 300  # 3 % x 100
REGION_NAME = "Andalucía"
ELECTION_NAME = "Elecciones al Parlamento de Andalucía 2018"
ABROAD = 990  # the official files' municipality of the votes from abroad
SEVILLA = 41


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
        # A text is never cut here: a cut one would read as written in full.
        if len(text) > width:
            raise ValueError(f"{self.table}: '{text}' does not fit {width} characters")
        self.current += text.ljust(width).encode("cp1252")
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


class Official:
    """The normalised official files, read once."""

    def __init__(self, source):
        self.mesas = read_csv(source, "mesas.csv")
        self.votes = defaultdict(dict)  # (prov, mun, mesa) -> candidature -> votes
        for row in read_csv(source, "mesa_candidature_votes.csv"):
            self.votes[(int(row["prov"]), int(row["mun"]), row["mesa"])][row["candidature"]] = int(row["votes"])
        self.totals = {int(r["prov"]): r for r in read_csv(source, "province_totals.csv")}
        self.party_votes = defaultdict(OrderedDict)  # in the column order of each province's file
        for r in read_csv(source, "province_candidature_votes.csv"):
            self.party_votes[int(r["prov"])][r["candidature"]] = int(r["votes"])
        self.seats_at_stake, self.published_seats, self.region_seats = {}, defaultdict(dict), {}
        self.region_total = 0
        for r in read_csv(source, "seats_reference.csv"):
            if r["scope"] == "province":
                self.seats_at_stake[int(r["prov"])] = int(r["seats_at_stake"])
                self.published_seats[int(r["prov"])][r["candidature"]] = int(r["seats"])
            elif r["scope"] == "region":
                self.region_seats[r["candidature"]] = int(r["seats"])
                self.region_total = int(r["seats_at_stake"])

    def provinces(self):
        return sorted(self.totals)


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


def quotient_seats(votes, code, valid, seats):
    """Seats by the quotient rule: candidatures with at least 3 % of the valid votes (rounded up)
    enter; quotients compare exactly, and equal ones go to more votes, then the lower code."""
    minimum = -(-valid * THRESHOLD // 10000)
    quotients = [(p, v, d) for p, v in votes.items() if v >= minimum for d in range(1, seats + 1)]
    # v1/d1 > v2/d2 as v1*d2 > v2*d1, in whole numbers.
    def order(a, b):
        if a[1] * b[2] != b[1] * a[2]:
            return -1 if a[1] * b[2] > b[1] * a[2] else 1
        return -1 if (-a[1], code[a[0]], a[2]) < (-b[1], code[b[0]], b[2]) else 1

    quotients.sort(key=cmp_to_key(order))
    won = dict.fromkeys(votes, 0)
    for p, _, _ in quotients[:seats]:
        won[p] += 1
    last, following = quotients[seats - 1], quotients[seats] if len(quotients) > seats else None
    if following and last[1] * following[2] == following[1] * last[2]:
        raise ValueError(f"a tie for the last seat between {last[0]} and {following[0]}")
    return won


def write_province(official, province, target, code=None):
    """The eleven files of one province's board. code: candidature -> code shared by several
    boards (every candidature of it goes into JPARTI); by default the province's own, in the
    column order of its official file. The presentation order is always that column order."""
    mesas = [m for m in official.mesas if int(m["prov"]) == province]
    published = official.totals[province]
    published_party = official.party_votes[province]
    seats = official.seats_at_stake[province]
    province_name = published["prov_name"]

    parties = list(published_party)
    order = {p: i + 1 for i, p in enumerate(parties)}
    code = code or order

    def mun_code(m):
        # The records look for the votes from abroad under 990 + the constituency.
        mun = int(m["mun"])
        return ABROAD + CONSTITUENCY if mun == ABROAD else mun

    jcontr, jerror, jnommu = File("JCONTR", 169), File("JERROR", 104), File("JNOMMU", 64)
    jparti, jcandi, jmesco = File("JPARTI", 184), File("JCANDI", 104), File("JMESCO", 113)
    jmespa, jmunco, jmunpa = File("JMESPA", 34), File("JMUNCO", 96), File("JMUNPA", 43)
    jtotco, jtotpa = File("JTOTCO", 151), File("JTOTPA", 46)

    jcontr.n(ELECTION, 1).n(REGION, 2).n(province, 2).n(0, 2).t("P", 1).t(province_name, 22).t(REGION_NAME, 20)
    jcontr.t("", 50).t(ELECTION_NAME, 60).t("D", 1).t("S", 1).t("N", 1).t("S", 1).n(THRESHOLD, 3).t("N", 1).t("N", 1)
    jcontr.end()

    # The validation errors of a polling station, in Castellano.
    for number, short, long in (
            (1, "Interventores > 9", "Más de 9 votos de interventores"),
            (2, "Votos > censo", "Votos a candidaturas, nulos y blancos por encima del censo y las certificaciones"),
            (3, "Votos != votantes", "Votos a candidaturas, nulos y blancos distintos del total de votantes")):
        jerror.n(1, 2).n(number, 2).t(short, 20).t(long, 80).end()

    for p in sorted(code, key=code.get):
        jparti.n(code[p], 4).t(p, 60).t(p, 120).end()
    for p in parties:
        for place in range(1, seats + 1):
            name = f"[SIN DATOS] Candidato/a n.º {place:02d} de la lista {p}"
            jcandi.n(ELECTION, 1).n(province, 2).n(CONSTITUENCY, 1).n(0, 3).n(code[p], 4).n(place, 3).t(name, 90).end()

    municipalities = OrderedDict()
    for m in mesas:
        municipalities.setdefault(mun_code(m), m["mun_name"])
    for mun, name in sorted(municipalities.items()):
        jnommu.n(province, 2).n(mun, 3).t(name, 50)
        for flag in ("N", "N", "N", "N", "S", "N", "N", "N", "N"):  # INDREF ... IND250
            jnommu.t(flag, 1)
        jnommu.end()

    by_municipality = OrderedDict((mun, Totals(parties)) for mun in sorted(municipalities))
    for m in sorted(mesas, key=lambda m: (mun_code(m), int(m["district"]), m["section"], m["letter"])):
        mun = mun_code(m)
        mesa_votes = official.votes[(province, int(m["mun"]), m["mesa"])]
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
        key = (ELECTION, 1), (province, 2), (mun, 3), (int(m["district"]), 2)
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
            jmespa.t(section, 4).t(m["letter"], 1).n(order[p], 2).n(code[p], 4).n(0, 4).n(0, 1)
            jmespa.n(mesa_votes[p], 5).n(mesa_votes[p], 5).end()

    total = Totals(parties)
    for mun, t in by_municipality.items():
        total.add(t)
        jmunco.n(ELECTION, 1).n(REGION, 2).n(province, 2).n(mun, 3).n(CONSTITUENCY, 1).n(0, 2).n(0, 3).t("N", 1)
        common_figures(jmunco, t, 7)
        jmunco.n(len(parties), 2).n(0, 3)
        percentages(jmunco, t)
        jmunco.end()
        for p in parties:
            jmunpa.n(ELECTION, 1).n(REGION, 2).n(province, 2).n(mun, 3).n(order[p], 2).n(code[p], 4).n(0, 1)
            jmunpa.n(code[p], 4).n(code[p], 4).n(0, 4).n(t.party[p], 8).n(0, 3).p(t.party[p], t.valid).end()

    # The sums must be the published ones before anything is written.
    for field in Totals.FIELDS:
        if total.v[field] != int(published[field]):
            raise ValueError(f"{province_name} {field}: {total.v[field]} summed, {published[field]} published")
    for p, v in published_party.items():
        if total.party[p] != v:
            raise ValueError(f"{province_name} {p}: {total.party[p]} summed, {v} published")
    won = quotient_seats(total.party, code, total.valid, seats)
    for p, n in official.published_seats.get(province, {}).items():
        if won[p] != n:
            raise ValueError(f"{province_name} {p}: {won[p]} seats by the quotient rule, {n} published")

    for disele in (0, CONSTITUENCY):
        jtotco.n(ELECTION, 1).n(REGION, 2).n(province, 2).n(disele, 1).n(0, 2).n(0, 3).t(province_name, 50).t("N", 1)
        common_figures(jtotco, total, 8)
        jtotco.n(len(parties), 2).n(seats, 3)
        percentages(jtotco, total)
        jtotco.end()
        for p in parties:
            jtotpa.n(ELECTION, 1).n(REGION, 2).n(province, 2).n(disele, 1).n(0, 2).n(0, 3).n(order[p], 2)
            jtotpa.n(code[p], 4).n(0, 1).n(code[p], 4).n(code[p], 4).n(0, 4).n(total.party[p], 8)
            jtotpa.n(won[p], 3).p(total.party[p], total.valid).end()

    os.makedirs(target, exist_ok=True)
    for f in (jcontr, jerror, jnommu, jparti, jcandi, jmesco, jmespa, jmunco, jmunpa, jtotco, jtotpa):
        f.write(target)
        print(f"{os.path.join(target, f.table)}.DAT {len(f.records)}")
    return won


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_province(Official(sys.argv[1]), SEVILLA, sys.argv[2])
