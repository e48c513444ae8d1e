#!/usr/bin/python3
"""End-to-end check of the set-up images in a temporary root: the set-up loader creates them, vkr-cnf
changes two bytes (and nothing else) and exports a .cnf that check_cnf.py reads back.

usage: check_cnf_driver.py VKR7395 VKR_CNF CHECK_CNF
"""
import os
import shutil
import subprocess
import sys
import tempfile

PY = '/usr/bin/python3'


def run(cmd, root, expect=0):
    env = dict(os.environ, VKR_ROOT=root)
    p = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=120)
    if p.returncode != expect:
        raise SystemExit('%s: status %d (expected %d)\n%s%s'
                         % (' '.join(cmd), p.returncode, expect, p.stdout, p.stderr))
    return p


def main(vkr, cnf, check):
    root = tempfile.mkdtemp(prefix='vkr-cnf-')
    try:
        conf = os.path.join(root, 'root/vkr7395/conf_vkr7395.cnf')
        base = os.path.join(root, 'root/vkr7395/confbase.bin')
        # The set-up tool loads (and so creates) both images as the program does at start-up.
        run([cnf, 'poke', '0', '33'], root)
        assert os.path.getsize(conf) == 17000, os.path.getsize(conf)
        assert os.path.getsize(base) == 1140, os.path.getsize(base)
        with open(conf, 'rb') as f:
            assert f.read(3) == b'\x21\x00\x06', 'set-up image does not start 21 00 06'
        with open(base, 'rb') as f:
            assert f.read(1) == b'\x46', 'base image byte 0 is not F'

        # Member values at their offsets, then read back by the Python layout.
        # The loader writes the model name itself ("_" and the serial number without an
        # identity file): it is read back, not poked.
        run([cnf, 'poke', '4564', '0x40', '4565', '0x80', '4566', '0xFF',             # CouleurVoie[95]
             '10480', '12',                                              # VitessePrinc
             '15832', '0x5A',                                            # ZudaziDiri byte 0
             '16214', '5',                                               # NombreFonctionsActives
             '16992', '2',                                               # ModeVisuLCD
             '16996', '0x7E'], root)                                     # FinConfig

        # Exactly the poked bytes change in the set-up file.
        with open(conf, 'rb') as f:
            prior = f.read()
        run([cnf, 'poke', '3000', '0x41', '15000', '0x42'], root)   # bytes no repair touches
        with open(conf, 'rb') as f:
            after = f.read()
        diff = [(i, after[i]) for i in range(len(after)) if after[i] != prior[i]]
        assert diff == [(3000, 0x41), (15000, 0x42)], diff
        with open(base, 'rb') as f:
            f.seek(24)
            assert f.read(2) == b'\0\0', 'ValidNomConfigCourante is not 0 after a change'

        run([cnf, 'export', '/var/ftp/HD/demo.cnf'], root)
        demo = os.path.join(root, 'var/ftp/HD/demo.cnf')
        assert os.path.getsize(demo) == 74600, os.path.getsize(demo)
        with open(demo, 'rb') as f:
            assert f.read(17000) == after, 'the .cnf does not start with the set-up image'
        p = subprocess.run([PY, check, demo,
                            '--expect', 'NomAppareil=_65535', '--expect', 'CouleurVoie[95]=0xFF8040',
                            '--expect', 'VitessePrinc=12', '--expect', 'ZudaziDiri[0]=0x5A',
                            '--expect', 'NombreFonctionsActives=5', '--expect', 'ModeVisuLCD=2',
                            '--expect', 'FinConfig=0x7E'],
                           capture_output=True, text=True)
        sys.stdout.write(p.stdout)
        assert p.returncode == 0, 'check_cnf.py failed'

        # A wrong set-up type is caught by the checker.
        bad = os.path.join(root, 'bad.cnf')
        with open(bad, 'wb') as f:
            f.write(b'\x07\x00\x06' + after[3:] + b'\0' * 57600)
        assert subprocess.run([PY, check, bad], capture_output=True).returncode == 1

        # A root that is not a directory stops the program with status 2.
        p = run([vkr], os.path.join(root, 'bad.cnf'), expect=2)
        assert 'VKR_ROOT is not a directory: ' in p.stderr, p.stderr
    finally:
        if os.environ.get('VKR_KEEP_TEST_ROOT') != '1':
            shutil.rmtree(root, ignore_errors=True)
    print('check_cnf: ok')


if __name__ == '__main__':
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
