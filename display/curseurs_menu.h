// Touch controls of the measurement cursors and the memory view: the cursor block of the graph
// menus, the memory-view menu, the cursor tab of the display form, the readout panel's touch
// zones, the channel choice of the readouts, and the set-up taken from a record. Main thread.
#pragma once

#include "core/type_7381_1.h"
#include "ui/rectangle.h"

// Loader of the set-up and scripts of the record read back (RECUP_CONFIG_SCRIPT_REC; tests put
// their own).
extern char (*ChargerConfigRecord)(char take_over);
// Rectangle the cursor tab was last laid in (width 0: not open).
extern tRectangle RectFormCurseur;

// Adds the cursor block at `place` and moves `place` below it.
void AJOUTER_IHM_CURSEUR(tRectangle* place);
// The two search buttons at `place`.
void AFF_CAL_MIN_MAX(tRectangle place);
void APPEL_CURSEUR_X_NEW();
void APPEL_CURSEUR_XY_TENSION_MEM();
void APPEL_CURSEUR_PAR_PANEL();
void MOD_AVEC_CURSEUR_SUPPLEMENTAIRE();
void AFF_MENU_CURSEUR();
// Channel the readouts refer to: the radio list, its end, and the repair of Param_Courante to a
// channel of the set (channel 0 when the set is empty).
void MOD_ENTREE_CURSEUR();
void FIN_MOD_ENTREE_CURSEUR();
void TEST_VALID_VOIE_BLOC(char last, tOn_Off_7381_1 set);
// True (after the acquisition message) while an acquisition is pending or a file save runs.
bool TST_ACQ_MEM();
// Cursor tab of the display form and its handlers.
void FORM_FENETRE_CURSEUR(tRectangle rect);
void CHANGE_CURSEUR_OPAQUE();
void MOD_CHOIX_POLICE_CURSEUR();
void MOD_NombreVoieCurseurMax();
void MODIF_VALEUR_SUIT_CURSEUR_0();
void MODIF_TRANSPARENCE_VALEUR_CURSEUR_0();
void CHANGE_BASE_DE_TEMPS();
// Readout panel zones: corner drag, rows up and down, the cursor tab.
void CHANGE_FENETRE_CURSEUR();
void CHANGER_PremEntree(char step);
void CHANGE_FENETRE_DEPLACE();
void APPEL_FENETRE_CURSEUR_DEPLACE();
bool TESTER_SOURIS_RECTANGLE_GRAPHE();
// Record menu actions.
void RECUP_CONFIG_REC();
void AJOUT_ANNOTATION();

// Per function channel (FA..FX): its script failed to compile.
void MENU_GRAPHE_SORTIE();
