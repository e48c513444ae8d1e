// Set-up and recording save and load windows: each is the file-manager page with its request
// variables set; the save windows add a name entry. Main thread.
#pragma once

// 0: set-ups saved as ".cnf", 1: as the ".txt" printout.
extern char ModeSauveConf;
// 0: recordings saved as ".rec", 1: as text.
extern char TypeSauvegardeFichier_cnf_csv;

// ---- Openers ----

// Opens the set-up save window with a fresh name box; REPRENDRE_SAUVE_CONFIG reopens it on the
// name typed so far (back from the "file exists" box, a write error or a paper error).
void CHOIX_RECUP_CONFIG_EXPERT();
void APPEL_FICHIER_SECOND_REC();
// Folder chooser of the record set-up window.
void APPEL_REPERTOIRE();
// Folder of the screen images.
void APPEL_ECRITURE_BMP();

// ---- Pages ----

void AFFICHAGE_SAUVEGARDE(char kind);
void AFFICHAGE_SAUVE_CONFIG();
void AFFICHAGE_SAUVE_REC();
// Save-type controls of the save windows, from (x, y) in a column l wide.
void AJOUT_CONTROLES_TYPE_SAUVEGARDE(int x, int y, int l);
void MOD_FICHIER_CNF_CSV();
void MOD_FICHIER_CSV();
void MOD_FICHIER_BINAIRE();

// ---- Set-up save ----

void RETOUR_SAUVE_CONF_OK();
void SAUVE_FIC_CNF();
void RETOUR_SAUVE_CONF_OK_2();
void RETOUR_SAUVE_CONF();
// Writes the current set-up (image or printout) to a system path through a temporary file in
// the same folder; the old file of that name goes to the trash only once the new one is
// complete. StatusFloppy: 1 written, else the failure's code (the old file untouched).
char ECRIRE_CONFIG_SURE(const char* isoPath, char printout);

// ---- Recording save ----

void RETOUR_SAUVE_REC_OK();
void RETOUR_SAUVE_REC();

// ---- Graticule picture ----

void CHANGE_PNG_RETICULE();

// The load page of set-ups and recordings.
void AFFICHAGE_RECUP_CONFIG();
// The save choice of a recording (the graph page's save key).
void CHOIX_SAUVE_REC();
