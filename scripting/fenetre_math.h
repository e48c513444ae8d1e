// Measurement window over the time chart (floating or as a strip of cells), its settings form
// and the CSV log of the results. Main thread.
#pragma once

#include <string>

// The floating window's place in a fresh set-up: until it is dragged, it goes below the chart's
// readouts it would cover.
constexpr short cFenetreMathXDepart = 20, cFenetreMathYDepart = 100;

// Cell width of the strip (menu column start / 6).
extern int LargeurMath;
// Trimmed result texts of the last log line.
extern char SauveMessMath[6][20];
// Tag (line + 1) of the form line whose channel or function is being chosen.
extern char ParamFct_MathIHM;
// The window is being dragged / its form is open (drawn with its handles).
extern bool DeplacementMath;
extern bool FormMathOuvert;
// The floating window's lines as last drawn.
extern char LignesMathDessinees[6][64];
// Pointer position stored by the drag.
extern int DernierXMath, DernierYMath;

// Line p of the floating window; sized with "1.2345 " and the unit when it has no result.
std::string LIGNE_MATH(int p, bool pourLaTaille);
// One cell of the strip.
void AFF_PARA(char p);
// Drag step (pointer at PositionSourisX, PositionSourisY).
void APPEL_FENETRE_MATH_DEPLACE();

// ---- Settings form and its actions ----
void FORM_MATH();
void MOD_VALIDITE_MATH();
void MOD_ENTREE_CALCUL();
void M_VOID_FCT_MATH_RETOUR();
void MOD_PARAM_CALCUL();
void M_RETOUR_FCT_MATH();
void MOD_CHOIX_POLICE_MATH();
void CHANGE_MATH_OPACITE();
void REAFFICHAGE_TOTAL_FORM_MATH();
// Count of lines and font size steps (+1 / -1), kept within 1..6 and 10..30.
void PAS_NOMBRE_CALCUL(int pas);
void PAS_POLICE_MATH(int pas);

// ---- Log ----
// "/var/ftp/HD/" + NomFileMath + ".csv".
std::string MESS_FILE_MATH();
void RESET_FILE_MATH();
void SEE_FILE_MATH();
