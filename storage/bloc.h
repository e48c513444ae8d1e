// Saved block definition: filling BlocCourant from the live set-up before a file is written,
// and applying a block (or a recording's set-up) back to Config when the user recovers it.
// SAUVE_ENTETE and RECUP_DATE_POUR_ENTETE are declared in storage/services.h. Main thread.
#pragma once

#include <cstdint>

#include "core/type.h"
#include "core/type_7381_1.h"
#include "storage/defbloc.h"

// Input kind, option and coupling of each input as saved (the full kind, not the packed one).
extern uint8_t SavTypeEntreeMenu[NB_VOIE_ANALOGIQUE];
extern uint8_t SavShunt_Therm_3fil[NB_VOIE_ANALOGIQUE];
extern uint8_t SavACDC_Comp[NB_VOIE_ANALOGIQUE];
// 1 when the block applied by RECUP_ENTETE_TOT comes from a loaded recording.
extern char ConfigDunFichier;
// Input kinds of a loaded recording's embedded set-up image (72 entries), set by the reader of
// recordings; null for the memory block, whose kinds are SavTypeEntreeMenu.
extern const char* TypeEntreeFichierCharge;

// Packs the kind and options of input ch into its word (Calibre_Mem 0, bits 14-15 kept).
tTypeCompactMem PACK_TYPE_ENTREE(tTypeCompactMem word, int ch);
// Input kind of a packed word: Type_Mem, or 9 for Type_Mem 4 with option 1; the full kind
// `full` instead when its low three bits equal Type_Mem (full < 0: none).
int UNPACK_TYPE_ENTREE(tTypeCompactMem word, int full);
// Applies the block (and, for a loaded file, its channel headers) to Config, then re-applies
// the set-up to the hardware (RESET_ETALON, which also repairs it) and saves it.
void RECUP_ENTETE_TOT();
// The first part alone: the block's channel set, input kinds with their options, ranges,
// zeros and positions, and the function-channel count written into Config.
void APPLIQUE_BLOC_CONFIG();
// Power-analysis settings from BlocEPACourant to Config.
void RECUP_ENTETE_EPA();
// Channels 72..95 in the set.
int CALCUL_NOMBRE_FONCTIONS(const tOn_Off_7381_1* set);
// Asks for confirmation, then applies the block (VALID_CONFIG_FILE) and shows the memory view.
void RECUP_CONFIG_FILE();
void VALID_CONFIG_FILE();
