// Quick channel form over the graph (settings/form_entree.cpp): its rows and step handlers.
// Main thread.
#pragma once

#include "ui/rectangle.h"

extern tRectangle RectFormEntree;   // where the form's rows are laid out

// Step of a press: VariableIncDec times the repeat count, bounded to ±50.
int PAS_FORM_ENTREE();
// Rows of the form for a channel: 13 with one band, else 15; 6 more for the coefficients.
int LIGNES_FORM_ENTREE(int ch);
void NEW_APPEL_CURSEUR_Y();
void MOD_RANGE_ENTREE();
void MOD_ZERO_ENTREE();
void MOD_POSITION_ENTREE();
void MOD_COEFF_A();
void MOD_COEFF_B();
void APPEL_MODIF_RANGE_V();
void APPEL_MODIF_ZERO_V();
void MOD_ENTREE_FORM();
void FIN_MOD_ENTREE_FORM();
void ZOOM_EPA_MIN_GRA();
void ZOOM_EPA_MAX_GRA();
