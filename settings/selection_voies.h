// Channel on/off selection window: which channels a set holds (the record set, the four screen
// pages, and the other sets of the set-up edited through the same window), with the function
// channels' validity and count. Main thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Per board column (slot 0..7): bit set when its "select all" box reads "Unselect all".
extern tOn_Off_7381_1 SelectDeselect;
// Labels of the window, 32 characters per channel (row c = channel c); null while closed.
extern char* Mess_OnOff;
constexpr int cNbMessOnOff = 250, cLongMessOnOff = 32;
// Font of the window, its computed size (0: lay out again) and the anchor point.
extern int PoliceOnOff;
extern int LongTotMax, HauteurTotMax;
extern int PositionSauveX, PositionSauveY;

// ---- Layout (pure: measured through the given text measure) ----

struct tMesureOnOff {
    int (*Police)(int index);          // selects a font, returns its character height
    int (*Largeur)(const char* text);  // width of a text in the selected font
    int Boite;                         // width of a check box
};
struct tColonneOnOff {
    int Slot, Premier, Nombre;  // board slot, its first channel, its channel count
    int X, Y, L, H;             // frame
    int L1;                     // width of the first sub-column (12 boxes)
};
struct tPlanOnOff {
    int Police, H;
    int X, Y, L, Ht;
    int NbColonne;
    tColonneOnOff Col[8];
    int YRangee2;  // top of the second row of columns (0 when none)
    int YBas;      // the thick line above the bottom area
};
// Columns as given (Slot, Premier, Nombre) with their labels in labels[channel]; the font loop
// starts one step above normal and stops at floor (the smallest font) when nothing fits.
tPlanOnOff PLAN_ONOFF(const tColonneOnOff* cols, int n, const char* const* labels,
                      const tMesureOnOff& m, int normale, int plancher, int ecranL, int ecranH,
                      int ancreX, int ancreY, bool tabs, int yMin);

// The same plan dx, dy further (the form mode lays it out inside the form's frame).
void DEPLACER_PLAN_ONOFF(tPlanOnOff* p, int dx, int dy);

// Board columns the current opener shows (slot, first channel, count), in slot order.
int COLONNES_ONOFF(tColonneOnOff* cols);
// True when more than half of the slot's channels are in the set.
bool MAJORITE_ONOFF(const tOn_Off_7381_1& set, int premier, int nombre);
// True when channel ch's box is inert for the current opener and tab.
bool BOITE_INERTE_ONOFF(int ch);

// ---- Window ----

void APPEL_MODIF_ONOFF_FIXE();
void AFFICHE_KEY_ONOFF();
void CHANGE_VAL_ONOFF();
void INIT_SELECT_UNSELECT_ALL();
// Check-box and button actions (ControleAppuyer->ValeurMax is the channel or slot).
void MODIF_ONOFF();
void MODIF_SELECT_ALL();
void VALID_NUM_ONOFF(char page);
void VALID_NUM_0();
void VALID_NUM_1();
void VALID_NUM_2();
void VALID_NUM_3();
void VALID_NUM_4();
void MODIF_VALID_LOGIQUE();
void MODIF_NOMBRE_DE_VOIE();
void CHANGE_PLUSPLUS();
char CHECK_ONOFF(struct tControle* c);
char TST_SELECT_ALL(struct tControle* c);
// Function channels: validity box, add and remove.
void MODIF_VALID_FONCTION();
void ADDFonctions();
void SUPPFonctions();
// Sets OnOffPap's validity into the four page sets and builds or releases the engines.
void CHANGER_VALIDATION_FONCTION();

// ---- Function channels (shared with the channel list page) ----

// Builds the engine of slot i after releasing it, and marks its script accepted or not.
void CONSTRUIT_SCRIPT_FONCTION(int i);
// Releases the engine of slot i (under the script lock).
void LIBERE_SCRIPT_FONCTION(int i);
// One function channel more / less (false when at the limit).
bool AJOUTE_FONCTION();
bool ENLEVE_FONCTION();
