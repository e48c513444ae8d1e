// Saving what the view shows to a recording or a text file: the acquisition memory between the
// limits of the memory view, or the rows of the live chart's display table. A state machine
// stepped by the main loop (SAVE_FILE_AUXIL), one batch per pass, with a progress window and a
// stop button. SAVE_FICHIER, SAVE_FICHIER_SUITE, SAVE_FILE_AUXIL and TEST_DEMANDE_SAUVE_FILE_AUX
// are declared in storage/services.h. Main thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Step state: 0 idle, 1 begin, 2 continue, 3 finish.
extern uint8_t DemandeSauveFileAuxil;
// The batch being prepared and its fill (characters for text, words for binary batches).
extern char* TabSavFic;
extern int32_t PointeurTexteTotal;
// 1 when the view shows memory (the save reads the memory), 0 the display table.
extern char DemSauveFicMem;
// 1 when the name comes from the save dialog.
extern char DouOnVientSaveFichier;
// 1 when the file is written as "/var/tt.rec" and copied to its name at the end.
extern char SauveEnDiffere;
// 1 while a save replaces an existing file (NomCibleRemplace) through a temporary one.
extern char RemplacementEnCours;
extern char NomCibleRemplace[1024];
// End of a replacing save: the old file goes and the new one takes its name when the save went
// well; otherwise the temporary file is removed and the old one stays.
void FIN_REMPLACEMENT();
// 1 while a remote command saves (an existing file is then deleted without asking).
extern char SauveParInterface;
// Rows left and rows in all of a save from memory.
extern int64_t LongueurAcqSauve;
// Code the last save ended with (StatusFloppy before it is cleared).
extern char StatusDerniereSauve;
// Last percentage drawn.
extern int16_t AncienTaux;
// Name typed in the save dialog, cleaned (26 characters at most).
extern char NomFicInt[27];

constexpr int64_t cTailleTabSavFic = 20001440;
constexpr int32_t cLotMots = 500000;        // words of a binary batch
constexpr int32_t cLotTexte = 1000000;      // characters of a text batch
constexpr int64_t cMotsTrancheSauve = 65536;  // memory words read at once by a save
// Temporary file of a deferred save.
constexpr const char* cFichierDiffere = "/var/tt.rec";

// The name typed in BufferNom into NomFicInt, NomFichierCourant and NomFichierCourantAvecDrive.
void CALCUL_NOM_A_SAUVER();
// Confirm of the "Already exist" window: the old file to the trash, then the save again.
void SAVE_FICHIER_EFFACE_SUITE();
// The steps.
void DEBUT_SAVE_FILE();
void SUITE_SAVE_FILE();
void FIN_SAVE_FILE();
// The stop button of the progress window.
void ABORT_SAVE_FICHIER();
// Any caller may end a save (its state becomes 3).
void DEMANDE_FIN_SAUVE_FILE_AUX();
// Progress window: 0 opens it, another percent is drawn when it changed.
void ECRITURE_SAVE_FILE_REC(int16_t percent);
// What the information panel of the save and print dialogs shows: the saved set, its row count
// and the panel's text lines (its frame adds three).
struct tPanneauSauvegarde {
    tOn_Off_7381_1 Voies;
    int64_t Lignes;
    int NbLignes;
};
tPanneauSauvegarde PANNEAU_SAUVEGARDE(char for_printing);
// Information panel of the save and print dialogs.
void AFF_FILE_SAUVEGARDE(char for_printing);
// Text-file icon and "Save Text file" when the file type is text.
void APPEL_SAUVEFICHIER_TEXTE();
// The save choice; back to the graph menu.
void APPEL_FLOPPY();
void RETOUR_APPEL_FLOPPY();
void RETOUR_SAVE_FICHIER();
// Word n of the memory read by a save.
uint16_t MEM_LEC_SAV_FILE(int64_t n);
// True when the four channel words of both sets are equal.
bool TST_ONOFF(tOn_Off_7381_1 a, tOn_Off_7381_1 b);
