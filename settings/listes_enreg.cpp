// Choice lists of the record set-up window: sample period, secondary-file period, paper speeds
// (F(t), numeric printing, before the trigger) and the harmonics-file period. Each opener fills
// the shared list with the current choice selected; each store takes the chosen position (a
// negative one changes nothing), saves and redraws. The sample-period lists need an idle
// recorder; the paper speeds follow a running trace. Main thread.
#include <algorithm>
#include <cstdio>

#include "acquisition/etat_partage.h"
#include "acquisition/echant_min.h"
#include "acquisition/lancement_memoire.h"
#include "core/config_store.h"
#include "core/fils.h"
#include "core/temps_base.h"
#include "core/reglages_utilisateur.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "display/bornes.h"
#include "display/graphe_page.h"
#include "paper/services.h"
#include "settings/declencheur.h"
#include "settings/reglages_temps.h"
#include "settings/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/liste_radio.h"
#include "ui/message_text.h"
#include "ui/messages.h"

namespace {

// Turns Config values into rows of one shared radio list and the picked row back into a Config
// value. An opener calls Ouvrir, writes its rows with Item, then hands Montrer the row count, the
// current row and a RETOUR_ function; that function clears ProcFINIHM and passes PositionRadio to
// the matching CHOIX_ function. The rows carry no code of their own, so the position is the only
// link: an opener and its CHOIX_ function must agree on the first code and on any extra row placed
// before it.
bool ModeEpa() { return Config.Valid_Epa_1000 == 1; }
bool ModePapier() { return Config.ModeAcqui == 0; }

// Row i starts at byte i * cLongItemRadio of Mess_Radio. A row past cNbMaxRadio is dropped, but
// the buffer pointer is not tested here, so Ouvrir must have succeeded first.
void Item(int i, const char* t) {
    if (i >= 0 && i < cNbMaxRadio) Strncpy(Mess_Radio + i * cLongItemRadio, t, cLongItemRadio);
}

void ItemPeriode(int i, int code) {
    char t[64];
    CALCUL_VRAI_TEMPS_HZ(t, code);
    Item(i, t);
}

void ItemVitesse(int i, int code) {
    char v[48] = {};
    CALCUL_VITESSE(static_cast<tVitessePapier>(code), v, 1);
    char t[64];
    std::snprintf(t, sizeof t, "\xB6%s", v);
    Item(i, t);
}

bool Ouvrir() {
    INIT_CONTROLE_RADIO();
    return Mess_Radio != nullptr;
}

// The inner max keeps the clamp bounds in order when n is 0. A position past the end selects the
// last row.
void Montrer(int n, int position, void (*retour)()) {
    NombreRadio = n;
    PositionRadio = std::clamp(position, 0, std::max(0, n - 1));
    ProcFINIHM = retour;
    AJOUTER_CONTROLE_RADIO();
}

// After a paper speed list: this window when it is open, else the graph page.
void RetourVitesse() {
    // The setting is saved before either page is redrawn.
    SAUVE_GLOBAL();
    if (ContexteIHM.TypeIHM == cIHMDeclench) MOD_DECLENCHEMENT();
    else MOD_GRAPHE_SCOPE_FT();
    AFFICH_ERREUR_FLOPPY();
}

// The text and harmonics-file periods offered: 1 s to 1 h.
constexpr int cNbPeriodesTexte = NombreDeCodes(c1sec, c1Heure);

}  // namespace

// Codes 0 to 18 are internal speeds; a value such as -1 makes the F(t) list select its external
// row.
bool VITESSE_PAPIER_INTERNE(int speed) { return speed >= 0 && speed <= 18; }

// ---- Sample period ----

void APPEL_MODIF_HORLOGE() {
    // The refusal is tested first, so a busy recorder leaves the shared list untouched.
    if (REFUS_ACQUIS() || !Ouvrir()) return;
    int n = 0, pos = 0;
    // The branches here and in CHOIX_HORLOGE must start from the same code, or a row would store
    // another period than the one shown.
    if (ModeEpa()) {
        for (int c = EchantMin_EPA; c <= c10min; ++c) {
            // A current period that is not in the list leaves pos at 0.
            if (c == Config.EchantREC_EPA) pos = n;
            ItemPeriode(n++, c);
        }
    } else if (Vkr572 == 1) {
        for (int c = c200usec; c <= c10min; ++c) {
            if (c == Config.EchantREC) pos = n;
            ItemPeriode(n++, c);
        }
    } else {
        Item(n++, POS_MESS(&M_ExternVL16));
        for (int c = c1usec; c <= c10min; ++c) {
            // With the external clock in use no period matches, and pos stays on row 0, the
            // external entry.
            if (Config.HorlogeRECExt != 1 && c == Config.EchantREC) pos = n;
            ItemPeriode(n++, c);
        }
    }
    // An EchantMin_EPA above c10min yields no row, hence no list to show.
    if (n == 0) return;
    Montrer(n, pos, RETOUR_MODIF_HORLOGE);
}

// Returns true when a setter has taken the choice; false leaves the redraw to
// RETOUR_MODIF_HORLOGE.
bool CHOIX_HORLOGE(int p) {
    if (p < 0) return false;
    if (ModeEpa()) {
        const tTemps code = CodeDeListe(EchantMin_EPA, p);
        return code <= c10min && REGLER_ECHANT_REC_EPA(code, cReglageSauve);
    }
    if (Vkr572 == 1) {
        const tTemps code = CodeDeListe(c200usec, p);
        return code <= c10min && REGLER_ECHANT_REC(code, cReglageSauve);
    }
    // Item 0 is the external clock, item 1 the 1 us period.
    if (p == 0) {
        REGLER_HORLOGE_REC_EXT(1, cReglageSauve);
        return true;
    }
    const tTemps code = CodeDeListe(c1usec, p - 1);
    // The code is checked before the clock is switched, so a position past the list keeps the
    // external clock.
    if (code > c10min) return false;
    // Only the second setter gets cReglageSauve, so both changes go under one save.
    REGLER_HORLOGE_REC_EXT(0, cReglageSeul);
    return REGLER_ECHANT_REC(code, cReglageSauve);
}

void RETOUR_MODIF_HORLOGE() {
    ProcFINIHM = nullptr;
    // A period taken is saved and shown by its setter.
    if (CHOIX_HORLOGE(PositionRadio)) return;
    SAUVE_GLOBAL();
    MOD_DECLENCHEMENT();
}

// ---- Secondary-file period ----

void APPEL_MODIF_HORLOGE_EN_PLUS() {
    if (REFUS_ACQUIS() || !Ouvrir()) return;
    int n = 0, pos = 0;
    // In paper mode the external entry takes row 0 and moves the periods down by one: row 3 is
    // then the third period, and CHOIX_HORLOGE_EN_PLUS subtracts that row again.
    if (ModePapier()) Item(n++, POS_MESS(&M_ExternVL16));
    if (ModePapier() && Config.HorlogeRECExt == 1) pos = 0;
    for (int c = c200usec; c <= c10min; ++c) {
        if (c == Config.EchanFicPlus && !(ModePapier() && Config.HorlogeRECExt == 1)) pos = n;
        ItemPeriode(n++, c);
    }
    Montrer(n, pos, RETOUR_MODIF_HORLOGE_EN_PLUS);
}

bool CHOIX_HORLOGE_EN_PLUS(int p) {
    if (p < 0) return false;
    if (ModePapier()) {
        if (p == 0) {
            REGLER_HORLOGE_REC_EXT(1, cReglageSauve);
            return true;
        }
        REGLER_HORLOGE_REC_EXT(0, cReglageSeul);
        p -= 1;
    }
    const tTemps code = CodeDeListe(c200usec, p);
    return code <= c10min && REGLER_ECHAN_FIC_PLUS(code, cReglageSauve);
}

void RETOUR_MODIF_HORLOGE_EN_PLUS() {
    ProcFINIHM = nullptr;
    // A period taken is saved and shown by its setter.
    if (CHOIX_HORLOGE_EN_PLUS(PositionRadio)) return;
    SAUVE_GLOBAL();
    MOD_DECLENCHEMENT();
}

// ---- F(t) paper speed ----

void MOD_VIT_PAPIER_FT() {
    if (!Ouvrir()) return;
    int n = 0;
    Item(n++, POS_MESS(&M_ExternVL16));
    const int max = std::clamp<int>(VitesseMaxPossible, 0, 18);
    for (int v = 0; v <= max; ++v) ItemVitesse(n++, v);
    // Speed 4 is on row 5, after the external entry. If the maximum is 13 and the stored speed 16,
    // row 17 is asked for and Montrer brings it back to row 14, speed 13.
    const int pos = Config.VitessePapierExt == 1 || !VITESSE_PAPIER_INTERNE(Config.VitessePrinc)
                        ? 0
                        : Config.VitessePrinc + 1;
    Montrer(n, pos, RETOUR_VIT_PAPIER_FT);
}

void CHOIX_VIT_PAPIER_FT(int p) {
    if (p < 0) return;
    Config.VitessePapierExt = p == 0 ? 1 : 0;
    // Row 0 gives -1, outside the internal speeds; other rows are capped at the maximum in force
    // now.
    const int v = std::min<int>(p - 1, VitesseMaxPossible);
    VITESSE_PRINC(v);
    CHANGER_VITESSE_EN_COURS();
}

void RETOUR_VIT_PAPIER_FT() {
    ProcFINIHM = nullptr;
    CHOIX_VIT_PAPIER_FT(PositionRadio);
    RetourVitesse();
}

// ---- Numeric printing period ----

void MOD_VIT_PAPIER_TEXTE() {
    if (!Ouvrir()) return;
    int n = 0;
    Item(n++, POS_MESS(&M_ExternVL16));
    for (int c = c1sec; c <= c1Heure; ++c) {
        char t[32];
        TEXTE_PERIODE(t, sizeof t, c);
        Item(n++, t);
    }
    // The lower bound of 1 keeps an unlisted period off the external row.
    const int pos =
        Config.VitessePapierExt == 1 ? 0 : std::clamp<int>(IndexDansListe(Config.VitesseText, c1sec) + 1, 1, cNbPeriodesTexte);
    Montrer(n, pos, RETOUR_VIT_PAPIER_TEXTE);
}

void CHOIX_VIT_PAPIER_TEXTE(int p) {
    // Row cNbPeriodesTexte is valid here because row 0 is the external entry.
    if (p < 0 || p > cNbPeriodesTexte) return;
    Config.VitessePapierExt = p == 0 ? 1 : 0;
    // The external entry keeps the period in force.
    if (p > 0) Config.VitesseText = CodeDeListe(c1sec, p - 1);
    CALCUL_ECHANTILLON();
}

void RETOUR_VIT_PAPIER_TEXTE() {
    ProcFINIHM = nullptr;
    CHOIX_VIT_PAPIER_TEXTE(PositionRadio);
    SAUVE_GLOBAL();
    MOD_DECLENCHEMENT();
}

// ---- Harmonics-file period ----

void CHANGE_VITESSE_HARMONIQUE() {
    if (REFUS_ACQUIS() || !Ouvrir()) return;
    int n = 0;
    for (int c = c1sec; c <= c1Heure; ++c) {
        char t[32];
        TEXTE_PERIODE(t, sizeof t, c);
        Item(n++, t);
    }
    // This list sets the same Config.VitesseText as numeric printing, but without an external row,
    // so the index is the row.
    Montrer(n, IndexDansListe(Config.VitesseText, c1sec), RETOUR_VITESSE_HARMONIQUE);
}

void CHOIX_VITESSE_HARMONIQUE(int p) {
    if (p < 0 || p >= cNbPeriodesTexte) return;
    Config.VitesseText = CodeDeListe(c1sec, p);
}

void RETOUR_VITESSE_HARMONIQUE() {
    ProcFINIHM = nullptr;
    CHOIX_VITESSE_HARMONIQUE(PositionRadio);
    SAUVE_GLOBAL();
    MOD_DECLENCHEMENT();
}

// ---- Paper speed before the trigger ----

void MOD_VITESSE_BASE() {
    if (!Ouvrir()) return;
    int n = 0;
    char t[48] = {};
    // Row 0 means no speed here, not an external one.
    CALCUL_VITESSE(cSansVitesse, t, 1);
    Item(n++, t);
    for (int v = 0; v <= 13; ++v) ItemVitesse(n++, v);
    const int b = Config.VitessePapier_AvantDecl;
    Montrer(n, b >= 0 && b <= 13 ? b + 1 : 0, RETOUR_VITESSE_BASE);
}

void CHOIX_VITESSE_BASE(int p) {
    if (p < 0 || p > 14) return;
    // Row 5 stores speed 4; row 14 stores 13, the last one offered.
    Config.VitessePapier_AvantDecl = static_cast<tVitessePapier>(p == 0 ? cSansVitesse : p - 1);
    CHANGER_VITESSE_EN_COURS();
}

void RETOUR_VITESSE_BASE() {
    ProcFINIHM = nullptr;
    CHOIX_VITESSE_BASE(PositionRadio);
    RetourVitesse();
}
