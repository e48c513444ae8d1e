// Calibration pages: the adjustment page (touch panel, EEPROM date, factory coefficients,
// offset calibration, recorder adjustment) and the electrical calibration soft-key page (kind,
// inputs, reference step, board types, launch and save). Main thread.
#pragma once

#include <cstdint>

extern char TypeEtalonnage;               // 1 offset page, 2 electrical page
extern char OnEstDansLaPageEtalonnage;    // the adjustment page is in front
extern char TypeCarte[6];                 // board types as edited (index of M_CarteTypes)

// ---- Adjustment page ----

void APPEL_REGLAGE_DALLE();
// Offset calibration of every input of the recording set (after its confirmation box).
void APPEL_ETALONNAGE_MANUEL();
void ETAL_ZERO();
// Factory coefficients: confirmation, then bank 1 becomes the working set.
void APPEL_ETALUSINE();
// "CAL": the electrical page with the zero shift forgotten.
void T_ETAL_T();

// ---- Electrical calibration page ----

void T_ETALONNAGE(unsigned char kind);
void T_ETAL();
void T_PAGE_ETAL();
void MOD_ETAL();
void MOD_VOIE_ETAL();
void APPEL_ETAL();
void APPEL_ETALONNAGE();
void APPEL_ETALONNAGE_LENTE();
// The run's choices are in settings/etalonnage.h; these start and save it.
void APPEL_ETAL_REMOTE();
void APPEL_SAUVE_ETAL();
void APPEL_SAUVE_ETALONNAGE();
void MOD_CARTE();
void MOD_OPTION_PT200();
void MOD_CARTE_EPA();
void MOD_VALCAPT();
// Board types as the page shows them, from PresenceCarte and the high-impedance flags.
void CALCUL_TYPE_CARTE();
