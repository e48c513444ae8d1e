// Scanner of the DBC reader, shared by the parser and the scanner's test entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "buses/dbc.h"

// Keywords, in the scanner's rule order.
enum tMotCleDbc {
    kVERSION, kBO_, kBS_, kBU_, kSG_, kEV_, kSIG_VALTYPE_, kNS_, kINT, kFLOAT, kNAN, kSTRING, kENUM,
    kHEX, kNS_DESC_, kCM_, kBA_DEF_, kBA_, kVAL_, kCAT_DEF_, kCAT_, kFILTER, kBA_DEF_DEF_, kEV_DATA_,
    kENVVAR_DATA_, kSGTYPE_, kSGTYPE_VAL_, kBA_DEF_SGTYPE_, kBA_SGTYPE_, kSIG_TYPE_REF_, kVAL_TABLE_,
    kSIG_GROUP_, kSIGTYPE_VALTYPE_, kBO_TX_BU_, kBA_DEF_REL_, kBA_REL_, kBA_DEF_DEF_REL_, kBU_SG_REL_,
    kBU_EV_REL_, kBU_BO_REL_, kSG_MUL_VAL_, kNombreMotsCles
};
extern const char* const MotsClesDbc[kNombreMotsCles];

// One token: its kind, where its text lies in the buffer, and its value.
struct tJetonBrut {
    tJetonDbc type;
    int motcle;             // jdMotCle: tMotCleDbc
    const char* debut;      // token text as written (strings with their quotes)
    size_t longueur;
    number_t nombre;        // jdNombre, jdAcces
    double reel;            // jdReel
};

// Hand-written scanner over a whole file held in memory; the line counter starts at 1.
struct tScannerDbc {
    const char* p;
    const char* fin;
    int ligne;
    tJetonBrut jeton;       // last token read

    tScannerDbc(const char* debut, size_t taille) : p(debut), fin(debut + taille), ligne(1), jeton{} {}
    void suivant();         // reads the next token into jeton
};
