#!/usr/bin/python3
"""Independent numpy check of the power analysis.

Runs the dump test of tests_power (an unbalanced star network, 230/220/240 V, 10 A lagging
30 degrees, 8 A at 0, 12 A lagging 45, with harmonics on U1) and compares:
- the window results with numpy computed from the scene's definition, sampled finely: RMS,
  P = mean(u i), S = Urms Irms, Q = sqrt(S^2 - P^2) signed by the lag, power factor, totals;
- the harmonic entries with the harmonic rule applied by numpy to the samples the chain copied
  (Hann window, 7 bins round each harmonic's own bin), and with the scene's percentages.
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np


def main():
    exe = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "epa.json")
        env = dict(os.environ, VKR_EPA_DUMP=dump)
        subprocess.run([exe, "--gtest_filter=EpaNumpy.*"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        with open(dump) as f:
            d = json.load(f)
    fautes = []

    def proche(nom, mesure, attendu, tol):
        if abs(mesure - attendu) > tol:
            fautes.append(f"{nom}: {mesure:.6g} against {attendu:.6g} (tolerance {tol:.3g})")

    # The scene, one second sampled at 100 kHz (whole periods of 50 Hz).
    sc = d["scene"]
    t = np.arange(100000) / 100000.0
    w = 2 * np.pi * 50.0
    u, i = [], []
    for p in range(3):
        a = -2 * np.pi / 3 * p
        up = sc["u"][p] * np.sqrt(2) * np.sin(w * t + a)
        if p == 0:
            for h, pct in sc["harm"]:
                up = up + sc["u"][0] * pct / 100 * np.sqrt(2) * np.sin(h * w * t + np.radians(17.0 * h))
        u.append(up)
        i.append(sc["i"][p] * np.sqrt(2) * np.sin(w * t + a - np.radians(sc["phi"][p])))
    c = d["coef"]
    pt = qt = 0.0
    for p in range(3):
        ur, ir = np.sqrt(np.mean(u[p] ** 2)), np.sqrt(np.mean(i[p] ** 2))
        P = np.mean(u[p] * i[p])
        S = ur * ir
        Q = np.sign(sc["phi"][p]) * np.sqrt(max(S * S - P * P, 0.0))
        pt, qt = pt + P, qt + Q
        cp = c[2 * p] * c[2 * p + 1]
        proche(f"U{p + 1} rms", d["rms"][2 * p] * c[2 * p], ur, 0.005 * ur)
        proche(f"I{p + 1} rms", d["rms"][2 * p + 1] * c[2 * p + 1], ir, 0.005 * ir)
        proche(f"P{p + 1}", d["p"][p] * cp, P, 0.005 * S)
        proche(f"Q{p + 1}", d["q"][p] * cp, Q, 0.01 * S)
        proche(f"S{p + 1}", d["s"][p] * cp, S, 0.005 * S)
        proche(f"PF{p + 1}", d["pf"][p], P / S, 0.002)
    st = np.hypot(pt, qt)
    ct = 3 * c[0] * c[1]
    proche("P total", d["p"][3] * ct, pt, 0.005 * st)
    proche("Q total", d["q"][3] * ct, qt, 0.01 * st)
    proche("S total", d["s"][3] * ct, st, 0.005 * st)
    proche("PF total", d["pf"][3], pt / st, 0.002)

    # Harmonic rule on the samples the chain copied.
    n, f, ts = d["n"], d["freq"], d["ts"]
    x = np.array(d["copie"], dtype=float)
    k = np.arange(n)
    x = x * (0.5 + 0.5 * np.cos(2 * np.pi * (k - n // 2) / n))
    spectre = np.fft.fft(x)
    flottants = np.empty(2 * n)
    flottants[0::2], flottants[1::2] = spectre.real, spectre.imag

    def puissance(h):
        b = int(np.floor(h * f * ts * n + 0.5))
        if b - 3 < 0 or b + 3 > n // 2 - 1:
            return None
        v = flottants[2 * b - 6: 2 * b + 8]
        return v[0] ** 2 + 2 * np.sum(v[1:13] ** 2) + v[13] ** 2

    fond = np.sqrt(puissance(1)) / 100
    somme = 0.0
    for h in range(2, 51):
        pw = puissance(h)
        r = 0.0 if pw is None else np.sqrt(pw) / fond
        somme += r * r
        proche(f"entry of harmonic {h}", d["harmoniques"][h - 1], min(int(r * 10), 6000), 1.5)
    proche("THD (rule)", d["thd"], int(np.sqrt(somme) * 10), 1.5)
    for h, pct in sc["harm"]:
        proche(f"harmonic {h} against the scene", d["harmoniques"][h - 1], pct * 10, 2)
    proche("THD against the scene", d["thd"], np.sqrt(sum(p * p for _, p in sc["harm"])) * 10, 3)

    for faute in fautes:
        print(faute)
    print(f"{len(fautes)} difference(s)")
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
