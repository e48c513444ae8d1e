// Colour menu helpers (a colour edited in percent of each channel) and small 3D drawings.
// Main loop thread.
#pragma once

#include <cstdint>

extern uint32_t* CouleurIHM;        // colour word being edited
extern uint32_t CouleurIHMCourante; // working copy
extern uint32_t* SavCoulIHM;        // where the result goes
// 0..100; a step below 0 wraps past 200 and MOD_COUL brings it back to 0.
extern unsigned char PourCentBleu, PourCentVert, PourCentRouge;

// Percents of the working colour's channel levels.
void CALCUL_POURCENT_COULEUR();
// Title of the colour line (M_Couleur) into text.
const char* TITRE_COULEUR();
// Clamps the percents (above 200 -> 0, then above 100 -> 100) and writes the channel levels
// into the working colour; Auto_Repeat = 1.
void MOD_COUL();
// Copies the working colour to its destination.
void MOD_RETOURCOULEUR();
// Colour picker window on *SavCoulIHM; ProcFINIHM runs when it closes.
void CALCUL_COULEUR_IHM();
// Swatch: 10 wide blanks in the edited colour, one in the background colour.
void AFF_COULEUR();
// Empty operations kept for their callers.
void COPIER_NOM_PNG();
void RETOUR_COULEUR();

void RECTANGLE_3D(int x, int y, int l, int h, int r, int style);
void OMBRE_3D(int x0, int y0, int x1, int y1);
// Polyline of signed byte pairs relative to the text cursor, ended by a pair 0, 0.
void AFF_DESSIN(const signed char* points);
extern uint32_t CoulOmbre, CoulLum;
