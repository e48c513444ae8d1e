#!/usr/bin/python3
"""Independent reader of recording files (.rec / .Rec), written from the file layout alone.

Usage: rec_reader.py FILE [--pattern] [--rows N] [--rowcode FIRST OFFSETS]
       rec_reader.py --selftest

Decodes the main header, the power-analysis block, the channel headers, the logic-channel
names, the set-up image, the scripts, the sample rows and the annotation table, prints them as
"key=value" lines, then checks the layout rules and prints "rule N: ok" or "rule N: FAILED ...".
--pattern also checks that every sample word equals (row x row width + slot) mod 65536;
--rowcode FIRST m0,m1,... that the word of row r in slot k equals (FIRST + r + mk) mod 65536.
The annotation table (152-byte records at the end) is printed as "annot[i]=" lines.
Exit status 0 when every rule holds, 1 otherwise, 2 when the file cannot be read.
"""
import struct
import sys

MAIN = struct.Struct("<hBB15scf4I4biI6Bhh4sHiq")
MAIN_SIZE = 80
EPA_HEAD = struct.Struct("<8B2f4I4b")
EPA_PARAM = struct.Struct("<I3f14s6s")
EPA_SIZE = 2232
CHANNEL = struct.Struct("<4f4f26s6sHBBbBBB")
CHANNEL_SIZE = 72
NAME_SIZE = 20
SETUP_SIZE = 17000
SCRIPTS_SIZE = 57600
ANNOT_RECORD = 152
ANNOT = struct.Struct("<qiIihb126s3x")
ID_PLAIN = 29792
ID_SECURED = 29793

assert MAIN.size == MAIN_SIZE
assert EPA_HEAD.size + 61 * EPA_PARAM.size == EPA_SIZE
assert CHANNEL.size == CHANNEL_SIZE
assert ANNOT.size == ANNOT_RECORD


def text(raw):
    return raw.split(b"\0", 1)[0].decode("latin-1")


def bits(words, first, last):
    return [c for c in range(first, last + 1) if words[c // 32] >> (c % 32) & 1]


def decode(data):
    """Returns a dict describing the file, or raises ValueError when it is too short."""
    if len(data) < MAIN_SIZE:
        raise ValueError("file shorter than the main header")
    f = MAIN.unpack_from(data, 0)
    h = {
        "Identification": f[0], "VersionREC": f[1], "ReleaseREC": f[2],
        "NomAppareil_raw": f[3], "NomAppareil": text(f[3]),
        "TypeAppareil": f[4][0], "SauveEchant": f[5],
        "OnOff.A": list(f[6:10]), "OnOff.ValiditeFonction": f[10] & 0xFF,
        "OnOff.VarVoieSup": f[11] & 0xFF, "OnOff.Nb_Voie_logique": f[12] & 0xFF,
        "OnOff.BooBool": f[13] & 0xFF,
        "LongueurAnnotFinFichier": f[14], "LongueurEnteteTotal": f[15],
        "SauveDate": {"Seconde": f[16], "Minute": f[17], "Heure": f[18], "Jour": f[19],
                      "Mois": f[20], "Annee": f[21], "Millisec": f[22]},
        "Cryptage": f[23], "ZuDaziPourlasuite": f[24], "CheckSumCNFScript": f[25],
        "PositionScripts": f[26], "PositionTrigger": f[27],
        "ReleaseByte3": data[3], "Reserved62": data[62:66],
    }
    pos = MAIN_SIZE
    epa = None
    if h["TypeAppareil"] == ord("E"):
        e = EPA_HEAD.unpack_from(data, pos)
        params = []
        for i in range(61):
            p = EPA_PARAM.unpack_from(data, pos + EPA_HEAD.size + i * EPA_PARAM.size)
            params.append({"BitValeur_Mem": p[0], "Coef_Ep_Mem": p[1], "ValMinEp_Mem": p[2],
                           "ValMaxEp_Mem": p[3], "Mes_Param": text(p[4]), "UniteEpa": text(p[5])})
        epa = {"NombreParametres": e[3], "NbPhase": e[1], "OnOffEPASup": list(e[10:14]),
               "Param": params}
        pos += EPA_SIZE
    # Channels described by the channel headers, in file order.
    if epa is not None:
        channels = [(p["BitValeur_Mem"] >> 10) & 127
                    for p in epa["Param"][:min(epa["NombreParametres"], 61)]
                    if p["BitValeur_Mem"] & 0x0F == 7]
    else:
        last = 95 if h["OnOff.ValiditeFonction"] == 1 else 71
        channels = bits(h["OnOff.A"], 0, 71) + (bits(h["OnOff.A"], 72, last) if last == 95 else [])
    headers = []
    for i, ch in enumerate(channels):
        c = CHANNEL.unpack_from(data, pos + i * CHANNEL_SIZE)
        headers.append({"channel": ch, "DecalCAN": c[0], "CoeffCalibre": c[1], "Range": c[2],
                        "Zero": c[3], "CoeffFonc": list(c[4:8]), "NomVoie": text(c[8]),
                        "UnitFonc_raw": c[9], "SavTypCompactMem": c[10], "Formatage": c[11],
                        "TypeFonction": c[12], "PositionEcran": c[13], "OperArith": c[14],
                        "FXY_CHX": c[15], "FXY_CHY": c[16]})
    pos += CHANNEL_SIZE * len(channels)
    names = []
    if h["OnOff.VarVoieSup"] != 0:
        for i in range(h["OnOff.Nb_Voie_logique"]):
            names.append(text(data[pos:pos + NAME_SIZE]))
            pos += NAME_SIZE
    setup_at = pos
    width = len(bits(h["OnOff.A"], 0, 71)) + h["OnOff.VarVoieSup"]
    return {"header": h, "epa": epa, "channels": headers, "names": names,
            "setup_at": setup_at, "scripts_at": setup_at + SETUP_SIZE,
            "header_end": setup_at + SETUP_SIZE + SCRIPTS_SIZE, "width": width}


def annotations(data, h):
    """The annotation records at the end of the file (empty when the length is not sound)."""
    la = h["LongueurAnnotFinFichier"]
    if la <= 0 or la % ANNOT_RECORD or la > len(data):
        return []
    out = []
    base = len(data) - la
    for i in range(la // ANNOT_RECORD):
        f = ANNOT.unpack_from(data, base + i * ANNOT_RECORD)
        out.append({"PositionAnnot": f[0], "TypeAnnot": f[1], "Couleur": f[2], "ZuDazi": f[3],
                    "PositionY": f[4], "Vertical": f[5], "Message_raw": f[6],
                    "Message": text(f[6])})
    return out


def check(data, d, pattern, rowcode=None):
    """Returns a list of (rule number, ok, message)."""
    h = d["header"]
    out = []
    name_raw = h["NomAppareil_raw"]
    nul = name_raw.find(b"\0")
    ok = (h["Identification"] in (ID_PLAIN, ID_SECURED) and h["VersionREC"] == 4 and
          h["ReleaseByte3"] == 0 and h["Reserved62"] == b"\0\0\0\0" and 0 <= nul <= 14)
    out.append((1, ok, "identification %d version %d byte3 %d reserved %r NUL at %d" % (
        h["Identification"], h["VersionREC"], h["ReleaseByte3"], h["Reserved62"], nul)))
    let = h["LongueurEnteteTotal"]
    out.append((2, h["PositionScripts"] + SCRIPTS_SIZE == let,
                "PositionScripts %d + %d vs LongueurEnteteTotal %d" % (
                    h["PositionScripts"], SCRIPTS_SIZE, let)))
    expected = (MAIN_SIZE + (EPA_SIZE if d["epa"] is not None else 0) +
                CHANNEL_SIZE * len(d["channels"]) + NAME_SIZE * len(d["names"]))
    out.append((3, h["PositionScripts"] - SETUP_SIZE == expected,
                "set-up image at %d, layout says %d" % (h["PositionScripts"] - SETUP_SIZE, expected)))
    start = h["PositionScripts"] - SETUP_SIZE
    block = data[start:start + SETUP_SIZE + SCRIPTS_SIZE]
    s = sum(block) & 0xFFFF
    out.append((4, len(block) == SETUP_SIZE + SCRIPTS_SIZE and s == h["CheckSumCNFScript"],
                "sum %d stored %d" % (s, h["CheckSumCNFScript"])))
    la = h["LongueurAnnotFinFichier"]
    out.append((5, la >= 0 and la % ANNOT_RECORD == 0 and let + la <= len(data),
                "annotation table %d bytes, header %d, file %d" % (la, let, len(data))))
    samples = len(data) - let - la
    width = d["width"]
    ok6 = width > 0 and samples >= 0 and samples % (2 * width) == 0
    msg6 = "%d sample bytes, row width %d" % (samples, width)
    if ok6 and (pattern or rowcode):
        words = struct.unpack_from("<%dH" % (samples // 2), data, let)
        if rowcode:
            first, offsets = rowcode
            if len(offsets) != width:
                ok6 = False
                msg6 += ", %d offsets for a row of %d words" % (len(offsets), width)
                bad = []
            else:
                bad = [i for i, w in enumerate(words)
                       if w != (first + i // width + offsets[i % width]) % 65536]
        else:
            bad = [i for i, w in enumerate(words) if w != i % 65536]
        if bad:
            ok6 = False
            i = bad[0]
            msg6 += ", word %d (row %d slot %d) is %d" % (i, i // width, i % width, words[i])
    out.append((6, ok6, msg6))
    if h["Identification"] == ID_SECURED:
        s = sum(data[MAIN_SIZE:]) & 0xFFFF
        out.append((7, s == h["Cryptage"] & 0xFFFF,
                    "sum from 80 %d, Cryptage %d" % (s, h["Cryptage"] & 0xFFFF)))
    else:
        out.append((7, True, "plain file"))
    bad8 = [i for i, a in enumerate(annotations(data, h))
            if a["TypeAnnot"] not in (0, 1, 2, 3) or b"\0" not in a["Message_raw"] or
            len(a["Message"]) > (124 if a["TypeAnnot"] == 2 else 120)]
    out.append((8, not bad8, "annotation records with a bad kind or text: %r" % bad8))
    return out


def report(path, pattern, rows, rowcode=None):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        print("cannot read %s: %s" % (path, e))
        return 2
    try:
        d = decode(data)
    except (ValueError, struct.error) as e:
        print("rule 0: FAILED %s" % e)
        return 1
    h = d["header"]
    for k in ("Identification", "VersionREC", "NomAppareil", "TypeAppareil", "SauveEchant",
              "OnOff.A", "OnOff.ValiditeFonction", "OnOff.VarVoieSup", "OnOff.Nb_Voie_logique",
              "LongueurAnnotFinFichier", "LongueurEnteteTotal", "Cryptage", "CheckSumCNFScript",
              "PositionScripts", "PositionTrigger"):
        print("%s=%s" % (k, h[k]))
    dt = h["SauveDate"]
    print("SauveDate=%02d/%02d/%04d %02d:%02d:%02d.%03d" % (
        dt["Jour"], dt["Mois"] + 1, 2000 + dt["Annee"], dt["Heure"], dt["Minute"],
        dt["Seconde"], dt["Millisec"]))
    if d["epa"] is not None:
        print("epa.NombreParametres=%d" % d["epa"]["NombreParametres"])
    for i, c in enumerate(d["channels"]):
        print("channel[%d]=%d name=%s unit=%r type=%d compact=%d format=%d pos=%d "
              "decal=%g coeff=%g range=%g zero=%g oper=%d" % (
                  i, c["channel"], c["NomVoie"], c["UnitFonc_raw"].decode("latin-1"),
                  c["TypeFonction"], c["SavTypCompactMem"], c["Formatage"], c["PositionEcran"],
                  c["DecalCAN"], c["CoeffCalibre"], c["Range"], c["Zero"], c["OperArith"]))
    for i, n in enumerate(d["names"]):
        print("logic[%d]=%s" % (i, n))
    print("setup_at=%d" % d["setup_at"])
    print("row_width=%d" % d["width"])
    samples = len(data) - h["LongueurEnteteTotal"] - h["LongueurAnnotFinFichier"]
    nrows = samples // (2 * d["width"]) if d["width"] > 0 and samples > 0 else 0
    print("rows=%d" % nrows)
    print("annotations=%d" % (max(h["LongueurAnnotFinFichier"], 0) // ANNOT_RECORD))
    for i, a in enumerate(annotations(data, h)):
        print("annot[%d]=pos=%d type=%d colour=%06x y=%d vertical=%d text=%s" % (
            i, a["PositionAnnot"], a["TypeAnnot"], a["Couleur"] & 0xFFFFFF, a["PositionY"],
            a["Vertical"], a["Message"]))
    for r in range(min(rows, nrows)):
        w = struct.unpack_from("<%dH" % d["width"], data,
                               h["LongueurEnteteTotal"] + 2 * r * d["width"])
        print("row[%d]=%s" % (r, " ".join(str(x) for x in w)))
    failed = 0
    for n, ok, msg in check(data, d, pattern, rowcode):
        print("rule %d: %s %s" % (n, "ok" if ok else "FAILED", msg))
        failed += 0 if ok else 1
    return 1 if failed else 0


def selftest():
    """Builds files by hand from the layout and checks that each rule catches its fault."""
    def build(nrows=4, secured=False, flip=None, names=2):
        setup = bytes((i * 7) & 0xFF for i in range(SETUP_SIZE))
        scripts = bytes((i * 3) & 0xFF for i in range(SCRIPTS_SIZE))
        channels = b"".join(CHANNEL.pack(0, 1, 10, 0, 1, 0, 0, 0, b"v%d" % c, b"V     ",
                                         0, 0, 0, 0, 0, 0, 0) for c in (0, 5))
        logic = b"".join((b"Vlog  %d" % i).ljust(NAME_SIZE, b"\0") for i in range(names))
        pos_setup = MAIN_SIZE + len(channels) + len(logic)
        let = pos_setup + SETUP_SIZE + SCRIPTS_SIZE
        csum = (sum(setup) + sum(scripts)) & 0xFFFF
        width = 3
        rows = struct.pack("<%dH" % (nrows * width), *range(nrows * width))
        head = MAIN.pack(ID_PLAIN, 4, 0, b"TEST_00042\0\0\0\0\0", b"\0", 200.0,
                         (1 << 0) | (1 << 5), 0, 0, 0, 0, 1, names, 0, 0, let,
                         1, 2, 3, 4, 5, 24, 0, 0, b"\0\0\0\0", csum, pos_setup + SETUP_SIZE, 0)
        data = bytearray(head + channels + logic + setup + scripts + rows)
        if secured:
            s = sum(data[MAIN_SIZE:]) & 0xFFFF
            struct.pack_into("<h", data, 0, ID_SECURED)
            struct.pack_into("<h", data, 60, s - 65536 if s > 32767 else s)
        if flip is not None:
            data[flip] ^= 0x40
        return bytes(data)

    def rules(data, pattern=False):
        return {n: ok for n, ok, _ in check(data, decode(data), pattern)}

    problems = []
    good = build()
    if not all(rules(good, True).values()):
        problems.append("a well-formed file fails: %r" % rules(good, True))
    if not all(rules(build(secured=True)).values()):
        problems.append("a well-formed secured file fails")
    cases = [
        ("identification", bytes([0x61, 0x75]) + good[2:], 1),
        ("version", good[:2] + b"\x03" + good[3:], 1),
        ("name without NUL", good[:4] + b"ABCDEFGHIJKLMNO" + good[19:], 1),
        ("scripts position", good[:68] + struct.pack("<i", 17000 + 10) + good[72:], 2),
        ("set-up checksum", build(flip=400), 4),
        ("annotation length", good[:44] + struct.pack("<i", 151) + good[48:], 5),
        ("half a row", good + b"\0\0", 6),
        ("secured sum", build(secured=True, flip=MAIN_SIZE + 150 + 17000 + 57600 + 2), 7),
    ]
    for label, data, rule in cases:
        r = rules(data, rule == 6)
        if r.get(rule, True):
            problems.append("%s: rule %d did not fire" % (label, rule))
    rec = ANNOT.pack(6, 1, 0xFF0000, 0, 500, 1, b"note")
    with_table = good[:44] + struct.pack("<i", ANNOT_RECORD) + good[48:] + rec
    if not all(rules(with_table).values()):
        problems.append("a file with one annotation fails: %r" % rules(with_table))
    elif [a["Message"] for a in annotations(with_table, decode(with_table)["header"])] != ["note"]:
        problems.append("the annotation record is not read back")
    bad_kind = good[:44] + struct.pack("<i", ANNOT_RECORD) + good[48:] + ANNOT.pack(6, 9, 0, 0, 0, 0, b"x")
    if rules(bad_kind).get(8, True):
        problems.append("annotation kind: rule 8 did not fire")
    no_nul = good[:44] + struct.pack("<i", ANNOT_RECORD) + good[48:] + ANNOT.pack(6, 1, 0, 0, 0, 0, b"y" * 126)
    if rules(no_nul).get(8, True):
        problems.append("annotation text without NUL: rule 8 did not fire")
    r = rules(good[:-2] + b"\x99\x99", True)
    if r[6]:
        problems.append("pattern: a wrong sample word passed")
    for p in problems:
        print("selftest: " + p)
    print("selftest: %s" % ("FAILED" if problems else "ok"))
    return 1 if problems else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--selftest":
        return selftest()
    if len(argv) < 2:
        print(__doc__)
        return 2
    pattern = "--pattern" in argv
    rows = 0
    if "--rows" in argv:
        rows = int(argv[argv.index("--rows") + 1])
    rowcode = None
    if "--rowcode" in argv:
        k = argv.index("--rowcode")
        rowcode = (int(argv[k + 1]), [int(x) for x in argv[k + 2].split(",")])
    return report(argv[1], pattern, rows, rowcode)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
