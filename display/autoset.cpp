// Autoset (see autoset.h). Each pass tries the next smaller range on every unsettled channel
// and watches the smallest and largest display codes the live feed folds while AutoSet is 1.
#include "acquisition/etat_partage.h"
#include "display/autoset.h"

#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/frequence.h"
#include "acquisition/inputs.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/temps_base.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "display/curseurs_menu.h"
#include "display/dispatcher.h"
#include "display/graphe_page.h"
#include "display/tabcyc.h"
#include "platform/clock.h"
#include "settings/reglages_temps.h"
#include "ui/boites.h"
#include "ui/message_text.h"
#include "ui/message_types.h"
#include "ui/messages.h"
#include "ui/sound.h"
#include "ui/zones.h"

char AutoSet = 0;
char OnATrouver[NB_VOIE_ANALOGIQUE];

namespace {

constexpr int cPremierIndex = 19;   // first pass: TabCalNorm[20], 2000 V
constexpr int cDernierIndex = 6;    // last pass: TabCalNorm[7], 0.1 V

// Waits in slices of at most 100 ms, refreshing the display after each.
void Attente(int ms) {
    while (ms > 0) {
        const int tranche = ms < 100 ? ms : 100;
        SleepMicros(static_cast<int64_t>(tranche) * 1000);
        AFF_CYCLIQUE();
        ms -= tranche;
    }
}

void Gamme(int ch, float range) {
    TYPE_ENTREE(ch, cTension);
    Config.Dc_Rms_DI[ch] = 0;
    Config.TabFiltre[ch] = 0;
    Config.TypeFonction[ch] = cSansFonction;
    RANGE_VOIE(ch, range);
    ZERO_VOIE(ch, 0);
    Config.PositionEcran[ch] = 0;
    MOD_TOTAL_ENTREE(static_cast<char>(ch));
}

void NouveauMinMax() { RAZ_MINMAX(TabLecEntree); }

void BaseDeTempsEtTrigger() {
    Attente(2000);
    const int code = CODE_BASE_AUTOSET(FrequenceDMM[0]);
    REGLER_BASE_DE_TEMPS_SCOPE(static_cast<tTemps>(code), cReglageSeul);
    if (code < c100msec) {
        TRIGGER_SCOPE(0, NIVEAU_TRIGGER_AUTOSET(TabMinGraphe[0], TabMaxGraphe[0]), 0, 0);
        SAUVE_CONFIG(&Config.VoieTriggerScope, 5);
    }
}

}  // namespace

int CODE_BASE_AUTOSET(float hz) {
    if (!(hz >= 1.0f)) return c100msec;
    const double deuxPeriodes = 2.0 * static_cast<double>(static_cast<long>(1e6 / static_cast<double>(hz)));
    for (int c = c100usec; c < c100msec; ++c)
        if (10.0 * static_cast<double>(CalculTempsBaseDeTemps(c)) >= deuxPeriodes) return c;
    return c100msec;
}

int NIVEAU_TRIGGER_AUTOSET(int mn, int mx) {
    if (mx > 32768 && mn < 32768) return 0;
    const int milieu = (mn + mx) / 2;
    return (milieu - 32768) / 8 * 1000 / 32768;
}

void LANCE_AUTO_TRIGGER() {
    if (TST_ACQ_MEM()) return;
    TabMessage = &Tab_AutoSetEnCours;
    AFF_MESSAGE();
    FLUSH_ZONE(cCairo_0);
    AutoSet = 1;
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    AJOUT_ONOFF(ONOFF_LCD_COURANT(), 0);
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        OnATrouver[ch] = TST_B_ONOFF(Config.OnOffPap, ch) ? 0 : 1;
    for (int k = cPremierIndex;; --k) {
        bool change = false;
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (OnATrouver[ch]) continue;
            Gamme(ch, TabCalNorm[k + 1]);
            change = true;
        }
        Attente(k == cPremierIndex ? 5000 : 40);
        NouveauMinMax();
        Attente(600);
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (OnATrouver[ch]) continue;
            const int mx = TabMaxGraphe[ch], mn = TabMinGraphe[ch];
            if (mx - mn <= 25000 && mx <= 49152 && mn >= 16384) continue;   // fits: try smaller
            if (!(mn > 6691 && ((mx - mn <= 25000 && mx <= 49152) || mx < 57693))) {
                // Clips: back to the previous range.
                Gamme(ch, TabCalNorm[k + 2]);
                Attente(40);
                NouveauMinMax();
                Attente(600);
            }
            OnATrouver[ch] = 1;
            if (ch == 0 && (PresenceCarte[0] == cCarteRapide || PresenceCarte[0] == cCarte1000V))
                BaseDeTempsEtTrigger();
        }
        if (k == cDernierIndex || !change) break;
    }
    AutoSet = 0;
    TypeSon = 11;
    APPEL_GRAPHE_TR();
}
