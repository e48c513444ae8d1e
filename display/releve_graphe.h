// What the chart last drew as text along its time axis and in the cursor readout: the time
// strip's labels with their place, the time-per-division text, the cursor times and the values
// shown at each cursor. Kept as drawn (not recomputed) so that the status file reports what the
// operator reads. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/texte_status.h"

constexpr int cNbReleveEtiquettes = 64;
constexpr int cNbReleveValeurs = 16;

struct tReleveGraphe {
    // Time strip labels: centre column from the chart's left edge (before the label is kept
    // inside the strip), the drawn text's first column and width on the screen, and the text;
    // then the time-per-division text's first column and width.
    int NbEtiquettes = 0;
    short EtiquetteX[cNbReleveEtiquettes] = {};
    short EtiquetteDebut[cNbReleveEtiquettes] = {};
    short EtiquetteLargeur[cNbReleveEtiquettes] = {};
    short DebutTempsDivision = 0, LargeurTempsDivision = 0;
    char Etiquette[cNbReleveEtiquettes][24] = {};
    char TempsDivision[48] = "";
    // Readout panel: header times of both cursors, then per listed channel the two value texts
    // and their difference.
    char TempsCurseur[2][32] = {};
    int NbValeurs = 0;
    uint8_t Voie[cNbReleveValeurs] = {};
    char Valeur[cNbReleveValeurs][3][40] = {};
    // The XY plot's X-axis labels: column from the plot's left edge and text.
    int NbEtiquettesXY = 0;
    short EtiquetteXYX[cNbReleveEtiquettes] = {};
    char EtiquetteXY[cNbReleveEtiquettes][24] = {};
    // The spectrum window's amplitude labels, top to bottom.
    int NbEtiquettesFFT = 0;
    char EtiquetteFFT[cNbReleveEtiquettes][24] = {};
};

extern tReleveGraphe ReleveGraphe;

void RELEVE_ETIQUETTES_RAZ();
void RELEVE_ETIQUETTE(int x, int debut, int largeur, const char* texte);
void RELEVE_TEMPS_DIVISION(const char* texte, int debut, int largeur);
void RELEVE_CURSEURS_RAZ();
void RELEVE_TEMPS_CURSEUR(int i, const char* texte);
void RELEVE_VALEURS_CURSEUR(int voie, const char* v1, const char* v2, const char* ecart);
void RELEVE_ETIQUETTES_XY_RAZ();
void RELEVE_ETIQUETTE_XY(int x, const char* texte);
void RELEVE_ETIQUETTES_FFT_RAZ();
void RELEVE_ETIQUETTE_FFT(const char* texte);
// The status file's lines: graphe_etiquettes=x,first,width:text|..., graphe_bdt=text,
// graphe_bdt_place=first,width, curseur_temps=t1|t2,
// curseur_valeurs=channel:v1|v2|difference;..., xy_etiquettes=x:text|..., fft_etiquettes=text|...; appended
// by the display's provider.
void RELEVE_LIGNES_STATUT(tTexteStatus& t);
