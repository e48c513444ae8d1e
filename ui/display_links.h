// What the screen composition and the raw chart primitives use of the chart pages and of the
// other windows: the graph-page context, chart write-line state, and the overlays laid on the
// composed image; the base menu bar and the pop-ups have their own files.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/fenetres.h"
#include "ui/message_types.h"

// ---- Graph-page context ----

enum : char { cPG_Rien = 0, cPG_TR = 1, cPG_TR_EPA_inutile = 2, cPG_Acqu = 3, cPG_Sortie = 4,
              cPG_VISU_GABARIT = 5 };
struct tContexteGraphique {
  char ModeVisuLCD;   // cVisuFt 0, cVisuXY 1, cVisuTexte 2, cVisuFFT 3
  char PageGraphique; // cPG_*
  char TypeFT;
  char TypeGraphe;    // cGrapheNormal, cGrapheMem
  char TypeAffichageMemoire;
  char ValiditeAffichage;
  char ValiditeScrollBar;
  char ValiditeFFT;
  char FreezeEcran;
};
extern tContexteGraphique ContexteGraphique;

// ---- Chart write line (raw chart primitives) ----

extern uint16_t LigneScroll;      // current pixel line of the chart
extern char VerticScroll;         // 1: vertical chart
extern char DefilementReticule;   // 1: write-line style (draw into zone 1)
extern short HauteurGraphTot;     // chart height in pixels
extern short Hauteur_Num;         // height of the numeric panel above the chart

// ---- Overlays laid on zone 1 when a rectangle is presented, in this order ----

void AFFICHAGE_LIGNE_POINTILLEE();  // dotted memory-view progress line
void ECR_ZONE_CURSEUR();            // measurement cursors (zone 4)
void AFFICH_FFT();                  // spectrum (zone 9)
// The bar or the column top lies in the zone (a put elsewhere need not redraw the bar).
bool MENU_BASE_DANS_ZONE(int X, int Y, int L, int H);

// ---- Pop-up windows (ui/fenetres.h) and pages called by the screen capture ----

// Page redraws used as return procedures.
void DESSINE_IHM();
void T_MODE();
// Closes the open script radio list (selection 0, area restored, end procedure, texts freed).
void FERMER_LISTE_RADIO_SCRIPT();
// Procedure the colour and logo choices return to.
extern void (*LeRetourMenu)();
