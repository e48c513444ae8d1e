#!/usr/bin/python3
"""Independent numpy check of the FFT window's spectrum.

Runs the dump test of tests_acquisition (synthetic signals pushed through the per-sample filling
of the FFT ring, for N = 512, 4096, 32768 and windows 0-3) and recomputes each spectrum as
|FFT((x - 32768) w)| / (N/2) with the periodic, centred windows w of the recorder (not numpy's
symmetric ones): x = (n - N/2) 2 pi / N; Hann 0.5 + 0.5 cos x; Hamming 0.54 + 0.46 cos x;
Blackman 0.423 + 0.498 cos x + 0.079 cos 2x. Checks: largest difference <= 1e-4 x max(1, peak),
the same peak bin, and a mid-scale constant below 1e-3 everywhere.
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np


def fenetre(kind, n):
    x = (np.arange(n) - n // 2) * 2 * np.pi / n
    if kind == 1:
        return 0.5 + 0.5 * np.cos(x)
    if kind == 2:
        return 0.54 + 0.46 * np.cos(x)
    if kind == 3:
        return 0.423 + 0.498 * np.cos(x) + 0.079 * np.cos(2 * x)
    return np.ones(n)


def main():
    exe = sys.argv[1]
    fautes = []
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, VKR_FFT_DUMP=tmp)
        subprocess.run([exe, "--gtest_filter=Spectre.DumpForTheNumpyCheck"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(tmp, "index.json")) as f:
            cas = json.load(f)
        if len(cas) != 72:
            fautes.append(f"{len(cas)} cases dumped, 72 expected")
        for i, c in enumerate(cas):
            n = c["n"]
            brut = np.fromfile(os.path.join(tmp, f"cas{i}.bin"), dtype=np.float32)
            x, mesure = brut[:n].astype(np.float64), brut[n:2 * n].astype(np.float64)
            attendu = np.abs(np.fft.fft((x - 32768) * fenetre(c["fenetre"], n))) / (n / 2)
            nom = f"N {n} window {c['fenetre']} {c['signal']}"
            pic = attendu.max()
            ecart = np.abs(mesure - attendu).max()
            if ecart > 1e-4 * max(1.0, pic):
                fautes.append(f"{nom}: difference {ecart:.3g} (peak {pic:.6g})")
            if c["signal"] == "dc_mid":
                if np.abs(mesure).max() >= 1e-3:
                    fautes.append(f"{nom}: mid-scale constant gives {np.abs(mesure).max():.3g}")
            elif np.argmax(mesure[:n // 2 + 1]) != np.argmax(attendu[:n // 2 + 1]):
                fautes.append(f"{nom}: peak at bin {np.argmax(mesure[:n // 2 + 1])}, "
                              f"numpy {np.argmax(attendu[:n // 2 + 1])}")
    for f in fautes:
        print(f)
    print(f"{len(cas)} spectra checked, {len(fautes)} faults")
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
