// Power-analysis services: pending bodies. Each records its call and gives the neutral result
// (empty text, zero, false) until the analysis code replaces it.
#include "power/services.h"

#include "platform/calllog.h"

char TEST_CONF_EPA() { NoteCall("TEST_CONF_EPA"); return 0; }
void CONF_EPA() { NoteCall("CONF_EPA"); }
__attribute__((weak)) void MOD_TENSION_NOM() { NoteCall("MOD_TENSION_NOM"); }

void MODIF_ZOOM_EPA(float, char) { NoteCall("MODIF_ZOOM_EPA"); }

void DEMARRE_FOND_EPA() { NoteCall("DEMARRE_FOND_EPA"); }
void INIT_DEMARR_GRA_EPA() { NoteCall("INIT_DEMARR_GRA_EPA"); }
void AFF_GRA_EPA() { NoteCall("AFF_GRA_EPA"); }
void AFF_BAR_GRAPHE_EPA() { NoteCall("AFF_BAR_GRAPHE_EPA"); }
void AFF_STATUS_EPA() { NoteCall("AFF_STATUS_EPA"); }
void MENU_EPA_TEMPS_REEL() { NoteCall("MENU_EPA_TEMPS_REEL"); }
void MENU_GRAPHIQUE_EPA() { NoteCall("MENU_GRAPHIQUE_EPA"); }
void FORM_SCOPE_EPA() { NoteCall("FORM_SCOPE_EPA"); }
void TESTER_SOURIS_BARGRA_EPA() { NoteCall("TESTER_SOURIS_BARGRA_EPA"); }
tOn_Off_7381_1 RECUP_ONOFF_SCOPE_EPA() { NoteCall("RECUP_ONOFF_SCOPE_EPA"); return tOn_Off_7381_1{}; }

void AFFICH_GRAPH_EPA() { NoteCall("AFFICH_GRAPH_EPA"); }
char TEST_BlocEPA() { NoteCall("TEST_BlocEPA"); return 0; }
