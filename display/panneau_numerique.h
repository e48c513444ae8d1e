// Channel values on the graph page: the numeric panel above the chart, and the names and values
// written inside the chart next to each band (zone 5, blended onto the screen image when it is
// composed). Main thread.
#pragma once

#include <cstdint>

#include "core/type.h"
#include "ui/rectangle.h"

extern tRectangle RectNumerique;             // the panel above the chart
extern int NbColonneDMM;                     // its columns (2..4)
extern tRectangle Rect_DMM_RETICULE;         // area of zone 5 to blend (L = 0: nothing)
extern uint16_t PositionEcriture[NB_VOIE];   // lines already written in each band
extern int RalentirDMM;                      // pacing of AFF_DMM_GRAPHIQUE(1)
// The lines of text written inside a horizontal chart since its texts were last cleared (names,
// values): the boxes a window over the chart keeps clear of.
constexpr int cMaxLignesReticule = 128;
extern tRectangle LignesDansReticule[cMaxLignesReticule];
extern int NbLignesDansReticule;

// Panel height for the current settings (0 unless the panel is shown above the chart).
int CAL_AFF_NUMERIQUE();
void INIT_AFF_NUMERIQUE();
void AFFICHE_FENETRE_DMM();
void VRAI_AFFICHE_FENETRE_DMM(uint8_t draw);
// Periodic entry: with paced = 1 only every 4th call acts.
void AFF_DMM_GRAPHIQUE(char paced);
void AFF_NOM_DANS_RETICULE();
void AFF_DMM_DANS_RETICULE();
void RAZ_DMM_RETICULE();
// The panel drawn unpaced within a redraw of the chart: the caller's zone, font, colours and
// text position are left as they were.
void AFF_DMM_REDESSIN();
// On freezing: the values inside the chart give way to the channel names at once (the caller's
// zone, font, colours and text position are left as they were).
void NOMS_DANS_RETICULE_FIGE();
// Writes a text in the next line of the band of `channel` (horizontal or vertical chart).
void ECR_TEXTE_DANS_RETICULE(char* text, uint8_t channel);
void ECR_TEXTE_INTERNE_RETICULE();
