// Memory and recording summary: the panel along the bottom of the record set-up window that
// shows what the set-up will really record (channels, samples per channel, durations, file
// length on the medium, a warning when the rate is too fast for the medium), the rate rule of
// a speed code and the trimming of the recorded set to a rate. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/rectangle.h"

// The panel: from x = screen width / 4 - 5 to the right edge, the bottom 8 character heights
// (set by AFF_RECTANGLE_MEMOIRE).
extern tRectangle Fenetre_Memoire;

// Words per row of Config.OnOffPap: its inputs, plus the logic words when recorded.
int MOTS_PAR_LIGNE_PAP();
// 0 when the words per second of OnOffPap at the code exceed rate, or when 37 words or more
// with the logic word are recorded at a code below 14; else 1.
uint8_t VALIDITE_ECHANT_MEM(int code, double rate);
// OnOffPap and its logic flag, trimmed to the rate (logic word first, then the highest
// channels below Entree_Maximum).
void VRAI_ENREG_MEM(tOn_Off_7381_1* set, char* logic, double rate);
// The file-length line of the panel: the limit as a time (or "no limit") and the room left on
// the real-time medium for k words per row. *rouge when the limit is longer than the room or
// the pre-trigger larger than the file.
void TEXTE_LONGUEUR_FICHIER(char* out, size_t size, int k, bool* rouge);
// VRAI_ENREG_MEM, then the words per row really recorded: channels plus logic words, an empty
// set counting as channel 0 (added to the set).
int MOTS_ENREGISTRES(tOn_Off_7381_1* set, char* logic, double rate);
// Clears and frames the panel.
void AFF_RECTANGLE_MEMOIRE();
// The panel of the memory modes; the panel of the direct (paper) mode.
void AFF_SUP_DECLEN_MIXTE();
void AFF_SUP_DECLEN_DIRECT();
// The slow file's set is recorded as it stands.
void CALCUL_VOIES_ONOFF_FIC_SUPP(tOn_Off_7381_1* set);
