// Setters of the user settings (see reglages_utilisateur.h). Each one is the only writer of its
// set-up field outside the set-up's import, defaults and repair, so the screen, the remote
// command and the coherence pass store a setting under the same check. Main thread.
#include "core/reglages_utilisateur.h"

#include <algorithm>
#include <cmath>

#include "core/option_vars.h"
#include "core/type.h"
#include "core/varconf.h"

float COHER_FLOAT(float value) {
    if (!std::isfinite(value)) return 1.0f;
    if (value > 1e15f) return 999999986991104.0f;
    if (value < -1e15f) return -999999986991104.0f;
    return value;
}

void MODE_ACQUI(char acqui) { Config.ModeAcqui = acqui != 0 ? 1 : 0; }

void PRE_TRIGGER_MEM(int pourcent) { Config.DeclenTrigger = static_cast<int8_t>(std::clamp(pourcent, -100, 100)); }

void TRIGGER_FICHIER(bool post, uint32_t dixiemes) {
    const uint32_t v = std::min<uint32_t>(dixiemes, 3000);
    if (post) Config.PosTriggerFile = v;
    else Config.PreTriggerFile = v;
}

void TRIGGER_SCOPE(int voie, int niveau, int front, int pre) {
    if (voie >= 0 && voie < NB_VOIE) Config.VoieTriggerScope = static_cast<char>(voie);
    Config.ValeurTriggerScope = static_cast<int8_t>(std::clamp(niveau, -100, 100));
    Config.FrontTriggerScope = front != 0 ? 1 : 0;
    Config.PreDeclenchScope = static_cast<char>(std::clamp(pre, 0, 10));
}

void TYPE_DECLENCHEMENT(tTrig_7381_1& condition, char type) {
    if (type >= 0 && type <= 3) condition.Type = type;
}

void SEUIL_VOIE(int ch, int s, float valeur) {
    if (ch < 0 || ch >= NB_VOIE || s < 0 || s > 1) return;
    Config.TrigEnt[ch][s] = COHER_FLOAT(valeur);
}

void VITESSE_PRINC(int code) {
    Config.VitessePrinc = static_cast<tVitessePapier>(std::min<int>(code, VitesseMaxPossible));
}

void MODE_VISU(tModeVisuLCD mode) {
    Config.ModeVisuLCD = mode >= cVisuFt && mode <= cVisuFFT ? mode : cVisuFt;
}

void TYPE_ENTREE(int ch, char type) {
    if (ch >= 0 && ch < NB_VOIE_ANALOGIQUE) Config.TypeEntree[ch] = type;
}

void RANGE_VOIE(int ch, float range) {
    if (ch >= 0 && ch < NB_VOIE) Config.RangVoie[ch] = range;
}

void ZERO_VOIE(int ch, float zero) {
    if (ch >= 0 && ch < NB_VOIE) Config.ZerPosVoie[ch] = zero;
}
