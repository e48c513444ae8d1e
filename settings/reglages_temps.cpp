// The time settings' setters: memory sample period, secondary file period and the live chart's
// time per division, with the derivation of their values in force. Main thread; the chart feed
// reads Vrai_Base_De_Temps_Scope under its pause (tPauseFeed), taken by the chart's restart.
#include "settings/reglages_temps.h"

#include "acquisition/lancement_memoire.h"
#include "core/config_store.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "power/epa_tables.h"
#include "settings/services.h"
#include "storage/enreg_direct.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/zones.h"

namespace {

// A time-base code this far off the table is no code at all: the chart takes its fastest base
// (a code just past the table takes the slowest).
constexpr int32_t cCodeHorsTable = 70;

bool CodeDeTable(tTemps code) { return code >= c1usec && code <= c1Heure; }

int32_t EtatAcquisition() { return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED); }

// The record window shows the sample periods: redrawn when it is the window on screen.
void RedessinerFenetreEnreg() {
    if (ContexteIHM.TypeIHM == cIHMDeclench) MOD_DECLENCHEMENT();
}

void FinMemoire(tSuiteReglage suite) {
    CALCUL_ECHANTILLON();
    if (suite != cReglageSauve) return;
    SAUVE_GLOBAL();
    RedessinerFenetreEnreg();
}

// Fastest time base the chart can take now.
int32_t BaseDeTempsMin() {
    int32_t m = c100usec;
    if (EtatAcquisition() != cAcquisTransArret || ValiditeAcquDirectDisque.load(std::memory_order_relaxed) == 1 ||
        ContexteGraphique.PageGraphique == cPG_Acqu)
        m = c100msec;
    if (Config.Valid_Epa_1000 != 0) m = c2msec;
    if (Emulation == 1) m = c20msec;
    return m;
}

}  // namespace

// ---- Memory sample period ----

bool REGLER_ECHANT_REC(tTemps code, tSuiteReglage suite) {
    if (!CodeDeTable(code)) return false;
    Config.EchantREC = code;
    FinMemoire(suite);
    return true;
}

void REGLER_HORLOGE_REC_EXT(char externe, tSuiteReglage suite) {
    Config.HorlogeRECExt = externe != 0 ? 1 : 0;
    FinMemoire(suite);
}

bool REGLER_ECHANT_REC_EPA(tTemps code, tSuiteReglage suite) {
    if (!CodeDeTable(code)) return false;
    Config.EchantREC_EPA = code;
    FinMemoire(suite);
    return true;
}

// ---- Secondary file period ----

bool REGLER_ECHAN_FIC_PLUS(tTemps code, tSuiteReglage suite) {
    if (code < c200usec || code > c10min) return false;
    Config.EchanFicPlus = code;
    FinMemoire(suite);
    return true;
}

// ---- Live chart time per division ----

bool REGLER_BASE_DE_TEMPS_SCOPE(tTemps code, tSuiteReglage suite) {
    if (!CodeDeTable(code)) return false;
    Config.BaseDeTempsScope = code;
    Vrai_Base_De_Temps_Scope = code;
    BORNER_BASE_DE_TEMPS_SCOPE();
    if (suite != cReglageSauve) return true;
    SAUVE_GLOBAL();   // in the file before the screen shows the new time base
    if (ContexteIHM.TypeIHM == cIHMGraphique && ContexteGraphique.PageGraphique == cPG_Acqu)
        MOD_VITECRAN_ACQU();
    else
        MOD_VITESSE_RETICULE();
    return true;
}

void DERIVER_BASE_DE_TEMPS_SCOPE() {
    int32_t code = Config.BaseDeTempsScope;
    if (Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR &&
        ContexteGraphique.TypeGraphe == cGrapheNormal) {
        const float f = Freq_Epa[0];
        code = f > 400 ? c2msec : f > 200 ? c5msec : f > 100 ? c10msec : c20msec;
    } else if ((__atomic_load_n(&ConfBase.EtatTracer, __ATOMIC_RELAXED) != cTracer_Arret ||
                EtatAcquisition() != cAcquisTransArret) &&
               code < c100msec) {
        code = c100msec;
    }
    Vrai_Base_De_Temps_Scope = code;
}

void BORNER_BASE_DE_TEMPS_SCOPE() {
    const int32_t m = BaseDeTempsMin();
    int32_t& code = Vrai_Base_De_Temps_Scope;
    if (code >= cCodeHorsTable)
        code = m;
    else if (code > c1Heure)
        code = c1Heure;
    else if (code < m)
        code = m;
}

void GARDER_BASE_DE_TEMPS_SCOPE() {
    Config.BaseDeTempsScope = static_cast<tTemps>(Vrai_Base_De_Temps_Scope);
    SAUVE_CONFIG(&Config.BaseDeTempsScope, sizeof Config.BaseDeTempsScope);
}
