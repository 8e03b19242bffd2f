#!/usr/bin/env python3
"""Writes the result files of the eight provinces of the 2018 election to the Parliament of
Andalusia (definitive scrutiny), one folder each named by its province code ("04" ... "41"),
from the same official CSV files as tools/convertir_sevilla_2018.py, for a board over the
whole region.

    convertir_andalucia_2018.py <folder of the CSV files> <output folder>

Every folder is a whole set of a provincial board; the candidatures carry one code across the
region (numbered in the order they first appear, province by province), so that JPARTI is
the same file in every folder. The seats of each province follow the quotient rule on its
official votes, checked against the published seats where they are known, and their sum
against the published seats of the region."""

import os
import sys

from convertir_sevilla_2018 import Official, write_province

# Seats at stake per province (the data's README; the CSV gives those with published seats).
SEATS_AT_STAKE = {4: 12, 11: 15, 14: 12, 18: 13, 21: 11, 23: 11, 29: 17, 41: 18}


def main(source, target):
    official = Official(source)
    for province, seats in SEATS_AT_STAKE.items():
        if official.seats_at_stake.setdefault(province, seats) != seats:
            raise ValueError(f"province {province}: {official.seats_at_stake[province]} seats at stake in the CSV")
    if sorted(SEATS_AT_STAKE) != official.provinces() or sum(SEATS_AT_STAKE.values()) != official.region_total:
        raise ValueError("the seats at stake do not make the region's")
    code = {}
    for province in official.provinces():
        for p in official.party_votes[province]:
            code.setdefault(p, len(code) + 1)
    region = dict.fromkeys(code, 0)
    for province in official.provinces():
        for p, n in write_province(official, province, os.path.join(target, f"{province:02d}"), code).items():
            region[p] += n
    for p, n in region.items():
        if n != official.region_seats.get(p, 0):
            raise ValueError(f"{p}: {n} seats in the provinces, {official.region_seats.get(p, 0)} published")
    print(f"{sum(region.values())} seats: " + ", ".join(f"{p} {n}" for p, n in region.items() if n))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
