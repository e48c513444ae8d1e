#!/usr/bin/python3
"""Checks a power-analysis recording and its harmonic file against numpy's values of the
network the simulated boards carried: 230/220/240 V star; 10 A lagging 30 deg, 8 A at 0 deg,
12 A lagging 45 deg; U1 with the harmonics 3: 5 %, 5: 3 %, 7: 2 %, 11: 4 %, 13: 2 %, 23: 1 %.

Usage: epa_enregistrement.py FILE.Rec FILE_h.txt NB_PARAMETERS
Prints every fault; exit status 0 when there is none.
"""
import os
import re
import struct
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "storage"))
import rec_reader  # noqa: E402

HARM_U1 = {3: 5.0, 5: 3.0, 7: 2.0, 11: 4.0, 13: 2.0, 23: 1.0}
U = [230.0, 220.0, 240.0]
I = [10.0, 8.0, 12.0]
PHI = [30.0, 0.0, 45.0]
FAUTES = []


def faute(msg):
    FAUTES.append(msg)
    print("FAULT: " + msg)


def reference():
    """Values by parameter name, from one period of the signals' definition."""
    t = np.arange(20000) / 20000.0 / 50.0
    th = 2 * np.pi * 50 * t
    v = {}
    pt = qt = 0.0
    for p in range(3):
        a = -2 * np.pi / 3 * p
        u = U[p] * np.sqrt(2) * np.sin(th + a)
        if p == 0:
            for h, pc in HARM_U1.items():
                u = u + U[0] * np.sqrt(2) * pc / 100 * np.sin(h * th)
        i = I[p] * np.sqrt(2) * np.sin(th + a - np.radians(PHI[p]))
        urms, irms = np.sqrt(np.mean(u * u)), np.sqrt(np.mean(i * i))
        P = np.mean(u * i)
        S = urms * irms
        Q = np.sqrt(max(S * S - P * P, 0.0))   # every load here is inductive or resistive
        n = str(p + 1)
        v["U%srms" % n], v["I%srms" % n] = urms, irms
        v["P " + n], v["Q " + n], v["S " + n], v["PF " + n] = P, Q, S, P / S
        pt, qt = pt + P, qt + Q
    st = np.hypot(pt, qt)
    v["P T"], v["Q T"], v["S T"], v["PF T"] = pt, qt, st, pt / st
    v["UTrms"] = np.mean(U)
    v["ITrms"] = np.mean(I)
    v["Freq"] = 50.0
    v["U1thd"] = np.sqrt(sum(x * x for x in HARM_U1.values()))
    for k in ("U2thd", "U3thd", "I1thd", "I2thd", "I3thd"):
        v[k] = 0.0
    return {k.replace(" ", ""): x for k, x in v.items()}


def tolerance(nom, ref):
    attendu = ref[nom]
    if nom.startswith("PF"):
        return 0.002
    if nom.startswith("Q"):
        # 1 % of the apparent power (a resistive phase's Q is 0); Q = sqrt(S^2 - P^2) magnifies
        # near a power factor of 1 what P/S errs by: a power factor off by 0.0005 moves Q by 3 %
        # of S there.
        s, pf = ref["S" + nom[1:]], abs(ref["PF" + nom[1:]])
        return max(0.01 * s, s * np.sqrt(1.0 - (pf - 0.0005) ** 2) - abs(attendu))
    if nom.endswith("thd"):
        return 0.3
    return 0.005 * abs(attendu)


def facteur(unite):
    u = unite.strip()
    return {"k": 1e3, "M": 1e6, "m": 1e-3}.get(u[:1], 1.0) if len(u) > 1 else 1.0


def recording(chemin, nb):
    with open(chemin, "rb") as f:
        data = f.read()
    d = rec_reader.decode(data)
    h = d["header"]
    if h["TypeAppareil"] != ord("E"):
        faute("type %r, expected 'E'" % h["TypeAppareil"])
        return
    e = d["epa"]
    if e["NombreParametres"] != nb:
        faute("%d parameters, expected %d" % (e["NombreParametres"], nb))
    params = e["Param"][:nb]
    ref = reference()
    largeur = d["width"]
    if largeur != nb:
        faute("row width %d, expected %d" % (largeur, nb))
        return
    debut = h["LongueurEnteteTotal"]
    n = (len(data) - debut - max(h["LongueurAnnotFinFichier"], 0)) // (2 * largeur)
    if n < 15:
        faute("%d rows, expected about 20" % n)
        return
    codes = np.frombuffer(data, dtype="<i2", count=n * largeur, offset=debut).reshape(n, largeur)
    for k, p in enumerate(params):
        nom = p["Mes_Param"].strip()
        if p["Coef_Ep_Mem"] == 0:
            faute("%s: Coef_Ep_Mem 0" % nom)
            continue
        valeurs = codes[:, k] * p["Coef_Ep_Mem"] * facteur(p["UniteEpa"])
        # "PFT" and "P T": the names are compared without their blanks.
        cle = re.sub(r"_[A-D]$", "", nom).replace(" ", "")
        if cle.startswith("E"):
            # Energies grow from the start: never down, never negative.
            if np.any(np.diff(valeurs) < 0) or valeurs[0] < 0:
                faute("%s: energy not growing: %s" % (nom, valeurs))
            continue
        if cle.startswith("Freq"):
            cle = "Freq"
        if cle not in ref:
            faute("%s (%s): no reference" % (nom, p["UniteEpa"]))
            continue
        # The first window may be partial: every row from the second on. A reader held up on a
        # loaded machine loses samples, and the window that spans the gap reads wrong: the
        # median holds the value, and at most a quarter of the rows may stray.
        ecarts = np.abs(valeurs[1:] - ref[cle])
        tol = tolerance(cle, ref)
        if abs(np.median(valeurs[1:]) - ref[cle]) > tol or np.count_nonzero(ecarts > tol) * 4 > len(ecarts):
            faute("%s: rows %s, expected %.4f (%s)" % (nom, valeurs, ref[cle], p["UniteEpa"]))


def harmoniques(chemin):
    with open(chemin, "rb") as f:
        lignes = f.read().decode("latin-1").split("\r\n")
    if lignes and lignes[-1] == "":
        lignes.pop()
    tete = lignes[0].split("\t")
    if tete[-1] != "":
        faute("heading line does not end in a tab")
    tete = tete[:-1]
    donnees = [l.split("\t") for l in lignes[1:]]
    if len(donnees) < 20:
        faute("%d harmonic lines, expected about 20" % len(donnees))
        return
    temps = []
    for l in donnees:
        if len(l) != len(tete) + 1 or l[-1] != "":
            faute("line of %d cells under %d headings" % (len(l), len(tete)))
            return
        m = re.match(r"\s*(\d+)/(\d+)/(\d+)\s+(\d+):(\d+):(\d+)", l[0])
        if not m:
            faute("stamp %r" % l[0])
            return
        j, mo, a, hh, mi, s = (int(x) for x in m.groups())
        temps.append(((j * 24 + hh) * 60 + mi) * 60 + s)
    if any(b - a != 1 for a, b in zip(temps, temps[1:])):
        faute("stamps not one second apart: %s" % [l[0] for l in donnees])
    colonne = {n.strip(): i for i, n in enumerate(tete)}
    # The transform needs a first window: every line from the third on. As for the rows, a
    # transform over lost samples may stray: each cell's median holds, and at most a quarter
    # of the lines have a cell off.
    lignes = donnees[2:]
    fausses = set()
    for h in range(2, 51):
        for voie in ("U1", "I1", "U2", "I2", "U3", "I3"):
            nom = "%sH%02d" % (voie, h)
            if nom not in colonne:
                faute("no heading %s" % nom)
                return
            v = np.array([float(l[colonne[nom]].replace(",", ".")) for l in lignes])
            attendu = HARM_U1.get(h, 0.0) if voie == "U1" else 0.0
            if abs(np.median(v) - attendu) > 0.2:
                faute("%s: %s, expected %s" % (nom, v, attendu))
                return
            fausses.update(np.nonzero(np.abs(v - attendu) > 0.2)[0].tolist())
    if len(fausses) * 4 > len(lignes):
        faute("harmonic lines off: %s" % [lignes[k][0] for k in sorted(fausses)])


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    recording(argv[1], int(argv[3]))
    harmoniques(argv[2])
    return 1 if FAUTES else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
