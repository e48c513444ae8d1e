#!/usr/bin/python3
"""Reference reader of CAN database (DBC) files, written from the published format description.

    dbc_reference.py dump FILE        prints the canonical JSON model (same layout as vkr-dbcdump)
    dbc_reference.py parse FILE       parses only (for the speed comparison); prints the message count
    dbc_reference.py decode FILE      reads JSON lines {"id": ..., "data": "hex"} on stdin and prints
                                      one JSON object per frame: {signal: [raw, physical]}

Sections of a file, in order: VERSION, NS_, BS_, BU_, VAL_TABLE_, BO_/SG_, BO_TX_BU_, EV_,
ENVVAR_DATA_, CM_, BA_DEF_/BA_DEF_REL_, BA_DEF_DEF_/BA_DEF_DEF_REL_, BA_, BA_REL_, VAL_,
SIG_VALTYPE_, SIG_GROUP_.
"""
import json
import math
import re
import struct
import sys

KEYWORDS = set("""VERSION BO_ BS_ BU_ SG_ EV_ SIG_VALTYPE_ NS_ INT FLOAT NAN STRING ENUM HEX NS_DESC_ CM_
BA_DEF_ BA_ VAL_ CAT_DEF_ CAT_ FILTER BA_DEF_DEF_ EV_DATA_ ENVVAR_DATA_ SGTYPE_ SGTYPE_VAL_
BA_DEF_SGTYPE_ BA_SGTYPE_ SIG_TYPE_REF_ VAL_TABLE_ SIG_GROUP_ SIGTYPE_VALTYPE_ BO_TX_BU_ BA_DEF_REL_
BA_REL_ BA_DEF_DEF_REL_ BU_SG_REL_ BU_EV_REL_ BU_BO_REL_ SG_MUL_VAL_""".split())
NS_WORDS = KEYWORDS - {"VERSION", "BO_", "BS_", "BU_", "SG_", "EV_", "NS_", "INT", "FLOAT", "NAN",
                       "STRING", "ENUM", "HEX"}

TOKEN = re.compile(rb"""
  (?P<skip>//[^\n]*|[ \t\r]+)
| (?P<nl>\n)
| (?P<id>[A-Za-z_][A-Za-z0-9_]*)
| (?P<str>"(?:[^"\\]|\\.)*")
| (?P<dbl>[-+]?[0-9]+(?:\.[0-9]+(?:[eE][-+]?[0-9]+)?|[eE][-+]?[0-9]+))
| (?P<hex>0x[0-9a-fA-F]+)
| (?P<num>[-+]?[0-9]+)
| (?P<chr>[\s\S])
""", re.X | re.S)


class SyntaxErr(Exception):
    pass


def tokens(data):
    line = 1
    for m in TOKEN.finditer(data):
        kind = m.lastgroup
        text = m.group()
        if kind == "skip":
            continue
        if kind == "nl":
            line += 1
            continue
        if kind == "id":
            s = text.decode("latin-1")
            if s in KEYWORDS:
                yield ("kw", s, line)
            elif re.fullmatch(r"DUMMY_NODE_VECTOR[0-3]", s):
                yield ("acc", int(s[-1]), line)
            else:
                yield ("id", s, line)
        elif kind == "str":
            line += text.count(b"\n")
            inner = text[1:-1].decode("latin-1")
            yield ("str", inner if inner else None, line)
        elif kind == "dbl":
            yield ("dbl", float(text), line)
        elif kind == "hex":
            yield ("num", min(int(text, 16), 0x7FFFFFFF), line)
        elif kind == "num":
            yield ("num", max(min(int(text), 2**63 - 1), -2**63), line)
        else:
            yield ("chr", text.decode("latin-1"), line)
    yield ("end", None, line)


def s32(v):
    v &= 0xFFFFFFFF
    return v - 2**32 if v & 0x80000000 else v


def u32(v):
    return v & 0xFFFFFFFF


class Parser:
    def __init__(self, data):
        self.toks = tokens(data)
        self.tok = next(self.toks)

    def adv(self):
        t = self.tok
        self.tok = next(self.toks)
        return t

    def is_kw(self, k):
        return self.tok[0] == "kw" and self.tok[1] == k

    def is_chr(self, c):
        return self.tok[0] == "chr" and self.tok[1] == c

    def expect(self, kind, val=None):
        if self.tok[0] != kind or (val is not None and self.tok[1] != val):
            raise SyntaxErr(self.tok[2])
        return self.adv()[1]

    def value(self):
        if self.tok[0] == "num":
            return float(self.adv()[1])
        if self.tok[0] == "dbl":
            return self.adv()[1]
        if self.is_kw("NAN"):
            self.adv()
            return float("nan")
        raise SyntaxErr(self.tok[2])

    def attr_value(self):
        kind = self.tok[0]
        if kind == "num":
            return [0, s32(self.adv()[1])]
        if kind == "dbl":
            return [1, self.adv()[1]]
        if kind == "str":
            return [2, self.adv()[1]]
        raise SyntaxErr(self.tok[2])

    def ids_comma(self):
        out = [self.expect("id")]
        while self.is_chr(","):
            self.adv()
            out.append(self.expect("id"))
        return out

    def val_map(self):
        out = []
        while self.tok[0] == "num":
            idx = u32(self.adv()[1])
            out.append([idx, self.expect("str")])
        self.expect("chr", ";")
        return out


def parse(data):
    p = Parser(data)
    db = {"version": None, "nodes": [], "valtables": [], "messages": [], "envvars": [],
          "attribute_definitions": [], "attribute_relations": [], "signal_groups": [],
          "network": {"comment": None, "attributes": []}}
    nodes, msgs, sigs, envs, defs = {}, {}, {}, {}, ({}, {})

    def merge(a, b):
        if b is None:
            return a
        if a is None:
            return b
        return a + b

    def append_attr(lst, name, val):
        d = defs[0].get(name)
        if d is not None and val[0] != d["type"]:
            if val[0] == 0 and d["type"] == 1:
                val = [1, float(val[1])]
            elif val[0] == 0 and d["type"] == 4:
                val = [4, u32(val[1])]
            elif val[0] == 0 and d["type"] == 3:
                pass
            elif val[0] == 1 and d["type"] == 0:
                val = [0, s32(int(math.floor(val[1] + 0.5)) if val[1] >= 0 else -int(math.floor(-val[1] + 0.5)))]
        lst.append({"name": name, "type": val[0], "value": val[1]})

    p.expect("kw", "VERSION")
    db["version"] = p.expect("str")
    p.expect("kw", "NS_")
    p.expect("chr", ":")
    while p.tok[0] == "kw" and p.tok[1] in NS_WORDS:
        p.adv()
    p.expect("kw", "BS_")
    p.expect("chr", ":")
    p.expect("kw", "BU_")
    p.expect("chr", ":")
    while p.tok[0] == "id":
        n = {"name": p.adv()[1], "comment": None, "attributes": []}
        db["nodes"].append(n)
        nodes.setdefault(n["name"], n)
    while p.is_kw("VAL_TABLE_"):
        p.adv()
        name = p.expect("id")
        db["valtables"].append({"name": name, "values": p.val_map() or None})
    while p.is_kw("BO_"):
        p.adv()
        m = {"id": u32(p.expect("num")), "name": p.expect("id")}
        p.expect("chr", ":")
        m.update({"len": p.expect("num") & 0xFF, "sender": p.expect("id"), "comment": None,
                  "transmitters": [], "attributes": [], "signals": []})
        db["messages"].append(m)
        msgs.setdefault(m["id"], m)
        while p.is_kw("SG_"):
            p.adv()
            s = {"name": p.expect("id"), "mux": 0, "mux_value": 0}
            sigs.setdefault((m["id"], s["name"]), s)
            if p.tok[0] == "id":
                ind = p.adv()[1]
                if ind[0] == "M":
                    s["mux"] = 1
                elif ind[0] == "m":
                    s["mux"] = 2
                    digits = re.match(r"[0-9]*", ind[1:]).group()
                    s["mux_value"] = u32(int(digits)) if digits else 0
            p.expect("chr", ":")
            s["start"] = p.expect("num") & 0xFFFF
            p.expect("chr", "|")
            s["length"] = p.expect("num") & 0xFFFF
            p.expect("chr", "@")
            s["byte_order"] = p.expect("num") & 0xFF
            if p.is_chr("+") or p.is_chr("-"):
                s["signed"] = 1 if p.adv()[1] == "-" else 0
            else:
                raise SyntaxErr(p.tok[2])
            p.expect("chr", "(")
            s["scale"] = p.value()
            p.expect("chr", ",")
            s["offset"] = p.value()
            p.expect("chr", ")")
            p.expect("chr", "[")
            s["min"] = p.value()
            p.expect("chr", "|")
            s["max"] = p.value()
            p.expect("chr", "]")
            s["value_type"] = 0
            s["unit"] = p.expect("str")
            s["receivers"] = p.ids_comma()
            s.update({"comment": None, "attributes": [], "values": None})
            m["signals"].append(s)
    while p.is_kw("BO_TX_BU_"):
        p.adv()
        mid = u32(p.expect("num"))
        p.expect("chr", ":")
        lst = p.ids_comma()
        p.expect("chr", ";")
        if mid in msgs:
            msgs[mid]["transmitters"] = lst
    while p.is_kw("EV_"):
        p.adv()
        e = {"name": p.expect("id")}
        p.expect("chr", ":")
        e["type"] = s32(p.expect("num"))
        p.expect("chr", "[")
        mn = u32(p.expect("num"))
        p.expect("chr", "|")
        mx = u32(p.expect("num"))
        p.expect("chr", "]")
        unit = p.expect("str")
        initial = u32(p.expect("num"))
        index = u32(p.expect("num"))
        access = p.expect("acc")
        e.update({"access": access, "min": mn, "max": mx, "unit": unit, "initial": initial,
                  "index": index, "nodes": p.ids_comma(), "values": None, "comment": None})
        p.expect("chr", ";")
        db["envvars"].append(e)
        envs.setdefault(e["name"], e)
    while p.is_kw("ENVVAR_DATA_"):
        p.adv()
        p.expect("id")
        p.expect("chr", ":")
        p.expect("num")
        p.expect("chr", ";")
    while p.is_kw("CM_"):
        p.adv()
        if p.tok[0] == "str":
            t = p.adv()[1]
            p.expect("chr", ";")
            db["network"]["comment"] = merge(db["network"]["comment"], t)
            continue
        kw = p.expect("kw")
        if kw == "EV_" or kw == "BU_":
            name = p.expect("id")
            t = p.expect("str")
            p.expect("chr", ";")
            obj = (envs if kw == "EV_" else nodes).get(name)
        elif kw == "BO_":
            mid = u32(p.expect("num"))
            t = p.expect("str")
            p.expect("chr", ";")
            obj = msgs.get(mid)
        elif kw == "SG_":
            mid = u32(p.expect("num"))
            name = p.expect("id")
            t = p.expect("str")
            p.expect("chr", ";")
            obj = sigs.get((mid, name))
        else:
            raise SyntaxErr(p.tok[2])
        if obj is not None:
            obj["comment"] = merge(obj["comment"], t)
    objects = {"BU_": 1, "BO_": 2, "SG_": 3, "EV_": 4}
    while p.is_kw("BA_DEF_") or p.is_kw("BA_DEF_REL_"):
        rel = p.adv()[1] == "BA_DEF_REL_"
        if rel:
            kw = p.expect("kw")
            if kw not in ("BU_SG_REL_", "BU_BO_REL_"):
                raise SyntaxErr(p.tok[2])
            obj = 5 if kw == "BU_SG_REL_" else 6
        else:
            obj = 0
            if p.tok[0] == "kw" and p.tok[1] in objects:
                obj = objects[p.adv()[1]]
        d = {"object": obj, "name": p.expect("str")}
        kind = p.expect("kw")
        if kind == "INT":
            d.update(type=0, range=[s32(p.expect("num")), s32(p.expect("num"))], default=0)
        elif kind == "FLOAT":
            d.update(type=1, range=[p.value(), p.value()], default=0.0)
        elif kind == "STRING":
            d.update(type=2, range=None, default=None)
        elif kind == "ENUM":
            vals = [p.expect("str")]
            while p.is_chr(","):
                p.adv()
                vals.append(p.expect("str"))
            d.update(type=3, range=vals, default=None)
        elif kind == "HEX":
            d.update(type=4, range=[u32(p.expect("num")), u32(p.expect("num"))], default=0)
        else:
            raise SyntaxErr(p.tok[2])
        p.expect("chr", ";")
        db["attribute_definitions"].append(d)
        if d["name"] is not None and obj != 4:
            defs[1 if obj >= 5 else 0].setdefault(d["name"], d)
    while p.is_kw("BA_DEF_DEF_") or p.is_kw("BA_DEF_DEF_REL_"):
        cls = 1 if p.adv()[1] == "BA_DEF_DEF_REL_" else 0
        d = defs[cls].get(p.expect("str"))
        kind, v, _ = p.adv()
        if kind not in ("num", "dbl", "str"):
            raise SyntaxErr(p.tok[2])
        p.expect("chr", ";")
        if d is None:
            continue
        if kind == "num" and d["type"] == 0:
            d["default"] = s32(v)
        elif kind == "num" and d["type"] == 4:
            d["default"] = u32(v)
        elif kind in ("num", "dbl") and d["type"] == 1:
            d["default"] = float(v)
        elif kind == "str" and d["type"] in (2, 3):
            d["default"] = v
    while p.is_kw("BA_"):
        p.adv()
        name = p.expect("str")
        if p.is_kw("BU_"):
            p.adv()
            obj = nodes.get(p.expect("id"))
        elif p.is_kw("BO_"):
            p.adv()
            obj = msgs.get(u32(p.expect("num")))
        elif p.is_kw("SG_"):
            p.adv()
            mid = u32(p.expect("num"))
            obj = sigs.get((mid, p.expect("id")))
        else:
            obj = db["network"]
        val = p.attr_value()
        p.expect("chr", ";")
        if obj is not None:
            append_attr(obj["attributes"], name, val)
    while p.is_kw("BA_REL_"):
        p.adv()
        name = p.expect("str")
        p.expect("kw", "BU_SG_REL_")
        node = p.expect("id")
        p.expect("kw", "SG_")
        mid = u32(p.expect("num"))
        sig = p.expect("id")
        val = p.attr_value()
        p.expect("chr", ";")
        if node in nodes and mid in msgs and (mid, sig) in sigs:
            db["attribute_relations"].append({"name": name, "node": node, "message": mid,
                                              "signal": sig, "type": val[0], "value": val[1]})
    while p.is_kw("VAL_"):
        p.adv()
        if p.tok[0] == "num":
            mid = u32(p.adv()[1])
            obj = sigs.get((mid, p.expect("id")))
        else:
            obj = envs.get(p.expect("id"))
        vm = p.val_map()
        if obj is not None and obj["values"] is None:
            obj["values"] = vm or None
    while p.is_kw("SIG_VALTYPE_"):
        p.adv()
        mid = u32(p.expect("num"))
        name = p.expect("id")
        p.expect("chr", ":")
        vt = p.expect("num")
        p.expect("chr", ";")
        s = sigs.get((mid, name))
        if s is not None and vt in (1, 2):
            s["value_type"] = vt
    while p.is_kw("SIG_GROUP_"):
        p.adv()
        g = {"id": u32(p.expect("num")), "name": p.expect("id")}
        p.expect("num")
        p.expect("chr", ":")
        names = [p.expect("id")]
        while p.tok[0] == "id":
            names.append(p.adv()[1])
        p.expect("chr", ";")
        g["signals"] = names
        db["signal_groups"].append(g)
    if p.tok[0] != "end":
        raise SyntaxErr(p.tok[2])
    return db


def fix_floats(o):
    if isinstance(o, float):
        if math.isnan(o):
            return "nan"
        if math.isinf(o):
            return "inf" if o > 0 else "-inf"
        return o
    if isinstance(o, list):
        return [fix_floats(x) for x in o]
    if isinstance(o, dict):
        return {k: fix_floats(v) for k, v in o.items()}
    return o


# ---- Frame decoding ----

def raw_field(sig, data):
    """Raw unsigned field of a signal in the frame's bytes."""
    start, length = sig["start"], sig["length"]
    if sig["byte_order"] == 1:     # little-endian: bits from the LSB of the start bit upward
        v = int.from_bytes(data, "little")
        return (v >> start) & ((1 << length) - 1)
    # big-endian: start bit is the MSB; walk down the sawtooth numbering
    v = 0
    pos = start
    for _ in range(length):
        byte, bit = divmod(pos, 8)
        v = (v << 1) | ((data[byte] >> bit) & 1 if byte < len(data) else 0)
        if bit == 0:
            pos += 15
        else:
            pos -= 1
    return v


def decode(sig, data):
    raw = raw_field(sig, data)
    if sig["value_type"] == 1:
        phys = struct.unpack("<f", raw.to_bytes(4, "little"))[0]
    elif sig["value_type"] == 2:
        phys = struct.unpack("<d", raw.to_bytes(8, "little"))[0]
    else:
        val = raw
        if sig["signed"] and raw & (1 << (sig["length"] - 1)):
            val = raw - (1 << sig["length"])
        phys = val * sig["scale"] + sig["offset"]
    return raw, phys


def decode_frame(msg, data):
    out = {}
    mux = None
    for s in msg["signals"]:
        if s["mux"] == 1:
            mux = decode(s, data)[0]
    for s in msg["signals"]:
        if s["mux"] == 2 and s["mux_value"] != mux:
            continue
        out[s["name"]] = list(decode(s, data))
    return out


def main():
    cmd, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        data = f.read()
    try:
        db = parse(data)
    except SyntaxErr as e:
        print("syntax error in line %s" % e.args[0], file=sys.stderr)
        return 1
    if cmd == "dump":
        print(json.dumps(fix_floats(db)))
    elif cmd == "parse":
        print(len(db["messages"]))
    elif cmd == "decode":
        by_id = {}
        for m in db["messages"]:
            by_id.setdefault(m["id"], m)
        for line in sys.stdin:
            fr = json.loads(line)
            print(json.dumps(decode_frame(by_id[fr["id"]], bytes.fromhex(fr["data"]))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
