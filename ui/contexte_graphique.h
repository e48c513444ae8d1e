// The graph-page context shared by the screen composition and the chart pages: which graph page
// is up, the kind of chart and which of its parts are valid.
#pragma once

enum : char { cPG_Rien = 0, cPG_TR = 1, cPG_TR_EPA_inutile = 2, cPG_Acqu = 3, cPG_Sortie = 4,
              cPG_VISU_GABARIT = 5 };
// tContexteGraphique::TypeGraphe: live chart or memory chart.
enum : char { cGrapheNormal = 0, cGrapheMem = 1 };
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
