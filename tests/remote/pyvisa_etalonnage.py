#!/usr/bin/python3
"""End-to-end check of the remote adjustment commands against the recorder program with an
independent client (PyVISA and its pure-Python backend): a gain step of input 1 runs, raises the
alarm status bit 256 and brings the calibration page up on the next housekeeping pass, and the
save command answers without error.

Usage: pyvisa_etalonnage.py --lanceur <vkr_lanceur>
"""
import argparse
import os
import shutil
import sys
import tempfile

import pyvisa

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pyvisa_session import (ECHECS, Enregistreur, Xvfb, attendre, attendre_port, egal,  # noqa: E402
                            port_libre, preparer_racine, verifie)

CALIBRATION_PAGE = 20


def statut(racine, cle):
    try:
        # Texts in the file (messages, the status line) are in the language's 8-bit set.
        with open(os.path.join(racine, "var/log/vkr-status"), encoding="latin-1") as f:
            for ligne in f:
                if ligne.startswith(cle + "="):
                    return ligne.strip().split("=", 1)[1]
    except FileNotFoundError:
        pass
    return None


def valeur_srq(reponse):
    try:
        return int(reponse.split()[-1])
    except (AttributeError, IndexError, ValueError):
        return -1


def session(port, racine):
    attendre_port(port)
    rm = pyvisa.ResourceManager("@py")
    inst = rm.open_resource("TCPIP::127.0.0.1::%d::SOCKET" % port, write_termination="\n",
                            read_termination="\n", timeout=3000)
    # The run blocks the main loop for its waits (about 8 s): the next reply waits for it.
    inst.write("ADJust:GAIn 1,12")
    inst.timeout = 120000
    r = inst.query("SRQ_TYPE ?")
    inst.timeout = 3000
    verifie(valeur_srq(r) & 256 == 256, "SRQ_TYPE ? after ADJust:GAIn: %r has no bit 256" % r)
    verifie(attendre(lambda: statut(racine, "type_ihm") == str(CALIBRATION_PAGE), 30),
            "calibration page not shown: type_ihm %r" % statut(racine, "type_ihm"))
    inst.write("ADJust:VALid 1")
    inst.timeout = 60000
    r = inst.query("SRQ_TYPE ?")
    verifie(valeur_srq(r) & 256 == 256, "SRQ_TYPE ? after ADJust:VALid: %r has no bit 256" % r)
    egal(inst.query("ERR ?"), ":ERROR  0", "ERR ? after the adjustment commands")
    inst.close()
    rm.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--lanceur", required=True)
    a = p.parse_args()
    garder = os.environ.get("VKR_KEEP_TEST_ROOT") == "1"
    xvfb = Xvfb()
    try:
        racine = tempfile.mkdtemp(prefix="vkr-etal-")
        port = port_libre()
        preparer_racine(racine, "PORT=%d\n" % port)
        prog = Enregistreur(a.lanceur, xvfb.nom, racine)
        try:
            session(port, racine)
        finally:
            prog.arreter()
            if garder:
                print("root kept: " + racine)
            else:
                shutil.rmtree(racine, ignore_errors=True)
    finally:
        xvfb.arreter()
    if ECHECS:
        print("%d check(s) failed" % len(ECHECS))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
