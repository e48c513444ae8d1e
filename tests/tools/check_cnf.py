#!/usr/bin/python3
"""Checks a .cnf set-up file (or a bare set-up image) byte by byte with struct.

The offsets below are written out here on purpose, independently of the C++ records, so a
change of the record layout that moves a member shows up as a failure.

usage: check_cnf.py FILE [--image] [--factory] [--expect NAME=VALUE ...]
  --image            FILE is a bare 17000-byte set-up image (default: 74,600-byte .cnf)
  --factory          FILE is the bare set-up image of a fresh root: check the factory values,
                     and those of the base image confbase.bin in the same folder
  --expect N=V       member N must hold V (integer, or text for character members;
                     CouleurVoie[i]=V and ZudaziDiri[i]=V address one element)
"""
import os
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


def factory_errors(data, base_path):
    """Factory set-up values at their offsets, written out independently of the records."""
    errors = []

    def want(what, off, fmt, expected):
        got = struct.unpack_from(fmt, data, off)
        got = got[0] if len(got) == 1 else list(got)
        if got != expected:
            errors.append('%s at %d is %r, expected %r' % (what, off, got, expected))

    want('TypeCnf', 0, '<h', 33)
    want('VersCnf', 2, '<b', 6)
    want('VitessePrinc', 10480, '<i', 12)
    want('EchantREC', 10492, '<i', 17)
    want('DeclenTrigger', 10501, '<b', 20)
    want('CptPapierExt', 12556, '<H', 160)
    want('NbFiltreTrigger', 13424, '<I', 100)
    for i in range(5):
        want('annotation %d height' % (i + 1), 13756 + 124 * i, '<B', 15 * (i + 1))
    want('NomFicZuDazi', 16290, '13s', b'Second_File_\0')
    want('NomFicZuDazi mark', 16313, '<B', 12)
    want('NomFicAuto', 16314, '13s', b'File_Record_\0')
    want('NomFicAuto mark', 16337, '<B', 12)
    want('NombreFonctionsActives', 16214, '<b', 1)
    want('OnOffPap words', 76, '<4I', [1, 0, 0x100, 0])
    want('NomVoie[0]', 5480, '8s', b'Voie A 1')
    want('NomVoie[0] end', 5480 + 26, '<B', 0)
    with open(base_path, 'rb') as f:
        base = f.read()
    if len(base) != 1140:
        errors.append('%s: size %d, expected 1140' % (base_path, len(base)))
    else:
        got = struct.unpack_from('<hhB', base, 1076)
        if list(got) != [40, 0, 255]:
            errors.append('FormValidite at 1076 is %r, expected [40, 0, 255]' % (list(got),))
    return errors


def main(argv):
    args = argv[1:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    # The file is the first argument that is not an option (options may come first).
    i = 0
    while i < len(args) and args[i].startswith('--'):
        i += 2 if args[i] == '--expect' else 1
    if i >= len(args):
        print(__doc__, file=sys.stderr)
        return 2
    path = args.pop(i)
    factory = '--factory' in args
    want = IMAGE if ('--image' in args or factory) else CNF
    expects = []
    i = 0
    while i < len(args):
        if args[i] == '--expect' and i + 1 < len(args):
            expects.append(args[i + 1])
            i += 2
        elif args[i] in ('--image', '--factory'):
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

    if factory:
        errors.extend(factory_errors(data, os.path.join(os.path.dirname(path) or '.', 'confbase.bin')))

    for name in ('TypeCnf', 'VersCnf', 'NomAppareil', 'VitessePrinc', 'NombreFonctionsActives',
                 'ModeVisuLCD', 'FinConfig'):
        print('%-24s %r' % (name, read(data, name)))
    for err in errors:
        print('FAIL: ' + err)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
