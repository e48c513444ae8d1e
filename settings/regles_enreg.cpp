// Record set-up rules and file length, as the record window, the file writer and the paper
// title block use them. Main thread.
#include "settings/regles_enreg.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "display/temps_textes.h"
#include "storage/enreg_direct.h"
#include "storage/services.h"
#include "ui/message_text.h"
#include "ui/messages.h"

int64_t EsLibre;

namespace {

constexpr char cDepartTrigger = 1;
constexpr char cDepartAutomatique = 3;
constexpr char cArretAutomatique = 0;

// Multiplier of a length unit: thousands, millions, thousand millions of samples.
double Multiplicateur(char unit) {
    return unit == 0 ? 1e3 : unit == 1 ? 1e6 : 1e9;
}

char LettreUnite(char unit) { return unit == 0 ? 'k' : unit == 1 ? 'M' : 'G'; }

}  // namespace

bool VALID_PRE_TRIGGER() {
    return Config.ModeAcqui != 0 && Config.TrigDepart.Type == cDepartTrigger &&
           (Config.ValidGabarit == 1 || Config.ModeFichier == 1 ||
            Config.TrigArret.Type == cArretAutomatique);
}

int32_t CALCUL_VRAI_PRE_TRIGGER() {
    return VALID_PRE_TRIGGER() ? static_cast<int32_t>(Config.PreTriggerFile * 100u) : 0;
}

bool VALID_INHIB() {
    return Config.DeclenTrigger >= 1 && Config.ModeAcqui != 0 && Config.ModeFichier != 1 &&
           Config.ValidGabarit != 1 && Config.TrigArret.Type == cArretAutomatique &&
           Config.TrigDepart.Type != cDepartAutomatique;
}

uint8_t VALID_FICHIER_SUP() {
    if (Config.Valid_Epa_1000 == 1) return 0;
    return Config.ValidEchanFicPlus == 1 ? 2 : 1;
}

bool VALIDITE_ECHANT_MIXTE() {
    return Config.ModePapier == 0 && Config.VitessePrinc > VitesseMaxPossible;
}

double VRAI_LIMIT_FILE() {
    const double limite = Config.LongLimitFile;
    if (Config.UniteLimitFile != 0) return limite;
    const bool declenche = Config.TrigDepart.Type == cDepartTrigger &&
                           (Config.Valid_Epa_1000 != 1 || ValiditeTrigEPA != 0);
    if (!declenche) return limite;
    // Both in thousands of samples; the pre-trigger's tenth kept exact.
    const double preTrigger = static_cast<double>(Config.PreTriggerFile) / 10.0;
    return limite * 10.0 > static_cast<double>(Config.PreTriggerFile) ? limite : preTrigger;
}

int64_t VRAI_LONGUEUR_FICHIER() {
    double l = VRAI_LIMIT_FILE() * 1000.0 * (NombreVoieFloppy > 0 ? NombreVoieFloppy : 1);
    if (Config.UniteLimitFile == 1) l *= 1000.0;
    if (Config.UniteLimitFile == 2) l *= 1e6;
    if (Config.LimitTotalFile == 1) l = 9999999827968.0;
    const int64_t f = ESPACE_LIBRE(Config.AppelDriveRECTempsReel) / 2;
    EsLibre = f;
    // The limit as a single-precision value against the free samples, exact when they are
    // the smaller.
    const double lf = static_cast<double>(static_cast<float>(l));
    if (static_cast<double>(f) <= lf) return f;
    return static_cast<int64_t>(lf);
}

float CALCUL_RECAP_LONGFICHIER_0(char* text, char unit, float value1, float value2) {
    if (Config.HorlogeRECExt == 1) {
        if (text != nullptr) std::snprintf(text, cLongTexteTemps, "xxx");
        return 0.0f;
    }
    const double n = unit == 1 ? value1 : value2;
    const double duree = n * Multiplicateur(unit) * CalculTempsBaseDeTemps(VraiEchantRec);
    if (text != nullptr) CALCUL_VRAI_TEMPS(text, duree);
    return static_cast<float>(duree);
}

void CALCUL_RECAP_LONGFICHIER(char* text, float value) {
    if (text == nullptr) return;
    constexpr size_t cTaille = 96;
    if (Config.LimitTotalFile == 1) {
        std::snprintf(text, cTaille, "%s", POS_MESS(&M_Illimite));
        return;
    }
    const double nombre = Config.UniteLimitFile != 0 ? Config.LongLimitFile : value;
    char chiffre[32];
    std::snprintf(chiffre, sizeof chiffre, "%5.2f", nombre);
    size_t n = std::strlen(chiffre);
    if (std::strchr(chiffre, '.') != nullptr) {
        while (n > 0 && chiffre[n - 1] == '0') chiffre[--n] = '\0';
        if (n > 0 && chiffre[n - 1] == '.') chiffre[--n] = '\0';
    }
    std::snprintf(text, cTaille, "%s%c%s%s", chiffre, LettreUnite(Config.UniteLimitFile),
                  POS_MESS(&M_UniteLongFic), POS_MESS(&M_ParVoie));
    if (Config.HorlogeRECExt == 1) return;
    const double duree = nombre * Multiplicateur(Config.UniteLimitFile) *
                         CalculTempsBaseDeTemps(VraiEchantRec);
    char t[cLongTexteTemps];
    if (duree > 8.64e11)
        std::snprintf(t, sizeof t, ">10%s", POS_MESS(&M_J));
    else
        CALCUL_VRAI_TEMPS(t, duree);
    const size_t l = std::strlen(text);
    std::snprintf(text + l, cTaille - l, "  (%s)", t);
}
