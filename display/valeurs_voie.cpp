// Channel values as numbers (see valeurs_voie.h). Main thread: CAL_MINMAX_VOIE reads
// TabLecEntree, which the fast thread publishes code by code (a torn pair of codes only widens a
// bar for one refresh).
#include "acquisition/etat_partage.h"
#include "display/valeurs_voie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/frequence.h"
#include "acquisition/inputs.h"
#include "acquisition/voie_externe.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "scripting/services.h"
#include "core/varconf.h"
#include "display/couleurs_voie.h"
#include "platform/calllog.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/page_reset.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Collects the lowest and highest code of each analogue channel and turns channel values into text
// at the cursor. CAL_MINMAX_VOIE widens the screen tables, and CALCUL_INSTANTANE_VOIE converts
// them to display codes and derives the function channels. Separately, MESSAGE_INSTANTANE builds a
// value text whose first two characters are taken as the comparison mark and the sign;
// AFF_VALEUR_INST relies on that layout to keep the digits in place and hands the rest to
// NORMER_MESSAGE_LCD. The writers share CurseurX, CurseurY, CoulCar and CoulFond, so the font and
// position must be set first.
uint16_t TabMinimumEcran[NB_VOIE_ANALOGIQUE] = {};
// Zero maxima against minima of 65535 mark a channel as unseen (min above max); a first code of
// 30000 then sets both.
uint16_t TabMaximumEcran[NB_VOIE_ANALOGIQUE] = {};
namespace {
// The first period starts empty: minima at the top of the scale.
const bool MinimaInitialises = [] {
    std::fill(TabMinimumEcran, TabMinimumEcran + NB_VOIE_ANALOGIQUE, static_cast<uint16_t>(65535));
    return true;
}();
}  // namespace
uint16_t TabMinimumAff[NB_VOIE] = {};
uint16_t TabMaximumAff[NB_VOIE] = {};

namespace {

int NbVoiesAnalogiques() {
    return std::min<int>(Entree_Maximum + NombreVoieFictive, NB_VOIE_ANALOGIQUE);
}

// Slot (0..7) holding a channel, or -1.
int CarteDeVoie(int ch) {
    // A slot with first channel 12 and 6 channels holds 12 to 17; empty slots are passed over
    // whatever their numbers say.
    for (int s = 0; s < 8; ++s) {
        const int n = static_cast<uint8_t>(NbVoieParCarte[s]);
        if (PresenceCarte[s] != cPasDeCarte && n > 0 && ch >= NumeroPremiereVoie[s] &&
            ch < NumeroPremiereVoie[s] + n)
            return s;
    }
    return -1;
}

}  // namespace

// ---- Minima and maxima ----

void CAL_MINMAX_VOIE() {
    const int n = NbVoiesAnalogiques();
    for (int ch = 0; ch < n; ++ch) {
        // One read serves both tests, as the fast thread may change the code in between. The tests
        // are independent because the first code after a reset must set both ends.
        const uint16_t v = TabLecEntree[ch];
        if (v < TabMinimumEcran[ch]) TabMinimumEcran[ch] = v;
        if (v > TabMaximumEcran[ch]) TabMaximumEcran[ch] = v;
    }
}

void CALCUL_INSTANTANE_VOIE() {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        // A channel not seen since its reset (min above max) shows its current code.
        uint16_t mn = TabMinimumEcran[ch], mx = TabMaximumEcran[ch];
        if (mn > mx) mn = mx = TabLecEntree[ch];
        const uint16_t a = CALC_CONS_DIRECT(static_cast<char>(ch), mn);
        const uint16_t b = CALC_CONS_DIRECT(static_cast<char>(ch), mx);
        // A negative gain swaps the ends.
        TabMinimumAff[ch] = std::min(a, b);
        TabMaximumAff[ch] = std::max(a, b);
    }
    // The function channels are computed from the converted analogue entries, so these calls must
    // follow the loop. A function that falls as its input rises gives the larger result from the
    // minima, hence the swap below.
    CAL_VALFONC_ALL(TabMinimumAff);
    CAL_VALFONC_ALL(TabMaximumAff);
    for (int ch = PREMIERE_VOIE_FONCTION; ch < NB_VOIE; ++ch)
        if (TabMinimumAff[ch] > TabMaximumAff[ch]) std::swap(TabMinimumAff[ch], TabMaximumAff[ch]);
}

// ---- Value text ----

void MESSAGE_INSTANTANE(char* text, uint8_t ch) {
    if (text == nullptr) return;
    text[0] = 0;
    if (ch >= NB_VOIE) return;
    const size_t n = cLongTexteValeurInst;
    if (ch < NbVoiesAnalogiques()) {
        const int carte = CarteDeVoie(ch);
        if (carte >= 0 && PresenceCarte[carte] == cCarteFictive) {
            const int k = ch - NumeroPremiereVoie[carte];
            char v[cLongTexteValeur] = {};
            CALCUL_MESSAGE(v, k >= 0 && k < 24 ? Val_Voie_Externe[k] : 0.0f, static_cast<char>(ch), 0);
            std::snprintf(text, n, "=%s", v);
            return;
        }
        // The direct frequency, duty and count texts bypass the function, so a channel that has
        // one goes to the TabEntDMM path at the end instead.
        const bool sansFonction = Config.TypeFonction[ch] == 0;
        const int type = Config.TypeEntree[ch];
        if (sansFonction && type == cFrequence) {
            const float f = FrequenceDMM[ch];
            // The decimals follow the size: 50 gives 50.000, 250 gives 250.00, and 12345 gives
            // 12.345 kHz; below 1000 a blank takes the place of the k.
            if (f < 100)
                std::snprintf(text, n, "= %6.*f %cHz", 3, f, ' ');
            else if (f < 1000)
                std::snprintf(text, n, "= %6.*f %cHz", 2, f, ' ');
            else
                std::snprintf(text, n, "= %6.*f %cHz", 3, f / 1000, 'k');
            return;
        }
        if (sansFonction && type == cPWM) {
            std::snprintf(text, n, "= %4.2f %%", FrequenceDMM[ch]);
            return;
        }
        if (sansFonction && type == cCompteur) {
            // Subtracting as doubles lets an offset above the count come out negative: 5 less 8
            // prints -3.
            if (carte >= 0 && PresenceCarte[carte] == cCarteCANLIN)
                std::snprintf(text, n, "= %.0f",
                              static_cast<double>(CompteurImpuls[ch]) - static_cast<double>(DecalCANDirect[ch]));
            else
                std::snprintf(text, n, "= %6d", static_cast<int>(CompteurImpuls[ch]));
            return;
        }
    } else if (ch < NB_VOIE_ANALOGIQUE) {
        return;   // no such input fitted
    }
    char v[cLongTexteValeur + 2] = {};
    MESSAGE_ENTREE_APRES_ETAL_BORNER(v, static_cast<char>(ch), TabEntDMM[ch]);
    std::snprintf(text, n, "%s", v);
}

// ---- Writers at the text cursor ----

void NORMER_MESSAGE_LCD(const char* text, int16_t limit) {
    // A blank is as wide as the minus sign, so a value keeps its digits in place when its sign
    // goes.
    const int tiret = LongMessX("-");
    const char sansFond = TexteSansFond;
    for (size_t i = 0; text != nullptr && text[i] != 0; ++i) {
        char c[2] = {text[i], 0};
        const int w = c[0] == ' ' ? tiret : LongMessX(c);
        if (CurseurX + w >= limit) break;
        if (c[0] == ' ') {
            if (sansFond == 0) {
                const uint32_t sauve = CoulCar;
                // bar gets the background colour through CoulCar, which must be put back or the
                // next characters would not show against it.
                CoulCar = CoulFond;
                bar(CurseurX, CurseurY, CurseurX + w - 1, CurseurY + HauteurCarac - 1);
                CoulCar = sauve;
            }
            CurseurX = static_cast<short>(CurseurX + w);
        } else {
            ECR_TEXTE(c);
        }
    }
    if (CurseurX < limit && sansFond == 0) {
        const uint32_t sauve = CoulCar;
        CoulCar = CoulFond;
        bar(CurseurX, CurseurY, limit - 1, CurseurY + HauteurCarac - 1);
        CoulCar = sauve;
    }
}

void NORMER_MESSAGE_LCD_2(char* text, int16_t width) {
    if (text == nullptr || width < 1 || LongMessX(text) <= width) return;
    const int n = static_cast<int>(std::strlen(text));
    char source[256];
    std::snprintf(source, sizeof source, "%s", text);
    // k runs up to n: the shortest form is "." alone, which ends the cut even when it is wider.
    for (int k = 2; k <= n; ++k) {
        // For 10 characters, k = 2 keeps 4 + 4 around the dot and k = 3 keeps 3 + 3. Each try cuts
        // source afresh, because text is overwritten each time.
        const int garde = (n - k) / 2;
        char t[256];
        std::memcpy(t, source, static_cast<size_t>(garde));
        t[garde] = '.';
        std::memcpy(t + garde + 1, source + n - garde, static_cast<size_t>(garde));
        t[2 * garde + 1] = 0;
        std::strcpy(text, t);
        if (LongMessX(text) <= width) return;
    }
}

void AFF_VALEUR_INST(uint8_t ch, int16_t limit) {
    char t[cLongTexteValeurInst];
    MESSAGE_INSTANTANE(t, ch);
    CoulCar = cCoulMessageEntree;
    CoulFond = cCoulMessageEntreeFond;
    const int large = std::max({LongMessX(">"), LongMessX("<"), LongMessX("=")});
    const int tiret = LongMessX("-");
    const auto effacer = [](int x0, int x1) {
        if (x1 <= x0 || TexteSansFond != 0) return;
        const uint32_t sauve = CoulCar;
        CoulCar = CoulFond;
        bar(x0, CurseurY, x1 - 1, CurseurY + HauteurCarac - 1);
        CoulCar = sauve;
    };
    const int x0 = CurseurX;
    if (t[0] != 0) {
        const char premier[2] = {t[0], 0};
        ECR_TEXTE(premier);
    }
    // Clears what a narrower mark leaves of its column before the cursor jumps to the column's
    // fixed end.
    effacer(CurseurX, x0 + large);
    CurseurX = static_cast<short>(x0 + large);
    const int x1 = CurseurX;
    if (t[0] != 0 && t[1] == '-') ECR_TEXTE("-");
    effacer(CurseurX, x1 + tiret);
    CurseurX = static_cast<short>(x1 + tiret);
    // The second character is tested before t + 2 is formed, so a one-character text is not read
    // past its NUL; an empty rest still lets the writer clear the line up to limit.
    NORMER_MESSAGE_LCD(t[0] != 0 && t[1] != 0 ? t + 2 : "", limit);
}

void AFF_UNITE_MENU(uint8_t ch) {
    char t[32];
    Mess_Voie(t, static_cast<char>(ch));
    CoulCar = cCoulMessageEntree;
    ECR_TEXTE(t);
}

namespace {

// Place of the header line: after the bargraph quarter, on the first text line under the bar.
void PositionEntete() {
    // The font comes first: HauteurCarac is read for the position below.
    CHANGE_POLICE(cPoliceBarreGraphe);
    const int c = HauteurCarac;
    CurseurX = static_cast<short>(MaxEcranX / 4 + 8);
    CurseurY = static_cast<short>(HautTouche - c / 2 - 3 * CoteHaute / 4 + (3 * c + 2) / 2);
}

}  // namespace

void AFF_NOM_VOIE() {
    const uint8_t ch = static_cast<uint8_t>(Entree_Courante);
    if (ch >= NB_VOIE) return;
    CHANGE_CAIRO(cCairo_0);
    PositionEntete();
    CoulFond = cCoulMessageEntreeFond;
    AFF_UNITE_MENU(ch);
}

void AFF_VALEUR_VOIE() {
    VKR_PROBE("AFF_VALEUR_VOIE");   // noted for the checks of the periodic display and the input dispatch
    const uint8_t ch = static_cast<uint8_t>(Entree_Courante);
    if (ch >= NB_VOIE) return;
    if (ContexteIHM.TypeIHM != cIHMEntree1 && ContexteIHM.Contexte_Touche != cTch_Graph_Texte) return;
    CHANGE_CAIRO(cCairo_0);
    PositionEntete();
    // The start is the same as in AFF_NOM_VOIE, so the width of a three-character label is skipped
    // to leave the name standing.
    CurseurX = static_cast<short>(CurseurX + LongMessX("A12"));
    AFF_VALEUR_INST(ch, static_cast<int16_t>(cDebToucheMenu - 18 - LongToolBar()));
    CHANGE_POLICE(cPoliceNormale);
}
