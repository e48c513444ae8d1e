#!/usr/bin/python3
"""Checks a .cnf set-up file (or a bare set-up image) byte by byte with struct.

The offsets below are written out here on purpose, independently of the C++ records, so a
change of the record layout that moves a member shows up as a failure.

usage: check_cnf.py FILE [--image] [--expect NAME=VALUE ...]
  --image            FILE is a bare 17000-byte set-up image (default: 74,600-byte .cnf)
  --expect N=V       member N must hold V (integer, or text for character members;
                     CouleurVoie[i]=V and ZudaziDiri[i]=V address one element)
"""
import re
import struct
import sys

IMAGE = 17000
SCRIPTS = 24 * 12 * 200
CNF = IMAGE + SCRIPTS

# member: (offset, struct format)
MEMBERS = {
    'TypeCnf': (0, '<h'),
    'VersCnf': (2, '<b'),
    'NomAppareil': (3, '15s'),
    'CouleurVoie': (4184, '<96i'),
    'VitessePrinc': (10480, '<i'),
    'ZudaziDiri': (15832, '256B'),
    'NombreFonctionsActives': (16214, '<b'),
    'ModeVisuLCD': (16992, '<i'),
    'FinConfig': (16996, '<b'),
}


def read(data, name):
    off, fmt = MEMBERS[name]
    vals = struct.unpack_from(fmt, data, off)
    if fmt.endswith('s'):
        return vals[0].split(b'\0', 1)[0].decode('latin-1')
    return vals[0] if len(vals) == 1 else list(vals)


def main(argv):
    args = argv[1:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    path = args.pop(0)
    want = IMAGE if '--image' in args else CNF
    expects = []
    i = 0
    while i < len(args):
        if args[i] == '--expect' and i + 1 < len(args):
            expects.append(args[i + 1])
            i += 2
        elif args[i] == '--image':
            i += 1
        else:
            print('unknown argument: %s' % args[i], file=sys.stderr)
            return 2
    with open(path, 'rb') as f:
        data = f.read()
    errors = []
    if len(data) != want:
        errors.append('size %d, expected %d' % (len(data), want))
        data = data.ljust(IMAGE, b'\0')
    typ, vers = read(data, 'TypeCnf'), read(data, 'VersCnf')
    if typ != 33:
        errors.append('TypeCnf %d, expected 33' % typ)
    if vers != 6:
        errors.append('VersCnf %d, expected 6' % vers)
    if b'\0' not in data[3:18]:
        errors.append('NomAppareil is not terminated within its 15 bytes')
    nfa = read(data, 'NombreFonctionsActives')
    if not 1 <= nfa <= 24:
        errors.append('NombreFonctionsActives %d outside 1..24' % nfa)
    mode = read(data, 'ModeVisuLCD')
    if not 0 <= mode <= 3:
        errors.append('ModeVisuLCD %d outside 0..3' % mode)
    vit = read(data, 'VitessePrinc')
    if not (0 <= vit <= 18 or vit == 128):
        errors.append('VitessePrinc %d is no paper speed code' % vit)

    for e in expects:
        m = re.match(r'^(\w+)(?:\[(\d+)\])?=(.*)$', e)
        if not m or m.group(1) not in MEMBERS:
            print('bad expectation: %s' % e, file=sys.stderr)
            return 2
        name, idx, text = m.group(1), m.group(2), m.group(3)
        got = read(data, name)
        if idx is not None:
            got = got[int(idx)]
        if isinstance(got, str):
            ok = got == text
        else:
            ok = got == int(text, 0)
        if not ok:
            errors.append('%s%s is %r, expected %s' % (name, '[%s]' % idx if idx else '', got, text))

    for name in ('TypeCnf', 'VersCnf', 'NomAppareil', 'VitessePrinc', 'NombreFonctionsActives',
                 'ModeVisuLCD', 'FinConfig'):
        print('%-24s %r' % (name, read(data, name)))
    for err in errors:
        print('FAIL: ' + err)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
