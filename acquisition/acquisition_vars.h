// Acquisition state that the recording files read: the effective speed code, the memory size
// and the recorded row of the acquisition in memory, the logic-word count, and the channel added
// so that fast rows hold an even number of words. The acquisition engine writes them on the main
// thread when it launches an acquisition; the file code only reads them.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Effective speed code of the acquisition (Config.EchantREC, or EchantREC_EPA in power analysis,
// raised to the engine's minimum).
extern tTemps VraiEchantRec;
// 16-bit words of memory available to one acquisition (128,000,000).
extern int64_t Total_Acquisition_IHM;
// Samples per channel of the acquisition in memory.
extern int64_t Longueur_Acquisition;
// Limits of the memory bank in use, in 16-bit words of the acquisition memory.
extern int64_t Adr_Debut_Acquisition;
extern int64_t Adr_Fin_Acquisition;
// Words per recorded row (channels plus logic words), at least 1.
extern int Nb_Voie_Enreg;
// Logic words in a recorded row when the logic inputs are recorded (1; 2 with 32 lines).
extern char cNombreLogInt;

// Adds the first analogue channel (0..71) that is not in the set; its number, 255 when every
// channel is already in.
uint8_t AJOUT_UNE_VOIE_ACQ_RAPIDE(tOn_Off_7381_1* set);
