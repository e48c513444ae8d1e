#!/usr/bin/python3
"""End-to-end checks of the remote interface against the recorder program, with an independent
client (PyVISA and its pure-Python backend) and raw sockets: common commands and status
registers, the error numbers, clock, update and keyboard-lock commands, an acquisition driven over
the wire and its resume after the program is killed, the transport under bursts and partial lines,
local mode and *REM, reconnection, the traffic log, password protection, and the adapter mode in which the
recorder connects to a GPIB-Ethernet adapter.

The program runs in a sandbox root on a private Xvfb; it is started through the launcher, which
waits for the end of its start-up on the status file.

Usage: pyvisa_session.py --lanceur <vkr_lanceur> --version <V> [--partie session|adaptateur]
"""
import argparse
import hashlib
import os
import random
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import pyvisa

ECHECS = []


def verifie(condition, message):
    if not condition:
        ECHECS.append(message)
        print("ECHEC: " + message, flush=True)
    return condition


def egal(obtenu, attendu, quoi):
    return verifie(obtenu == attendu, "%s: %r, attendu %r" % (quoi, obtenu, attendu))


class Xvfb:
    def __init__(self):
        lecture, ecriture = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            pass_fds=(ecriture,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ecriture)
        numero = b""
        while not numero.endswith(b"\n"):
            bloc = os.read(lecture, 16)
            if not bloc:
                break
            numero += bloc
        os.close(lecture)
        self.nom = ":" + numero.decode().strip()

    def arreter(self):
        self.proc.terminate()
        self.proc.wait(10)


class Enregistreur:
    """The recorder run by the launcher."""

    def __init__(self, lanceur, display, racine):
        self.proc = subprocess.Popen([lanceur, display, racine, "DW"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        self.racine = racine
        self._attendre("demarre")

    def _attendre(self, mot):
        ligne = self.proc.stdout.readline().strip()
        if not ligne.startswith(mot):
            raise RuntimeError("launcher: %r (expected %s)" % (ligne, mot))

    def _ordre(self, ordre, reponse):
        self.proc.stdin.write(ordre + "\n")
        self.proc.stdin.flush()
        self._attendre(reponse)

    def tuer(self):
        self._ordre("kill", "tue")

    def redemarrer(self):
        self._ordre("demarre", "demarre")

    def arreter(self):
        self.proc.stdin.close()
        self.proc.wait(30)


def attendre_port(port, secondes=20):
    """The server listens: the thread opens its socket just after the end of the start-up."""
    def ouvert():
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            return False
    verifie(attendre(ouvert, secondes), "port %d not listening" % port)


_RESERVES = []   # the abstract sockets holding this process's ports


def port_libre():
    """A loopback port the recorder can bind, drawn outside the ephemeral range (no client
    connection takes it first) and held for this process by an abstract local socket named after
    it, as the suite's other processes hold theirs: one port given to two recorders lets one serve
    both clients."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            bas, haut = (int(x) for x in f.read().split())
    except (OSError, ValueError):
        bas, haut = 32768, 60999
    debut, fin = (10000, bas - 1) if bas > 11024 else (haut + 1, 65535)
    for _ in range(2000):
        port = random.randint(debut, fin)
        reserve = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            reserve.bind("\0vkr7395-test-port-%d" % port)
        except OSError:
            reserve.close()
            continue
        essai = socket.socket()
        essai.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            essai.bind(("127.0.0.1", port))
        except OSError:
            reserve.close()
            continue
        finally:
            essai.close()
        _RESERVES.append(reserve)
        return port
    raise RuntimeError("no free port")


def preparer_racine(racine, options):
    for d in ("root/vkr7395/conf", "root/vkr7395/zudazi"):
        os.makedirs(os.path.join(racine, d), exist_ok=True)
    ecrire(racine, "root/vkr7395/conf/option.dat", options)
    ecrire(racine, "root/vkr7395/conf/name.dat", "QNRX\nVKR7395\n")
    with open(os.path.join(racine, "root/vkr7395/zudazi/recappnew"), "wb") as f:
        f.write(bytes([42, 0]) + bytes(10))
    ecrire(racine, "root/presence", "12")


def ecrire(racine, chemin, texte):
    with open(os.path.join(racine, chemin), "w") as f:
        f.write(texte)


def journal(racine):
    try:
        with open(os.path.join(racine, "var/log/commands.log")) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def confbase(racine):
    with open(os.path.join(racine, "root/vkr7395/confbase.bin"), "rb") as f:
        return f.read()


def attendre(condition, secondes):
    fin = time.monotonic() + secondes
    while time.monotonic() < fin:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


class Brut:
    """A raw TCP client reading LF-ended replies."""

    def __init__(self, port):
        self.s = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.tampon = b""

    def envoie(self, octets):
        self.s.sendall(octets if isinstance(octets, bytes) else octets.encode())

    def ligne(self, delai=3.0):
        """The next reply with its LF, or None when none came in time."""
        fin = time.monotonic() + delai
        while b"\n" not in self.tampon:
            reste = fin - time.monotonic()
            if reste <= 0:
                return None
            self.s.settimeout(reste)
            try:
                bloc = self.s.recv(65536)
            except socket.timeout:
                return None
            if not bloc:
                return None
            self.tampon += bloc
        i = self.tampon.index(b"\n") + 1
        ligne, self.tampon = self.tampon[:i], self.tampon[i:]
        return ligne.decode("latin-1")

    def question(self, texte, delai=3.0):
        self.envoie(texte + "\n")
        r = self.ligne(delai)
        verifie(r is not None and r.endswith("\n") and not r.endswith("\n\n") and "\r" not in r,
                "%s: reply %r does not end in exactly one LF" % (texte, r))
        return None if r is None else r[:-1]

    def ferme_par_le_serveur(self, delai=3.0):
        self.s.settimeout(delai)
        try:
            return self.s.recv(1) == b""
        except ConnectionResetError:
            return True   # closed with unread data: a reset
        except socket.timeout:
            return False

    def fermer(self):
        self.s.close()


def session_pyvisa(port, racine, version):
    attendre_port(port)
    rm = pyvisa.ResourceManager("@py")
    inst = rm.open_resource("TCPIP::127.0.0.1::%d::SOCKET" % port, write_termination="\n",
                            read_termination="\n", timeout=3000)
    q = inst.query
    w = inst.write
    egal(q("*ESR?"), " 128", "*ESR? at power on")
    egal(q("*ESR?"), "   0", "*ESR? read again")
    egal(q("*STB?"), "   0", "*STB?")
    egal(q("*STB?"), "   0", "*STB? again (MAV cleared)")
    egal(q("*IDN?"), " QNRX VKR7395 Version " + version + "_PORT=-DEBUG (N:00042)", "*IDN?")
    egal(q("*OPT?"), " InternalPrint:OFF;Board 1=6Chan;Board 2=12Chan;", "*OPT?")
    egal(q("*TST?"), " 0", "*TST?")
    egal(q("*IST?"), " 0", "*IST?")
    egal(q("*OPC?"), " ", "*OPC?")
    w("*ESE 32")
    egal(q("*ESE?"), "  32", "*ESE?")
    w("FOO")
    egal(q("ERR ?"), ":ERROR  1", "ERR ? after FOO")
    egal(q("*STB?"), "  32", "*STB? with ESB")
    w("*SRE 32")
    egal(q("*STB?"), "  96", "*STB? with RQS")
    egal(q("*SRE?"), "  32", "*SRE?")
    w("*CLS")
    egal(q("*STB?"), "   0", "*STB? after *CLS")
    w("*SRE 64")
    egal(q("*SRE?"), "   0", "*SRE 64 stores 0")
    w("*PRE 100")
    egal(q("*PRE?"), "   100", "*PRE?")
    w("SRQ_ENABLE 512")
    egal(q("ERR ?"), ":ERROR 10", "SRQ_ENABLE 512")
    w("SRQ_ENABLE 64")
    egal(q("SRQ_ENABLE ?"), ":SRQ_ENABLE    64", "SRQ_ENABLE ?")
    egal(q("SRQ_TYPE ?"), ":SRQ_TYPE     0", "SRQ_TYPE ?")
    w("*RST")
    egal(q("MODE ?"), ":MODE DIRect", "MODE ? after *RST")
    egal(q("MEMBLOC ?"), ":MEMBLOC   1,  0", "MEMBLOC ? after *RST")
    w("MODE MEMORY")
    egal(q("MODE ?"), ":MODE MEMory", "MODE MEMORY")
    w("TRIG:LOG '1X0'")
    egal(q("TRIG ?"), ':TRIG :LOG "1X00000000000000"', "TRIG ?")
    w("TRIG:LOG '12'")
    egal(q("ERR ?"), ":ERROR  3", "TRIG:LOG '12'")
    egal(q("TRIG ?"), ':TRIG :LOG "1X00000000000000"', "TRIG ? unchanged")
    egal(q("ERSTATUS ?"), "0", "ERSTATUS ?")

    # Bad input: each error number, ESR bit 32, the setting unchanged, no clock change.
    mauvais = [
        ("MODE?", 1, None), ("FOO", 1, None), (b"*IDN?\r\n", 1, None), ("MODE FOO", 2, "MODE ?"),
        ("MEMBLOC 3", 3, "MEMBLOC ?"), ("DATE 1,,20", 4, None), ("DATE 1,12", 5, None),
        ("DATE 1,12,20 X", 6, None), ("A" * 100, 7, None), ("FILE:NAME BIN,'abc", 8, "FILE:NAME ?"),
        ("TRIG:LOG ?", 9, "TRIG ?"), ("DATE 1,13,20", 10, None), ("DATE 31,2,20", 10, None),
        ("*PRE nan", 10, "*PRE?"), ("SERIAL 70000,0,0,0,0,0,0", 10, "SERIAL ?"),
        ("FILE:NAME BIN,'ABCDEFGHIJKLMNOPQRSTUVW'", 11, "FILE:NAME ?"), ("*ESR 5", 12, None)]
    for commande, erreur, lecture in mauvais:
        avant = q(lecture) if lecture else None
        if isinstance(commande, bytes):
            inst.write_raw(commande)
        else:
            w(commande)
        nom = repr(commande)[:40]
        egal(q("ERR ?"), ":ERROR %2d" % erreur, "error of " + nom)
        egal(q("*ESR?"), "  32", "*ESR? after " + nom)
        if lecture:
            egal(q(lecture), avant, lecture + " after " + nom)
    verifie(not any("date -s" in l for l in journal(racine)), "a refused date reached the clock")
    w("DATE 1,12,20")
    egal(q("ERR ?"), ":ERROR  0", "DATE 1,12,20")
    verifie(any(re.search(r"date -s '12/1/2020 ", l) for l in journal(racine)), "date -s not journalled")
    verifie(any("/sbin/hwclock" in l for l in journal(racine)), "hwclock not journalled")
    w("UPGRADE REBOOT")
    q("*OPC?")
    verifie(any(l.endswith("reboot -f") for l in journal(racine)), "reboot -f not journalled")
    w("KEYBLOCK ON")
    q("*OPC?")
    verifie(attendre(lambda: confbase(racine)[16:18] == bytes([0x34, 0x12]), 3),
            "KEYBLOCK ON did not store 4660")
    w("KEYBLOCK OFF")

    # An acquisition over the wire.
    w("MEMBLOC 128")
    w("START:MANUAL")
    egal(q("START ?"), ":START:MANUAL", "START ?")
    w("*SRE 1")
    w("RECORD ON")
    verifie(attendre(lambda: q("RECORD ?") == ":RECORD WAIT TRIGGER", 2), "RECORD ON: no WAIT TRIGGER")
    egal(q("SRQ_TYPE ?"), ":SRQ_TYPE    32", "SRQ_TYPE ? after the launch")
    # The forced trigger is taken by the acquisition's next tick, not by the command itself.
    w("RECORD TRIG")
    verifie(attendre(lambda: q("RECORD ?") == ":RECORD WAIT END", 5), "RECORD TRIG: not triggered")
    w("RECORD OFF")
    verifie(attendre(lambda: q("RECORD ?") == ":RECORD OFF", 2), "RECORD OFF: still running")
    egal(q("*STB?"), "  65", "*STB? after the end")
    # The end raises 64; the trigger's redraw of the acquisition page may have raised 128 too.
    type_fin = q("SRQ_TYPE ?")
    verifie(type_fin in (":SRQ_TYPE    64", ":SRQ_TYPE   192"),
            "SRQ_TYPE ? after the end: %r, attendu 64 (or 192)" % type_fin)
    egal(q("*STB?"), "   0", "*STB? after SRQ_TYPE ?")
    egal(q("MEMBLOC ?"), ":MEMBLOC 128,  1", "MEMBLOC ? after the acquisition")

    # Armed and triggered when the program is killed.
    w("RECORD ON")
    w("RECORD TRIG")
    verifie(attendre(lambda: q("RECORD ?") == ":RECORD WAIT END", 2), "power cut: not triggered")
    verifie(attendre(lambda: confbase(racine)[4] == 3, 5), "power cut: state not saved")
    inst.close()
    rm.close()


def apres_coupure(port):
    attendre_port(port)
    rm = pyvisa.ResourceManager("@py")
    inst = rm.open_resource("TCPIP::127.0.0.1::%d::SOCKET" % port, write_termination="\n",
                            read_termination="\n", timeout=3000)
    egal(inst.query("*ESR?"), " 128", "*ESR? after the restart")
    verifie(attendre(lambda: inst.query("RECORD ?") == ":RECORD WAIT END", 5), "acquisition not resumed")
    inst.write("RECORD OFF")
    verifie(attendre(lambda: inst.query("RECORD ?") == ":RECORD OFF", 2), "resumed acquisition not stopped")
    inst.close()
    rm.close()


def transport(port, racine):
    c = Brut(port)
    c.envoie("*STB?;*ESE?\n")
    for n in range(2):
        r = c.ligne()
        verifie(r is not None and re.fullmatch(r" +\d+\n", r) is not None, "reply %d of *STB?;*ESE?: %r" % (n, r))
    egal(c.question("MODE ?"), ":MODE MEMory", "MODE ? before the partial line")
    c.question("*ESR?")
    c.envoie(b"FOO\r\nMODE DI")
    time.sleep(0.3)
    c.envoie(b"RECT\n")
    egal(c.question("MODE ?"), ":MODE DIRect", "MODE after a line in two parts")
    egal(c.question("ERR ?"), ":ERROR  0", "ERR ? after a line in two parts")
    c.question("*ESR?")
    # The recorder takes one command a main-loop pass. On a starved machine a pass outlasts the
    # display's period, so every pass also redraws the page: about 20 commands a second where an
    # idle machine takes thousands. A lost or split command shows in the replies' values and in
    # *ESR?; the bound only ends a run whose reply never comes.
    c.envoie(b"*ESE 8\n" * 299 + b"*ESE?\n")
    egal(c.ligne(300), "   8\n", "299 commands and a query in one write")
    rafale = "".join("*ESE %d\n" % (i % 200) for i in range(40000)) + "*ESE 77;*ESE?\n"
    c.envoie(rafale.encode())
    egal(c.ligne(300), "  77\n", "burst of 40000 commands")
    egal(c.question("*ESR?"), "   0", "no command of the burst split or lost")
    for commande in ("MODE TCPTEST", "*CLS", "MODE NOTEST"):
        c.envoie(commande + "\n")
        c.question("*OPC?")
    journaux = [f for f in os.listdir(os.path.join(racine, "var/ftp/HD")) if re.fullmatch(r"REMOTE.*\.txt", f)]
    texte = "".join(open(os.path.join(racine, "var/ftp/HD", f), encoding="latin-1").read() for f in journaux)
    verifie(re.search(r"(?m)^\d\d:\d\d:\d\d\d \*CLS", texte) is not None, "traffic log: no *CLS line")
    verifie("Process *CLS" in texte, "traffic log: no Process *CLS line")
    c.question("MODE MEMORY;*OPC?")
    # Local mode: the client is still read, each command in a read of its own; its common
    # commands are answered, its commands with arguments (queries too) ignored until *REM.
    c.envoie("*LOC\n")
    verifie((c.question("*IDN?", 20) or "").startswith(" QNRX VKR7395"), "*IDN? after *LOC")
    c.envoie("MODE DIRECT\n")
    c.question("*OPC?", 20)
    c.envoie("MODE ?\n")
    verifie((c.question("*IDN?", 20) or "").startswith(" QNRX VKR7395"), "MODE ? answered in local mode")
    c.envoie("*REM\n")
    egal(c.question("MODE ?", 20), ":MODE MEMory", "MODE DIRECT in local mode was not ignored")
    # A new connection is answered and replaces the old one.
    d = Brut(port)
    verifie((d.question("*IDN?") or "").startswith(" QNRX VKR7395"), "new connection not answered")
    verifie(c.ferme_par_le_serveur(), "old connection not closed by the new one")
    c.fermer()
    d.fermer()


def mot_de_passe(port, racine):
    attendre_port(port)
    c = Brut(port)
    c.envoie("*IDN?\n")
    egal(c.ligne(1.0), None, "*IDN? before login")
    c.envoie("*RST\n")
    egal(c.question("*PASSW ?"), " 'Error'", "*PASSW ? before login")
    c.envoie("*PASSW 'wrong'\n")
    egal(c.question("*PASSW ?", 20), " 'Error'", "*PASSW ? after a wrong password")
    avant = journal(racine)
    c.envoie("*PASSW '$(touch PWNED)'\n")
    egal(c.question("*PASSW ?", 20), " 'Error'", "*PASSW ? after a hostile password")
    # A third failure in a row holds the connection's input 2 s (after 0.5 s and 1 s): the query
    # behind it is answered in its turn, once the wait has passed.
    debut = time.monotonic()
    c.envoie("*PASSW 'guess'\n")
    egal(c.question("*PASSW ?", 30), " 'Error'", "*PASSW ? after a third wrong password")
    verifie(time.monotonic() - debut >= 2.0, "third failed password not held 2 s: %.2f s" % (time.monotonic() - debut))
    verifie(not os.path.exists(os.path.join(racine, "PWNED")) and not os.path.exists("PWNED"), "PWNED exists")
    # The journal goes on with the program's periodic commands; none of what follows is the password's.
    apres = journal(racine)
    egal(apres[:len(avant)], avant, "journal before the hostile password")
    verifie(not any("PWNED" in l or "touch" in l for l in apres[len(avant):]),
            "journal after a hostile password: %s" % apres[len(avant):])
    c.envoie("*PASSW 'secret'\n")
    egal(c.question("*PASSW ?", 20), " 'OK'", "*PASSW ? after login")
    verifie((c.question("*IDN?") or "").startswith(" QNRX VKR7395"), "*IDN? after login")
    egal(c.question("MODE ?"), ":MODE MEMory", "*RST before login was ignored")
    c.fermer()
    d = Brut(port)
    d.envoie("*IDN?\n")
    egal(d.ligne(1.0), None, "*IDN? on a new connection")
    d.fermer()


def adaptateur(lanceur, xvfb, version, garder):
    racine = tempfile.mkdtemp(prefix="vkr-adaptateur-")
    preparer_racine(racine, "PROLOGIX=127.0.0.1\n")
    serveur = socket.socket()
    serveur.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    serveur.bind(("127.0.0.1", 1234))
    serveur.listen(1)
    serveur.settimeout(60)
    prog = Enregistreur(lanceur, xvfb.nom, racine)
    try:
        conn, _ = serveur.accept()
        c = Brut.__new__(Brut)
        c.s, c.tampon = conn, b""
        egal(c.question("*IDN?"), " QNRX VKR7395 Version " + version + "_PROLOGIX=-DEBUG (N:00042)", "*IDN? via the adapter")
        egal(c.question("MODE ?"), ":MODE DIRect", "MODE ? via the adapter")
        c.fermer()
    finally:
        prog.arreter()
        serveur.close()
        if not garder:
            shutil.rmtree(racine, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--lanceur", required=True)
    p.add_argument("--version", required=True)
    p.add_argument("--partie", default="session", choices=["session", "adaptateur"])
    a = p.parse_args()
    garder = os.environ.get("VKR_KEEP_TEST_ROOT") == "1"
    xvfb = Xvfb()
    try:
        if a.partie == "adaptateur":
            adaptateur(a.lanceur, xvfb, a.version, garder)
        else:
            racine = tempfile.mkdtemp(prefix="vkr-remote-")
            port = port_libre()
            preparer_racine(racine, "PORT=%d\n" % port)
            prog = Enregistreur(a.lanceur, xvfb.nom, racine)
            try:
                session_pyvisa(port, racine, a.version)
                prog.tuer()
                prog.redemarrer()
                apres_coupure(port)
                transport(port, racine)
                # Password protection: restart with the option and a reference digest.
                ecrire(racine, "root/vkr7395/conf/option.dat", "PORT=%d\nPASSW\n" % port)
                ecrire(racine, "root/passvnc2",
                       hashlib.sha1(b"secret\n").hexdigest() + "  /root/passvnc1\n")
                prog.redemarrer()
                mot_de_passe(port, racine)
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
