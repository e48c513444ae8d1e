#!/usr/bin/python3
"""csv_entete.py FILE ENCODING FIELD...: the file's first row, read by the csv module with ';',
must be exactly the given fields (UTF-8 arguments)."""
import csv
import sys

path, encoding, expected = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(path, newline='', encoding=encoding) as f:
    row = next(csv.reader(f, delimiter=';'))
if row != expected:
    print('header %r, expected %r' % (row, expected))
    sys.exit(1)
