// Text page: a full-screen grid of multimeter cells, one per channel on plus one for the logic
// inputs, each with its name, short label, value and a min/max mini bar; its settings pop-up.
// Main thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"
#include "ui/rectangle.h"

extern tOn_Off_7381_1 OnOffTexteDMM;     // the channels listed
extern int NombreTotal;                  // cells
extern int NombreDeColonneTXT;           // 1..4
extern int NombreDeLigneMaxTXT;          // rows of the default layout
extern int HauteurTexteGraphique;        // cell height
extern int InterLigneX, InterLigneY;     // gaps between cells
extern int PoliceTXT_NOM;                // name font
// Shared with the power-analysis page (power/epa_ecrans.h): cell width LargeurTexteGraphique,
// cells per column NombreEntPremiereColonne, grid origin DemarrageTexteGraphiqueX/Y, value row
// offset CursYTTXT and value font PoliceTXT. Blocage_Fenetre_Cyclique is in display/graphe_page.h.

// Grid of nbCells cells: columns, cells per column, cell size, origin, gaps, fonts, value offset.
void DISPOSITION_PAGE_TEXTE(int nbCells);

// Text page of channel values.
void AFF_GRA_TEXTE();
void REECRIRE_VALEUR_VOIE_TOT();
void ECR_VALEUR_VOIE_TOT();
void AFF_VALEUR_VOIE_TOT();
void APPEL_VOIE_TEXTE();
void APPEL_MODIF_VOIE_TEXTE();
void MODIF_PAGE_TEXTE();
void CHANGE_FILTRE_DMM();
// Rectangle of the settings pop-up (valid while it is open).
extern tRectangle RectModifTexte;
