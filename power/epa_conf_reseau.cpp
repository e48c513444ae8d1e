// Network configuration window: network kind, frequency band, number of networks, and per
// network the voltage and current connections (transformer, clamp, shunt, current
// transformer), ratios, nominal values, current phase correction and input colours, over the
// wiring drawing. The window edits a working copy of one network's settings, writes it into
// Config, runs the analysis coherence and rebuilds itself whole. Main thread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ui/souris.h"
#include "app/coherence.h"
#include "core/format_valeur.h"
#include "core/fils.h"
#include "core/reglages_utilisateur.h"
#include "core/varconf.h"
#include "display/ligne_status.h"
#include "display/scroll.h"
#include "paper/nom_voie.h"
#include "platform/calllog.h"
#include "power/epa_calcul.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "settings/entree.h"
#include "settings/services.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/garde_acquis.h"
#include "ui/menu_base.h"
#include "ui/menu_couleur.h"
#include "ui/menu_fi.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/page_reset.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Working copy of the network shown. The voltage and current units are 0 for milli, 1 for the
// plain unit and 2 for kilo; the value is stored as typed, not multiplied.
char TransfoV_IHM = 0, PinceI_IHM = 0, UniteRapportTension_IHM = 2, UniteTensionNominal_IHM = 1,
     UniteCourantNominal_IHM = 1, UnitePincePrimaire_IHM = 1, UnitePinceSecondaire_IHM = 1;
float RapportTension_IHM = 1, TensionNominal_IHM = 230, CourantNominal_IHM = 10, PincePrimaire_IHM = 1,
      PinceSecondaire_IHM = 1, ShuntEPA_IHM = 1;
// In hundredths of a degree: 150 is 1.50 degrees.
short DephasageI_IHM = 0;
// Voie_EPA is the input 0 to 5 within the network whose colour is edited. TypeModifEPA remembers
// which value the open keypad is for.
char Voie_EPA = 0, TypeModifEPA = 0;

// ---- Working copy ----

void LIRE_VALEUR_REP_IHM() {
    // NombreDeReseau is the index of the last network, not a count. A number left over from a
    // larger configuration falls back to network 0.
    if (NumeroReseauAfficher > NombreDeReseau || NumeroReseauAfficher < 0) NumeroReseauAfficher = 0;
    const int n = NumeroReseauAfficher;
    const tEnpEPA& r = Config.C1;
    TransfoV_IHM = r.TransfoV[n];
    PinceI_IHM = r.PinceI[n];
    UniteRapportTension_IHM = r.UniteRapportTension[n];
    UniteTensionNominal_IHM = r.UniteTensionNominal[n];
    UniteCourantNominal_IHM = r.UniteCourantNominal[n];
    UnitePincePrimaire_IHM = r.UnitePincePrimaire[n];
    UnitePinceSecondaire_IHM = r.UnitePinceSecondaire[n];
    RapportTension_IHM = r.RapportTension[n];
    TensionNominal_IHM = r.TensionNominal[n];
    CourantNominal_IHM = r.CourantNominal[n];
    PincePrimaire_IHM = r.PincePrimaire[n];
    PinceSecondaire_IHM = r.PinceSecondaire[n];
    ShuntEPA_IHM = r.ShuntEPA[n];
    DephasageI_IHM = Config.DephasageI[n];
}

// Exact counterpart of LIRE_VALEUR_REP_IHM: a field added to one must be added to the other, and
// to AFF_RESEAU_DIFF for the red mark to follow it.
void RECUP_VALEUR_REP_IHM() {
    const int n = std::clamp<int>(NumeroReseauAfficher, 0, NB_RESEAU_EPA - 1);
    tEnpEPA& r = Config.C1;
    r.TransfoV[n] = TransfoV_IHM;
    r.PinceI[n] = PinceI_IHM;
    r.UniteRapportTension[n] = UniteRapportTension_IHM;
    r.UniteTensionNominal[n] = UniteTensionNominal_IHM;
    r.UniteCourantNominal[n] = UniteCourantNominal_IHM;
    r.UnitePincePrimaire[n] = UnitePincePrimaire_IHM;
    r.UnitePinceSecondaire[n] = UnitePinceSecondaire_IHM;
    r.RapportTension[n] = RapportTension_IHM;
    r.TensionNominal[n] = TensionNominal_IHM;
    r.CourantNominal[n] = CourantNominal_IHM;
    r.PincePrimaire[n] = PincePrimaire_IHM;
    r.PinceSecondaire[n] = PinceSecondaire_IHM;
    r.ShuntEPA[n] = ShuntEPA_IHM;
    Config.DephasageI[n] = DephasageI_IHM;
}

// Path for changes to the structure of the analysis: network kind, number of networks and full
// reset. Coherence runs first so that the calls after it work on settled settings.
void T_VALID_EPA() {
    COHER_EPA();
    MODE_ACQUI(0);
    RESET_ETALON();
}

// Path for connection and band changes. The caller must already have written its change into
// Config, since coherence and redraw both start from there.
void DEMANDE_MODIF_EPA() {
    COHER_EPA();
    CONF_EPA();
}

// Limits the typed values, stores them and applies them. A shunt of 0 becomes 0.001 ohm and one of
// 500 becomes 100.
void MOD_TENSION_NOM() {
    // The cast turns a negative unit into a large number, so one comparison covers both ends.
    if (static_cast<uint8_t>(UniteCourantNominal_IHM) > 3) UniteCourantNominal_IHM = 0;
    // The negated comparison also catches NaN, which would pass through an ordinary lower-limit
    // test.
    if (!(ShuntEPA_IHM >= 0.001f)) ShuntEPA_IHM = 0.001f;
    if (ShuntEPA_IHM > 100.0f) ShuntEPA_IHM = 100.0f;
    // The limited values are stored too (the redraw reloads the copy from Config).
    RECUP_VALEUR_REP_IHM();
    COHER_UNSIGNED_SHORT();
    MOD_CONNECTION_V();
}

// Applies settings already stored in Config. Coherence precedes the drawing so that the panel
// shows the derived values.
void MOD_CONNECTION_V() {
    if (TEST_CONF_EPA() != 0) return;
    COHER_EPA();
    RESET_TAB_MENU_ALL();
    DESSIN_PANNEAU();
}

// Returns 1 when the change is refused. With the power analysis switched off there is nothing to
// disturb, so the acquisition test is not even made.
char TEST_CONF_EPA() {
    if (Config.Valid_Epa_1000 == 0) return 0;
    const bool refuse = TEST_ACQUIS();
    if (refuse) ContexteGraphique.FreezeEcran = 0;
    return refuse ? 1 : 0;
}

// Tells whether a radio button matches the current network kind, since the kind is spread over
// three fields. The combinations must mirror those written by MODIF_TYPE_EPA; a state outside
// them, such as NbPhase 1, lights no button.
char TST_TypeEPA(tControle* c) {
    const tConfigEPA_7381_1& k = Config.C;
    switch (c->ValeurMax) {
        case 0: return k.NbPhase == 0;
        case 1: return k.NbPhase == 2 && k.Et_Tri == 0;
        case 2: return k.NbPhase == 2 && k.Et_Tri == 1 && k.ModeAaron == 1;
        case 3: return k.NbPhase == 2 && k.Et_Tri == 1 && k.ModeAaron == 0;
        default: return 0;
    }
}

// Compares the stored settings of network n with those of network 0, to mark the networks that
// differ. Network 0 is the reference and is never marked.
bool AFF_RESEAU_DIFF(int n) {
    if (n <= 0 || n >= NB_RESEAU_EPA) return false;
    const tEnpEPA& r = Config.C1;
    const char* a[7] = {r.TransfoV, r.PinceI, r.UniteRapportTension, r.UniteTensionNominal, r.UniteCourantNominal,
                        r.UnitePincePrimaire, r.UnitePinceSecondaire};
    for (const char* t : a)
        if (t[n] != t[0]) return true;
    const float* f[6] = {r.RapportTension, r.TensionNominal, r.CourantNominal, r.PincePrimaire, r.PinceSecondaire,
                         r.ShuntEPA};
    for (const float* t : f)
        if (!FLOAT_EGAL(t[n], t[0])) return true;
    return Config.DephasageI[n] != Config.DephasageI[0];
}

// Writes small shunts in milliohms to keep significant digits: 0.05 gives 50.000 milliohms, while
// 0.1 is already written as 0.100 ohm.
void TEXTE_SHUNT_EPA(char* buf, size_t taille, float ohms) {
    char v[32];
    if (ohms < 0.1f) {
        std::snprintf(v, sizeof v, "%5.3f", ohms * 1000.0f);
        std::snprintf(buf, taille, "\xB6%s%s", v, POS_MESS(&M_MilliOhm) + 1);
    } else {
        std::snprintf(v, sizeof v, "%5.3f", ohms);
        std::snprintf(buf, taille, "\xB6%s%s", v, POS_MESS(&M_OhmEPA) + 1);
    }
}

// ---- Callbacks ----

namespace {

bool Refuse() { return TST_ACQ_ENTREE() != 0; }
// The value a callback acts on is the ValeurMax that Radio stored in the pressed control; without
// a pressed control it is 0.
char Valeur() { return ControleAppuyer != nullptr ? static_cast<char>(ControleAppuyer->ValeurMax) : 0; }
int H() { return HauteurCarac; }

}  // namespace

// Translates the chosen kind, 0 to 3, into NbPhase, Et_Tri and ModeAaron. Kinds 2 and 3 are both
// delta and differ by ModeAaron alone. In the display choices only the low byte of Mot is
// replaced, so the bits above it are kept.
void MODIF_TYPE_EPA() {
    if (Refuse()) return;
    tConfigEPA_7381_1& c = Config.C;
    // Common to kinds 1 to 3; kind 0 overrides it and leaves Et_Tri and ModeAaron as they were.
    c.NbPhase = 2;
    const char v = Valeur();
    switch (v) {
        case 0: c.NbPhase = 0; break;
        case 1: c.Et_Tri = 0; break;
        case 2: c.Et_Tri = 1; c.ModeAaron = 1; break;
        case 3: c.Et_Tri = 1; c.ModeAaron = 0; break;
        default: break;
    }
    // A delta network has no per-phase power factor: the family becomes the plain power factor.
    if (v == 2 || v == 3)
        for (t_ParamEPA& d : c.SavBtValeur)
            if (d.GrandeurEPA() == 4) d.Mot = (d.Mot & ~0xFFu) | 4u;
    T_VALID_EPA();
    CONF_EPA();
}

namespace {
// Leaves the frequency box: its blocking state is lifted before the network window is rebuilt and
// sets its own.
void RetourConf() {
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    CONF_EPA();
}
}  // namespace

// Opens a small box at the mouse position with the three frequency bands. It replaces the control
// table of the network window, which is why every way out goes through CONF_EPA to rebuild that
// table.
void APPEL_FREQ_EPA() {
    if (Refuse()) return;
    const int h = H();
    FenetreGlobal = {PositionSourisX, PositionSourisY, 220, static_cast<short>(8 * h), static_cast<short>(h / 3),
                     COULEUR_FOND_FENETRE_RADIO(), COULEUR_TEXTE_FENETRE_RADIO()};
    // Pulls the box back inside the screen: with a width of 1024, a click at 900 would end at
    // 1120, so the box starts at 802.
    if (FenetreGlobal.X + 220 > MaxEcranX) FenetreGlobal.X = static_cast<short>(MaxEcranX - 222);
    if (FenetreGlobal.Y + 8 * h > MaxEcranY) FenetreGlobal.Y = static_cast<short>(MaxEcranY - 8 * h - 2);
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) AFF_RECTANGLE(FenetreGlobal);
    const tMessage* textes[3] = {&M_AR_inf60Hz, &M_AR_inf500Hz, &M_AR_inf1000Hz};
    for (int f = 0; f < 3; ++f) {
        AJOUT_RADIOBOX(FenetreGlobal.X + h, FenetreGlobal.Y + h + f * 2 * h, &Config.C.FreqParDef, static_cast<char>(f),
                       nullptr, POS_MESS(textes[f]), MODIF_FREQ_EPA);
        // Valeur reads the band from this field when the button is pressed.
        CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(f);
    }
    AJOUT_BUTTON_INVISIBLE(FenetreGlobal, nullptr);
    const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    // Covers the whole screen, so that a click outside the box closes it without changing the
    // band.
    AJOUT_BUTTON_INVISIBLE(ecran, RetourConf);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    // Put on the screen from the form zone, as the network window under it is.
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) {
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    }
    CHANGE_CAIRO(cCairo_0);
}

// The band also limits the number of networks offered, see Reseaux, so the whole window has to be
// rebuilt after it.
void MODIF_FREQ_EPA() {
    if (Refuse()) return;
    Config.C.FreqParDef = Valeur();
    DEMANDE_MODIF_EPA();
    CONF_EPA();
}

// The stored value counts from 0: 0 means one network, 1 means two, and so on.
void MODIF_DOUBLE_EPA() {
    if (Refuse()) return;
    Config.C.DoubleAnalyse = Valeur();
    T_VALID_EPA();
    CONF_EPA();
}

// Changes the view, not the settings, so no coherence is needed. CONF_EPA then loads the copy of
// the chosen network.
void APPEL_CHG_RESEAU() {
    if (Refuse()) return;
    NumeroReseauAfficher = Valeur();
    CONF_EPA();
}

// The order matters: the copy is written to Config before the redraw, which would otherwise reload
// the previous connection.
void MODIF_TENSION_EPA() {
    if (Refuse()) return;
    TransfoV_IHM = Valeur();
    RECUP_VALEUR_REP_IHM();
    DEMANDE_MODIF_EPA();
}

void MODIF_COURANT_EPA() {
    if (Refuse()) return;
    PinceI_IHM = Valeur();
    RECUP_VALEUR_REP_IHM();
    DEMANDE_MODIF_EPA();
}

// Asks for confirmation first. The two outcomes are registered before the box opens: cancel
// returns to this window, confirm runs APPEL_RESET_EPA_Total.
void RESET_EPA() {
    if (Refuse()) return;
    TabMessage = &Tab_Valid_Modif_Mode_EPA;
    Fonc_Annule = CONF_EPA;
    Fonc_Return = APPEL_RESET_EPA_Total;
    FENETRE_CENTRE(cFenetreAnnul_valide);
}

void APPEL_RESET_EPA_Total() {
    // Tested again because the confirmation box may have stayed open while the acquisition state
    // changed.
    if (Refuse()) return;
    INIT_COEF_EPA_PARTIEL();
    INIT_PARAM_EPA();
    T_VALID_EPA();
    CONF_EPA();
}

void MODIF_CHANG_VOIE_EPA() {
    // Stops at inputs 0 and 5 instead of wrapping round.
    Voie_EPA = static_cast<char>(std::clamp(Voie_EPA + VariableIncDec, 0, 5));
    CONF_EPA();
}

namespace {
// FenetreGlobal is shared by all windows, so its rectangle is kept here while the colour menu is
// open and put back before the rebuild.
tRectangle SavFenetre = {};
void FinCouleurEPA() {
    FenetreGlobal = SavFenetre;
    CONF_EPA();
}
}  // namespace

void APPEL_CHANGEMENT_COULEUR_EPA() {
    SavFenetre = FenetreGlobal;
    // Colours are stored six per network: input 2 of network 1 is entry 8.
    const int e = std::clamp(NumeroReseauAfficher * 6 + Voie_EPA, 0, 35);
    // The colour menu receives the address of the entry in Config itself rather than a copy.
    SavCoulIHM = reinterpret_cast<uint32_t*>(&Config.CoulVoieEtoile[e]);
    ProcFINIHM = FinCouleurEPA;
    CALCUL_COULEUR_IHM();
}

// ---- Numeric entries ----

namespace {

// One validation key on the keypad's right-hand column, at row 1..3 of the key grid.
void Touche(int rang, const char* texte, void (*f)(), int decalage = 0, int largeur = 0) {
    tTABControle* cible = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    const int x = Numkey.X + 3 * cPasToucheKeypad + decalage;
    const int y = Numkey.Y + 3 * HauteurCarac + (rang - 1) * cPasToucheKeypad;
    AJOUT_BUTTON(x, y, largeur > 0 ? largeur : cPasToucheKeypad + cCoteToucheKeypad, cCoteToucheKeypad, texte, f);
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) AFF_CONTROLE(CONTROLE_COURANT());
    Ptr_TAB_CONTROLE = cible;
}

// Opens the keypad with no action on its own confirm key: the entry is validated by the unit keys
// that Touche adds afterwards. ChangerExpo passes 0 for nouveau because the keypad is already in
// use.
void Clavier(int chiffres, char nouveau) {
    Fonc_Return = nullptr;
    Fonc_Annule = NUM_Annul_Nominal;
    MaxDigit = chiffres;
    DEFINI_CLAVIER_NUMERIQUE(nouveau, 0);
}

// Reads the typed number and closes the keypad whether or not the text is valid. On failure the
// value in force is returned and lu is false, so the caller can skip the store.
float LuOuGarde(float garde, bool* lu) {
    float v = garde;
    *lu = LIRE_NOMBRE_EPA(M_Resul_Num, &v);
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    return *lu ? v : garde;
}

// The secondary side is a current for connection type 2 and a voltage otherwise; the button text
// in APPEL_CONF_EPA follows the same rule.
char LettreUnite(char kind) {
    if (kind == 1 || kind == 2 || (kind == 3 && PinceI_IHM == 2)) return 'A';
    return 'V';
}

}  // namespace

// Cancelling needs no undo, since the working copy is not touched before validation.
void NUM_Annul_Nominal() {
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    CONF_EPA();
}

void CHANGE_TENSION_NOMINAL() {
    if (!Refuse()) CHANGE_TENSION_COURANTE_NOMINAL(0);
}
void CHANGE_COURANT_NOMINAL() {
    if (!Refuse()) CHANGE_TENSION_COURANTE_NOMINAL(1);
}
void CHANGE_RAP_COURANT_EPA_V() {
    if (!Refuse()) CHANGE_TENSION_COURANTE_NOMINAL(2);
}
void CHANGE_RAP_COURANT_EPA_A() {
    if (!Refuse()) CHANGE_TENSION_COURANTE_NOMINAL(3);
}

// Common entry for four values: 0 nominal voltage, 1 nominal current, 2 primary and 3 secondary.
// The kind is kept in TypeModifEPA because the unit keys call functions without arguments. For
// kind 3 with connection type 2 the keys read KA, A and mA.
void CHANGE_TENSION_COURANTE_NOMINAL(char kind) {
    TypeModifEPA = kind;
    Clavier(4, 1);
    const char l = LettreUnite(kind);
    char k[8], s[8], m[8];
    std::snprintf(k, sizeof k, "K%c", l);
    std::snprintf(s, sizeof s, "%c", l);
    std::snprintf(m, sizeof m, "m%c", l);
    // Rows 1 to 3: the keypad's "Annuler" holds row 4 of that column.
    Touche(1, k, NUM_TensCourKilo);
    Touche(2, s, NUM_TensCour);
    Touche(3, m, NUM_TensCourMilli);
}

// Stores number and unit side by side: 1.5 confirmed with the K key is kept as 1.5 with unit 2,
// not as 1500.
void CHANGE_TENSCOURANT(float v, char unite) {
    switch (TypeModifEPA) {
        case 0: TensionNominal_IHM = v; UniteTensionNominal_IHM = unite; break;
        case 1: CourantNominal_IHM = v; UniteCourantNominal_IHM = unite; break;
        case 2: PincePrimaire_IHM = v; UnitePincePrimaire_IHM = unite; break;
        case 3: PinceSecondaire_IHM = v; UnitePinceSecondaire_IHM = unite; break;
        // An unknown kind leaves before anything is stored or redrawn.
        default: return;
    }
    RECUP_VALEUR_REP_IHM();
    MOD_TENSION_NOM();
    CONF_EPA();
}

namespace {
void ValiderTensCour(char unite) {
    // Same order as the cases of CHANGE_TENSCOURANT, as both are indexed by TypeModifEPA.
    const float garde[4] = {TensionNominal_IHM, CourantNominal_IHM, PincePrimaire_IHM, PinceSecondaire_IHM};
    bool lu = false;
    const float v = LuOuGarde(garde[std::clamp<int>(TypeModifEPA, 0, 3)], &lu);
    if (!lu) {
        CONF_EPA();
        return;
    }
    CHANGE_TENSCOURANT(v, unite);
}
}  // namespace

// The three unit keys differ only in the unit index they pass; it must match the order of the unit
// texts used by the window.
void NUM_TensCourKilo() { ValiderTensCour(2); }
void NUM_TensCour() { ValiderTensCour(1); }
void NUM_TensCourMilli() { ValiderTensCour(0); }

namespace {
void ToucheRapport() {
    Touche(3, POS_MESS_C(&M_UniteRapport, std::clamp<int>(ExpoUnitFonc, 0, 4)), NUM_RAPPORT_TENSION);
}
// Moves the ratio unit by one step and redraws the keypad with the new caption. The index stays
// within the five texts: a step up from 4 remains at 4.
void ChangerExpo(int pas) {
    ExpoUnitFonc = static_cast<signed char>(std::clamp(ExpoUnitFonc + pas, 0, 4));
    Clavier(3, 0);
    // The lambdas capture nothing, which lets them be passed as plain function pointers.
    Touche(3, "", [] { ChangerExpo(-1); }, -cPasToucheKeypad, cCoteToucheKeypad);
    ToucheRapport();
    Touche(3, "", [] { ChangerExpo(1); }, 2 * cPasToucheKeypad, cCoteToucheKeypad);
}
}  // namespace

// The unit being chosen lives in ExpoUnitFonc until validation, so cancelling leaves the stored
// unit unchanged. The two side keys step it down and up, with the wide validation key between
// them.
void CHANGE_RAPPORT_TENSION_() {
    if (Refuse()) return;
    ExpoUnitFonc = UniteRapportTension_IHM;
    Clavier(3, 1);
    Touche(3, "", [] { ChangerExpo(-1); }, -cPasToucheKeypad, cCoteToucheKeypad);
    ToucheRapport();
    Touche(3, "", [] { ChangerExpo(1); }, 2 * cPasToucheKeypad, cCoteToucheKeypad);
}

// Number and unit are taken together, and only when the text was readable.
void NUM_RAPPORT_TENSION() {
    bool lu = false;
    const float v = LuOuGarde(RapportTension_IHM, &lu);
    if (lu) {
        UniteRapportTension_IHM = static_cast<char>(ExpoUnitFonc);
        RapportTension_IHM = v;
        RECUP_VALEUR_REP_IHM();
        MOD_TENSION_NOM();
    }
    CONF_EPA();
}

void CHANGE_SHUNT_EPA() {
    if (Refuse()) return;
    Clavier(5, 1);
    Touche(3, POS_MESS(&M_OhmTouche), VALID_CHANGE_SHUNT_EPA);
}

// No limit is applied here: MOD_TENSION_NOM brings the value into 0.001 to 100 ohms, and the
// window then shows the limited value.
void VALID_CHANGE_SHUNT_EPA() {
    if (Refuse()) return;
    bool lu = false;
    const float v = LuOuGarde(ShuntEPA_IHM, &lu);
    if (lu) {
        ShuntEPA_IHM = v;
        RECUP_VALEUR_REP_IHM();
        MOD_TENSION_NOM();
    }
    CONF_EPA();
}

void CHANGE_DECALGE_ANGLE() {
    Clavier(4, 1);
    Touche(3, POS_MESS(&M_Degre), CHANGE_DECALAGE);
}

// Holds the correction within 10 degrees either way and rounds to hundredths: 1.236 is stored as
// 124, and 12 becomes 1000.
void CHANGE_DECALAGE() {
    bool lu = false;
    float v = LuOuGarde(DephasageI_IHM / 100.0f, &lu);
    if (lu) {
        v = std::clamp(v, -10.0f, 10.0f);
        DephasageI_IHM = static_cast<short>(std::lround(v * 100.0f));
        RECUP_VALEUR_REP_IHM();
    }
    CONF_EPA();
}

// ---- Window ----

namespace {

// ValeurMax is set on the control just added. TST_TypeEPA and Valeur depend on it, so a radio
// button added without this helper would act as choice 0 or as whatever the field held.
void Radio(int x, int y, char* champ, int valeur, const char* texte, void (*f)(), char (*test)(tControle*) = nullptr) {
    AJOUT_RADIOBOX(x, y, champ, static_cast<char>(valeur), test, texte, f);
    CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(valeur);
}

void Cadre(int x, int y, int l, int h, const char* titre) {
    // Frames are drawn at once, unlike controls, which are recorded first and drawn by CONF_EPA;
    // without an image there is nothing to do.
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return;
    const tRectangle r = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), static_cast<short>(h),
                          static_cast<short>(H() / 3), FenetreGlobal.Couleur, BLACK};
    FENETRE_AVEC_NOM(r, r.Rondeur, titre);
}

void Nombre(char* buf, size_t taille, const char* format, float v) {
    std::snprintf(buf, taille, format, v);
    ENLEVE_LES_ZERO_ET_POINT(buf);
}

void Lignes(int x, int y, const char* texte) { ECRIRE_EPA(x, y, texte); }

// The faster bands allow two networks at most: four possible networks give 4 in band 0 and 2 in
// the others.
char Reseaux(int possibles) { return static_cast<char>(Config.C.FreqParDef != 0 ? std::min(possibles, 2) : possibles); }

// Lays out the window inside FenetreGlobal, in multiples of the character height h. It draws the
// frames and labels and records the controls. The variable y moves down block by block, so the
// optional network row shifts everything below it.
void APPEL_CONF_EPA() {
    const int h = H();
    const tConfigEPA_7381_1& c = Config.C;
    const int x0 = FenetreGlobal.X + h, l = FenetreGlobal.L - 2 * h;
    int y = FenetreGlobal.Y + 2 * h;
    char t[96];
    // 1. Network kind, band, count, reset.
    Cadre(x0, y, l, 4 * h, POS_MESS(&M_TypeEPA));
    // Static because the controls are drawn after this function has returned. Its value is not
    // used to pick the lit button, as TST_TypeEPA decides that.
    static char type = 0;
    Radio(x0 + h, y + h, &type, 0, POS_MESS_C(&M_PhaseEPA, 0), MODIF_TYPE_EPA, TST_TypeEPA);
    Radio(x0 + h, y + 5 * h / 2, &type, 1, POS_MESS_C(&M_Et_Tri, 0), MODIF_TYPE_EPA, TST_TypeEPA);
    Radio(x0 + 10 * h, y + h, &type, 2, POS_MESS_C(&M_Et_Tri, 1), MODIF_TYPE_EPA, TST_TypeEPA);
    std::snprintf(t, sizeof t, "%s %s", POS_MESS_C(&M_Et_Tri, 1), POS_MESS(&M_AARON));
    Radio(x0 + 10 * h, y + 5 * h / 2, &type, 3, t, MODIF_TYPE_EPA, TST_TypeEPA);
    const tMessage* bande[3] = {&M_AR_inf60Hz, &M_AR_inf500Hz, &M_AR_inf1000Hz};
    AJOUT_BUTTON_ICONE(x0 + 20 * h, y + h, 7 * h, 5 * h / 2, POS_MESS(&M_typeEnt_Frequence),
                       POS_MESS(bande[std::clamp<int>(c.FreqParDef, 0, 2)]), nullptr, APPEL_FREQ_EPA);
    static char double_ = 0;
    // Refreshed at each rebuild. The buttons show this copy, while MODIF_DOUBLE_EPA writes Config
    // after the acquisition test.
    double_ = c.DoubleAnalyse;
    // Single phase offers no choice of network count, and neither does a result of 0 or 1 from
    // Reseaux.
    if (c.NbPhase != 0) {
        const int p = Reseaux(TST_NOMBRE_RESEAU_POSSIBLE());
        if (p == 2) {
            Radio(x0 + 28 * h, y + h, &double_, 0, POS_MESS(&M_Reseau_Un), MODIF_DOUBLE_EPA);
            Radio(x0 + 28 * h, y + 5 * h / 2, &double_, 1, POS_MESS(&M_Reseau_Double), MODIF_DOUBLE_EPA);
        } else if (p >= 3) {
            Lignes(x0 + 28 * h, y + h, POS_MESS(&M_NombreReseau));
            for (int n = 0; n < p; ++n) {
                const char nom[2] = {static_cast<char>('1' + n), 0};
                Radio(x0 + 28 * h + n * 3 * h, y + 5 * h / 2, &double_, n, nom, MODIF_DOUBLE_EPA);
            }
        }
    }
    const int lr = LongMessX(POS_MESS(&M_ResetSetUp)) + 2 * h;
    AJOUT_BUTTON(x0 + l - lr - h, y + h, lr, 2 * h, POS_MESS(&M_ResetSetUp), RESET_EPA);
    y += 5 * h;
    // 2. Network shown.
    if (c.NbPhase != 0 && NombreDeReseau != 0) {
        Cadre(x0, y, l, 3 * h, POS_MESS(&M_NB_RESEAU));
        for (int n = 0; n <= NombreDeReseau && n < NB_RESEAU_EPA; ++n) {
            const char nom[2] = {static_cast<char>('A' + n), 0};
            const int xr = x0 + h + n * 5 * h;
            Radio(xr, y + h, &NumeroReseauAfficher, n, nom, APPEL_CHG_RESEAU);
            // A red bar under the letter warns that this network is not set like network A.
            if (n > 0 && AFF_RESEAU_DIFF(n) && ImageCairo[cCairo_ZONE_FORME] != nullptr) {
                SET_COULEUR(RED);
                cairo_rectangle(CR(), xr, y + 5 * h / 2, 3 * h / 2, 4);
                cairo_fill(CR());
            }
        }
        y += 4 * h;
    }
    // 3. Voltage (left half).
    const int lm = l / 2 - h / 2;
    Cadre(x0, y, lm, 8 * h, POS_MESS(&M_ConnectionEPA));
    Radio(x0 + h, y + h, &TransfoV_IHM, 0, POS_MESS_C(&M_TypeConnection, 0), MODIF_TENSION_EPA);
    Radio(x0 + h, y + 5 * h / 2, &TransfoV_IHM, 1, POS_MESS_C(&M_TypeConnection, 1), MODIF_TENSION_EPA);
    const int lb = LongMessX(" 1000 KA") + h;
    char v[48];
    // The ratio applies to the transformer connection alone; with a direct connection its stored
    // value is kept but not shown.
    if (TransfoV_IHM == 1) {
        Lignes(x0 + h, y + 4 * h, POS_MESS(&M_Rapport));
        Nombre(v, sizeof v, "%5.3f", RapportTension_IHM);
        std::snprintf(t, sizeof t, "%s %s", v, POS_MESS_C(&M_UniteRapport, std::clamp<int>(UniteRapportTension_IHM, 0, 4)));
        AJOUT_BUTTON(x0 + lm - lb - 3 * h, y + 4 * h, lb + 2 * h, 3 * h / 2, t, CHANGE_RAPPORT_TENSION_);
    }
    Lignes(x0 + h, y + 6 * h, POS_MESS(&M_TensionNominal));
    Nombre(v, sizeof v, "%5.3f", TensionNominal_IHM);
    std::snprintf(t, sizeof t, "%s%s", v, POS_MESS_C(&M_UniteVolt_N, std::clamp<int>(UniteTensionNominal_IHM, 0, 2)));
    AJOUT_BUTTON(x0 + lm - lb - 3 * h, y + 6 * h, lb + 2 * h, 3 * h / 2, t, CHANGE_TENSION_NOMINAL);
    // 4. Current (right half).
    const int xc = x0 + l / 2 + h / 2;
    Cadre(xc, y, lm, 12 * h, POS_MESS(&M_ConnecCourantEPA));
    Radio(xc + h, y + h, &PinceI_IHM, 0, POS_MESS_C(&M_TypeConnectI, 0), MODIF_COURANT_EPA);
    Radio(xc + 7 * h, y + h, &PinceI_IHM, 1, POS_MESS_C(&M_TypeConnectI, 1), MODIF_COURANT_EPA);
    Radio(xc + h, y + 5 * h / 2, &PinceI_IHM, 2, POS_MESS_C(&M_TypeConnectI, 2), MODIF_COURANT_EPA);
    AJOUT_BUTTON_ICONE(xc + 2 * lm / 3, y + h, lm / 3 - h, 3 * h, POS_MESS(&M_Choix_Capteur), POS_MESS(&M_Choix_Capteur1),
                       nullptr, FENETRE_CAPTEUR);
    // The widest label sets the left edge of the value buttons, so they line up whatever the
    // length of the translated texts.
    int etiquette = 0;
    for (const tMessage* m : {&M_dephasageIU, &M_Rapport_Courant, &M_Shunt, &M_CourantNominal})
        etiquette = std::max(etiquette, LongMessX(POS_MESS(m)));
    const int xv = xc + h + etiquette + h;
    // yl advances only for the rows shown. Type 0 shows the ratio, type 1 the shunt and type 2
    // both, on rows 6h and 8h, which leaves row 10h free for the nominal current in every case.
    int yl = y + 4 * h;
    Lignes(xc + h, yl, POS_MESS(&M_dephasageIU));
    char degre[48];
    // The argument is divided by a double constant, as the format of the message expects a
    // floating-point value.
    std::snprintf(degre, sizeof degre, POS_MESS(&M_FormatDegre), DephasageI_IHM / 100.0);
    AJOUT_BUTTON(xv, yl, lb, 3 * h / 2, degre, CHANGE_DECALGE_ANGLE);
    yl += 2 * h;
    const char* courant = POS_MESS_C(&M_UniteAmp_N, std::clamp<int>(UnitePincePrimaire_IHM, 0, 2));
    if (PinceI_IHM == 0 || PinceI_IHM == 2) {
        Lignes(xc + h, yl, POS_MESS(&M_Rapport_Courant));
        Nombre(v, sizeof v, "%5.2f", PincePrimaire_IHM);
        std::snprintf(t, sizeof t, "%s%s", v, courant);
        AJOUT_BUTTON(xv, yl, lb, 3 * h / 2, t, CHANGE_RAP_COURANT_EPA_V);
        Lignes(xv + lb + 2, yl, " / ");
        Nombre(v, sizeof v, "%5.2f", PinceSecondaire_IHM);
        const int us = std::clamp<int>(UnitePinceSecondaire_IHM, 0, 2);
        std::snprintf(t, sizeof t, "%s%s", v, PinceI_IHM == 2 ? POS_MESS_C(&M_UniteAmp_N, us) : POS_MESS_C(&M_UniteVolt_N, us));
        AJOUT_BUTTON(xv + lb + LongMessX(" / ") + 4, yl, lb, 3 * h / 2, t, CHANGE_RAP_COURANT_EPA_A);
        yl += 2 * h;
    }
    if (PinceI_IHM == 1 || PinceI_IHM == 2) {
        Lignes(xc + h, yl, POS_MESS(&M_Shunt));
        TEXTE_SHUNT_EPA(t, sizeof t, ShuntEPA_IHM);
        AJOUT_BUTTON(xv, yl, lb, 3 * h / 2, t, CHANGE_SHUNT_EPA);
        yl += 2 * h;
    }
    Lignes(xc + h, y + 10 * h, POS_MESS(&M_CourantNominal));
    Nombre(v, sizeof v, "%5.2f", CourantNominal_IHM);
    std::snprintf(t, sizeof t, "%s%s", v, POS_MESS_C(&M_UniteAmp_N, std::clamp<int>(UniteCourantNominal_IHM, 0, 2)));
    AJOUT_BUTTON(xv, y + 10 * h, lb, 3 * h / 2, t, CHANGE_COURANT_NOMINAL);
    // 5. Colour of one input, right of the drawing.
    INIT_RECT_DESSIN_EPA();
    const int xd = RectDessinEPA.X + RectDessinEPA.L + 4;
    char nom[16];
    CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(NumeroReseauAfficher * 6 + Voie_EPA));
    AJOUT_CHOIX_INTEGER_INCDEC(xd, RectDessinEPA.Y, LongMessX("111111"), 3 * h / 2, nom, MODIF_CHANG_VOIE_EPA);
    AJOUT_BUTTON_ICONE(xd, RectDessinEPA.Y + 2 * h, 6 * h, 3 * h, POS_MESS(&M_Couleur), "", &XIconePalette,
                       APPEL_CHANGEMENT_COULEUR_EPA);
}

}  // namespace

// Rebuilds the whole window from Config, and serves as the return point of nearly every callback
// here. The picture is composed in the form zone and copied to the screen in one go, so partial
// drawing is not seen.
void CONF_EPA() {
    VKR_PROBE("CONF_EPA");
    LIRE_VALEUR_REP_IHM();
    // Set before the first possible return, so that the acquisition test has this window to come
    // back to.
    RETOUR_TST_ACQ = CONF_EPA;
    if (TESTER_MODE_EXPERT()) return;
    RESET_IHM();
    ContexteIHM.TypeIHM = cIHM_Config_EPA;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.ValiditeBarGraphe = 1;
    ContexteIHM.ValiditePhoto = 1;
    INIT_RECTANGLE_STATUS(0);
    AFFICHE_MENU_BASE();
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    // Empties the control table before the new controls are recorded; otherwise those of the
    // previous display would remain in it.
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    CHANGE_POLICE(cPoliceNormale);
    FENETRE_EPA_STANDARD();
    // Without the form image the controls are still recorded and the drawing steps guarded by this
    // flag are skipped.
    const bool dessin = ImageCairo[cCairo_ZONE_FORME] != nullptr;
    if (dessin) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    APPEL_CONF_EPA();
    DESSIN_PANNEAU();
    if (dessin) {
        // Selected again because DESSIN_PANNEAU may have left another zone current.
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        const char sans = TexteSansFond;
        // Texts of the controls are drawn without background over the finished frames, and the
        // previous setting is restored for the other displays.
        TexteSansFond = 1;
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        TexteSansFond = sans;
        COPY_ZONE_GRAPHIQUE(FenetreGlobal, cCairo_ZONE_FORME, cCairo_0);
    }
    CHANGE_CAIRO(cCairo_0);
}
