// Soft-key line of the set-up menu: factory reset, internal name, set-up file load, set-up
// printout and, in the Diri mode, its three set-up variants. Main thread.
#pragma once

#include "ui/ihmvisu.h"

extern unsigned char LigneSetup;   // menu line of the set-up keys
extern char NumeroFichier;         // internal set-up number, 1 to 15
extern char Affiche_Warning;       // set by the factory reset: warnings are shown again

extern const tF_MENU_FAR Men_InitSetup, Men_InterneSetup, Men_SauveSetup, Men_RecupSetup,
    Men_ImprimeSetUp, Men_ConfigDiriNormal, Men_ConfigDiriBis, Men_ConfigDiriSimu;

// Fills line `line` of the menu with the set-up keys.
void AFF_MEN_SETUP(int line);
// Factory reset after confirmation, refused while an acquisition or trace runs.
void MOD_INIT();
void VALID_INIT_CONFIG();
// Set-up file load through the file manager (and its return).
void MOD_RECUP_CONF_DISQUE();
void RETOUR_RECUP_CONF_DISQUE();
// Internal name editor (at most 15 characters) and its validation.
void MODIF_NOMFICHIER_INTERNE();
void VALIDER_MODIF_NOMFICHIER();
// Keeps NumeroFichier within 1 .. 15.
void NUMERO_FICHIER();
// Diri set-up variant: 0 normal, 1 second, 2 simulation.
void MOD_CONFIG_DIRI(char v);
void MOD_CONFIG_DIRI_Normal();
void MOD_CONFIG_DIRI_Bis();
void MOD_CONFIG_DIRI_Simu();
// Empty operations kept for their rows (M_INTERNE).
void EFFACE_FICHIER_INTERNE();
void MOD_SAUVE_CONF_DISQUE();
void AFFICH_FICHIER_INTERNE();
void RETOUR_SAUVE_CONF_DISQUE();
char ESTQU_ON_EST_EN_FIC_INTERNE();

// Internal-memory naming of a typed name.
void M_INTERNE();
