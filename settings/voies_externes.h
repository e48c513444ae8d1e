// External channels page, source list and the channel window's section of an external channel.
// Main thread.
#pragma once

#include <cstddef>

#include "ui/rectangle.h"

// External channel (0..23) whose source is being chosen.
extern char NumfictifIHM;
// Window of the page.
extern tRectangle RectFenetreExterne;

// Source label of external channel i ("Function F A", "Remote Mode", ...).
void TEXTE_SOURCE_EXTERNE(char* text, size_t size, int i);
// Source values the list offers (0, 1, then 2 and 3 with their options); their count.
int SOURCES_EXTERNE_OFFERTES(char* values);
// Row layout of n channels: one column up to 16, else two (the first holding n / 2 rows).
struct tLignesExternes {
    int Colonnes, Premiere;
    int X[2];
};
tLignesExternes LIGNES_EXTERNES(int n, int xStatus, int xFenetre, int h, int hPetit);

void T_FENETRE_EXTERNE();
void T_FENETRE_EXTERNE_RECUP();
void CALCUL_FENETRE_EXTERNE();
void MODIF_VALIDITE_VOIE_EXTERNE();
void MODIF_NUM_VOIE_EXTERNE();
void MOD_V_EXT();
void MODIF_CHG_FICTIF();
void MODIF_TYPE_ENTREE_FICTIVE();
