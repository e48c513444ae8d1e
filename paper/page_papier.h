// Paper settings page: title, time on paper, grid, boundaries, annotations and their contents,
// the bitmap to print, and the launch lines of the configuration and bitmap printouts.
// Main thread.
#pragma once

#include "ui/controles.h"
#include "ui/rectangle.h"

// Top of the title text block in the last layout (raised when the title needs more lines).
extern int PosYTitrePapier;
// 1 while the graph page shows its forms: the launch lines open as a graph form.
extern char Key_papier_Global;
// Lines the title needed in the last layout.
extern int NbLignesTitrePapier;

void CALCUL_CONTROLE_PAPIER();
// The launch lines inside r (configuration printout, bitmap printout and bitmap name).
void FENETRE_PAPIER_PLUS(tRectangle r);
void LIGNE_CARTOUCHE(int x, int y, int l);
void LIGNE_ANNOT_BMP(int x, int y, int l);
// The launch lines alone: a graph form, or a window over the previous one.
void APPEL_PAPIERPLUS();

// Title keyboard.
void CHANGE_TITRE();
void VALIDER_TEXTE_TITRE_NEW();
void RETOUR_TEXTE_TITRE_NEW();

// Toggles.
void CHANGE_ANNOT_PAP_DEPART();
void CHANGE_ANNOT_PAP_ALARM();
void CHANGE_ANNOT_PAP_LONGUEUR();
void CHANGE_TRACE_NOMVOIE();
void CHANGE_TRACE_NUMEROVOIE();
void CHANGE_BORNE_PAPIER();
void CHANGE_TRACE_ANNOT_BMP();
void MOD_ANNOTREGLABLE();

// Radio callbacks.
void CHANGE_BASE_DE_TEMPS_PAPIER();
void CHANGE_RETICULE_PAPIER();
void CHANGE_RETIC_FIN_PAPIER();
void MODIF_TYPE_ANNOT();

// Increment fields (VariableIncDec is the step).
void CHANGE_ANNOT_ALARME();
void CHANGE_LONGUEUR_ALARME();
void CHANGE_TRACE_TYPE_ANNOT_E();

void MOD_RETIC_NEW();
// Pop-up of the five annotation types at the pointer.
void CHANGE_TRACE_TYPE_ANNOT();
char CHECK_TYPE_ANNOT(tControle* c);
// Bitmap chooser and its return.
void CHANGE_NOM_TRACE_ANNOT_BMP();
void RET_MODIF_FIC_BMP();
// The screen-image folder window (row Men_Changebmp): its Return is this page.
void CHANGE_DOSSIER_BMP();
