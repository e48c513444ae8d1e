#!/usr/bin/python3
"""Set-up images of the two older models imported by vkr-cnf in a temporary root.

The older images are written here at the offsets of their layouts, and the converted set-up is
read back at the offsets of the current layout, both written out independently of the C++
records. The tool runs without boards: the set-up repair after an import keeps six inputs, so the
channels checked here are those that survive it (the in-process import tests cover the others
with a full recorder); it takes the recorder's paper geometry, so the band limits and the
logic-trace height survive as imported. Files that hold no readable set-up are refused with the three set-up files
unchanged.

usage: check_import_ancien.py VKR_CNF
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

VKR592_LEN = 34008
VKR7398_LEN = 6900

# Current layout: member offsets.
ONOFFPAP = 76
SHUNT_NEW = 392
TABFILTRE = 968
FILTRE_HAUT = 1040
FILTRE_BAS = 1328
COULEUR_VOIE = 4184
RESIS_PT100 = 5240
RETIC = 10512            # NombreDEcran +0, PosEcranMin +2, PosEcranMax +194, VoieSpecEcran +386
ALARME = 11408           # TypeAlarme[6] +0
HAUT_VOIE_LOGIQUE = 11306
PRE_TRIGGER_FILE = 12564
POS_TRIGGER_FILE = 12568
POUR_LE_FUTUR = 16833

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append('%s: %r, expected %r' % (what, got, expected))


class Root:
    def __init__(self, cnf):
        self.cnf = cnf
        self.path = tempfile.mkdtemp(prefix='vkr-ancien-')
        self.env = dict(os.environ, VKR_ROOT=self.path)
        self.conf = os.path.join(self.path, 'root/vkr7395/conf_vkr7395.cnf')
        self.run('poke', '0', '33')   # creates both images as at start-up

    def run(self, *args):
        return subprocess.run([self.cnf] + list(args), env=self.env, capture_output=True,
                              text=True, timeout=120)

    def write(self, name, data):
        path = os.path.join(self.path, 'var/ftp/HD', name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)
        return '/var/ftp/HD/' + name

    def image(self):
        with open(self.conf, 'rb') as f:
            return f.read()

    def files(self):
        out = {}
        for name in ('conf_vkr7395.cnf', 'confbase.bin', 'scripts.sc'):
            p = os.path.join(self.path, 'root/vkr7395', name)
            out[name] = open(p, 'rb').read() if os.path.exists(p) else None
        return out

    def import_ok(self, path):
        p = self.run('import', path)
        if p.returncode != 0:
            failures.append('import %s: status %d\n%s' % (path, p.returncode, p.stderr))
        if 'runtime error' in p.stderr or 'Sanitizer' in p.stderr:
            failures.append('import %s: sanitizer report\n%s' % (path, p.stderr))
        return self.image()

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


def set_bits(words, channels, width):
    for ch in channels:
        words[ch // width] |= 1 << (ch % width)
    return words


def members(data, off, count, width):
    words = struct.unpack_from('<%dI' % count, data, off)
    return [i * width + b for i, w in enumerate(words) for b in range(width) if w >> b & 1]


def vkr592_image(retic_version):
    img = bytearray(VKR592_LEN)
    struct.pack_into('<h', img, 0, 50)
    img[2] = 0                                                      # no scripts follow
    struct.pack_into('<8I', img, 76, *set_bits([0] * 8, [5, 100, 210], 32))   # OnOffPap
    img[2500 + 3] = 2                                               # TabFiltre[3]: filtered
    for ch, v in enumerate([float('nan'), -5.0, 1e9, 123.7]):       # ResisPT100_New
        struct.pack_into('<f', img, 13652 + 4 * ch, v)
    struct.pack_into('<i', img, 10884 + 4 * 210, 0x123456)          # CouleurVoie[210]
    r = 18172                                                       # ReticEcran
    img[r] = 3                                                      # NombreDEcran
    img[r + 1] = retic_version                                      # VersVKR592
    img[r + 6 + 210] = 2                                            # VoieSpecEcran[210]
    img[r + 6 + 5] = 1                                              # VoieSpecEcran[5]
    for band, (lo, hi) in enumerate([(0, 30), (30, 60), (60, 100)]):
        struct.pack_into('<H', img, r + 412 + 2 * band, lo)         # PosEcranMin
        struct.pack_into('<H', img, r + 574 + 2 * band, hi)         # PosEcranMax
    return bytes(img)


def vkr7398_image(vers, variant, colours):
    img = bytearray(VKR7398_LEN)
    img[0] = vers
    img[5498] = ord(variant)                                        # QuelEstLAppareil
    struct.pack_into('<4H', img, 8, *set_bits([0] * 4, [3, 36], 16))    # OnOffPap
    for ch, code in enumerate([0, 1, 2, 3, 4, 7]):                  # Shunt
        img[132 + ch] = code
    for k, code in enumerate([4, 5, 6, 7, 8]):                      # TabFiltre of channels 10..14
        img[348 + 10 + k] = code
    for ch, c in enumerate(colours):                                # CouleurVoie
        struct.pack_into('<i', img, 1512 + 4 * ch, c)
    img[4006] = 3                                                   # HautVoieLogique
    struct.pack_into('<H', img, 4956, 111)                          # OldPreTriggerFile
    struct.pack_into('<H', img, 4958, 7)                            # PosTriggerFile
    struct.pack_into('<i', img, 6792, 222)                          # PreTriggerFile
    return bytes(img)


def mid(v5):
    return v5 * 255 // 31


def test_vkr592(cnf):
    for version in (24, 25):
        root = Root(cnf)
        try:
            before = root.image()
            data = root.import_ok(root.write('ancien592.cnf', vkr592_image(version)))
            check('592 OnOffPap', members(data, ONOFFPAP, 4, 32), [5, 78])
            check('592 filter kept', data[TABFILTRE:TABFILTRE + 3], before[TABFILTRE:TABFILTRE + 3])
            check('592 filter set', data[TABFILTRE + 3], 4)
            # NaN, -5, 1e9, 123.7 convert to 0, 0, 65535, 123; the repair then clears values
            # above 4000.
            check('592 ResisPT100_New', list(struct.unpack_from('<4H', data, RESIS_PT100)),
                  [0, 0, 0, 123])
            check('592 colour of 210', struct.unpack_from('<i', data, COULEUR_VOIE + 4 * 78)[0],
                  0x123456)
            if version == 25:
                check('592 graticule screens', data[RETIC], 3)
                check('592 band of 5', data[RETIC + 386 + 5], 1)
                check('592 band of 210 -> 78', data[RETIC + 386 + 78], 2)
                check('592 band limits', [list(struct.unpack_from('<3H', data, RETIC + 2)),
                                          list(struct.unpack_from('<3H', data, RETIC + 194))],
                      [[0, 30, 60], [30, 60, 100]])
            else:
                check('592 default graticule screens', data[RETIC], 1)
                check('592 default graticule bands',
                      list(struct.unpack_from('<96H', data, RETIC + 2)), [0] * 96)
            check('592 member absent from the old layout', data[POUR_LE_FUTUR],
                  before[POUR_LE_FUTUR])
        finally:
            root.close()


def test_vkr7398(cnf):
    cases = [
        # first byte, variant, colours of channels 0..2, expected
        (18, 'H', [0x7FFF, (16 << 10) | (8 << 5) | 1, 0],
         [0xFFFFFF, mid(16) << 16 | mid(8) << 8 | mid(1), 0], 111),
        (19, 'D', [0xFFFF, (16 << 11) | (8 << 6) | 1, 0x001F],
         [0xFFFFFF, mid(16) << 16 | mid(8) << 8 | mid(1), 0xFF], 222),
    ]
    for vers, variant, colours, expected, pre in cases:
        root = Root(cnf)
        try:
            # Alarms 5 and 6 and a member the old layout lacks hold values of their own.
            root.run('poke', str(ALARME + 4), '1', str(ALARME + 5), '1',
                     str(POUR_LE_FUTUR), '0x55')
            before = root.image()
            data = root.import_ok(root.write('ancien7398.cnf',
                                             vkr7398_image(vers, variant, colours)))
            tag = '7398 %d%s' % (vers, variant)
            check(tag + ' OnOffPap', members(data, ONOFFPAP, 4, 32), [3, 72])
            check(tag + ' colours', list(struct.unpack_from('<3i', data, COULEUR_VOIE)), expected)
            shunts = struct.unpack_from('<6f', data, SHUNT_NEW)
            for got, want in zip(shunts, [0.001, 0.01, 0.1, 1.0, 10.0, 50.0]):
                if not math.isclose(got, want, rel_tol=1e-6):
                    failures.append('%s shunts %r' % (tag, shunts))
                    break
            check(tag + ' filters', list(data[TABFILTRE + 10:TABFILTRE + 15]), [4] * 5)
            for off, name in ((FILTRE_HAUT, 'high'), (FILTRE_BAS, 'low')):
                got = struct.unpack_from('<5f', data, off + 40)
                for g, w in zip(got, [10.0, 1.0, 0.1, 0.01, 0.01]):
                    if not math.isclose(g, w, rel_tol=1e-6):
                        failures.append('%s filter %s %r' % (tag, name, got))
                        break
            check(tag + ' HautVoieLogique x 40', struct.unpack_from('<H', data, HAUT_VOIE_LOGIQUE)[0], 120)
            check(tag + ' PosTriggerFile', struct.unpack_from('<I', data, POS_TRIGGER_FILE)[0], 70)
            check(tag + ' PreTriggerFile', struct.unpack_from('<I', data, PRE_TRIGGER_FILE)[0], pre)
            check(tag + ' alarms 5 and 6', data[ALARME + 4:ALARME + 6], before[ALARME + 4:ALARME + 6])
            check(tag + ' member absent from the old layout', data[POUR_LE_FUTUR], 0x55)

            # Export and import again: the same image.
            export = os.path.join(root.path, 'var/ftp/HD/exporte.cnf')
            p = root.run('export', '/var/ftp/HD/exporte.cnf')
            check(tag + ' export status', p.returncode, 0)
            again = root.import_ok('/var/ftp/HD/exporte.cnf')
            check(tag + ' re-import identical', again == data, True)
            check(tag + ' export size', os.path.getsize(export), 74600)
        finally:
            root.close()


def test_refusals(cnf):
    def starting(n, first):
        img = bytearray(n)
        if n:
            img[0] = first
        return bytes(img)

    def typed(n, type_cnf):
        img = bytearray(n)
        struct.pack_into('<h', img, 0, type_cnf)
        return bytes(img)

    cases = [
        ('6899 bytes starting 16', starting(6899, 16)),
        ('34007 bytes of type 50', typed(34007, 50)),
        ('6900 bytes starting 13', starting(6900, 13)),
        ('6900 bytes starting 20', starting(6900, 20)),
        ('34008 bytes of type 51', typed(34008, 51)),
        ('empty file', b''),
    ]
    root = Root(cnf)
    try:
        for what, data in cases:
            before = root.files()
            path = root.write('refuse.cnf', data)
            p = root.run('import', path)
            check(what + ': status', p.returncode, 1)
            if 'holds no set-up this recorder can read' not in p.stderr:
                failures.append('%s: message %r' % (what, p.stderr))
            check(what + ': files unchanged', root.files() == before, True)
    finally:
        root.close()


def main(cnf):
    test_vkr592(cnf)
    test_vkr7398(cnf)
    test_refusals(cnf)
    if failures:
        print('\n'.join(failures))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
