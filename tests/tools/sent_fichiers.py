#!/usr/bin/python3
"""Reads the SENT/PWM channel files of a recording folder with the csv module and checks them.

PWM_10001.txt: a source of 1 kHz at 25 %; SENT_10001.txt: a sensor at a 3 us tick, status 5,
nibbles 1 2 3 4 5 6. Each file: three header lines (name, threshold, start date and time), then
one line per result with the export separator; times are multiples of the 900 us interval.
Exit status 0 when every check holds; the first failure is printed.
"""
import csv
import sys
from pathlib import Path


def crc_j2716(nibbles):
    """CRC-4 of SAE J2716 by polynomial division (x^4 + x^3 + x^2 + 1, seed 5, one zero nibble)."""
    crc = 5
    for n in list(nibbles) + [0]:
        for b in range(3, -1, -1):
            top = (crc >> 3) & 1
            crc = ((crc << 1) | ((n >> b) & 1)) & 0xF
            if top:
                crc ^= 0xD
    return crc


def lire(chemin, champs):
    lignes = chemin.read_text(encoding="latin-1").splitlines()
    if len(lignes) < 4:
        raise AssertionError(f"{chemin.name}: {len(lignes)} lines")
    entete, donnees = lignes[:3], lignes[3:]
    # The separator: the one that splits a data line into the expected number of fields.
    for sep in (";", "\t", ","):
        if len(donnees[0].split(sep)) == champs:
            break
    else:
        raise AssertionError(f"{chemin.name}: no separator gives {champs} fields: {donnees[0]!r}")
    rangs = []
    for r in csv.reader(donnees, delimiter=sep):
        if len(r) != champs:
            raise AssertionError(f"{chemin.name}: {r}")
        rangs.append([float(v.replace(",", ".")) if sep != "," else float(v) for v in r])
    return entete, rangs


def verifier_temps(nom, rangs, strict=True):
    precedent = -1
    for r in rangs:
        k = round(r[0] / 0.0009)
        if abs(r[0] - 0.0009 * k) > 0.00006:
            raise AssertionError(f"{nom}: time {r[0]} is not a multiple of 0.0009")
        if k < precedent or (strict and k == precedent):
            raise AssertionError(f"{nom}: time {r[0]} after interval {precedent}")
        precedent = k


def main():
    dossier = Path(sys.argv[1])
    entete, pwm = lire(dossier / "PWM_10001.txt", 3)
    if "PWM_1" not in entete[0] or ("1.5V" not in entete[1]) or not any(ch.isdigit() for ch in entete[2]):
        raise AssertionError(f"PWM header {entete}")
    if len(pwm) < 500:
        raise AssertionError(f"PWM lines {len(pwm)}")
    verifier_temps("PWM", pwm)
    # A period spans 2000 ticks of 2 MHz: every complete measure reads 1000.0 Hz and 25.0 %.
    for r in pwm[2:]:
        if r[1] != 1000.0 or r[2] != 25.0:
            raise AssertionError(f"PWM line {r}")

    entete, sent = lire(dossier / "SENT_10001.txt", 10)
    if "SENT_1" not in entete[0] or "1.5V" not in entete[1]:
        raise AssertionError(f"SENT header {entete}")
    if len(sent) < 100:
        raise AssertionError(f"SENT lines {len(sent)}")
    # Several frames may end in one interval: times are multiples of it, never decreasing.
    verifier_temps("SENT", sent, strict=False)
    attendu = [3.0, 5, 1, 2, 3, 4, 5, 6, crc_j2716([1, 2, 3, 4, 5, 6])]
    for r in sent:
        if r[1:] != attendu:
            raise AssertionError(f"SENT line {r}, expected {attendu}")
    print(f"PWM {len(pwm)} lines, SENT {len(sent)} lines: ok")


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, OSError, ValueError) as e:
        print(e, file=sys.stderr)
        sys.exit(1)
