// Pending bodies of the chart entries the ticks and the main loop call (the live XY plot, the
// scale-bound bitmap, the bargraph minima and the text page), the shown channel set and the
// memory window.
#include "display/loop_hooks.h"
#include "platform/calllog.h"

tOn_Off_7381_1 OnOffGraOk = {};
double Origine_Fenetre = 0.0;
double Duree_Fenetre = cMaxFenetre;

void CALCUL_XY_TEMPS_REEL() {}
void FIN_BORNES() {}
void CAL_MINMAX_VOIE() {}
void AFF_GRA_TEXTE() { NoteCall("AFF_GRA_TEXTE"); }
