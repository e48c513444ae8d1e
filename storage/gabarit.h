// Go/no-go template: an envelope (lower and upper display code per chart column) built around a
// channel's curve, kept in GONOGO.csv, compared with every memory block at its end, its editor
// form and the record set-up window's part. Main thread, except TEST_GABARIT (5 ms tick).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/type.h"

// Rows of the template: one per display column; word 0 lower, word 1 upper limit (display
// codes), words 2 and 3 unused. A row whose lower limit is 0 is not tested.
constexpr int cNbLignesGabarit = 1000;
extern uint16_t TabGabarit[cNbLignesGabarit][4];

// Editor parameters (not saved; reset at every program start): horizontal tolerance in percent
// of the width, vertical tolerance in steps of 655 codes, tested zone from / to in percent.
extern uint8_t GabDX;
extern uint8_t GabDY;
extern uint8_t GabDebut;
extern uint8_t GabFin;

// Template loaded and in force (replaces the reference curve); a reference or template drawn.
extern char Gabarit_On;
extern char AffGabarit;
// Test mode of the running acquisition (ValidGabarit at launch; 2 = test at the end of the block).
extern char GabaritATester;
// Template column being compared.
extern int PositionTriggerGabarit;

// Path of the template file (system path, under the root).
extern const char* const cFichierGabarit;

// Builds the template around ParamVoieIHM's displayed curve with the editor parameters.
void CALCUL_GABARIT();
// Clamps the four editor parameters, rebuilds the template, redraws the editor.
void MODIF_GABARIT();
void CLAMP_PARAMETRES_GABARIT();
// Increment fields of the editor (signed step VariableIncDec).
void MOD_CHANGE_DX();
void MOD_CHANGE_DY();
void MOD_CHANGE_GABDEBUT();
void MOD_CHANGE_GABFIN();
// Channel choice of the editor and its return.
void MOD_ENTREE_GABARIT();
void M_GAB_VOIE_RETOUR();

// Text of the whole template into buf (1000 lines "lower;upper\n"); its length.
size_t TEXTE_GABARIT(char* buf, size_t size);
// Writes GONOGO.csv (through a temporary file renamed over it); true when it is on disk.
bool ECRIRE_FICHIER_GABARIT();
// Save key of the editor: writes the file and shows the result.
void SAUVER_FICHIER_GABARIT();
// Reads GONOGO.csv into TabGabarit (when it exists); Gabarit_On = 1.
void OUVRIR_GABARIT();
// One line of GONOGO.csv into a row: lower, ";" upper, each saturated to 0..65535.
void LIGNE_GABARIT(const char* line, uint16_t* row);

// Editor: the graph page in the template view with its form.
void VISU_GABARIT();
void FORM_GABARIT();
void APPEL_COULEUR_GABARIT();

// Compares the display table's columns with the template for the channels of `tested`
// (a bit set over 0..71 in an array of 72 flags); sets failed[c] for every channel that left the
// envelope. Returns 1 when the block is kept (OR: any failure; AND: every tested channel failed).
char COMPARER_GABARIT(const char tested[NB_VOIE_ANALOGIQUE], char and_mode,
                      char failed[NB_VOIE_ANALOGIQUE]);

// Template pointer of the go/no-go test, advanced once per display row.
void AVANCE_GABARIT();
