// Numeric keypad with unit keys over the channel window and the pages that share it (channel
// list, quick form, function editor): range, zero, thresholds and logarithmic-sensor values are
// typed, then multiplied by the pressed unit key's prefix and applied to the channel. Text that
// is not a finite number changes nothing. Main thread.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/config_store.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "display/graphe_page.h"
#include "platform/calllog.h"
#include "settings/entree.h"
#include "ui/boites.h"
#include "ui/clavier.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/menu_float.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Lets an APPEL_ opener aim FloatModif at a float, then has FENETRE_MODIF_RANGE build the keypad
// with the unit keys that suit the current channel. A unit key ends in CHANGE_VAL_UNITE, which
// reads the typed text, scales it and stores it through FloatModif, while NUM_Annul closes without
// storing. FloatModif must therefore be set before the window opens and stay put until a key is
// pressed. ModifTypeEntree keeps the opener's unitMode so that an arrow press can rebuild the same
// window: 0 allows the function-unit keys, another value forces the input's base unit.
char ModifTypeEntree = 0;
// Exponent behind the function-unit key, kept from one opening to the next. One step is a power of
// ten for a logarithmic sensor and a power of 1000 otherwise.
signed char ExpoUnitFonc = 0;

namespace {

constexpr int cDigitsRange = 6;
constexpr int cDigitsCompteur = 7;

// Going through uint8_t gives 0 to 255, so callers need to test only the upper bound before
// indexing.
int Courante() { return static_cast<uint8_t>(Entree_Courante); }

bool CapteurLog(int c) { return TYPE_FONCTION_VOIE(c) == cACapteurLog; }

// Keys of the function unit: the channel has a function (or is a function channel) and the
// keypad edits a display value.
bool ToucheFonction(int c) {
    // A function channel qualifies by its number alone; TYPE_FONCTION_VOIE is consulted only for
    // analog inputs.
    return ModifTypeEntree == 0 &&
           (c >= NB_VOIE_ANALOGIQUE || TYPE_FONCTION_VOIE(c) != cSansFonction);
}

bool FormatFixe(int c) { return c < NB_VOIE && VraiFormatISO[c] == cFormatFixe; }

// Largest magnitude an arrow press can leave in ExpoUnitFonc: 8 powers of ten, or 4 prefix steps,
// that is 10^12.
int LimiteExpo(int c) { return CapteurLog(c) ? 8 : 4; }

// One unit key, slot 1..3 from the top, stacked in the free block right of keys 4-6 and 1-3:
// the bottom row's right-hand place belongs to "Annuler", which, being first in the table,
// would take the presses meant for a key laid over it.
void ToucheUnite(int rang, const char* texte, void (*action)(), tPNG* icone = nullptr) {
    constexpr int ecart = cPasToucheKeypad - cCoteToucheKeypad;
    // Three keys and two gaps must fill the height of two digit keys and their gap. With keys of
    // 60 and a pitch of 70, the gap is 10 and the height (120 - 10) / 3 = 36, so 3 * 36 + 2 * 10 =
    // 128 of the 130 available.
    constexpr int hauteur = (2 * cCoteToucheKeypad - ecart) / 3;
    const int x = Numkey.X + 3 * cPasToucheKeypad;
    const int y = Numkey.Y + 3 * HauteurCarac + cPasToucheKeypad + (rang - 1) * (hauteur + ecart);
    const int l = Numkey.L - 3 * cPasToucheKeypad;
    if (icone != nullptr) AJOUT_BUTTON_ICONE(x, y, l, hauteur, "", "", icone, action);
    else AJOUT_BUTTON(x, y, l, hauteur, texte, action);
    // Must directly follow the add, since it colours whichever control is current.
    CONTROLE_COURANT()->Rect.Couleur = 0xFFFFFF;
}

void Fermer() {
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
}

}  // namespace

// The first character of M_Resul_Num is a sign cell: only '-' is kept, anything else there is
// dropped. "-12.5" gives -12.5 and " 42" gives 42. On failure *valeur is left untouched.
bool LIRE_RESUL_NUM(double* valeur) {
    if (Digit_Resul_Num == 255) return false;
    std::string t;
    if (M_Resul_Num[0] == '-') t.push_back('-');
    t.append(M_Resul_Num + 1, strnlen(M_Resul_Num + 1, sizeof M_Resul_Num - 1));
    if (t.empty() || t == "-") return false;
    char* fin = nullptr;
    const double v = std::strtod(t.c_str(), &fin);
    // The whole text must be consumed, so digits followed by a stray character are refused, as is
    // a number too large for a double.
    if (fin == t.c_str() || *fin != 0 || !std::isfinite(v)) return false;
    *valeur = v;
    return true;
}

void TEXTE_TOUCHE_FONCTION(char* texte, size_t taille) {
    const int c = Courante();
    char unite[16] = {};
    CALCUL_UNIT_VOIE(unite, static_cast<char>(c));
    if (CapteurLog(c)) {
        std::snprintf(texte, taille, "E%+d%s", ExpoUnitFonc, unite);
    } else {
        // The table is centred on index 4: exponent 0 reads entry 4 and exponent -1 entry 3. A
        // blank entry means no prefix, and the unit then stands alone.
        const char p = CalTab_Format(ExpoUnitFonc + 4);
        if (p == ' ') std::snprintf(texte, taille, "%s", unite);
        else std::snprintf(texte, taille, "%c%s", p, unite);
    }
}

double MULTIPLICATEUR_FONCTION() {
    const int c = Courante();
    // Exponent 2 gives 100 for a logarithmic sensor but 10^6 otherwise; exponent -1 gives 0.1 or
    // 0.001.
    return std::pow(10.0, CapteurLog(c) ? ExpoUnitFonc : 3 * ExpoUnitFonc);
}

void FENETRE_MODIF_RANGE(char keypadKind, char unitMode) {
    VKR_PROBE("FENETRE_MODIF_RANGE");
    const int c = Courante();
    if (c >= NB_VOIE || FloatModif == nullptr) return;
    // Refused before any shared state changes: an analog channel is not edited while
    // TST_ACQ_ENTREE is nonzero.
    if (VOIE_ANALOGIQUE(c) && TST_ACQ_ENTREE() != 0) return;
    Blocage_Fenetre_Cyclique = 1;
    Fonc_Return = nullptr;
    Fonc_Annule = NUM_Annul;
    // Must precede the calls to ToucheFonction below, which read it.
    ModifTypeEntree = unitMode;
    MaxDigit = cDigitsRange;
    const bool compteur = !ToucheFonction(c) && TYPE_ENTREE_VOIE(c) == cCompteur;
    if (compteur) MaxDigit = cDigitsCompteur;
    DEFINI_CLAVIER_NUMERIQUE(keypadKind, 1);
    tTABControle* cible = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    // Remembers how many controls exist already, so that the final loop draws just the unit keys
    // added here.
    const int premier = TAB_CONTROLE.CompteurControle;
    if (ToucheFonction(c)) {
        // Reset before the label is built, so that the text and the multiplier 10^0 = 1 agree.
        if (FormatFixe(c)) ExpoUnitFonc = 0;
        const bool fleches = CapteurLog(c) || !FormatFixe(c);
        char texte[24];
        TEXTE_TOUCHE_FONCTION(texte, sizeof texte);
        if (fleches) ToucheUnite(1, "", INC_ExpoUnitFonc, &PNG_gohaut);
        ToucheUnite(2, texte, NUM_UniteFonction);
        if (fleches) ToucheUnite(3, "", DEC_ExpoUnitFonc, &PNG_gobas);
    } else {
        char u[16] = {};
        UNITE_BASE(static_cast<char>(c), u);
        char kilo[24], milli[24];
        std::snprintf(kilo, sizeof kilo, "K%s", u);
        std::snprintf(milli, sizeof milli, "m%s", u);
        // Slot 2 holds the unscaled key in each case; kilo goes above it and milli below, where
        // the input type offers them.
        switch (TYPE_ENTREE_VOIE(c)) {
        case cCompteur:
            ToucheUnite(2, POS_MESS(&M_Valid), NUM_UniteSimple);
            break;
        case cFrequence:
            ToucheUnite(1, kilo, NUM_UniteKilo);
            ToucheUnite(2, u, NUM_UniteSimple);
            break;
        case cTension:
        case cShunt:
        case cResistance:
            ToucheUnite(1, kilo, NUM_UniteKilo);
            ToucheUnite(2, u, NUM_UniteSimple);
            ToucheUnite(3, milli, NUM_UniteMilli);
            break;
        default:
            ToucheUnite(2, u, NUM_UniteSimple);
            break;
        }
    }
    // The caller's control table is put back once the keys are registered; leaving TAB_CONTROLE
    // selected would send its later controls there.
    Ptr_TAB_CONTROLE = cible;
    for (int i = premier; i < TAB_CONTROLE.CompteurControle; ++i)
        AFF_CONTROLE(&TAB_CONTROLE.Controle[i]);
    Presentateur.Flush();
}

void CHANGE_VAL_UNITE(double multiplicateur) {
    double v = 0;
    // The text is read before the window closes, and the window closes even when the text is
    // refused.
    const bool lu = LIRE_RESUL_NUM(&v);
    Fermer();
    const double resultat = v * multiplicateur;
    // The bound sits just under the largest float, so the narrowing cast cannot overflow. Typing
    // 1.5 and pressing the kilo key stores 1500.
    if (lu && FloatModif != nullptr && std::isfinite(resultat) && std::fabs(resultat) <= 3.4e38) {
        // A threshold is stored by its setter; the other targets in place.
        const uintptr_t cible = reinterpret_cast<uintptr_t>(FloatModif);
        const uintptr_t seuils = reinterpret_cast<uintptr_t>(Config.TrigEnt);
        if (cible >= seuils && cible < seuils + sizeof Config.TrigEnt) {
            // Turns the address back into channel and threshold: &TrigEnt[3][1] lies 7 floats into
            // the array, so i = 7, i / 2 = 3 and i % 2 = 1.
            const int i = static_cast<int>((cible - seuils) / sizeof(float));
            SEUIL_VOIE(i / 2, i % 2, static_cast<float>(resultat));
        } else {
            *FloatModif = static_cast<float>(resultat);
        }
    }
    // Range and zero come back through the editor's working values.
    MOD_CALIBRE_FLOAT();
    SAUVE_GLOBAL();
    SORTIE_CHANGE_VALEUR_ENTREE();
}

void NUM_UniteKilo() { CHANGE_VAL_UNITE(1000); }
void NUM_UniteSimple() { CHANGE_VAL_UNITE(1); }
void NUM_UniteMilli() { CHANGE_VAL_UNITE(0.001); }
// The multiplier is computed at the press, from the exponent and channel current at that moment.
void NUM_UniteFonction() { CHANGE_VAL_UNITE(MULTIPLICATEUR_FONCTION()); }

void CHANGE_ExpoUnitFonc(int pas) {
    const int limite = LimiteExpo(Courante());
    // Computed as int and clamped before narrowing: at the limit 4, one more step gives 5 and
    // falls back to 4.
    int e = ExpoUnitFonc + pas;
    if (e > limite) e = limite;
    if (e < -limite) e = -limite;
    ExpoUnitFonc = static_cast<signed char>(e);
    // Rebuilt in place with the typed text kept.
    RECUP_ECRAN_AIDE();
    FENETRE_MODIF_RANGE(0, ModifTypeEntree);
}

void INC_ExpoUnitFonc() { CHANGE_ExpoUnitFonc(1); }
void DEC_ExpoUnitFonc() { CHANGE_ExpoUnitFonc(-1); }

// Variant with a single unit key whose action belongs to the caller. It sets neither FloatModif,
// MaxDigit nor Fonc_Annule itself, so those remain the caller's business.
void CLAVIER_TOUCHE_UNITE(const char* unite, void (*confirmation)()) {
    DEFINI_CLAVIER_NUMERIQUE(1, 0);
    tTABControle* cible = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    AJOUT_BUTTON(Numkey.X + 3 * cPasToucheKeypad, Numkey.Y + 3 * HauteurCarac + cPasToucheKeypad,
                 cPasToucheKeypad + cCoteToucheKeypad, cCoteToucheKeypad, unite, confirmation);
    CONTROLE_COURANT()->Rect.Couleur = 0xFFFFFF;
    AFF_CONTROLE(CONTROLE_COURANT());
    Ptr_TAB_CONTROLE = cible;
    Presentateur.Flush();
}

void NUM_Annul() {
    Fermer();
    SORTIE_CHANGE_VALEUR_ENTREE();
}

// ---- Openers shared with the channel list ----

void APPEL_MODIF_RANGE() {
    FloatModif = &RangeIHM;
    FENETRE_MODIF_RANGE(1, 0);
}

void APPEL_MODIF_ZERO() {
    FloatModif = &ZeroIHM;
    FENETRE_MODIF_RANGE(1, 0);
}

void APPEL_MODIF_TRIGGER1() {
    const int c = Courante();
    // Checked here as well as in FENETRE_MODIF_RANGE, because the array is indexed before that
    // call.
    if (c >= NB_VOIE) return;
    FloatModif = &Config.TrigEnt[c][0];
    FENETRE_MODIF_RANGE(1, 0);
}

void APPEL_MODIF_TRIGGER2() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    FloatModif = &Config.TrigEnt[c][1];
    FENETRE_MODIF_RANGE(1, 0);
}

void APPEL_DECADE_LOG() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    FloatModif = &Config.CoeffFoncD[c];
    // Mode 1 rules out the function-unit keys, and the result goes straight into the configuration
    // instead of a working value.
    FENETRE_MODIF_RANGE(1, 1);
}

void APPEL_MODIF_VALEUR_MAX_LOG() {
    const int c = Courante();
    if (c >= NB_VOIE) return;
    FloatModif = &Config.CoeffFoncA[c];
    FENETRE_MODIF_RANGE(1, 1);
}
