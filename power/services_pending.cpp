// Power-analysis services: pending bodies. Each records its call and gives the neutral result
// (empty text, zero, false) until the analysis code replaces it.
#include "power/services.h"

#include "platform/calllog.h"

void COHER_EPA() { NoteCall("COHER_EPA"); }
void RESET_CONFIG_EPA_TOTAL() { NoteCall("RESET_CONFIG_EPA_TOTAL"); }
void INIT_COEF_EPA_PARTIEL() { NoteCall("INIT_COEF_EPA_PARTIEL"); }
uint8_t NOMBRE_VOIE_RESTANTE_EPA() { NoteCall("NOMBRE_VOIE_RESTANTE_EPA"); return 0; }
char NUM_EPA_TENSION(char, char) { NoteCall("NUM_EPA_TENSION"); return 0; }
char NUM_EPA_COURANT(char, char) { NoteCall("NUM_EPA_COURANT"); return 0; }
char TEST_CONF_EPA() { NoteCall("TEST_CONF_EPA"); return 0; }
void CONF_EPA() { NoteCall("CONF_EPA"); }

void CHARGE_EPA() { NoteCall("CHARGE_EPA"); }
void FFT_EPA() { NoteCall("FFT_EPA"); }
void TRANS_FICHIER_HARM() { NoteCall("TRANS_FICHIER_HARM"); }

void CALCUL_INST_EPA(char) { NoteCall("CALCUL_INST_EPA"); }
void CALCUL_MINMAX_EPA(float* min, float* max, char) {
    NoteCall("CALCUL_MINMAX_EPA");
    if (min) *min = 0.0f;
    if (max) *max = 0.0f;
}
void CALCUL_NOM_PARAM(char* buf, char, char, char) { NoteCall("CALCUL_NOM_PARAM"); if (buf) buf[0] = '\0'; }
void CAL_MESSAGE_INST_EPA(char* buf, char) { NoteCall("CAL_MESSAGE_INST_EPA"); if (buf) buf[0] = '\0'; }
void MESSAGE_INS_EPA(char* buf, char, float, char) { NoteCall("MESSAGE_INS_EPA"); if (buf) buf[0] = '\0'; }
void MESSAGE_INS_EPA_SANSUNITE(char* buf, char, float, char) {
    NoteCall("MESSAGE_INS_EPA_SANSUNITE");
    if (buf) buf[0] = '\0';
}
void MESSAGE_EPA_COMPRESSER(char* buf, char, float, char) {
    NoteCall("MESSAGE_EPA_COMPRESSER");
    if (buf) buf[0] = '\0';
}
void MODIF_ZOOM_EPA(float, char) { NoteCall("MODIF_ZOOM_EPA"); }
bool Recup_Vrai_Voie_Courante() { NoteCall("Recup_Vrai_Voie_Courante"); return false; }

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
