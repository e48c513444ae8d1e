// Channel, trigger and recording settings services used by the other subsystems: the channel
// window and its panels, channel sets and choosers, trigger editor and summaries, the record
// set-up rules, calibration pages, digit-by-digit number keys, logic and external channels.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/rectangle.h"

struct tF_MENU_FAR;  // soft-key row (the soft-key menus own it)

// ---- Channel window ----

// Channel shown in the channel window (0..71 inputs and external channels, 72..95 functions).
extern char Entree_Courante;
// Float the numeric keypad edits (range, zero or coefficient of the current channel).
extern float* FloatModif;
// Opens the channel window of Entree_Courante.
void FENETRE_ENTREE();
// Periodic refresh of the open channel window (nothing while a pop-up is open).
void AFFICH_CYCLIQUE_ENTREE();
// Redraws the background frame of the channel settings panel.
void AFF_FOND_SUP_ENTREE();
// Numeric keypad on *FloatModif (kind 1 at the pointer, 0 rebuilt in place) with unit prefixes.
void FENETRE_MODIF_RANGE(char keypadKind, char unitMode);
// Quick channel form (range, zero or manual scale, screen position).
void FORM_ENTREE();
// Non-zero (after its message) when the channel settings may not be changed now.
unsigned char TST_ACQ_ENTREE();
// Moves channel Param_Courante one graticule band up or down, then redraws the form.
void MOD_POSITION_ENTREE_ECRAN();
// Print-head dot positions of channel ch's trigger thresholds after a scaling change.
void CALCUL_AFF_TRIGGER_IMP(char ch);
// Number of decades shown by a logarithmic-sensor channel.
unsigned char NOMBRE_DECADE_LOG(char ch);
// Opens the channel list page.
void AFF_ENTREE_CHOIX();

// ---- Channel sets and choosers ----

// Set being edited by the on/off window or the channel chooser, and the scratch set.
extern tOn_Off_7381_1* OnOffModif;
extern tOn_Off_7381_1 OnOffFictif;
// Mode flags of the on/off window, set by the opener.
extern char Key_OnOff_VL;
extern char Key_OnOff_REC;
extern char Key_OnOff_Global;
extern char Key_OnOff_Fonc;
extern char Key_OnOff_Fonc_global;
extern char Key_OnOff_Ajout;
extern char Key_OnOff_Page;
// Only the inputs the opener allows are offered (the harmonic inputs of the analysis).
extern char Key_OnOff_LimiteEntree;
// Tab of the on/off window: 0 record set, 1..4 screen pages.
extern char NumeroPageVisuOnOff;
// Channel on/off window at the touch point on *OnOffModif; Fonc_Return on validation.
void APPEL_MODIF_ONOFF();
// The graph page's entry to the same window.
void APPEL_ONOFF_SIMPLE();
// Closes the window and gives back a copy of the edited set.
tOn_Off_7381_1 RECUP_FIN_CHOIX_ONOFF();
// True while the selection window is open as a pop-up (not a graph form) and (x, y) lies in it.
bool DANS_FENETRE_ONOFF(int x, int y);
// Points OnOffModif at OnOffFictif holding every input and the function channels below limit.
void INIT_ONOFFMODIF(uint8_t limit);
// Radio list "Annulation" + the channels of *OnOffModif, current preselected.
void CHOIX_RADIOBUTTON_VOIE(uint8_t current);
// Chosen channel of the radio list, -1 for "Annulation".
int RECUP_RADIOBUTTON_VOIE();
// Channel list page: board shown (0..5, 6 external channels, 10 function channels; the global
// is shared with the bitstream reader of start-up, acquisition/mapping.h) and the block of
// twelve function / external channels shown (0 or 1).
extern char BlocFonctionActif;
extern char BlocExternActif;
// Record set-up window: folder chooser, automatic-name editor, and the math-file name saved to
// its file.
void CHOIX_REPERTOIRE();
void MODIF_NOM_FIC_AUTO_NEW();
void SAUVE_CONF_MATHFILE();

// ---- Triggers and record set-up ----

// Where the trigger-condition editor is drawn, and the hosting page's redraw procedure.
extern tRectangle RectDeclencheur;
extern void (*Return_Declench)();
// The condition record the trigger-condition editor edits (start, stop or an alarm).
extern tTrigger_7381_1* TriggerCourant;
// Draws the trigger-condition editor in RectDeclencheur.
void AFF_FENETRE_DECLENCHEUR();
// One-line summary of a trigger condition at the text cursor.
void AFF_RECAP_TRIGGER(tTrigger_7381_1* trigger);
// Start date (wait 1) or delay (wait 0) of a start trigger at the text cursor.
void AFF_CENTRE_DATE(char wait, tDate* date);
// Trigger and recording set-up window of the current acquisition mode.
void MOD_DECLENCHEMENT();
// Trigger and recording soft-key page.
void T_DECLEN();
// The record menu page without its title; the mixed-mode warning after a paper-speed change.
void T_PAG_DECL();
void AFFICH_ERREUR_FLOPPY();
// Radio list of paper speeds for the time-chart trace.
void MOD_VIT_PAPIER_FT();
// Trigger events a memory record waits for: 0, 1 or 2.
uint8_t VALID_DOUBLETRIG();
// True in file mode with a triggered stop (a post-trigger count applies).
bool VALID_POST_TRIGGER();
// Re-applies the paper speed before trigger (remote commands, paper-speed keys) and saves it.
void VITBASE_CHARG();
// Name of the math file (16 characters and a NUL), read at start-up.
extern char NomFileMath[18];
void RECUP_CONF_MATHFILE();

// ---- Calibration pages ----

void APPEL_ETALONNAGE_();
void AFF_COEFFICIENT();
void AFF_COEFFICIENT_CYC();
void AFF_DATE_EEP();
void VALID_ETALUSINE();
void VALID_ETALZERO();

// ---- Digit-by-digit number keys ----

// Value line of a coefficient key / big-number key; the digit at the cursor lit when active.
void AFF_MENU_COEF(char active, tF_MENU_FAR* row);
void AFF_MENU_GRAND_NOMBRE(char active, tF_MENU_FAR* row);
// Steps the digit under the cursor of the edited coefficient (+1 / -1) and saves.
void INC_DEC_COEFF(int8_t step);
// Digit cursor one place right (up to 5) / left (down to 0), then the menu is redrawn.
void MOD_COEFF_DROITE();
void MOD_COEFF_GAUCHE();

// ---- Logic channels ----

// Logic channels window.
void FENETRE_LOGIQUE();
// Periodic refresh of the logic channel page.
void AFFICH_VALEUR_LOGIQUE();
// Logic-trigger keys, range-key hook and logic background: no effect on this system.
void AFF_TRIG_LOG();
void MOD_LOG_DROITE();
void MOD_LOG_GAUCHE();
void CAL_MENU_RANGE_SUP();
void AFF_FOND_SUP_LOGIQUE();
// Pointer press on pages of kind 2 or more other than the graph page: no effect.
void SOURIS_LOGIQUE();

// ---- External channels ----

// External channels the configuration allows: 72 - Entree_Maximum, at most 24.
uint8_t NOMBRE_FICTIVE_POSSIBLE();
// Adds the key of the external channels page to the current control table.
void AJOUT_TOUCHE_VOIE_EXTERNE();
// Periodic hook of the external channels page; the page has nothing to refresh.
void CYC_EXT_MENU();

// ---- Channel changes seen from other subsystems ----

// The per-channel fields a channel change touches, passed to the store (remote commands too).
void SAUVE_CONFIG_ENTREE();
// Keypads on range, zero and the two thresholds of Entree_Courante (channel window, channel list).
void APPEL_MODIF_RANGE();
void APPEL_MODIF_ZERO();
void APPEL_MODIF_TRIGGER1();
void APPEL_MODIF_TRIGGER2();
// Channel list page (0 opened, 1 reopened after a pop-up) and trigger page redraw.
void APPEL_LIST(char reopen);
void RE_APPEL_DECLENCHEUR();
// Sections of the channel window drawn by the function editor and the external channels page,
// the unit and coefficient keypads of function channels, and the sensor picker.
void CALCUL_FENETRE_FONCTION_ENTREE();
void SOUS_CALCUL_FONCTION_SPECIAL();
void FENETRE_TYPE_FICTIVE();
void APPEL_CHG_UNITE_ENTREE();
void APPEL_CHG_COEFA();
void APPEL_CHG_COEFB();
void FENETRE_CAPTEUR();
// Applies a new logic-track height or position (the remote logic-track commands call it after
// writing Config.HautVoieLogique / Config.PositionLogique).
void MOD_HAUTEURLOG();
