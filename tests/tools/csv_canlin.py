#!/usr/bin/python3
"""Builds the rows a frame log must give in the CAN/LIN CSV file (French texts) and compares
them with the file read by the csv module: csv_canlin.py <frames.log> <file.csv>. With --suite the
file may hold any run of consecutive rows of the log (a recording started and stopped while the log
plays), at least one."""
import csv
import re
import sys

LIGNE = re.compile(r"^\((\d+\.\d+)\) (can1|can2|lin1|lin2) ([0-9A-Fa-f]+)#(#\w)?(R|[0-9A-Fa-f]*)( E)?$")
BUS = {"can1": "C1", "can2": "C2", "lin1": "L1", "lin2": "L2"}


def attendu(log):
    rows = []
    for ligne in open(log):
        ligne = ligne.strip()
        if not ligne or ligne.startswith("#"):
            continue
        m = LIGNE.match(ligne)
        if not m:
            raise SystemExit("bad line " + ligne)
        temps, bus, ident, fd, donnees, err = m.groups()
        us = int(round(float(temps) * 1e6)) % (1 << 32)
        if donnees == "R":
            donnees = ""
        rows.append((us, fd is not None, [BUS[bus], str(us), "%x" % int(ident, 16), donnees.lower(),
                     "Donnee", "1" if err else "0"]))
    # Merged by timestamp; on equal times FD first (the frames of this log never wrap).
    rows.sort(key=lambda r: (r[0], 0 if r[1] else 1))
    return [r[2] for r in rows]


def main():
    args = sys.argv[1:]
    suite = args[0] == "--suite"
    if suite:
        args = args[1:]
    lus = list(csv.reader(open(args[1], newline=""), delimiter=";"))
    if lus[0] != ["Voie", "Timestamp", "ID", "Data", "Type de trame", "Erreurs :"]:
        print("header", lus[0])
        return 1
    a = attendu(args[0])
    if suite:
        if len(lus) < 2 or lus[1] not in a:
            print("rows", len(lus) - 1, "first not in the log", lus[1:2])
            return 1
        debut = a.index(lus[1])
        a = a[debut:debut + len(lus) - 1]
        print("rows", len(lus) - 1, "from", debut)
    if lus[1:] != a:
        for i, (x, y) in enumerate(zip(lus[1:], a)):
            if x != y:
                print("row", i, x, "!=", y)
                break
        print("rows", len(lus) - 1, "expected", len(a))
        return 1
    return 0


sys.exit(main())
