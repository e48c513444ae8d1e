#!/usr/bin/python3
"""Generates acquisition/thermocouple_tables.cpp: the ten piecewise-linear thermocouple tables
(temperatures in degC, EMF in units of 50 nV, i.e. mV x 20000) that RECUP_TEMP and
RECUP_TENSION_DU_THERMOCOUPLE interpolate.

Types J, K, T, S, B, E and N follow the ITS-90 reference functions (IEC 60584-1, the published
coefficients of the NIST thermocouple database; type K with its exponential term above 0 degC).
For each table the point temperatures are integers chosen so that the largest interpolation
error, in degC, is as small as the table's point count allows: points crowd where the curve
bends. The J and K end rows keep the values the instrument has always used (older data, 0.30
and 0.35 degC below ITS-90).

Type C (W-5%Re / W-26%Re) uses the reference polynomial published with the calibration
equivalents of tungsten-rhenium couples. For type L (iron / copper-nickel of the older German
standard) no published table was at hand: the table is a monotone curve through approximate
values of that standard every 100 degC; only its shape is relied on. Table 9 has no letter and
cannot be selected; it carries ten times the type-L EMF at its own points.

Run:  /usr/bin/python3 tools/gen_thermo_tables.py > acquisition/thermocouple_tables.cpp
"""
import math
import sys

# ---- ITS-90 reference functions: E(t) in mV, coefficients from c0 up --------------------------

ITS90 = {
    'J': [(-210.0, 760.0, [0.0, 0.503811878150e-01, 0.304758369300e-04, -0.856810657200e-07,
                           0.132281952950e-09, -0.170529583370e-12, 0.209480906970e-15,
                           -0.125383953360e-18, 0.156317256970e-22]),
          (760.0, 1200.0, [0.296456256810e+03, -0.149761277860e+01, 0.317871039240e-02,
                           -0.318476867010e-05, 0.157208190040e-08, -0.306913690560e-12])],
    'K': [(-270.0, 0.0, [0.0, 0.394501280250e-01, 0.236223735980e-04, -0.328589067840e-06,
                         -0.499048287770e-08, -0.675090591730e-10, -0.574103274280e-12,
                         -0.310888728940e-14, -0.104516093650e-16, -0.198892668780e-19,
                         -0.163226974860e-22]),
          (0.0, 1372.0, [-0.176004136860e-01, 0.389212049750e-01, 0.185587700320e-04,
                         -0.994575928740e-07, 0.318409457190e-09, -0.560728448890e-12,
                         0.560750590590e-15, -0.320207200030e-18, 0.971511471520e-22,
                         -0.121047212750e-25])],
    'T': [(-270.0, 0.0, [0.0, 0.387481063640e-01, 0.441944343470e-04, 0.118443231050e-06,
                         0.200329735540e-07, 0.901380195590e-09, 0.226511565930e-10,
                         0.360711542050e-12, 0.384939398830e-14, 0.282135219250e-16,
                         0.142515947790e-18, 0.487686622860e-21, 0.107955392700e-23,
                         0.139450270620e-26, 0.797951539270e-30]),
          (0.0, 400.0, [0.0, 0.387481063640e-01, 0.332922278800e-04, 0.206182434040e-06,
                        -0.218822568460e-08, 0.109968809280e-10, -0.308157587720e-13,
                        0.454791352900e-16, -0.275129016730e-19])],
    'S': [(-50.0, 1064.18, [0.0, 0.540313308631e-02, 0.125934289740e-04, -0.232477968689e-07,
                            0.322028823036e-10, -0.331465196389e-13, 0.255744251786e-16,
                            -0.125068871393e-19, 0.271443176145e-23]),
          (1064.18, 1664.5, [0.132900444085e+01, 0.334509311344e-02, 0.654805192818e-05,
                             -0.164856259209e-08, 0.129989605174e-13]),
          (1664.5, 1768.1, [0.146628232636e+03, -0.258430516752e+00, 0.163693574641e-03,
                            -0.330439046987e-07, -0.943223690612e-14])],
    'B': [(0.0, 630.615, [0.0, -0.246508183460e-03, 0.590404211710e-05, -0.132579316360e-08,
                          0.156682919010e-11, -0.169445292400e-14, 0.629903470940e-18]),
          (630.615, 1820.0, [-0.389381686210e+01, 0.285717474700e-01, -0.848851047850e-04,
                             0.157852801640e-06, -0.168353448640e-09, 0.111097940130e-12,
                             -0.445154310330e-16, 0.989756408210e-20, -0.937913302890e-24])],
    'E': [(-270.0, 0.0, [0.0, 0.586655087080e-01, 0.454109771240e-04, -0.779980486860e-06,
                         -0.258001608430e-07, -0.594525830570e-09, -0.932140586670e-11,
                         -0.102876055340e-12, -0.803701236210e-15, -0.439794973910e-17,
                         -0.164147763550e-19, -0.396736195160e-22, -0.558273287210e-25,
                         -0.346578420130e-28]),
          (0.0, 1000.0, [0.0, 0.586655087100e-01, 0.450322755820e-04, 0.289084072120e-07,
                         -0.330568966520e-09, 0.650244032700e-12, -0.191974955040e-15,
                         -0.125366004970e-17, 0.214892175690e-20, -0.143880417820e-23,
                         0.359608994810e-27])],
    'N': [(-270.0, 0.0, [0.0, 0.261591059620e-01, 0.109574842280e-04, -0.938411115540e-07,
                         -0.464120397590e-10, -0.263033577160e-11, -0.226534380030e-13,
                         -0.760893007910e-16, -0.934196678350e-19]),
          (0.0, 1300.0, [0.0, 0.259293946010e-01, 0.157101418800e-04, 0.438256272370e-07,
                         -0.252611697940e-09, 0.643118193390e-12, -0.100634715190e-14,
                         0.997453389920e-18, -0.608632456070e-21, 0.208492293390e-24,
                         -0.306821961510e-28])],
}
K_EXP = (0.118597600000e+00, -0.118343200000e-03, 0.126968600000e+03)

# W-5%Re / W-26%Re, 0..2320 degC, mV.
TYPE_C = [0.0, 1.3387722982319094e-02, 1.2252598548103214e-05, -1.0489145155399067e-08,
          3.6006582486412798e-12, -4.9446064258560002e-16]

# Iron / copper-nickel of the older German standard, approximate mV every 100 degC.
TYPE_L_POINTS = [(-200, -8.15), (-100, -4.75), (0, 0.0), (100, 5.37), (200, 10.95),
                 (300, 16.56), (400, 22.16), (500, 27.85), (600, 33.67), (700, 39.72),
                 (800, 46.22), (900, 53.14)]


def poly(c, t):
    s = 0.0
    for k in reversed(c):
        s = s * t + k
    return s


def its90(letter, t):
    pieces = ITS90[letter]
    # A hair beyond the ends (slopes at the last points) extends the end pieces.
    if not pieces[0][0] - 1 <= t <= pieces[-1][1] + 1:
        raise ValueError('%s outside the ITS-90 range: %g' % (letter, t))
    c = pieces[-1][2]
    for lo, hi, cc in pieces:
        if t <= hi:
            c = cc
            break
    e = poly(c, t)
    if letter == 'K' and t >= 0:
        a0, a1, a2 = K_EXP
        e += a0 * math.exp(a1 * (t - a2) ** 2)
    return e


def type_c(t):
    return poly(TYPE_C, t)


def monotone_cubic(points):
    """Fritsch-Carlson monotone cubic through (x, y) points."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    n = len(xs)
    d = [(ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(n - 1)]
    m = [d[0]] + [(d[i - 1] + d[i]) / 2 for i in range(1, n - 1)] + [d[-1]]
    for i in range(n - 1):
        if d[i] == 0:
            m[i] = m[i + 1] = 0
        else:
            a, b = m[i] / d[i], m[i + 1] / d[i]
            s = a * a + b * b
            if s > 9:
                k = 3 / math.sqrt(s)
                m[i], m[i + 1] = k * a * d[i], k * b * d[i]

    def f(x):
        i = 0
        while i < n - 2 and x > xs[i + 1]:
            i += 1
        h = xs[i + 1] - xs[i]
        u = (x - xs[i]) / h
        h00 = 2 * u ** 3 - 3 * u ** 2 + 1
        h10 = u ** 3 - 2 * u ** 2 + u
        h01 = -2 * u ** 3 + 3 * u ** 2
        h11 = u ** 3 - u ** 2
        return h00 * ys[i] + h10 * h * m[i] + h01 * ys[i + 1] + h11 * h * m[i + 1]
    return f


type_l = monotone_cubic(TYPE_L_POINTS)


def units(mv):
    """mV to the table unit of 50 nV."""
    return int(round(mv * 20000.0))


# ---- Point selection ---------------------------------------------------------------------

def segment_error(f, t0, e0, t1, e1):
    """Largest error in degC, every 0.5 degC inside [t0, t1], of both interpolations: EMF of a
    temperature (over the local slope) and temperature of an EMF."""
    worst = 0.0
    steps = int((t1 - t0) * 2)
    for k in range(steps + 1):
        t = t0 + k * 0.5
        e = f(t) * 20000.0
        de = (f(t + 0.05) - f(t - 0.05)) / 0.1 * 20000.0
        lin_e = e0 + (e1 - e0) * (t - t0) / (t1 - t0)
        if de > 0:
            worst = max(worst, abs(lin_e - e) / de)
        if e1 != e0:
            lin_t = t0 + (e - e0) * (t1 - t0) / (e1 - e0)
            worst = max(worst, abs(lin_t - t))
    return worst


def greedy(f, first, last, tol, emf_of, end_tol):
    """Walks from the first row, each segment as long as the tolerance allows (end_tol for the
    segment that reaches the last row); None when a single degree already exceeds it."""
    rows = [first]
    t0, e0 = first
    while t0 < last[0]:
        best = None
        lo = t0 + 1
        if segment_error(f, t0, e0, last[0], last[1]) <= max(tol, end_tol):
            rows.append(last)
            return rows
        hi = last[0] - 1
        while lo <= hi:
            mid = (lo + hi) // 2
            if segment_error(f, t0, e0, mid, emf_of(mid)) <= tol:
                best = mid
                lo = mid + 1
            else:
                hi = mid - 1
        if best is None:
            return None
        t0, e0 = best, emf_of(best)
        rows.append((t0, e0))
    return rows


def choose(f, t_first, t_last, count, first_emf=None, last_emf=None):
    """Rows of a table: the largest error is minimised, except that a last row kept from older
    data adds its own offset to its segment, whose interpolation error stays within 0.1 degC."""
    emf_of = lambda t: units(f(t))
    first = (t_first, first_emf if first_emf is not None else emf_of(t_first))
    last = (t_last, last_emf if last_emf is not None else emf_of(t_last))
    slope = (f(t_last) - f(t_last - 1)) * 20000.0
    offset = abs(last[1] - f(t_last) * 20000.0) / slope if last_emf is not None else 0
    end_tol = offset + 0.1 if last_emf is not None else 0
    lo, hi = 0.0, 5.0
    best = None
    for _ in range(30):
        tol = (lo + hi) / 2
        rows = greedy(f, first, last, tol, emf_of, end_tol)
        if rows is not None and len(rows) <= count:
            best, hi = rows, tol
        else:
            lo = tol
    rows = best
    # Spend points left over on the worst segments (the last one counted without its offset).
    while len(rows) < count:
        n = len(rows) - 1
        errs = [(segment_error(f, rows[i][0], rows[i][1], rows[i + 1][0], rows[i + 1][1]) -
                 (offset if i == n - 1 else 0), i)
                for i in range(n) if rows[i + 1][0] - rows[i][0] > 1]
        _, i = max(errs)
        mid = (rows[i][0] + rows[i + 1][0]) // 2
        rows.insert(i + 1, (mid, emf_of(mid)))
    return rows, hi


def evenly(f, t_first, t_last, count, scale=1):
    rows = []
    for k in range(count):
        t = t_first + int(round(k * (t_last - t_first) / (count - 1)))
        rows.append((t, units(f(t)) * scale))
    return rows


def main():
    tables = []   # (comment, rows)
    specs = [
        ('J', -210, 1200, 27, -161912, 1390725),
        ('K', -250, 1370, 33, None, 1096136),
        ('T', -200, 400, 22, None, None),
        ('S', -50, 1767, 32, None, None),
        ('B', 200, 1820, 36, None, None),
        ('E', -250, 1000, 33, None, None),
        ('N', -250, 1300, 37, None, None),
    ]
    for letter, a, b, n, e_first, e_last in specs:
        f = lambda t, L=letter: its90(L, t)
        rows, tol = choose(f, a, b, n, e_first, e_last)
        note = '; end row from older data' if e_last is not None else ''
        tables.append(('%s, ITS-90 (largest interpolation error %.3f degC%s)' % (letter, tol, note),
                       rows))
    rows, tol = choose(type_c, 0, 2320, 37, 0, None)
    tables.append(('C, W-5%%Re/W-26%%Re (largest interpolation error %.3f degC)' % tol, rows))
    tables.append(('L, iron/copper-nickel of the older standard (approximate)',
                   evenly(type_l, -200, 850, 37)))
    tables.append(('9, no letter: ten times the type-L EMF', evenly(type_l, -200, 850, 28, 10)))

    assert max(len(r) for _, r in tables) <= 37
    out = sys.stdout
    out.write('// Thermocouple tables: temperature (degC) and EMF (units of 50 nV) of each point, by\n')
    out.write('// table index (J, K, T, S, B, E, N, C, L, and 9 without a letter). Generated by\n')
    out.write('// tools/gen_thermo_tables.py; edit the generator, not this file.\n')
    out.write('#include "acquisition/temperature.h"\n\n')
    out.write('const uint8_t TabMaxThermo[cNbTableThermo] = {%s};\n\n'
              % ', '.join(str(len(r) - 1) for _, r in tables))

    def block(name, ctype, column):
        out.write('const %s %s[cNbTableThermo][cNbPointThermo] = {\n' % (ctype, name))
        for comment, rows in tables:
            out.write('    // %s\n    {' % comment)
            line = ''
            values = [str(r[column]) for r in rows]
            for k, v in enumerate(values):
                piece = v + (', ' if k + 1 < len(values) else '')
                if len(line) + len(piece) > 88:
                    out.write(line.rstrip() + '\n     ')
                    line = ''
                line += piece
            out.write(line + '},\n')
        out.write('};\n')

    block('TabTempThermo', 'int16_t', 0)
    out.write('\n')
    block('TabTensionThermo', 'int32_t', 1)

if __name__ == '__main__':
    main()
