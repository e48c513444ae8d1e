#!/usr/bin/python3
"""Independent crossing analysis of a waveform for the measurement tests.

Usage: mesures_numpy.py POINTS_FILE SECONDS_PER_POINT MIN MAX
POINTS_FILE holds one code per line (the measured span, first point first). Codes become
physical values MIN + code * (MAX - MIN) / 65536. Prints "name value" lines; -1 when a
result does not exist."""
import sys

import numpy as np


def main():
    x = np.loadtxt(sys.argv[1], dtype=np.int64)
    t = float(sys.argv[2])
    lo, hi = float(sys.argv[3]), float(sys.argv[4])
    c = (int(x.max()) + int(x.min())) // 2
    a, b = x[:-1], x[1:]
    up = np.nonzero((a <= c) & (c < b))[0]
    down = np.nonzero((a >= c) & (c > b))[0]
    out = {}
    kind = down if len(up) < len(down) else up
    out["period"] = (kind[-1] - kind[0]) * t / (len(kind) - 1) if len(kind) > 1 else -1
    if len(up) >= 2 and len(down) >= 2:
        m0, m1, d0, d1 = up[0], up[1], down[0], down[1]
        h = (d0 if m0 < d0 else d1) - m0
        l = (m0 if m0 > d0 else m1) - d0
        out["pwidth"] = h * t
        out["nwidth"] = l * t
        out["pduty"] = 100.0 * h / (m1 - m0)
        out["nduty"] = 100.0 * l / (d1 - d0)
    v = lo + x.astype(np.float64) * (hi - lo) / 65536.0
    if len(up) >= 2:
        span = v[up[0]:up[-1] + 1]
        out["rms"] = float(np.sqrt(np.mean(span ** 2)))
        out["mean"] = float(np.mean(v[up[0]:up[-1]]))
    for k, val in out.items():
        print(k, repr(float(val)))


if __name__ == "__main__":
    main()
