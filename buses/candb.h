// Signal table of a loaded CAN database: one fixed-size row per signal of every message, the
// filtered list the DBC window shows, and the assignment of rows to the 18 decoded channels of
// the CAN/LIN configuration. Main thread only (window callbacks).
#pragma once

#include <cstdint>

#include "buses/confcanlin.h"

// Why a row cannot be carried by a decoded channel (the window refuses its bus and channel choices).
enum refuscandb : int32_t {
    refusAucun = 0,
    refusLongueur = 1,      // length outside 1..16 bits
    refusMultiplexe = 2,    // multiplexed signal (m<n>): the FPGA would take every page of the identifier
    refusOrdreOctets = 3,   // big-endian layout other than 1-8 bits in one byte or 9-16 bits over two bytes
    refusHorsMessage = 4,   // reaches past the message's data length
};

// One signal row.
struct datacandb {
    char nodename[100];     // name of the message that carries the signal
    char dataname[100];     // signal name
    char unit[100];         // unit text, empty when the file gives none
    uint32_t IDCAN;         // message identifier AND 0x1FFFFFFF
    int16_t datalenght;     // bits
    uint16_t starbit;       // start bit as written in the file
    endianness endian;
    typedonnee typdonnee;
    float max, min;
    int voieconverti;       // decoded channel 0..17, 18 = none
    int voieentrecan;       // 0 CAN 1, 1 CAN 2, 2 none
    bool vraicandb;         // read from a file (0: blank row)
    double factor, offset;  // physical = raw x factor + offset
    refuscandb refus;
};

// List filter.
struct filtrecandb {
    bool filtreActiver;
    bool filtreVoieattribueActiver;
    bool filtreNodenameActiver;
    bool filtreDatanameActiver;
    char filtreDatanameCandb[100];
    char filtreNodenameCandb[100];
};

extern datacandb* ptfirstcandb;         // full table
extern int ncandb;
extern datacandb* ptfirstcandbFiltre;   // filtered copy
extern int ncandbf;
extern int tabfiltre[100000];           // filtered row -> full-table index
extern filtrecandb FiltreCandb;
extern int tabvoieconvertie[18];        // decoded channel -> full-table index, -1 = none

// Loads a DBC file into the table; a file that does not load leaves the table as it was (the
// reason is in RapportDbc). Returns true when the table was replaced.
bool lectcandb(const char* path);
// Rows shown: the filtered count when filtering is on, else the full count.
int lectNcandb();
// Copies count shown rows from first into dest; positions past the end become blank rows.
void lectTrameCandb(datacandb* dest, int first, int count);
void lectParamFiltreCandb(filtrecandb* dest);
// Installs a filter and rebuilds the filtered copy.
void activeFiltrecandb(const filtrecandb* filtre);
// Assigns shown row `row` to decoded channel 0..17, or to none (18), then applies it.
void modifVoieconvertiTrameCandb(int row, int channel);
// Sets the bus (0 CAN 1, 1 CAN 2, 2 none) of shown row `row`, then applies it.
void modifEntrecanTrameCandb(int row, int bus);
// Writes full-table row `index` into decoded channel `channel` and its instrument channel.
void transfertCandbToVoieconverti(int channel, int index);
// Releases the table (end of program, tests).
void libereCandb();
