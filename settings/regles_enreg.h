// Record set-up rules and file length: which recording features apply (pre-trigger,
// post-trigger, inhibit, secondary file, mixed mode), the effective file length, and its texts.
// Pure functions of Config (VRAI_LONGUEUR_FICHIER also measures the medium). VALID_DOUBLETRIG
// and VALID_POST_TRIGGER are declared in settings/services.h. Main thread.
#pragma once

#include <cstdint>

// Half the free bytes of the recording medium: the 16-bit samples that fit (set by
// VRAI_LONGUEUR_FICHIER).
extern int64_t EsLibre;

// The pre-trigger applies: memory mode, triggered start, and template test, file mode or
// automatic stop.
bool VALID_PRE_TRIGGER();
// Pre-trigger samples: PreTriggerFile x 100 when it applies, else 0.
int32_t CALCUL_VRAI_PRE_TRIGGER();
// The trigger inhibit during the pre-trigger can be offered.
bool VALID_INHIB();
// Secondary file: 0 not offered (power analysis), 2 on, 1 off.
uint8_t VALID_FICHIER_SUP();
// Mixed mode refused: F(t) paper faster than VitesseMaxPossible.
bool VALIDITE_ECHANT_MIXTE();
// File length limit per channel in the unit UniteLimitFile (raised to the pre-trigger for a
// triggered start in thousands).
double VRAI_LIMIT_FILE();
// File length in samples (all channels): the smaller of the limit and the free space.
int64_t VRAI_LONGUEUR_FICHIER();
// The file-length text of the window and the paper zones (text of at least 96 bytes).
void CALCUL_RECAP_LONGFICHIER(char* text, float value);
// The recording duration of a length: its text (32 bytes), returned in microseconds.
float CALCUL_RECAP_LONGFICHIER_0(char* text, char unit, float value1, float value2);
