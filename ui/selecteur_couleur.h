// Colour picker (opened by CALCUL_COULEUR_IHM, ui/menu_couleur.h): its window, its parts and
// their touch handlers. Main thread.
#pragma once

#include <cstdint>

#include "ui/rectangle.h"

// The window, 600 x 500 centred on the screen.
extern tRectangle RectFenetreCouleur;

// Places of the picker's parts inside RectFenetreCouleur.
struct tGeometrieCouleur {
  tRectangle Champ;        // green (across) - blue (down) field, 300 x 300
  tRectangle Bande;        // red strip (down), 300 high
  tRectangle Temoin;       // swatch of the working colour
  tRectangle Presets[16];  // preset squares, two rows of eight
  tRectangle Retour;       // "Retour" button
};
tGeometrieCouleur GEOMETRIE_COULEUR();
// Preset k: InitColor[k], black for the sixteenth.
uint32_t COULEUR_PRESET(int index);
// Height of the marker picture.
int HAUTEUR_MARQUEUR_COULEUR();

void CALCUL_INTERNE_COULEUR_IHM();
void FENETRE_COULEUR(const tRectangle& r);
void FENETRE_ROUGE(const tRectangle& r);
void MODIF_COULEUR();
void MODIF_COULEUR_ROUGE();
void MODIF_COULEUR_I();
void FIN_FORM_COULEUR();
