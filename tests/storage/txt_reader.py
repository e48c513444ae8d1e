#!/usr/bin/python3
"""Reads a text export of a recording with the csv module and checks its form.

Usage: txt_reader.py FILE --sep {semicolon,tab} --decimal {comma,point} [--dates]

Checks that every line ends with CR LF, that the names line and every row end with the
separator, that the rows hold as many fields as the names line, that each time field is a
number with the decimal mark (or a date "dd/mm/yyyy hh:mm:ss" with --dates) and each value a
number with the decimal mark. Prints "trigger=", "period=", "names=" and per row
"row[i].time=" and "row[i].values=" (values as Python floats, '|' between them; a row may end
with one more field, its annotation text, printed as "row[i].annot="), then
"result: ok" or "result: FAILED ..." lines. Exit status 0 when every check holds.
"""
import csv
import io
import re
import sys


def number(text, decimal):
    """The value of a field written with the decimal mark, or None."""
    if decimal == "," and "." in text:
        return None
    t = text.replace(",", ".") if decimal == "," else text
    if decimal == "." and "," in text:
        return None
    try:
        return float(t)
    except ValueError:
        return None


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    path = argv[1]
    sep = ";" if "--sep" in argv and argv[argv.index("--sep") + 1] == "semicolon" else "\t"
    decimal = "," if "--decimal" in argv and argv[argv.index("--decimal") + 1] == "comma" else "."
    dates = "--dates" in argv
    with open(path, "rb") as f:
        raw = f.read()
    failures = []
    if not raw.endswith(b"\r\n"):
        failures.append("the file does not end with CR LF")
    body = raw[:-2] if raw.endswith(b"\r\n") else raw
    lines = body.split(b"\r\n")
    for i, line in enumerate(lines):
        if b"\n" in line or b"\r" in line:
            failures.append("line %d: a line end other than CR LF" % (i + 1))
    text = raw.decode("latin-1")
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=sep))
    if len(rows) < 3:
        failures.append("fewer than three header lines")
        rows += [[]] * 3
    print("trigger=%s" % sep.join(rows[0]))
    print("period=%s" % sep.join(rows[1]))
    names = rows[2]
    if not names or names[-1] != "":
        failures.append("the names line does not end with the separator")
    names = names[1:-1] if names else []
    print("names=%s" % "|".join(names))
    width = len(rows[2])
    date_re = re.compile(r"^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d$")
    for r, fields in enumerate(rows[3:]):
        if not fields or fields[-1] != "":
            failures.append("row %d does not end with the separator" % r)
            continue
        annot = None
        if len(fields) == width + 1 and number(fields[-2], decimal) is None:
            annot = fields[-2]
            fields = fields[:-2] + [""]
        if len(fields) != width:
            failures.append("row %d has %d fields, the names line %d" % (r, len(fields), width))
        t = fields[0]
        if dates:
            if not date_re.match(t):
                failures.append("row %d: time %r is not a date" % (r, t))
        elif number(t, decimal) is None:
            failures.append("row %d: time %r is not a number with %r" % (r, t, decimal))
        print("row[%d].time=%s" % (r, t if dates else repr(number(t, decimal))))
        values = []
        for v in fields[1:-1]:
            x = number(v, decimal)
            if x is None:
                failures.append("row %d: value %r is not a number with %r" % (r, v, decimal))
            values.append(repr(x))
        print("row[%d].values=%s" % (r, "|".join(values)))
        if annot is not None:
            print("row[%d].annot=%s" % (r, annot))
    for f in failures:
        print("result: FAILED %s" % f)
    if not failures:
        print("result: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
