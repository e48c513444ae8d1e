// Handlers of the command families that are not built yet: binary set-up, picture and data
// transfers; channel settings; display, chart and paper settings; customer-mode commands. Their
// records are in the table, so headers and arguments are parsed and checked for all of them;
// until each family is built its handlers refuse with error 3 and change nothing (a query then
// answers with empty values). Main loop only.
#include "remote/var_itf.h"

namespace {

void CommandeNonDisponible() {
    if (Erreur_Itf == 0) Erreur_Itf = 3;
    MessRenvoyer[0] = '\0';
    NbMessReponse = 0;
}

}  // namespace


// ---- Set-up, picture and data transfers ----

void EMISRep_READBloc() { CommandeNonDisponible(); }
void EMISRep_READMem() { CommandeNonDisponible(); }
void EMISRep_READSETup() { CommandeNonDisponible(); }
void EMIS_READBloc() { CommandeNonDisponible(); }
void EMIS_READCurren() { CommandeNonDisponible(); }
void EMIS_READCyclique() { CommandeNonDisponible(); }
void EMIS_READMem() { CommandeNonDisponible(); }
void EMIS_READSETup() { CommandeNonDisponible(); }
void EMIS_REP_READCurren() { CommandeNonDisponible(); }
void EMIS_REP_READCyclique() { CommandeNonDisponible(); }
void RECALL_CONF() { CommandeNonDisponible(); }
void RECEP_DEFBLOC() { CommandeNonDisponible(); }
void RECEP_ENV_SETUP() { CommandeNonDisponible(); }
void RECEP_PRINT_BMP() { CommandeNonDisponible(); }
void RECEP_Print_Pict() { CommandeNonDisponible(); }
void RECEP_SENDSETup() { CommandeNonDisponible(); }
void STORE_CONF() { CommandeNonDisponible(); }

// ---- Channel settings ----

void EMISRep_RDC() { CommandeNonDisponible(); }
void EMIS_CALDEC() { CommandeNonDisponible(); }
void EMIS_CHAnnel() { CommandeNonDisponible(); }
void EMIS_FILter() { CommandeNonDisponible(); }
void EMIS_NAMe() { CommandeNonDisponible(); }
void EMIS_OFFAUto() { CommandeNonDisponible(); }
void EMIS_RANGE() { CommandeNonDisponible(); }
void EMIS_RDC() { CommandeNonDisponible(); }
void EMIS_REP_CALDEC() { CommandeNonDisponible(); }
void EMIS_REP_CHAnnel() { CommandeNonDisponible(); }
void EMIS_REP_COEFF() { CommandeNonDisponible(); }
void EMIS_REP_RANGE() { CommandeNonDisponible(); }
void EMIS_REP_THREshold() { CommandeNonDisponible(); }
void EMIS_THREshold() { CommandeNonDisponible(); }
void EMIS_TYPe() { CommandeNonDisponible(); }
void EMIS_TYPe_COUnter() { CommandeNonDisponible(); }
void EMIS_TYPe_FREQ() { CommandeNonDisponible(); }
void EMIS_TYPe_GAUge() { CommandeNonDisponible(); }
void EMIS_TYPe_PT100() { CommandeNonDisponible(); }
void EMIS_TYPe_PT1000() { CommandeNonDisponible(); }
void EMIS_TYPe_PT200() { CommandeNonDisponible(); }
void EMIS_TYPe_PT500() { CommandeNonDisponible(); }
void EMIS_TYPe_SHUNT() { CommandeNonDisponible(); }
void EMIS_TYPe_THErmo() { CommandeNonDisponible(); }
void EMIS_TYPe_VOLtage() { CommandeNonDisponible(); }
void EMIS_UNIT() { CommandeNonDisponible(); }
void ENVOIE_COEF() { CommandeNonDisponible(); }
void ENVOIE_FONCTION() { CommandeNonDisponible(); }
void ENVOIE_FUNCXY() { CommandeNonDisponible(); }
void ENVOIE_UNITFONC() { CommandeNonDisponible(); }
void RECEP_CALDEC() { CommandeNonDisponible(); }
void RECEP_CHAnnel() { CommandeNonDisponible(); }
void RECEP_COEF() { CommandeNonDisponible(); }
void RECEP_COEF_DT() { CommandeNonDisponible(); }
void RECEP_FILter() { CommandeNonDisponible(); }
void RECEP_FONCTION() { CommandeNonDisponible(); }
void RECEP_FUNCXY() { CommandeNonDisponible(); }
void RECEP_NAMe() { CommandeNonDisponible(); }
void RECEP_NBEXT() { CommandeNonDisponible(); }
void RECEP_OFFAUto() { CommandeNonDisponible(); }
void RECEP_RANGE() { CommandeNonDisponible(); }
void RECEP_THREshold() { CommandeNonDisponible(); }
void RECEP_TYPe_COUnter() { CommandeNonDisponible(); }
void RECEP_TYPe_FREQ() { CommandeNonDisponible(); }
void RECEP_TYPe_GAUge() { CommandeNonDisponible(); }
void RECEP_TYPe_PT100() { CommandeNonDisponible(); }
void RECEP_TYPe_PT1000() { CommandeNonDisponible(); }
void RECEP_TYPe_PT200() { CommandeNonDisponible(); }
void RECEP_TYPe_PT500() { CommandeNonDisponible(); }
void RECEP_TYPe_SHUNT() { CommandeNonDisponible(); }
void RECEP_TYPe_THErmo() { CommandeNonDisponible(); }
void RECEP_TYPe_VOLtage() { CommandeNonDisponible(); }
void RECEP_UNIT() { CommandeNonDisponible(); }
void RECEP_UNITFONC() { CommandeNonDisponible(); }
void RECEP_VALEXT() { CommandeNonDisponible(); }
void RECEP_VALIDEXT() { CommandeNonDisponible(); }

// ---- Display, chart and paper settings ----

void EMISRep_MATH() { CommandeNonDisponible(); }
void EMIS_BASESPeed() { CommandeNonDisponible(); }
void EMIS_MATH() { CommandeNonDisponible(); }
void EMIS_MEMSpeed() { CommandeNonDisponible(); }
void EMIS_REARm_SETup() { CommandeNonDisponible(); }
void EMIS_REP_GRID_LENGth() { CommandeNonDisponible(); }
void ENVOIE_ANNOT() { CommandeNonDisponible(); }
void ENVOIE_ANNOT_BMP() { CommandeNonDisponible(); }
void ENVOIE_ANNOTe_TYpe() { CommandeNonDisponible(); }
void ENVOIE_BASESPEED() { CommandeNonDisponible(); }
void ENVOIE_CHART_BOUNDARY() { CommandeNonDisponible(); }
void ENVOIE_CHART_DATE() { CommandeNonDisponible(); }
void ENVOIE_CHART_TITLE() { CommandeNonDisponible(); }
void ENVOIE_COLOR() { CommandeNonDisponible(); }
void ENVOIE_DEFLOG() { CommandeNonDisponible(); }
void ENVOIE_DIRECTPLOT() { CommandeNonDisponible(); }
void ENVOIE_GRATICule() { CommandeNonDisponible(); }
void ENVOIE_GRID() { CommandeNonDisponible(); }
void ENVOIE_GRID_CHANNEL() { CommandeNonDisponible(); }
void ENVOIE_GRID_LENGth() { CommandeNonDisponible(); }
void ENVOIE_GRID_LOG() { CommandeNonDisponible(); }
void ENVOIE_GRID_XY() { CommandeNonDisponible(); }
void ENVOIE_REARm() { CommandeNonDisponible(); }
void ENVOIE_SAVE() { CommandeNonDisponible(); }
void ENVOIE_SAVE_MEM() { CommandeNonDisponible(); }
void ENVOIE_SCREEN_RUN() { CommandeNonDisponible(); }
void ENVOIE_SCREEN_TIMEBASE() { CommandeNonDisponible(); }
void ENVOIE_SPEED() { CommandeNonDisponible(); }
void ENVOIE_TEXTSpeed() { CommandeNonDisponible(); }
void LANCER_PAGE() { CommandeNonDisponible(); }
void LANCER_SCREEN_FT() { CommandeNonDisponible(); }
void LANCER_SCREEN_SCOPE() { CommandeNonDisponible(); }
void LANCER_SCREEN_XY() { CommandeNonDisponible(); }
void RECEP_ANNOT() { CommandeNonDisponible(); }
void RECEP_ANNOT_BMP() { CommandeNonDisponible(); }
void RECEP_ANNOTe_TYpe() { CommandeNonDisponible(); }
void RECEP_BASESPEED() { CommandeNonDisponible(); }
void RECEP_BASESPeed_NONe() { CommandeNonDisponible(); }
void RECEP_CAPTION() { CommandeNonDisponible(); }
void RECEP_CHART_BOUNDARY() { CommandeNonDisponible(); }
void RECEP_CHART_DATE() { CommandeNonDisponible(); }
void RECEP_CHART_TITLE() { CommandeNonDisponible(); }
void RECEP_COLOR() { CommandeNonDisponible(); }
void RECEP_DEFLOG() { CommandeNonDisponible(); }
void RECEP_DIRECTPLOT() { CommandeNonDisponible(); }
void RECEP_GRATICule() { CommandeNonDisponible(); }
void RECEP_GRID() { CommandeNonDisponible(); }
void RECEP_GRID_CHANNEL() { CommandeNonDisponible(); }
void RECEP_GRID_LENGth() { CommandeNonDisponible(); }
void RECEP_GRID_LOG() { CommandeNonDisponible(); }
void RECEP_GRID_XY() { CommandeNonDisponible(); }
void RECEP_MATH() { CommandeNonDisponible(); }
void RECEP_MATHDEF() { CommandeNonDisponible(); }
void RECEP_MEMSpeed() { CommandeNonDisponible(); }
void RECEP_MEMSpeed_EXT() { CommandeNonDisponible(); }
void RECEP_REARm() { CommandeNonDisponible(); }
void RECEP_REARm_SETup() { CommandeNonDisponible(); }
void RECEP_SAVE() { CommandeNonDisponible(); }
void RECEP_SAVE_MEM() { CommandeNonDisponible(); }
void RECEP_SCREEN_RUN() { CommandeNonDisponible(); }
void RECEP_SCREEN_TIMEBASE() { CommandeNonDisponible(); }
void RECEP_SPEED() { CommandeNonDisponible(); }
void RECEP_SPEED_EXT() { CommandeNonDisponible(); }
void RECEP_SPEED_LOGEXT() { CommandeNonDisponible(); }
void RECEP_TEXTSPEED_EXT() { CommandeNonDisponible(); }
void RECEP_TEXTSpeed() { CommandeNonDisponible(); }
void RECEP_WRIte() { CommandeNonDisponible(); }
void RECUP_PAGE() { CommandeNonDisponible(); }
void RECUP_SCREEN() { CommandeNonDisponible(); }
void RECUP_SCREEN_FT() { CommandeNonDisponible(); }

// ---- Customer-mode commands ----

void EMIS_REP_HARDcopy() { CommandeNonDisponible(); }
void ENVOIE_HARDcopy() { CommandeNonDisponible(); }
void RECEP_BANC() { CommandeNonDisponible(); }
void RECEP_ENRMEMOIRE() { CommandeNonDisponible(); }
void RECEP_ENRPAPIER() { CommandeNonDisponible(); }
void RECEP_FREEZE() { CommandeNonDisponible(); }
void RECEP_GRID_LINE() { CommandeNonDisponible(); }
void RECEP_HARDcopy() { CommandeNonDisponible(); }
void RECEP_LINE() { CommandeNonDisponible(); }
void RECEP_MARQ() { CommandeNonDisponible(); }
void RECEP_NAMEFILE() { CommandeNonDisponible(); }
void RECEP_NOMLOG() { CommandeNonDisponible(); }
void RECEP_POSLOG() { CommandeNonDisponible(); }
void RECEP_TEXT() { CommandeNonDisponible(); }
void RECEP_TXTMar() { CommandeNonDisponible(); }
