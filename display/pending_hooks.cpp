// Pending bodies of the chart entries the ticks and the main loop call. T_GRAPHIQUE only sets
// the page kind and key context of the graph page until the graph page exists.
#include "display/loop_hooks.h"
#include "platform/calllog.h"
#include "ui/contexte_ihm.h"

tOn_Off_7381_1 OnOffGraOk = {};
double Origine_Fenetre = 0.0;
double Duree_Fenetre = cMaxFenetre;

void SAUVE_DATA_CYCLIQUE() {}
void CALCUL_XY_TEMPS_REEL() {}
void FIN_BORNES() {}
void CAL_MINMAX_VOIE() {}
void AFF_CYCLIQUE() {}
void T_GRAPHIQUE() {
    NoteCall("T_GRAPHIQUE");
    ContexteIHM.TypeIHM = cIHMGraphique;
    ContexteIHM.Contexte_Touche = cTch_Graphique;
}
void AFF_GRA_TEXTE() { NoteCall("AFF_GRA_TEXTE"); }
