// Shared record of the DMA reader process ("/root/lecdma"): the program posts a request for a
// stretch of DDR words, the reader copies them into dataDMA. A wire format shared with the
// outside reader: 32-bit little-endian signed integers, 4,194,320 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int cTailleDataDMA = 1047552;   // words of one request at most

struct structure_partagee {
    volatile int32_t DemandeExterne;            // program: 1 = a request is pending
    volatile int32_t DMAFini;                   // program 0, reader non-zero: words delivered
    volatile int32_t PositionDMA;               // program: DDR start, in 32-bit words
    volatile int32_t NombreDATA;                // program: words requested
    volatile int32_t dataDMA[cTailleDataDMA];   // reader: the words fetched
    volatile int32_t Version;                   // reader version
    volatile int32_t NombreErreurTotal;         // reader; zeroed at attach
    volatile int32_t NombreErreurConsecutive;   // reader; zeroed at attach
    volatile int32_t NombreBlocFaux;            // reader; zeroed at attach
    volatile int32_t TypeTransfert;             // program: transfer mode 0, 1 or 2
    volatile int32_t NombreLectureBloc;         // reader: blocks read
    int32_t Zudazi[1018];                       // spare
};
static_assert(offsetof(structure_partagee, DemandeExterne) == 0, "DemandeExterne");
static_assert(offsetof(structure_partagee, DMAFini) == 4, "DMAFini");
static_assert(offsetof(structure_partagee, PositionDMA) == 8, "PositionDMA");
static_assert(offsetof(structure_partagee, NombreDATA) == 12, "NombreDATA");
static_assert(offsetof(structure_partagee, dataDMA) == 16, "dataDMA");
static_assert(offsetof(structure_partagee, Version) == 4190224, "Version");
static_assert(offsetof(structure_partagee, NombreErreurTotal) == 4190228, "NombreErreurTotal");
static_assert(offsetof(structure_partagee, NombreErreurConsecutive) == 4190232,
              "NombreErreurConsecutive");
static_assert(offsetof(structure_partagee, NombreBlocFaux) == 4190236, "NombreBlocFaux");
static_assert(offsetof(structure_partagee, TypeTransfert) == 4190240, "TypeTransfert");
static_assert(offsetof(structure_partagee, NombreLectureBloc) == 4190244, "NombreLectureBloc");
static_assert(offsetof(structure_partagee, Zudazi) == 4190248, "Zudazi");
static_assert(sizeof(structure_partagee) == 4194320, "structure_partagee is 4,194,320 bytes");

constexpr int cCleMemoirePartagee = 12345;   // System V key of the record on the recorder
