// Two-point sensor calibration: the window with the minimum and maximum rows, and the
// measurement of one point (auto-range from 0.1 by steps of five up to the board's ceiling).
// The waits go in slices of at most 100 ms with the periodic display, so the screen stays live.
// Main thread.
#include "acquisition/etat_partage.h"
#include "core/reglages_utilisateur.h"
#include "display/dispatcher.h"
#include "display/graphe_page.h"
#include "settings/etal_deux_points.h"

#include <cmath>
#include <cstdio>

#include "acquisition/board_tables.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "platform/clock.h"
#include "settings/etalonnage.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// Waits ms in slices of at most 100 ms, the periodic display after each.
void Attente(int ms) {
    // The last slice is the remainder: 250 ms runs as 100, 100 and 50. Zero or a negative wait
    // returns at once.
    while (ms > 0) {
        const int tranche = ms < 100 ? ms : 100;
        SleepMicros(static_cast<int64_t>(tranche) * 1000);
        AFF_CYCLIQUE();
        ms -= tranche;
    }
}

// The button is 7 h wide and starts 8 h before the frame's right edge, which leaves a margin of h.
// The value y is shown as the one to apply to the sensor before pressing it.
void Ligne(const tRectangle& cadre, const tMessage* titre, float y, void (*action)()) {
    const int h = HauteurCarac;
    FENETRE_AVEC_NOM(cadre, h / 3, POS_MESS(titre));
    CoulCar = cCoulCentreTxt;
    CoulFond = cCoulFondCentre;
    CurseurX = static_cast<short>(cadre.X + h);
    CurseurY = static_cast<short>(cadre.Y + h + h / 2);
    ECR_TEXTE(POS_MESS(&M_Appliquer));
    char valeur[cLongTexteValeur + 8];
    CALCUL_MESS_BASE(valeur, y, 1);
    ECR_TEXTE(" ");
    ECR_TEXTE(valeur);
    AJOUT_BUTTON(cadre.X + cadre.L - 8 * h, cadre.Y + h, 7 * h, 2 * h, POS_MESS(&M_LanceEtalonne), action);
}

}  // namespace

// A board type outside 1 to 5, including the 0 that TYPE_CARTE_ENTREE gives when it finds no
// board, gets the same 1000 as type 1.
float PLAFOND_RANGE(int boardType) {
    switch (boardType) {
    case 1: return 1000;
    case 2: return 50;
    case 3: return 100;
    case 4: return 2000;
    case 5: return 100000;
    default: return 1000;
    }
}

// A move of the centre from 0.25 to 0.75 gives 500 ms.
int ATTENTE_PWM_MS(float before, float after) {
    const double ms = std::fabs(static_cast<double>(after) - before) * 1000.0;
    // Written as a negated test so that NaN also takes the 10 s limit instead of reaching the
    // integer cast.
    if (!(ms < 10000)) return 10000;
    return static_cast<int>(ms);
}

void APPEL_ETALONNAGE_ENTREE() {
    if (TST_ACQ_ENTREE() != 0) return;
    // The unsigned cast keeps the index from being negative, so the single upper bound below is
    // enough to protect the Config arrays.
    const int c = static_cast<unsigned char>(Entree_Courante);
    if (c >= NB_VOIE_ANALOGIQUE) return;
    Blocage_Fenetre_Cyclique = 1;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
    const int h = HauteurCarac;
    tRectangle rect = {static_cast<short>((MaxEcranX - 30 * h) / 2),
                       static_cast<short>(FinStatusY + (MaxEcranY - FinStatusY - 14 * h) / 2),
                       static_cast<short>(30 * h), static_cast<short>(14 * h), static_cast<short>(h / 3),
                       COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
    FENETRE_AVEC_BANDEAU(rect, 1, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(), COULEUR_FOND_FENETRE_AVEC_BANDEAU());
    AJOUT_BUTTON(rect.X + rect.L - 6 * h, rect.Y + 2, 6 * h - 4, h + h / 2, POS_MESS(&M_Retour), FENETRE_ENTREE);
    const tRectangle bas = {static_cast<short>(rect.X + h), static_cast<short>(rect.Y + 2 * h + h / 2),
                            static_cast<short>(rect.L - 2 * h), static_cast<short>(4 * h), static_cast<short>(h / 3),
                            cCoulFondCentre, cCoulCentreTxtLigne};
    tRectangle haut = bas;
    // Rows are 4 h high and start 5.5 h apart: they span 2.5 h to 6.5 h and 8 h to 12 h of the 14
    // h window.
    haut.Y = static_cast<short>(bas.Y + 5 * h + h / 2);
    // Each row shows the known value of its point (C or D), while its button stores the raw
    // reading in the matching other coefficient (B or A).
    Ligne(bas, &M_EtalMinimum, Config.CoeffFoncC[c], VALID_INIT_COEF);
    Ligne(haut, &M_EtalMaximum, Config.CoeffFoncD[c], VALID_INIT_COEF_max);
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    TexteSansFond = sav;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    COPY_ZONE_GRAPHIQUE(rect, cCairo_ZONE_FORME, cCairo_0);
    CHANGE_CAIRO(cCairo_0);
}

void VALID_INIT_COEF() { VALID_INIT_COEF_T(0); }

void VALID_INIT_COEF_max() { VALID_INIT_COEF_T(1); }

// Strips the channel to a plain input, raises the range until the code is usable, stores the
// converted reading in A (isMax) or B, then puts the saved set-up back. It blocks for at least 2 s
// per range tried.
void VALID_INIT_COEF_T(char isMax) {
    const int c = static_cast<unsigned char>(Entree_Courante);
    if (c >= NB_VOIE_ANALOGIQUE) return;
    FENETRE_ATTENTE(POS_MESS(&M_AttenteEtal));
    const float range = Config.RangVoie[c];
    const float zero = Config.ZerPosVoie[c];
    const char fonction = Config.TypeFonction[c];
    const char filtre = Config.TabFiltre[c];
    const int8_t position = Config.PositionEcran[c];

    ZERO_VOIE(c, 0);
    Config.TypeFonction[c] = cSansFonction;
    Config.TabFiltre[c] = 3;
    Config.PositionEcran[c] = 0;
    RANGE_VOIE(c, 0.1f);
    // Taken before MODIF_ENTREE, so that the second wait below grows with the distance the offset
    // centre moves during that call.
    const float avant = VraiDecalagePWM[c];
    MODIF_ENTREE();
    Attente(2000);
    Attente(ATTENTE_PWM_MS(avant, VraiDecalagePWM[c]));

    const float plafond = PLAFOND_RANGE(TYPE_CARTE_ENTREE(c));
    bool trouve = false;
    int r = TabLecEntree[c];
    for (;;) {
        // Codes near either end of the 16-bit scale are rejected: the low end and the high end
        // both mean that the signal may be beyond the range.
        if (r >= 1000 && r <= 64000) {
            trouve = true;
            break;
        }
        RANGE_VOIE(c, Config.RangVoie[c] * 5);
        // Tested before MODIF_ENTREE, so a range above the ceiling is not applied. With a ceiling
        // of 50 the tries are 0.1, 0.5, 2.5 and 12.5; 62.5 ends the search.
        if (Config.RangVoie[c] > plafond) break;
        MODIF_ENTREE();
        Attente(2000);
        r = TabLecEntree[c];
    }
    if (trouve) {
        // Must be computed before the set-up is restored, while the offset and gain still belong
        // to the range r was read on. When no range fitted, the old coefficient stays.
        const float v = (r - DecalCANDirect[c]) * CoefGainDirect[c];
        if (isMax != 0) Config.CoeffFoncA[c] = v;
        else Config.CoeffFoncB[c] = v;
    }

    // Reached whether or not a range was found, so the user's set-up comes back either way;
    // MODIF_ENTREE applies it once the last field is written.
    RANGE_VOIE(c, range);
    ZERO_VOIE(c, zero);
    Config.TypeFonction[c] = fonction;
    Config.TabFiltre[c] = filtre;
    Config.PositionEcran[c] = position;
    MODIF_ENTREE();
    FENETRE_ENTREE();
}
