#!/usr/bin/python3
"""End-to-end checks of the binary blocks and of the channel and display commands against the
recorder program, with PyVISA and its pure-Python backend: the set-up read, changed and sent
back, malformed and late set-up uploads, the screen captured, sent as a gzip-compressed 1-bit
BMP and stored, the chart table, the current block, the acquisition memory in numbered blocks,
READMem, named set-up files, and a few channel and display settings.

Blocks are read with raw byte reads and their headers decoded here: u32 total length, u16 sum of
the payload bytes, payload (memory blocks: u32 length, u32 number, u32 word sum, [u32 total]).

Usage: pyvisa_blocs.py --lanceur <vkr_lanceur> --xshot <vkr-xshot> --rec-reader <rec_reader.py>
"""
import argparse
import gzip
import importlib.util
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import pyvisa
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pyvisa_session import (ECHECS, Enregistreur, Xvfb, attendre, attendre_port, egal, port_libre,  # noqa: E402
                            preparer_racine, verifie)

LONG_SETUP = 74606
NOM_VOIE = 5480      # offset of the channel names in the set-up image, 27 bytes each
HORLOGE_REC_EXT = 10485   # offsets in the set-up image: external recording clock (char)
VITESSE_TEXT = 10488      # text period code (int32)
ECHANT_REC = 10492        # recording period code (int32)


def bits_voies(mots):
    return [c for c in range(72) if mots[c // 32] >> (c % 32) & 1]


def egal_octets(obtenu, attendu, quoi):
    """Byte strings compared by their first difference (a whole image makes no message)."""
    if obtenu == attendu:
        return True
    if obtenu is None or attendu is None:
        return verifie(False, "%s: %s" % (quoi, "missing" if obtenu is None else "unexpected"))
    n = min(len(obtenu), len(attendu))
    i = next((k for k in range(n) if obtenu[k] != attendu[k]), n)
    return verifie(False, "%s: %d bytes, expected %d; first difference at %d" % (quoi, len(obtenu), len(attendu), i))


def somme(octets):
    return sum(octets) & 0xFFFF


def bloc(payload, longueur=None):
    l = len(payload) + 6 if longueur is None else longueur
    return struct.pack("<IH", l & 0xFFFFFFFF, somme(payload)) + payload


class Client:
    def __init__(self, port):
        self.port = port
        self.rm = pyvisa.ResourceManager("@py")
        self.inst = self.rm.open_resource("TCPIP::127.0.0.1::%d::SOCKET" % port, write_termination="\n",
                                          read_termination="\n", timeout=5000)
        self.identite = self.inst.query("*IDN?")

    def q(self, texte):
        if self.apres_envoi:
            return self._question_apres_envoi(texte)
        return self.inst.query(texte)

    def w(self, texte):
        self.inst.write(texte)

    def brut(self, octets):
        """Sends an upload. Bytes that reach the recorder with the end of a block are dropped with
        it, so the next question is asked again until the upload has been taken and it answers."""
        self.inst.write_raw(octets)
        self.apres_envoi = True

    apres_envoi = False

    def _question_apres_envoi(self, texte):
        """A question asked again may have been slow rather than dropped: its late answers come
        after the one returned. They are read away up to the answer of a *IDN? asked after, which
        the recorder gives only once it answered everything asked before."""
        self.apres_envoi = False
        self.inst.timeout = 2000
        envois = 0
        try:
            for _ in range(15):
                envois += 1
                try:
                    reponse = self.inst.query(texte)
                    break
                except pyvisa.errors.VisaIOError:
                    continue
            else:
                envois += 1
                reponse = self.inst.query(texte)
            if envois > 1:
                self.inst.timeout = 60000
                self.inst.write("*IDN?")
                while self.inst.read() != self.identite:
                    pass
            return reponse
        finally:
            self.inst.timeout = 5000

    def erreur(self):
        return self.q("ERR ?")

    def bloc(self, question):
        """A standard block: (length, sum, payload)."""
        self.w(question)
        tete = self.inst.read_bytes(6)
        l, s = struct.unpack("<IH", tete)
        return l, s, self.inst.read_bytes(l - 6) if l > 6 else b""

    def bloc_memoire(self):
        self.w("READPACQ ?")
        tete = self.inst.read_bytes(12)
        l, n, s = struct.unpack("<IIi", tete)
        return l, n, s, self.inst.read_bytes(l - 12) if l > 12 else b""

    def setup(self):
        return self.bloc("READSETUP ?")[2]

    def fermer(self):
        self.inst.close()
        self.rm.close()


def fichier(racine, chemin):
    try:
        with open(os.path.join(racine, chemin), "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def setup_blocs(c, racine):
    l, s, p = c.bloc("READSETUP ?")
    egal(l, LONG_SETUP, "READSETUP length")
    egal(struct.pack("<I", l), bytes([0x6E, 0x23, 0x01, 0x00]), "READSETUP length bytes")
    egal(s, somme(p), "READSETUP sum")
    egal(p[0:2], bytes([0x21, 0x00]), "READSETUP image type")
    c.w("STORE 'ref'")
    egal(c.erreur(), ":ERROR  0", "STORE 'ref'")
    egal_octets(fichier(racine, "var/ftp/HD/ref.cnf"), p, "the STORE file against the READSETUP payload")

    # Round trip: a channel name changed inside the payload.
    nouveau = bytearray(p)
    nom = b"Debit eau".ljust(26, b" ")
    nouveau[NOM_VOIE + 2 * 27:NOM_VOIE + 2 * 27 + 26] = nom
    c.brut(b"SENDSETUP\n" + bloc(bytes(nouveau)))
    egal(c.erreur(), ":ERROR  0", "SENDSETUP of a changed name")
    egal(c.q("CHAN 3;NAME ?"), ":NAME 'Debit eau'", "NAME ? after SENDSETUP")
    config = fichier(racine, "root/vkr7395/conf_vkr7395.cnf") or b""
    verifie(b"Debit eau" in config, "the set-up file does not hold the new name")
    egal_octets(c.setup(), bytes(nouveau), "READSETUP after SENDSETUP")
    # The same block back changes nothing.
    avant = c.setup()
    c.brut(b"SENDSETUP\n" + bloc(avant))
    egal(c.erreur(), ":ERROR  0", "SENDSETUP unchanged")
    egal_octets(c.setup(), avant, "READSETUP after the unchanged block")

    # Malformed uploads: each refused at once with error 15, nothing applied.
    faux = bytearray(avant)
    faux[300] ^= 0x5A
    # A refused length ends the upload at once: only the bytes that came with it are dropped, so
    # the blocks of wrong length are sent short (the rest would be read as text).
    mauvais = [("a payload byte changed", struct.pack("<IH", LONG_SETUP, somme(avant)) + bytes(faux)),
               ("length 74600", bloc(avant[:1000], 74600)), ("length 300000", bloc(avant[:1000], 300000)),
               ("length 0xFFFFFFFF", bloc(avant[:1000], 0xFFFFFFFF)), ("length 5", bloc(avant[:1000], 5))]
    config = fichier(racine, "root/vkr7395/conf_vkr7395.cnf")
    for quoi, octets in mauvais:
        c.brut(b"SENDSETUP\n" + octets)
        egal(c.erreur(), ":ERROR 15", quoi)
        egal_octets(c.setup(), avant, "READSETUP after " + quoi)
        egal_octets(fichier(racine, "root/vkr7395/conf_vkr7395.cnf"), config, "set-up file after " + quoi)
    # 40,000 of the 74,606 bytes, then nothing: error 19 after 5 s and local mode, in which this
    # client is still read: its common commands are answered (the questions asked while the
    # upload waits go with its bytes), *REM gives it the control back.
    c.w("*CLS")
    c.brut(b"SENDSETUP\n" + bloc(avant)[:40000])
    egal(c.q("*ESR?"), "  32", "*ESR? in local mode after the time-out")
    egal(c.q("*PASSW ?"), " 'Error'", "remote mode after the time-out")
    c.w("*REM")
    egal(c.q("*PASSW ?"), " 'OK'", "*REM after the time-out")
    # A new connection is answered too.
    c.fermer()
    c = Client(c.port)
    egal_octets(c.setup(), avant, "READSETUP after the time-out")
    egal_octets(fichier(racine, "root/vkr7395/conf_vkr7395.cnf"), config, "set-up file after the time-out")
    return c


def gzip_avec_nom(donnees, cible_premier_octet):
    """A gzip stream whose name field pads the block so that its length's first byte is the target."""
    comp = zlib.compressobj(9, zlib.DEFLATED, -15)
    corps = comp.compress(donnees) + comp.flush()
    fin = struct.pack("<II", zlib.crc32(donnees) & 0xFFFFFFFF, len(donnees) & 0xFFFFFFFF)
    nom = b"ecran"
    while (10 + len(nom) + 1 + len(corps) + 8 + 6) % 256 != cible_premier_octet:
        nom += b"x"
    return b"\x1f\x8b\x08\x08" + bytes(4) + b"\x00\x03" + nom + b"\x00" + corps + fin


def image(c, racine, xshot, display):
    png = os.path.join(racine, "capture.png")
    subprocess.run([xshot, "--display", display, png], check=True)
    ecran = Image.open(png).convert("1")
    tampon = io.BytesIO()
    ecran.save(tampon, format="BMP")
    bmp = tampon.getvalue()
    gz = gzip.compress(bmp, 9)
    verifie(len(gz) <= 27000, "compressed screen of %d bytes" % len(gz))
    stockee = os.path.join(racine, "var/ftp/HD/BmpVODOR.bmp")
    c.w("ANNOTE:BMP WOUT")
    c.brut(b"PRINT_PICT\n" + bloc(gz))
    egal(c.erreur(), ":ERROR  0", "PRINT_PICT")
    if verifie(os.path.exists(stockee), "no stored picture"):
        lue = Image.open(stockee)
        egal(lue.size, ecran.size, "stored picture size")
        verifie(lue.convert("1").tobytes() == ecran.tobytes(), "stored picture pixels differ")
    egal(c.q("ANNOTE:BMP ?"), ":ANNOTE:BMP WITH", "ANNOTE:BMP ? after PRINT_PICT")

    # A length whose first byte is 0x20 after a blank-ended header.
    os.remove(stockee)
    gz20 = gzip_avec_nom(bmp, 0x20)
    egal_octets(gzip.decompress(gz20), bmp, "padded gzip stream")
    c.brut(b"PRINT_PICT " + bloc(gz20))
    egal(c.erreur(), ":ERROR  0", "PRINT_PICT with a length led by 0x20")
    verifie(os.path.exists(stockee), "no picture stored from the 0x20-led block")

    c.w("ANNOTE:BMP WOUT")
    petite = io.BytesIO()
    ecran.crop((0, 0, 200, 100)).save(petite, format="PNG")
    png_gz = gzip.compress(petite.getvalue())
    for quoi, octets in [("not gzip", bloc(bmp[:20000])), ("gzip of PNG bytes", bloc(png_gz)),
                         ("27,001 payload bytes", bloc(bytes(27001))[:1006])]:
        if os.path.exists(stockee):
            os.remove(stockee)
        c.brut(b"PRINT_PICT\n" + octets)
        egal(c.erreur(), ":ERROR 15", "PRINT_PICT " + quoi)
        verifie(not os.path.exists(stockee), "a picture was stored from " + quoi)
        egal(c.q("ANNOTE:BMP ?"), ":ANNOTE:BMP WOUT", "ANNOTE:BMP ? after " + quoi)


def table_graphique(c):
    c.w("PAGE SCOPE")
    c.w("VALID ALL,OFF;VALID 8,ON;VALID 14,ON;VALID LOG,OFF")
    time.sleep(1.0)
    l, s, p = c.bloc("READCYCLIQUE ?")
    egal(l, 6 + 2 * (3 + 2 * 1000), "READCYCLIQUE length with two channels")
    egal(s, somme(p), "READCYCLIQUE sum")
    if len(p) >= 6:
        mots = struct.unpack("<%dH" % (len(p) // 2), p)
        verifie(mots[0] < 1000 or mots[0] == 999, "READCYCLIQUE column word %d" % mots[0])
        temps = struct.unpack("<f", p[2:6])[0]
        verifie(temps > 0, "READCYCLIQUE time per column %r" % temps)
    # At least one channel stays on: one channel gives 3 + 1000 words.
    c.w("VALID ALL,OFF;VALID 14,ON")
    time.sleep(0.5)
    l, s, p = c.bloc("READCYCLIQUE ?")
    verifie(l >= 6 + 2 * (3 + 1000) and (l - 12) % 2000 == 0, "READCYCLIQUE length %d" % l)


def memoire(c, lecteur):
    c.w("PAGE SCOPE")
    c.w("*RST")
    c.w("MODE MEMORY")
    c.w("VALID ALL,OFF;VALID 8,ON;VALID 14,ON;VALID LOG,OFF")
    c.w("MEMSPEED 1,MIL")
    # A short acquisition: started (the start condition is manual, it runs at once), then
    # stopped; the memory block written so far is kept.
    c.w("RECORD ON")
    verifie(attendre(lambda: c.q("RECORD ?") == ":RECORD WAIT END", 5), "memory acquisition not started")
    time.sleep(1.5)
    c.w("RECORD OFF")
    verifie(attendre(lambda: c.q("RECORD ?") == ":RECORD OFF", 10), "memory acquisition not stopped")
    l, s, p = c.bloc("READCURREN ?")
    egal(l, 6 + 1876, "READCURREN length")
    egal(s, somme(p), "READCURREN sum")
    if len(p) == 1876:
        egal(struct.unpack_from("<f", p, 1860)[0], 1000.0, "READCURREN sample period")

    c.w("DEFPACQ 0,4000")
    flux = b""
    total = None
    premier = None
    for n in range(100000):
        c.w("DEFPACQ %d,4000" % n)
        l, num, s, reste = c.bloc_memoire()
        egal(num, n, "memory block number")
        if not verifie(l <= 4000 and len(reste) == l - 12, "memory block %d length %d" % (n, l)):
            break
        mots = struct.unpack("<%dh" % (len(reste) // 2), reste[:len(reste) // 2 * 2])
        egal(s, ((sum(mots) + (1 << 31)) % (1 << 32)) - (1 << 31), "memory block %d word sum" % n)
        if n == 0:
            total = struct.unpack("<I", reste[:4])[0]
            reste = reste[4:]
        if n <= 1:
            # The same query again resends the block (block 0: restarts the transfer).
            premier = (l, reste)
            l2, n2, s2, r2 = c.bloc_memoire()
            egal((l2, n2, s2), (l, n, s), "block %d asked again" % n)
            egal_octets(r2[4:] if n == 0 else r2, reste, "block %d bytes asked again" % n)
        flux += reste
        if len(flux) >= total:
            break
    egal(len(flux), total, "memory transfer length")
    spec = importlib.util.spec_from_file_location("rec_reader", lecteur)
    rec = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(rec)
    d = rec.decode(flux)
    h = d["header"]
    entete = h["LongueurEnteteTotal"]
    egal(h["SauveEchant"], 1000.0, "recording header sample period")
    egal(bits_voies(h["OnOff.A"]), [7, 13], "recording header channels")
    echantillons = flux[entete:]
    mots = struct.unpack("<%dH" % (len(echantillons) // 2), echantillons[:len(echantillons) // 2 * 2])
    verifie(len(mots) >= 200 and len(mots) % 2 == 0, "memory rows: %d words" % len(mots))
    voie14 = mots[1::2]
    c.w("DEFPACQ 0,0")
    l, n, s, reste = c.bloc_memoire()
    egal(l, 1000, "DEFPACQ 0,0 block length")
    c.w("DEFPACQ 0,10")
    egal(c.erreur(), ":ERROR  3", "DEFPACQ 0,10")

    # READMem reads the same memory: channel 14's first values, on 0-10000.
    c.w("OUTMEM 14,NORM,0,5")
    r = c.q("READMEM ?")
    egal(r.count(","), 5, "READMEM ? values")
    egal([int(v) for v in r.split(",")[:5] if v.strip()], [round(w * 10000 / 65535) for w in voie14[:5]],
         "READMEM ? against the memory blocks")
    c.w("OUTMEM 14,ISO,0,0")
    egal(c.q("READMEM ?"), "", "READMEM ? length 0")


def fichiers_setup(c, racine):
    # A first recall: the set-up as a recall leaves it (its repairs) is the reference.
    c.w("STORE 'demo'")
    c.w("RECALL 'demo'")
    avant = c.setup()
    c.w("CHAN 1;NAME 'Autre'")
    c.w("RECALL 'demo'")
    egal(c.erreur(), ":ERROR  0", "RECALL 'demo'")
    egal_octets(c.setup(), avant, "set-up after RECALL 'demo'")
    for nom in ("../x", "a/b", "", ".h"):
        c.w("STORE '%s'" % nom)
        egal(c.erreur(), ":ERROR  3", "STORE '%s'" % nom)
    verifie(not os.path.exists(os.path.join(racine, "var/ftp/x.cnf")), "a file was written outside the disk")
    c.w("RECALL 'missing'")
    egal(c.erreur(), ":ERROR  3", "RECALL 'missing'")
    egal_octets(c.setup(), avant, "set-up after RECALL 'missing'")


def voies_et_affichage(c):
    egal(c.q("CHAN B1;CHAN ?").split(";")[0], ":CHANNEL B1", "CHAN B1")
    egal(c.q("CHAN 7;CHAN ?").split(";")[0], ":CHANNEL 7", "CHAN 7")
    c.w("CHAN ALL;NAME 'x'")
    egal(c.erreur(), ":ERROR  3", "NAME after CHAN ALL")
    c.w("CHAN 1;FILTER NUM,0.001")
    egal(c.q("FILTER ?"), ":FILTER NUM,+1.000E-02", "FILTER NUM,0.001")
    c.w("NAME '" + "n" * 30 + "'")
    egal(c.erreur(), ":ERROR 11", "NAME of 30 characters")
    egal(c.q("RANGE 10,1,-50;RANGE ?"), ":RANGE +1.000E+01,+1.000E+00,-50", "RANGE ?")
    c.w("SPEED 50,MM_H")
    egal(c.erreur(), ":ERROR  3", "SPEED 50,MM_H")
    c.w("SPEED 50,MM_S")
    egal(c.erreur(), ":ERROR  0", "SPEED 50,MM_S")
    egal(c.q("SCREEN:TIMEBASE 50,MILLISEC;:SCREEN:TIMEBASE ?"), ":SCREEN:TIMEBASE  50,MILlisec", "TIMEBASE")
    c.w("DEFLOG 3,100,0,0,'Pump'")
    egal(c.q("DEFLOG ?"), ":DEFLOG   3,100,  0,  0,'Pump'", "DEFLOG ?")
    for commande, reponse in [("GRID:XY L100", ":GRID:XY L200"), ("GRID:XY L250", ":GRID:XY L250"),
                              ("OUTREC XY,200", ":OUTREC XY,  200")]:
        egal(c.q(commande + ";:" + commande.split(" ")[0] + " ?"), reponse, commande)
    c.w("TEXTSPEED 20,SEC")
    egal(c.q("TEXTSPEED ?"), ":TEXTSPEED  20,Sec", "TEXTSPEED 20,SEC")
    egal(struct.unpack_from("<i", c.setup(), VITESSE_TEXT)[0], 32, "VitesseText after TEXTSPEED 20,SEC")
    c.w("TEXTSPEED 3,SEC")
    egal(c.erreur(), ":ERROR  3", "TEXTSPEED 3,SEC")
    egal(c.q("TEXTSPEED ?"), ":TEXTSPEED  20,Sec", "TEXTSPEED after the refusal")
    egal(struct.unpack_from("<i", c.setup(), VITESSE_TEXT)[0], 32, "VitesseText after the refusal")


def enregistrement_fichier(c, racine, lecteur):
    """The recording time base set by remote alone, through a file recording of 2,000 rows."""
    c.w("PAGE SCOPE")
    c.w("*RST")
    c.w("MODE FILE")
    c.w("VALID ALL,OFF;VALID 1,ON;VALID 2,ON;VALID 3,ON;VALID LOG,OFF")
    c.w("MEMSPEED 1,MIL")
    c.w("FILE:NAME BIN,'R'")
    c.w("FILE:LENGTH 2,KS")
    c.w("START:MANUAL")
    egal(c.q("MEMSPEED ?"), ":MEMSPEED   1,MILlisec", "MEMSPEED ? before the start")
    egal(c.erreur(), ":ERROR  0", "file recording set-up")
    c.w("RECORD ON")
    c.w("RECORD TRIG")
    chemin = [None]

    def fichier():
        for dossier, _, noms in os.walk(os.path.join(racine, "var/ftp")):
            for n in noms:
                if n.upper().startswith("R0") and n.lower().endswith(".rec"):
                    chemin[0] = os.path.join(dossier, n)
        return chemin[0] is not None

    # The file first (on disk), then the end of the recording; the end of a file (its header
    # and table written, the medium synchronised) may hold the main loop a few seconds on a
    # loaded machine, so the questions then wait longer.
    if not verifie(attendre(fichier, 60), "no file recording R*.rec"):
        return
    c.inst.timeout = 30000
    try:
        verifie(attendre(lambda: c.q("RECORD ?") == ":RECORD OFF", 60), "the file recording did not end")
    finally:
        c.inst.timeout = 5000
    with open(chemin[0], "rb") as f:
        data = f.read()
    spec = importlib.util.spec_from_file_location("rec_reader", lecteur)
    rec = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(rec)
    d = rec.decode(data)
    h = d["header"]
    egal(h["SauveEchant"], 1000.0, "file recording sample period")
    egal(bits_voies(h["OnOff.A"]), [0, 1, 2], "file recording channels")
    lignes = (len(data) - h["LongueurEnteteTotal"] - h["LongueurAnnotFinFichier"]) // (2 * d["width"])
    egal(lignes, 2000, "file recording rows")
    echant = struct.unpack_from("<i", data, d["setup_at"] + ECHANT_REC)[0]
    egal(echant, 19, "EchantREC of the file's set-up")

    # The external clock and the text period, read back in the set-up.
    c.w("MEMSPEED:EXT")
    egal(c.setup()[HORLOGE_REC_EXT], 1, "HorlogeRECExt after MEMSPEED:EXT")
    c.w("MEMSPEED 1,MIL")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--lanceur", required=True)
    p.add_argument("--xshot", required=True)
    p.add_argument("--rec-reader", required=True)
    a = p.parse_args()
    garder = os.environ.get("VKR_KEEP_TEST_ROOT") == "1"
    xvfb = Xvfb()
    racine = tempfile.mkdtemp(prefix="vkr-blocs-")
    try:
        port = port_libre()
        preparer_racine(racine, "PORT=%d\n" % port)
        prog = Enregistreur(a.lanceur, xvfb.nom, racine)
        try:
            attendre_port(port)
            c = Client(port)
            try:
                c = setup_blocs(c, racine)
                image(c, racine, a.xshot, xvfb.nom)
                table_graphique(c)
                fichiers_setup(c, racine)
                memoire(c, a.rec_reader)
                enregistrement_fichier(c, racine, a.rec_reader)
                voies_et_affichage(c)
            finally:
                c.fermer()
        finally:
            prog.arreter()
    finally:
        xvfb.arreter()
        if garder:
            print("root kept: " + racine)
        else:
            shutil.rmtree(racine, ignore_errors=True)
    if ECHECS:
        print("%d check(s) failed" % len(ECHECS))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
