// The "Annotation" tab of the display settings form and its callbacks. FORM_ANNOT is declared
// in storage/services.h. Main thread.
#pragma once

#include "ui/rectangle.h"

// Area the tab was last built in, and how a change redraws it (by default the tab alone in
// the window's control table; the settings form may put its own redraw there).
extern tRectangle RectFormAnnot;
extern void (*ReaffichageFormAnnot)();
void FORM_ANNOT_SEULE();
void FIN_FORM_ANNOT();

void MOD_Aff_Annotation();
// A slot's radio box; the increment keys step the slot (8-bit sum, at most 4).
void CHOIX_ANNOT();
void MOD_CHANGE_ANNOT();
// The slot's text on the on-screen keyboard (at most 120 characters); validation keeps 119,
// without blanks at either end.
void MOD_ANNOTATION_NEW();
void VALIDER_TEXTE_ANNOT_NEW();
void RETOUR_TEXTE_ANNOT_NEW();
void MOD_COULEUR_ANNOTMEM();
void MOD_ANNOT_HORIZONTAL();
// Height of the slot's label, 2..100 %.
void MOD_HAUTEUR_ANNOT();
