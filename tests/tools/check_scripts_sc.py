#!/usr/bin/python3
"""Independent layout check of a script store file: 31-byte channel records (4-byte identifier,
27-byte name), a zero record, then 24 x 12 lines of 200 bytes. Prints the record count, then
one line per record "identifier|name", then the first line of every non-empty script as
"slot:text". Exits 1 when the layout does not hold."""
import struct
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    scripts = 24 * 12 * 200
    head = len(data) - scripts
    if head < 31 or head % 31 != 0:
        print("bad length", len(data))
        return 1
    n = head // 31 - 1
    records = [struct.unpack_from("4s27s", data, 31 * k) for k in range(n + 1)]
    if records[-1] != (b"\0" * 4, b"\0" * 27):
        print("no terminator")
        return 1
    print(n)
    for ident, name in records[:-1]:
        if ident == b"\0" * 4:
            print("empty identifier")
            return 1
        print("%s|%s" % (ident.split(b"\0")[0].decode("latin-1"), name.split(b"\0")[0].decode("latin-1")))
    for slot in range(24):
        line = struct.unpack_from("200s", data, head + slot * 2400)[0].split(b"\0")[0]
        if line:
            print("%d:%s" % (slot, line.decode("latin-1")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
