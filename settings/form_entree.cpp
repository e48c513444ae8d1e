// Quick channel form over the live graph: range, zero and position of the graph page's current
// channel by steps or by the unit keypad, its graticule band, and the coefficients of a linear
// function; the zoom limits in place of all this for a power-analysis parameter. Steps are
// bounded so that a held key never gives a zero, negative or flipped range. Main thread.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "acquisition/board_tables.h"
#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/reticule.h"
#include "power/epa_ecrans.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "settings/entree.h"
#include "settings/form_entree.h"
#include "storage/enreg_direct.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/menu_float.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Rebuilds the whole form from the settings at each call of FORM_ENTREE: it selects the channel,
// sizes the frame, fills the control table with rows, draws them and then enables the controls.
// Each step callback changes one value in place, saves, and calls FORM_ENTREE again, so the texts
// shown come from the stored state rather than from the callback. RectFormEntree is the origin for
// each row and must be set before a row is added.
tRectangle RectFormEntree = {};

namespace {

constexpr int cColonnes = 20;
constexpr int cPasMax = 50;   // a step beyond ±50 % would reach a zero or negative range

int H() { return HauteurCarac; }
int Courante() { return static_cast<uint8_t>(Entree_Courante); }

// Returns a reference, so a band change made through it lands in whichever graticule is in force,
// the one ConfRetic points to or the configuration's own.
tReticEcran_7381_1& Retic() { return ConfRetic != nullptr ? *ConfRetic : Config.ReticEcran; }

bool AvecCoefficients(int c) {
    return TYPE_FONCTION_VOIE(c) == cAXpB && Config.Valid_Epa_1000 == 0;
}

// Relaxed loads are enough because the two flags are only sampled; the answer holds for the moment
// of drawing.
bool AcquisitionOuSauvegarde() {
    return __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != cAcquisTransArret ||
           SauvegardeFloppyEnCours.load(std::memory_order_relaxed) != 0;
}

void Ligne(int rang, const char* texte) {
    // Rows are 1.5 character heights apart. Multiplying before halving keeps rounding from adding
    // up: with H() = 15, rows 1 and 2 start at 22 and 45.
    CurseurX = static_cast<short>(RectFormEntree.X + H());
    CurseurY = static_cast<short>(RectFormEntree.Y + rang * 3 * H() / 2 + H() / 4);
    CoulCar = BLACK;
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    ECR_TEXTE(texte);
    TexteSansFond = sav;
}

// One step row: increment field with its label, and an optional "Manual" button.
void RangPas(int rang, const char* texte, void (*pas)(), void (*manuel)()) {
    const int h = H();
    const int y = RectFormEntree.Y + rang * 3 * h / 2;
    AJOUT_CHOIX_INTEGER_INCDEC(RectFormEntree.X + h / 2, y, 12 * h, 5 * h / 4, texte, pas);
    if (manuel != nullptr)
        AJOUT_BUTTON(RectFormEntree.X + 15 * h, y, 4 * h, 5 * h / 4, POS_MESS(&M_Manuel), manuel);
}

void Valeur(char* t, size_t n, const char* titre, float v, int c) {
    char b[64];
    CALCUL_MESSAGE_OU_LOG(b, v, static_cast<char>(c), 1);
    std::snprintf(t, n, "%s %s", titre, b);
}

// Applying comes first because the steps change the working values while the redrawn form reads
// Config.
void Appliquer() {
    MOD_CALIBRE_FLOAT();
    SAUVE_GLOBAL();
    FORM_ENTREE();
}

// The power-analysis parameter shown maps to its input (Entree_Courante) unless it is computed.
bool ParametreCalcule() { return Config.Valid_Epa_1000 != 0 && Recup_Vrai_Voie_Courante(); }

void ZoomMin() { ZOOM_EPA_MIN_MAX_BASE(0); }
void ZoomMax() { ZOOM_EPA_MIN_MAX_BASE(1); }

}  // namespace

int PAS_FORM_ENTREE() {
    // The sign comes from VariableIncDec and a held key multiplies it: 5 at repeat 4 gives 20, at
    // repeat 20 it is cut to 50. A repeat count of 0 counts as 1.
    const int s = VariableIncDec * std::max<int>(ContexteIHM.Cpte_Repeat, 1);
    return std::clamp(s, -cPasMax, cPasMax);
}

int LIGNES_FORM_ENTREE(int ch) {
    // Counted in character heights, not in step rows, which take 1.5 each.
    int lignes = Retic().NombreDEcran <= 1 ? 13 : 15;
    if (AvecCoefficients(ch)) lignes += 6;
    return lignes;
}

void FORM_ENTREE() {
    // Restarts from the selected parameter, which ParametreCalcule may then map to an input; c is
    // therefore read only after both.
    Entree_Courante = static_cast<char>(Param_Courante);
    FormCourante = &ConfBase.FormEntree;
    This_Form = FORM_ENTREE;
    const bool calcule = ParametreCalcule();
    const int c = Courante();
    if (c >= NB_VOIE) return;
    const int lignes = LIGNES_FORM_ENTREE(c);
    INIT_FORM_GRAPHIQUE(cColonnes, static_cast<int16_t>(lignes));
    const int h = H();
    // Position is read after INIT_FORM_GRAPHIQUE, so the rows follow the form's place as it stands
    // then.
    RectFormEntree = {ConfBase.FormEntree.X, ConfBase.FormEntree.Y,
                      static_cast<short>(cColonnes * h), static_cast<short>(lignes * h), 3,
                      COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    Blocage_Fenetre_Cyclique = 0;
    char t[96];
    if (calcule) {
        // The buttons show the parameter's zoom limits in force.
        char bas[64], haut[64];
        // Takes Param_Courante rather than c, since a computed parameter has no input of its own.
        CALCUL_SUP_ZOOM(bas, haut, static_cast<char>(Param_Courante), 0);
        std::snprintf(t, sizeof t, "%s %s", POS_MESS(&M_PositionMaxEpa), haut);
        AJOUT_BUTTON(RectFormEntree.X + h / 2, RectFormEntree.Y, (cColonnes - 1) * h, 3 * h / 2, t, ZoomMax);
        std::snprintf(t, sizeof t, "%s %s", POS_MESS(&M_PositionMinEpa), bas);
        AJOUT_BUTTON(RectFormEntree.X + h / 2, RectFormEntree.Y + 2 * h, (cColonnes - 1) * h, 3 * h / 2, t, ZoomMin);
        if (Retic().NombreDEcran > 1) {
            std::snprintf(t, sizeof t, "# %d %s", Retic().VoieSpecEcran[c], POS_MESS(&M_Ecran));
            // Row 3 starts at 4.5 character heights, below the minimum button, which ends at 3.5.
            RangPas(3, t, MOD_POSITION_ENTREE_ECRAN, nullptr);
        }
    } else {
        char nom[32];
        LIRE_CHAMP_SANS_BLANC(nom, Config.NomVoie[c], sizeof Config.NomVoie[c]);
        if (nom[0] == 0) Mess_Voie(nom, static_cast<char>(c));
        AJOUT_BUTTON(RectFormEntree.X + h / 2, RectFormEntree.Y, (cColonnes - 1) * h, 3 * h / 2,
                     nom, MOD_ENTREE_FORM);
        // A running row number lets the following rows close up when the band row is absent or the
        // two messages replace the steps.
        int rang = 1;
        if (VOIE_ANALOGIQUE(c) && AcquisitionOuSauvegarde()) {
            Ligne(rang++, POS_MESS(&M_ErrChangvUdizere0));
            Ligne(rang++, POS_MESS(&M_ErrChangvUdizere1));
        } else {
            CALCUL_Men();
            Valeur(t, sizeof t, POS_MESS(&M_CalibreMenu), Config.RangVoie[c], c);
            RangPas(rang++, t, MOD_RANGE_ENTREE, APPEL_MODIF_RANGE_V);
            Valeur(t, sizeof t, POS_MESS(&M_CentreMenu), Config.ZerPosVoie[c], c);
            RangPas(rang++, t, MOD_ZERO_ENTREE, APPEL_MODIF_ZERO_V);
            std::snprintf(t, sizeof t, "%s %d %%  ", POS_MESS(&M_Position), Config.PositionEcran[c]);
            RangPas(rang++, t, MOD_POSITION_ENTREE, nullptr);
            if (Retic().NombreDEcran > 1) {
                std::snprintf(t, sizeof t, "# %d %s", Retic().VoieSpecEcran[c], POS_MESS(&M_Ecran));
                RangPas(rang++, t, MOD_POSITION_ENTREE_ECRAN, nullptr);
            }
        }
        if (AvecCoefficients(c)) {
            char v[48];
            CALCUL_MESS_BASE(v, Config.CoeffFoncA[c], 2);
            std::snprintf(t, sizeof t, "%sA : %s", POS_MESS(&M_Coefficient), v);
            RangPas(rang++, t, MOD_COEFF_A, APPEL_CHG_COEFA);
            CALCUL_MESS_BASE(v, Config.CoeffFoncB[c], 2);
            std::snprintf(t, sizeof t, "%sB : %s", POS_MESS(&M_Coefficient), v);
            RangPas(rang++, t, MOD_COEFF_B, APPEL_CHG_COEFB);
        }
    }
    // Without a drawing surface the controls are still registered; only the drawing is skipped.
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        CHANGE_CAIRO(cCairo_0);
    }
    // Enabled once the table is complete.
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    AFFICHE_FORM_GLOBAL();
}

void NEW_APPEL_CURSEUR_Y() { FORM_ENTREE(); }

// ---- Steps ----

void MOD_RANGE_ENTREE() {
    ParametreCalcule();
    // The step is a percentage of the present range: 10 with +5 gives 10.5. At the -50 bound the
    // range halves and keeps its sign.
    RangeIHM = RangeIHM * (1 + PAS_FORM_ENTREE() / 100.0f);
    Appliquer();
}

void MOD_ZERO_ENTREE() {
    ParametreCalcule();
    // Moves by a percentage of the range, not of the zero itself, so it also works from 0: range
    // 20 with step 5 adds 1.
    ZeroIHM = ZeroIHM + PAS_FORM_ENTREE() * RangeIHM / 100;
    Appliquer();
}

void MOD_POSITION_ENTREE() {
    ParametreCalcule();
    // Clamped as an int before narrowing: 90 + 50 would not fit in int8_t, and becomes 100.
    PositionEcranIHM = static_cast<int8_t>(std::clamp(PositionEcranIHM + PAS_FORM_ENTREE(), -100, 100));
    Appliquer();
}

void MOD_COEFF_A() {
    ParametreCalcule();
    const int c = Courante();
    if (c >= NB_VOIE) return;
    // Proportional to the coefficient: 2 with step 25 gains 0.2. A coefficient of 0 stays 0 here
    // and is set by the keypad.
    Config.CoeffFoncA[c] += PAS_FORM_ENTREE() * Config.CoeffFoncA[c] / 250;
    Appliquer();
}

void MOD_COEFF_B() {
    ParametreCalcule();
    const int c = Courante();
    if (c >= NB_VOIE) return;
    // Scaled by the range, so B can leave 0: range 10 with step 25 adds 1.
    Config.CoeffFoncB[c] += PAS_FORM_ENTREE() * RangeIHM / 250;
    Appliquer();
}

void MOD_POSITION_ENTREE_ECRAN() {
    ParametreCalcule();
    const int c = Courante();
    if (c >= NB_VOIE) return;
    tReticEcran_7381_1& r = Retic();
    // At least 1, which keeps the clamp's upper bound from falling below its lower one.
    const int bandes = std::max<int>(r.NombreDEcran, 1);
    // Subtracted, so a positive step lowers the band number. The raw increment is used, without
    // key repeat.
    r.VoieSpecEcran[c] = static_cast<char>(std::clamp(r.VoieSpecEcran[c] - VariableIncDec, 1, bandes));
    SAUVE_GLOBAL();
    FORM_ENTREE();
}

// ---- Keypads and channel choice ----

namespace {
void RetourClavierForm() {
    This_Form = FORM_ENTREE;
    FORM_ENTREE();
}
}  // namespace

void APPEL_MODIF_RANGE_V() {
    // The target must be set before the window opens, since the window is not passed the value to
    // edit.
    FloatModif = &RangeIHM;
    FENETRE_MODIF_RANGE(1, 0);
}

void APPEL_MODIF_ZERO_V() {
    FloatModif = &ZeroIHM;
    FENETRE_MODIF_RANGE(1, 0);
}

void MOD_ENTREE_FORM() { CHOIX_RADIOBUTTON_VOIE(static_cast<uint8_t>(Entree_Courante)); }

void FIN_MOD_ENTREE_FORM() {
    // A result outside the channels leaves the selection as it was; the form is redrawn either
    // way.
    const int v = RECUP_RADIOBUTTON_VOIE();
    if (v >= 0 && v < NB_VOIE) {
        Entree_Courante = static_cast<char>(v);
        // FORM_ENTREE copies Param_Courante over Entree_Courante, so setting only the latter would
        // lose the choice.
        Param_Courante = static_cast<uint8_t>(v);
        ParamVoieIHM = static_cast<char>(v);
    }
    RetourClavierForm();
}

void ZOOM_EPA_MIN_GRA() { ZoomMin(); }
void ZOOM_EPA_MAX_GRA() { ZoomMax(); }
