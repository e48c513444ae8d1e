#!/usr/bin/python3
"""Independent read of a CAN/LIN settings file (ConfCANLIN.bin, 4800 bytes, little-endian):
checks the fields given as name=value arguments; exit 0 when every one matches."""
import struct
import sys

# name: (offset, struct format)
CHAMPS = {
    "ValiditeVoie1Can": (0, "<b"),
    "ValiditeVoie2Can": (1, "<b"),
    "VitesseCanVoie1": (8, "<i"),
    "VitesseCanVoie2": (12, "<i"),
    "VitesseCanFDVoie1": (16, "<i"),
    "SAMPLINGPTCAN1": (24, "<d"),
    "NVoieVisu": (40, "<b"),
    "TensionCAN1": (44, "<i"),
    "VitesseLinVoie1": (60, "<i"),
    "Filtre_1_2": (284 + 8 + 4 * 6, "<I"),
    "ID_Can_17": (360 + 1224 + 4 * 17, "<I"),
    "Datalength_2": (360 + 1296 + 2 * 2, "<h"),
    "StartBit_2": (360 + 1332 + 2 * 2, "<H"),
    "LinLength2_63": (1872 + 256 + 4 * 63, "<i"),
    "Sortie1_ID": (2896 + 100 + 96, "<I"),
    "Sortie1_periode": (2896 + 100, "<i"),
    "fpgacharge": (3296, "<B"),
    "TDCOCAN1": (3300, "<i"),
    "TDCVCAN2": (3312, "<i"),
}


def main():
    data = open(sys.argv[1], "rb").read()
    if len(data) != 4800:
        print("size", len(data))
        return 1
    ok = True
    for arg in sys.argv[2:]:
        nom, attendu = arg.split("=", 1)
        if nom == "dossier":
            lu = data[70:170].split(b"\0")[0].decode()
        elif nom == "nom":
            lu = data[170:270].split(b"\0")[0].decode()
        else:
            off, fmt = CHAMPS[nom]
            lu = struct.unpack_from(fmt, data, off)[0]
            attendu = float(attendu) if fmt == "<d" else int(attendu, 0)
        if lu != attendu:
            print(nom, lu, "!=", attendu)
            ok = False
    return 0 if ok else 1


sys.exit(main())
