// Board and channel tables that board discovery fills (per slot kind, first and last channel,
// platinum-probe flags), the instrument record, and the logic-line count. Until discovery runs
// they describe what emulation finds on a fresh root: one fast six-channel board in slot 0.
#pragma once

#include <cstdint>

#include "acquisition/board_slots.h"
#include "acquisition/inputs.h"

// Board kinds held in PresenceCarte.
enum : char {
    cPasDeCarte = 0,        // empty slot
    cCarteRapide = 1,       // fast six-channel board
    cCarteLente = 2,        // twelve-channel multiplexed board
    cCarteJauge = 3,        // six-channel gauge board
    cCarte1000V = 4,        // six-channel 1000 V board
    cCarteCANLIN = 5,       // bus-interface placeholder
    cCarteVKR58 = 6,        // boards of other models
    cCarteVKR63 = 7,
    cCartePT100_VKR58 = 8,
    cCarteFictive = 9,      // slot 6: the external channels
    cCarteFonction = 10,    // slot 7: the function channels
};

// Board kind per slot (slots 0..5 input boards, 6 external channels, 7 function channels).
extern char PresenceCarte[8];
// First channel of each slot.
extern uint8_t NumeroPremiereVoie[8];
// Running channel count at the end of each slot; slot 7 ends at 72.
extern uint8_t NoVoieMaxParCarte[8];
// External channels in use, numbered right after the physical inputs.
extern uint8_t NombreVoieFictive;
// Entree_Maximum + NombreVoieFictive + 24.
extern uint8_t EntreeTotal;
// 1 when a twelve-channel board carries platinum-probe coefficients.
extern char PresencePt200[8];
// 1 when PT1000 inputs are possible (gauge board fitted, or emulation).
extern char Validite_PT1000;
// Logic lines fitted: 16, or 32 with the extension.
extern char cVoieLogMax;
// 1 when the acquisition FPGA has the trigger filter (version 29 or more).
extern char ValidFiltreTrigger;

// Instrument record "/root/vkr7395/zudazi/recappnew" (12 bytes, little-endian).
struct tConfApp {
    uint16_t NumSerieAppareil;      // instrument serial number, 0xFFFF until read
    int16_t ReglageMoteur;          // paper-motor adjustment, -300..300
    int8_t ReglageTeteThermique;    // head adjustment, -25..25
    int8_t ValidCarteOldEPA;
    int16_t ZuDaziInutile;
    uint32_t VersEeprom;
};
static_assert(sizeof(tConfApp) == 12, "instrument record is 12 bytes");
extern tConfApp ConfApp;
