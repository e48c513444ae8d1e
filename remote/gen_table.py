#!/usr/bin/python3
"""Compiles the remote command table (remote/table_commandes.txt) into C++: the keyword
dictionary, the argument descriptors and limits, the command records, and the channel keyword
list. Refuses a table whose indices, types or arguments are malformed.

Usage: gen_table.py <table.txt> <out.cpp>
"""
import re
import sys

NB_MOT_CLE = 177
NB_MESSAGE = 214
MAX_ARG_ENTIER = 18
MAX_ARG_REEL = 4


def fail(msg):
    sys.stderr.write("gen_table: %s\n" % msg)
    sys.exit(1)


def channel_keywords():
    words = ["ALL"] + [str(n) for n in range(1, 73)]
    for board in "ABCDEF":
        words += ["%s%d" % (board, n) for n in range(1, 13)]
    words += ["F" + chr(ord("A") + n) for n in range(24)]
    words += ["LOG"] + ["G%d" % n for n in range(1, 51)]
    assert len(words) == 220
    return words


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_float(text):
    value = float(text)
    return repr(value) + "f"


ARG_RE = re.compile(r"^(?:(I|R|S)(?:\[([^\]]*)\])?|E\{([^}]*)\}|(M))$")


def parse_table(path):
    unused = []
    records = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.startswith("@unused"):
                unused += line.split()[1:]
                continue
            cells = [c.strip() for c in line.split("|")]
            if len(cells) != 6:
                fail("line %d: expected 6 fields" % number)
            index, header, kind, recep, emis, args = cells
            if int(index) != len(records):
                fail("line %d: record %s out of order" % (number, index))
            kind = int(kind)
            if kind & 127 not in (0, 1, 2) or kind & ~(127 | 128):
                fail("line %d: bad type %d" % (number, kind))
            arguments = []
            for text in (args.split(", ") if args else []):
                m = ARG_RE.match(text.strip())
                if not m:
                    fail("line %d: bad argument %r" % (number, text))
                letter, limits, items, mesure = m.groups()
                if mesure:
                    arguments.append(("M", None))
                elif items is not None:
                    words = [w.strip() for w in items.split(" / ")]
                    if words == ["channel"]:
                        arguments.append(("E", "channel"))
                    elif words == ["reply text"]:
                        arguments.append(("E", "reply"))
                    else:
                        arguments.append(("E", tuple(words)))
                else:
                    bounds = None
                    if limits is not None:
                        lo, hi = limits.split("..")
                        bounds = (lo, hi)
                    arguments.append((letter, bounds))
            records.append({
                "header": header, "kind": kind,
                "recep": None if recep == "-" else recep,
                "emis": None if emis == "-" else emis,
                "args": arguments, "line": number})
    if len(records) != NB_MESSAGE:
        fail("%d records, expected %d" % (len(records), NB_MESSAGE))
    return unused, records


def build_dictionary(unused, records):
    words = [None, ""]
    for rec in records:
        if rec["header"] in ("", "-"):
            continue
        for word in rec["header"].split(":"):
            if word not in words:
                words.append(word)
    for word in unused:
        if word in words:
            fail("unused keyword %s is used by a header" % word)
        words.append(word)
    if len(words) != NB_MOT_CLE:
        fail("%d dictionary keywords, expected %d" % (len(words), NB_MOT_CLE))
    return words


def main():
    if len(sys.argv) != 3:
        fail("usage: gen_table.py <table.txt> <out.cpp>")
    unused, records = parse_table(sys.argv[1])
    words = build_dictionary(unused, records)
    out = []
    w = out.append
    w("// Generated from remote/table_commandes.txt by remote/gen_table.py. Do not edit.")
    w('#include "remote/table_itf.h"')
    w('#include "remote/var_itf.h"')
    w("")
    handlers = sorted({h for r in records for h in (r["recep"], r["emis"]) if h})
    for h in handlers:
        w("void %s();" % h)
    w("")
    w("const char* const DicMotCle[NB_MOT_CLE] = {")
    w("    nullptr,")
    for word in words[1:]:
        w("    %s," % c_string(word))
    w("};")
    w("")
    w("const char* const MotCleVoie[NB_MOT_VOIE + 1] = {")
    for word in channel_keywords():
        w("    %s," % c_string(word))
    w("    nullptr,")
    w("};")
    w("")
    w("namespace {")
    w("const char* const ListeReponse[] = {MessRenvoyer, nullptr};")
    enums = {}
    limits = {}
    for i, rec in enumerate(records):
        reals = 0
        if len(rec["args"]) > MAX_ARG_ENTIER:
            fail("record %d: too many arguments" % i)
        for n, (letter, detail) in enumerate(rec["args"]):
            if letter == "R" and n >= MAX_ARG_REEL:
                fail("record %d: real argument %d past ArgumentReel_Itf" % (i, n))
            if letter == "E" and isinstance(detail, tuple) and detail not in enums:
                name = "Liste%d" % len(enums)
                enums[detail] = name
                w("const char* const %s[] = {%s, nullptr};" % (name, ", ".join(c_string(x) for x in detail)))
            if letter in ("I", "S", "R") and detail is not None and (letter, detail) not in limits:
                name = "Butee%d" % len(limits)
                limits[(letter, detail)] = name
                if letter == "R":
                    w("const TabButeeArgReel_Itf %s = {%s, %s};" % (name, c_float(detail[0]), c_float(detail[1])))
                else:
                    w("const TabButeeArg_Itf %s = {%d, %d};" % (name, int(detail[0]), int(detail[1])))
    w("")
    type_name = {"I": "cArgEntier", "R": "cArgReel", "E": "cArgEnum", "S": "cArgChaine", "M": "cArgMesure"}
    for i, rec in enumerate(records):
        if not rec["args"]:
            continue
        parts = []
        for letter, detail in rec["args"]:
            if letter == "E":
                pt = {"channel": "MotCleVoie", "reply": "ListeReponse"}.get(detail) if isinstance(detail, str) else enums[detail]
            elif letter == "M" or detail is None:
                pt = "nullptr"
            else:
                pt = limits[(letter, detail)]
            parts.append("{%s, %s}" % (type_name[letter], pt))
        w("const tArgumentInterf Arg%d[] = {%s};" % (i, ", ".join(parts)))
    w("")
    for i, rec in enumerate(records):
        if rec["header"] == "":
            path = [1]
        elif rec["header"] == "-":
            path = []
        else:
            path = [words.index(k) for k in rec["header"].split(":")]
        if len(path) > 3:
            fail("record %d: path longer than 3 keywords" % i)
        path += [0] * (3 - len(path))
        w("const tMessage_Interf Mess%d = {{%d, %d, %d}, %d, %s, %d, %s, %s};" % (
            i, path[0], path[1], path[2], len(rec["args"]),
            ("Arg%d" % i) if rec["args"] else "nullptr", rec["kind"],
            rec["recep"] or "nullptr", rec["emis"] or "nullptr"))
    w("}  // namespace")
    w("")
    w("const tMessage_Interf* const Liste_Message_Itf[NB_MESSAGE_ITF] = {")
    for i in range(len(records)):
        w("    &Mess%d," % i)
    w("};")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
