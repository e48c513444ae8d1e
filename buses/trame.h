// One received CAN, CAN FD or LIN frame, as the frame reader builds it and the display lists,
// the CSV recording and the frame table use it (96 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "buses/confcanlin.h"

struct TRAMECAN {
    int32_t error;             // error indication (0 none)
    uint8_t datacan[64];
    uint32_t horodatage;       // FPGA timestamp
    uint32_t longdata;         // data bytes, 0..64
    uint32_t ID_Can;           // identifier (LIN: the 6-bit identifier)
    int32_t CRC;
    Voieentree voieentree;     // aucune marks an empty display row
    char modefd;
    uint8_t _pad89[3];
    typetramecan typetrame;
};
static_assert(offsetof(TRAMECAN, datacan) == 4, "TRAMECAN.datacan");
static_assert(offsetof(TRAMECAN, horodatage) == 68, "TRAMECAN.horodatage");
static_assert(offsetof(TRAMECAN, voieentree) == 84, "TRAMECAN.voieentree");
static_assert(offsetof(TRAMECAN, typetrame) == 92, "TRAMECAN.typetrame");
static_assert(sizeof(TRAMECAN) == 96, "TRAMECAN size");
