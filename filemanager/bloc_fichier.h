// Block and file navigation form of the record view and the take-over of a recording's set-up
// (FORM_BLOC_FICHIER, RETOUR_BLOC and RECUP_CONFIG_SCRIPT_REC are declared in
// storage/services.h). Main thread.
#pragma once

#include <cstddef>

struct dirent;

// Block choice: the form's key, the increment field, the common step.
void CHOIX_BLOC();
void CHANGE_BLOC();
void MOD_BLOC();
// Reference switch and reference block.
void MOD_REFERENCE();
void CHANGE_REFERENCE();
// Previous / next recording of the folder of NomFichierCourantAvecDrive.
void FICHIER_SUIVANT();
void FICHIER_PRECEDENT();
void FICHIER_SUIVANT_OU_PRECEDENT(char next);
// Folder-scan filter: entries that are not folders, with ".rec" (".Rec" in power analysis).
int SORT_FICREC(const struct dirent* entry);
// Name of the recording after (next 1) or before `current` in `folder` in ISO 8859-1 byte order;
// `current` itself when there is none.
bool CHOISIR_FICHIER_VOISIN(const char* folder, const char* current, char next, char* out, size_t size);
