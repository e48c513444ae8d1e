// The DBC signal table the DBC window lists: one flattened row per signal of the loaded CAN
// database, the list filter, and the operations that read, filter and assign rows to decoded
// channels. Main thread only.
#pragma once

#include <cstdint>

#include "buses/confcanlin.h"

// One signal row (336 bytes).
struct datacandb {
    char nodename[100];     // name of the message carrying the signal
    char dataname[100];     // signal name
    char unit[100];
    uint32_t IDCAN;         // message identifier, top three bits cleared
    int16_t datalenght;     // bits
    uint16_t starbit;
    endianness endian;
    typedonnee typdonnee;
    float max, min;
    int voieconverti;       // decoded channel 0..17, 18 none
    int voieentrecan;       // 0 CAN bus 1, 1 CAN bus 2, 2 not assigned
    bool vraicandb;         // 1 a row of the file, 0 a blank row
};

// The list filter (204 bytes).
struct filtrecandb {
    bool filtreActiver;
    bool filtreVoieattribueActiver;
    bool filtreNodenameActiver;
    bool filtreDatanameActiver;
    char filtreDatanameCandb[100];
    char filtreNodenameCandb[100];
};

// Outcome of the last load: 0 loaded, 1 file not opened, 2 syntax error, 3 memory exhausted;
// the line and symbol of the error.
struct tRapportCandb {
    int etat;
    int ligne;
    char symbole[64];
};

void lectcandb(const char* path);
int lectNcandb();
void lectTrameCandb(datacandb* dest, int first, int count);
void lectParamFiltreCandb(filtrecandb* dest);
void activeFiltrecandb(filtrecandb filtre);
void modifVoieconvertiTrameCandb(int row, int channel);
void modifEntrecanTrameCandb(int row, int bus);
const tRapportCandb& rapportlectcandb();
// Why a row cannot be given a bus or a channel: 0 it can, 1 longer than 16 bits, 2 another
// reason (a multiplexed signal).
int raisoncandbnonconvertible(const datacandb& row);
