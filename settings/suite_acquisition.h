// Follow-on acquisition options: the "Next" window, its summary strip in the record set-up
// window and the choice of the next set-up. Main thread.
#pragma once

#include <cstddef>

#include "core/type_7381_1.h"
#include "ui/icones.h"
#include "ui/rectangle.h"

// Band of the summary strip, set by the record set-up window before AFF_SAUVEGARDE_MEM.
extern tRectangle RectSuiteAcq;

void MODIF_SUITE_ACQ();
void MODIF_SUITE_ACQ_TOTAL();
void AFF_SAUVEGARDE_MEM();
// True when the strip is shown for the current modes.
bool VALID_SAUVEGARDE_MEM();
// Icons of the strip for the current flags, left to right (at most max); their count.
int ICONES_SUITE_ACQ(tPNG** icons, int max);

// Toggles and choices of the window.
void MOD_SAV_FICHIER_DIFFERER();
void MOD_ENVOIE_EMAIL();
void MOD_TRACE_AUTO();
void MOD_FILE_MATHEMATIQUE();
void MOD_CSV_AUTO();
void MOD_FICHIER_SERVEUR();
void MOD_HORODATAGE_CSV();
void MODIF_TEMPS_MAX();
void MOD_REARM();
void MODIF_JOUR_0();
void MODIF_HEURE_0();
void MODIF_MINUTE_0();
void MODIF_DATE_FIN_ACQUIS();
// Days 0..31, hours 0..23, minutes 0..59 of a total time; bytes read unsigned (a step below 0
// reads 255).
void BORNE_TEMPS_TOTAL(tDate* t);
void CHOIX_REPERTOIRE_FICHIER_DIFFERER();
void MODIF_NOM_FICHIER_DIFFERER();
void MOD_NOM_FILE_MATH();
void VALID_MOD_NOM_FILE_MATH();
void MODIF_CONFIG_SUIVANTE();
// Folder (from the internal disk's base, with its trailing "/") and name without extension of a
// set-up file on the internal disk; false, leaving both untouched, for any other path.
bool CHEMIN_CNF_SUITE(const char* path, char* dir, size_t dirSize, char* name, size_t nameSize);

// Follow-on set-up: takes the chosen ".cnf" (NomFichierCourantAvecDrive).
void DEMANDE_CNF_SUITE();
