// Print form of the graph pages: a trace of the memory on the built-in recorder, or a capture
// of the screen printed on the default printer of the system's printing service, with its
// margins; the printer set-up tool; the "plot in progress" window of a memory trace.
// Main thread.
#pragma once

#include <cstddef>


// Margin fields shown; the printer set-up tool was launched.
extern char Aff_Marge;
extern char OnVienDelancerconfig;
// Samples per millimetre of the memory print scales (Config.Echelle_Papier indexes it).
extern const int TabEchellePapier[13];

// Soft-key action of the graph pages: captures the screen, then opens the form.
void FORM_PRINT();
void MOD_IMPRIMANTE_EXTERNE(int x, int y, int l);
void MOD_IMPRIMANTE_INTERNE(int x, int y, int l);
void LANCE_Impression();
void ARRET_IMPRIMANTE();
void CHANGER_IMPRIMANTE();

// Control callbacks.
void MOD_CHOIX_IMPRIMANTE();
void MOD_MARGE_GAUCHE();
void MOD_MARGE_DROIT();
void MOD_MARGE_HAUT();
void MOD_MARGE_BAS();
// new = (old + step) mod 256; 101..255 (a step below zero) gives 0, 11..100 gives 10.
char REGLE_MARGE(char old, int step);
void CHANGER_BORNE();
void MOD_PAPIER_A4();
void MOD_TYPE_ECHELLE();
void RETOUR_TYPE_ECHELLE_PRINTER();
void CHANGE_RETICULE_PAPIER_GRA();
void CHANGE_RETIC_FIN_PAPIER_GRA();
void CHANGE_TYPE_XY_200();
void CHANGE_TYPE_XY_250();
void CHANGE_BORNE_PAPIER_GRA();

// Scale text ("%d/mm") of scale s.
void CALCUL_ECHELLE_PAPIER(char* text, size_t size, int s);
// Paper length of n samples at perMm samples per millimetre: "< 1 cm", "%2.2f cm", "%2.2f m" or
// "> 100 m".
void TEXTE_LONGUEUR_PAPIER(char* text, size_t size, double n, int perMm);
// Scale text and the paper length of the samples on the graph, joined by a long double arrow
// (a UTF-8 text behind the 0xB6 marker).
void CALCUL_MESSAGE_ECHELLE(char* text, size_t size, int s);

// Model name of the printing service's default printer; false when there is none (no
// destination, no default, no PPD).
bool NOM_MODELE_IMPRIMANTE(char* text, size_t size);

// Shows the "printing in progress" window (TexteTauxMem holds its progress line).
void FEN_IMPRESSION_EN_COURS();
// True while that window is up (its cancel key is the current control table's).
bool FENETRE_IMPRESSION_AFFICHEE();
// Redraws the window with the progress line of TexteTauxMem; nothing when the window is not up.
void AFF_TAUX_FENETRE_IMPRESSION();
// Builds the print file of the memory page and sends it to the external printer.
void CREATION_FICHIER_PRINTER();
void ImpressionFtVKR();
