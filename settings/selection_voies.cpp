// Channel on/off selection window: one column of check boxes per fitted board (slot 6 the
// external channels, slot 7 the function channels), a "select all" box per column, the page
// tabs, the logic channels and the function channels' validity and count. The opener points
// OnOffModif at the set and chooses the parts shown with the Key_OnOff_* flags; every change is
// made in Config at once and saved before the window is drawn again. Main thread; script
// engines are released and built one slot at a time under verrou, never holding it across a
// build (the build takes it itself to swap the engine in).
#include "acquisition/flux_rapide.h"
#include "display/bargraphe.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "settings/selection_voies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "buses/services.h"
#include "ui/souris.h"
#include "core/config_store.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "power/epa_tables.h"
#include "scripting/etat_scripts.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/defbloc.h"
#include "storage/services.h"
#include "power/epa_ecrans.h"
#include "platform/calllog.h"
#include "ui/boites.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// The channel-set type is reused here with one bit per board slot, 0 to 7, not per channel. A set
// bit means the column's head box is ticked and its next press clears the column.
tOn_Off_7381_1 SelectDeselect;
// Label table of cNbMessOnOff entries, each cLongMessOnOff bytes. RemplirLabels allocates it and
// RECUP_FIN_CHOIX_ONOFF frees it; DANS_FENETRE_ONOFF takes a null pointer to mean the window is
// closed.
char* Mess_OnOff = nullptr;
int PoliceOnOff = 0;
int LongTotMax = 0, HauteurTotMax = 0;
int PositionSauveX = 0, PositionSauveY = 0;
char BlocFonctionActif = 0;
char BlocExternActif = 0;

namespace {

// Bounds the script slot index in LIBERE_SCRIPT_FONCTION and CONSTRUIT_SCRIPT_FONCTION as well as
// the number of boxes in the slot 7 column.
constexpr int cMaxFonctions = 24;
// Smallest font the layout goes down to (size 10).
constexpr int cPolicePlancher = 13;
constexpr uint32_t cTransInerte = 180;

// Layout of the last draw, rewritten by each AFFICHE_KEY_ONOFF. Colonne, Onglets and Bas place
// their controls from it, and DANS_FENETRE_ONOFF tests the mouse against it.
tPlanOnOff Plan;

bool EcranPresent() { return ImageCairo[cCairo_ZONE_FORME] != nullptr; }
bool ModeEPA() { return Config.Valid_Epa_1000 == 1; }

// Fast-analysis limit: only the inputs of the fast analysis get columns.
bool LimiteEPA() {
    return ModeEPA() && (VitesseEPA_Rapide == 1 || Key_OnOff_LimiteEntree == 1);
}

// Stands in an empty static set when OnOffModif is null, so readers need no test. The reference
// must outlive the call, because Bas hands the address of VarVoieSup to a check box. The actions
// that write test OnOffModif themselves.
tOn_Off_7381_1& Modif() {
    static tOn_Off_7381_1 vide;
    return OnOffModif != nullptr ? *OnOffModif : vide;
}

// Selects the font as a side effect, and LargeurReelle then measures in whatever font is current.
// A measure of width is therefore only right after the matching call of this one, and the caller
// has to select its drawing font again afterwards.
int PoliceReelle(int index) {
    CHANGE_POLICE(index);
    return HauteurCarac;
}
int LargeurReelle(const char* t) { return LongMessX(t); }

const char* Label(const char* const* labels, int ch) {
    return labels != nullptr && labels[ch] != nullptr ? labels[ch] : "";
}

void BargrapheFonctionsEteintes() {
    if (Config.OnOffPap.ValiditeFonction != 1 && ModeBarGraphe == 7) ModeBarGraphe = 0;
}

// Reopens the window at the same anchor after the function channels changed; with reset, the
// bargraph leaves the function group (its layout changed) and the window's controls go live.
void Rouvrir(bool reset) {
    if (reset) {
        if (ModeBarGraphe == 7) ModeBarGraphe = 0;
        ContexteIHM.ValiditeControleFenetre = cControleActive;
    }
    LongTotMax = HauteurTotMax = 0;
    // The opener's return runs before the window is laid out again. APPEL_MODIF_ONOFF_FIXE leaves
    // PositionSauveX and PositionSauveY alone, which is what keeps the anchor of the first
    // opening.
    if (Fonc_Return != nullptr) Fonc_Return();
    APPEL_MODIF_ONOFF_FIXE();
}

}  // namespace

// ---- Layout ----

bool MAJORITE_ONOFF(const tOn_Off_7381_1& set, int premier, int nombre) {
    // Strict majority: 6 of 12 gives false, 7 of 12 true, and 3 of 5 true since 5 / 2 is 2. An
    // empty range gives false.
    int dedans = 0;
    for (int c = premier; c < premier + nombre; ++c)
        if (TST_B_ONOFF(set, c)) ++dedans;
    return dedans > nombre / 2;
}

// Fills cols in slot order and returns how many entries are valid. The caller provides room for 8.
// The order matters to PLAN_ONOFF, which puts the first three columns in the top row and the
// others below.
int COLONNES_ONOFF(tColonneOnOff* cols) {
    int n = 0;
    // Under the fast-analysis limit there is one slot per six inputs: 18 inputs keep slots 0 to 2.
    // The cap at 6 also shuts out slots 6 and 7.
    const int slots = LimiteEPA() ? std::min(6, std::max(0, NbVoieEPARap / 6)) : 8;
    int premier = 0;
    for (int s = 0; s < 8; ++s) {
        const int nb = s == 7 ? Config.NombreFonctionsActives : static_cast<uint8_t>(NbVoieParCarte[s]);
        const int debut = s == 7 ? PREMIERE_VOIE_FONCTION : premier;
        // The running channel number advances before the tests that skip a slot, so a hidden or
        // absent board with a nonzero count still uses up its numbers. If slot 0 counts 12 and is
        // not shown, slot 1 still starts at channel 12.
        premier += s == 7 ? 0 : nb;
        if (s >= slots) continue;
        bool montre;
        if (s == 7)
            montre = Modif().ValiditeFonction != 0 && Key_OnOff_Fonc == 1 && !LimiteEPA();
        else
            montre = PresenceCarte[s] != 0;
        if (!montre || nb <= 0) continue;
        cols[n] = {};
        cols[n].Slot = s;
        cols[n].Premier = debut;
        // The cut at NB_VOIE_ANALOGIQUE keeps a board column from running into the function
        // channels. If nothing is left the entry is dropped: n does not advance and the next
        // column overwrites it.
        cols[n].Nombre = std::min(nb, s == 7 ? cMaxFonctions : NB_VOIE_ANALOGIQUE - debut);
        if (cols[n].Nombre <= 0) continue;
        ++n;
    }
    return n;
}

void DEPLACER_PLAN_ONOFF(tPlanOnOff* p, int dx, int dy) {
    p->X += dx;
    p->Y += dy;
    p->YBas += dy;
    // Zero means there is no second row and has to stay zero, since AFFICHE_KEY_ONOFF draws the
    // separating line on any positive value.
    if (p->YRangee2 > 0) p->YRangee2 += dy;
    for (int k = 0; k < std::min(p->NbColonne, 8); ++k) {
        p->Col[k].X += dx;
        p->Col[k].Y += dy;
    }
}

// Computes the whole layout without drawing. Each pass measures the texts in one font, derives
// sizes, position and column frames, and stops at the first font that fits the screen. The
// window's right and bottom edges sit on the anchor unless the minimum position pushes it further.
tPlanOnOff PLAN_ONOFF(const tColonneOnOff* cols, int n, const char* const* labels,
                      const tMesureOnOff& m, int normale, int plancher, int ecranL, int ecranH,
                      int ancreX, int ancreY, bool tabs, int yMin) {
    tPlanOnOff p{};
    n = std::min(n, 8);
    p.NbColonne = n;
    for (int k = 0; k < n; ++k) p.Col[k] = cols[k];
    // One above the first font to try, because the loop decrements before measuring.
    int police = normale + 1;
    for (;;) {
        --police;
        // Has to come before any m.Largeur of this pass, as the widths depend on the font this
        // call selects.
        const int h = m.Police(police);
        p.Police = police;
        p.H = h;
        const int marge = m.Boite + 3 * h / 2;
        // The column head reads "select all" or "deselect all": room for the longer one.
        const int tout = std::max(m.Largeur(POS_MESS(&M_SelectTout)), m.Largeur(POS_MESS(&M_DeselectTout))) + marge;
        int largeurRangee[2] = {0, 0}, maxRangee[2] = {0, 0};
        for (int k = 0; k < n; ++k) {
            tColonneOnOff& c = p.Col[k];
            int l1 = 0, l2 = 0;
            for (int i = 0; i < c.Nombre; ++i) {
                const int w = m.Largeur(Label(labels, c.Premier + i));
                // The first 12 channels form the left half of the column and the rest the right
                // half, each measured on its own so that one long name widens only its half.
                if (i < 12)
                    l1 = std::max(l1, w);
                else
                    l2 = std::max(l2, w);
            }
            // L1 is never narrower than the head box, and Colonne uses it again as the offset of
            // the right half. The right half adds width only when there are more than 12 channels.
            c.L1 = std::max(tout, l1 + marge);
            c.L = c.L1 + (c.Nombre > 12 ? l2 + m.Boite + h / 2 : 0);
            const int r = k < 3 ? 0 : 1;
            largeurRangee[r] += c.L;
            maxRangee[r] = std::max(maxRangee[r], c.Nombre);
        }
        // Height of a row of columns in line heights, at 1.5 per box plus the head and margins. 4
        // channels give 9, 12 give 21, and 16 also give 21 because the extra ones go to the right
        // half.
        auto hauteur = [](int nb) { return nb == 0 ? 0 : (std::min(nb, 12) * 3 + 6) / 2; };
        const int r1 = hauteur(maxRangee[0]), r2 = hauteur(maxRangee[1]);
        // With 12 channels in one row and tabs, this is (21 + 0 + 6 + 3) * h = 30h. Columns start
        // at 4h and end at 25h, which is exactly where YBas falls, 5h above the bottom. Change
        // these constants together with yCol and YBas.
        p.Ht = (r1 + r2 + 6 + (tabs ? 3 : 0)) * h;
        p.L = std::max(largeurRangee[0], largeurRangee[1]) + h;
        // The tab strip sets a minimum width whether or not the tabs are shown.
        const int lTabs = m.Largeur(POS_MESS(&M_Enregistrement)) + 4 * m.Largeur(POS_MESS(&M_Page)) + 17 * h;
        p.L = std::max(p.L, lTabs);
        // Placement and frames for this font.
        p.X = std::max(100, ancreX - p.L);
        // An anchor at x 900 with a width of 600 puts the left edge at 300. An anchor at 500 would
        // give -100, so the edge stops at 100 and the window passes to the right of the anchor.
        p.Y = std::max(yMin, ancreY - p.Ht);
        const int yCol = p.Y + (tabs ? 4 : 1) * h;
        p.YRangee2 = r2 > 0 ? yCol + r1 * h : 0;
        int x1 = p.X + h / 2, x2 = p.X + h / 2;
        for (int k = 0; k < n; ++k) {
            tColonneOnOff& c = p.Col[k];
            const bool bas = k >= 3;
            c.X = bas ? x2 : x1;
            c.Y = bas ? p.YRangee2 : yCol;
            // Multiplying by h before halving keeps the half lines. 5 channels give 10h; 12 give
            // 41h / 2, the same as the fixed height for fuller columns, half a line short of the
            // 21h reserved.
            c.H = c.Nombre <= 12 ? ((c.Nombre + 1) * 3 + 2) * h / 2 : 41 * h / 2;
            (bas ? x2 : x1) += c.L;
        }
        p.YBas = p.Y + p.Ht - 5 * h;
        // The floor font ends the search even if the window still does not fit, so the loop always
        // terminates and the caller may get a plan larger than the screen allows.
        if ((p.L < ecranL - 99 && p.Ht < ecranH - 99) || police <= plancher) break;
    }
    const int confirme = m.Largeur(POS_MESS(&M_ConfirmeFonction)) + 10 * p.H;
    // This widening keeps X, so the window grows to the right and the columns stay in place. The
    // 500 pixel minimum below recomputes X from the anchor and therefore has to move the columns
    // too.
    if (confirme > p.L) p.L = confirme;
    if (p.L < 500) {
        p.L = 500;
        p.X = std::max(100, ancreX - 500);
        // Columns keep their place relative to the window's left edge.
        int x1 = p.X + p.H / 2, x2 = p.X + p.H / 2;
        for (int k = 0; k < n; ++k) {
            tColonneOnOff& c = p.Col[k];
            c.X = k >= 3 ? x2 : x1;
            (k >= 3 ? x2 : x1) += c.L;
        }
    }
    return p;
}

// Tells whether a channel's box may not be changed. Colonne uses it to fade the box and remove its
// action, and MODIF_ONOFF and MODIF_SELECT_ALL ask again before writing, so drawing and action
// follow one rule.
bool BOITE_INERTE_ONOFF(int ch) {
    if (ch >= NB_VOIE_ANALOGIQUE && ch < NB_VOIE && Modif().ValiditeFonction != 1) return true;
    // Pages 1 to 4 can only offer channels that are on in OnOffPap. Page 0 edits OnOffPap itself,
    // so testing it there would make a box impossible to switch on again.
    if (NumeroPageVisuOnOff >= 1 && NumeroPageVisuOnOff <= 4 && !TST_B_ONOFF(Config.OnOffPap, ch))
        return true;
    if (Key_OnOff_REC == 1 && !TST_B_ONOFF(BlocCourant.OnOffREC, ch)) return true;
    return false;
}

// Runs at every draw, so the head boxes follow the edited set: ticking the seventh of 12 channels
// turns that column's head to "deselect all". It replaces the bit MODIF_SELECT_ALL has just
// written.
void INIT_SELECT_UNSELECT_ALL() {
    tColonneOnOff cols[8];
    const int n = COLONNES_ONOFF(cols);
    for (int k = 0; k < n; ++k) {
        if (MAJORITE_ONOFF(Modif(), cols[k].Premier, cols[k].Nombre))
            AJOUT_ONOFF(&SelectDeselect, cols[k].Slot);
        else
            ENLEVE_ONOFF(&SelectDeselect, cols[k].Slot);
    }
}

// ---- Box tests ----

char CHECK_ONOFF(tControle* c) {
    if (c == nullptr) return 0;
    // ValeurMax carries the channel number, stored by Colonne just after the box is added.
    return TST_B_ONOFF(Modif(), c->ValeurMax) ? 1 : 0;
}

char TST_SELECT_ALL(tControle* c) {
    if (c == nullptr) return 0;
    // For a head box ValeurMax holds the slot number, not a channel.
    return TST_B_ONOFF(SelectDeselect, c->ValeurMax) ? 1 : 0;
}

namespace {

// Makes an inert box read as off even when its bit is still set in the edited set.
char Inerte(tControle*) { return 0; }

void RemplirLabels() {
    // Allocated at the first draw, then refilled at each later one so that renamed channels show.
    // If the allocation fails the window still works, with empty labels.
    if (Mess_OnOff == nullptr)
        Mess_OnOff = static_cast<char*>(std::calloc(cNbMessOnOff, cLongMessOnOff));
    if (Mess_OnOff == nullptr) return;
    std::memset(Mess_OnOff, 0, cNbMessOnOff * cLongMessOnOff);
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        char t[64] = {};
        CALCUL_NOMVOIE_TOT(t, ch);
        std::snprintf(Mess_OnOff + ch * cLongMessOnOff, cLongMessOnOff, "%.31s", t);
    }
}

const char* const* Labels() {
    // The table is static and points into Mess_OnOff, so it is good only until the next call or
    // until RECUP_FIN_CHOIX_ONOFF frees the labels.
    static const char* t[NB_VOIE];
    for (int ch = 0; ch < NB_VOIE; ++ch)
        t[ch] = Mess_OnOff != nullptr ? Mess_OnOff + ch * cLongMessOnOff : "";
    return t;
}

void Colonne(const tColonneOnOff& c, bool ecran) {
    const int h = Plan.H;
    if (ecran) {
        tRectangle r = {static_cast<short>(c.X), static_cast<short>(c.Y), static_cast<short>(c.L - h / 4),
                        static_cast<short>(c.H), static_cast<short>(h / 3), 0xF0F0F0, 0x606060};
        AFF_RECTANGLE(r, h / 3);
    }
    // The head names what the press will do, so it reads the opposite of the column's state.
    const bool tout = TST_B_ONOFF(SelectDeselect, c.Slot);
    AJOUT_CHECKBOX(c.X + h / 4, c.Y + h / 4, nullptr, 1, TST_SELECT_ALL,
                   POS_MESS(tout ? &M_DeselectTout : &M_SelectTout), MODIF_SELECT_ALL);
    // CONTROLE_COURANT is the control just added, so its fields have to be set before another one
    // is added.
    CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(c.Slot);
    for (int i = 0; i < c.Nombre; ++i) {
        const int ch = c.Premier + i;
        const int x = c.X + h / 4 + (i < 12 ? 0 : c.L1);
        // Box 0 sits 1.5 lines under the head. Box 12 returns to that same height in the right
        // half, L1 further on, and box 13 is one row lower.
        const int y = c.Y + h / 4 + (i % 12 + 1) * 3 * h / 2;
        const bool inerte = BOITE_INERTE_ONOFF(ch);
        AJOUT_CHECKBOX(x, y, nullptr, 1, inerte ? Inerte : CHECK_ONOFF,
                       Mess_OnOff != nullptr ? Mess_OnOff + ch * cLongMessOnOff : "",
                       inerte ? nullptr : MODIF_ONOFF);
        tControle* k = CONTROLE_COURANT();
        k->ValeurMax = static_cast<int16_t>(ch);
        // Red marks a function channel whose script engine is not built, either released or failed
        // to compile. It is set before the fading below so that an inert box fades the red as
        // well.
        if (ch >= NB_VOIE_ANALOGIQUE && EtatScript[ch - PREMIERE_VOIE_FONCTION] == 0)
            k->CouleurTexte = RED;
        if (inerte) {
            k->Validite = 0;
            k->CouleurTexte = CHANGER_TRANS(k->CouleurTexte, cTransInerte);
            k->Rect.Couleur = CHANGER_TRANS(k->Rect.Couleur, cTransInerte);
            k->Rect.CouleurLigne = CHANGER_TRANS(k->Rect.CouleurLigne, cTransInerte);
        }
    }
}

void Onglets(bool ecran) {
    const int h = Plan.H;
    int x = Plan.X + h / 2;
    const int y = Plan.Y + h / 2;
    // Right limit of the tabs, leaving 3h for the size button when it is shown.
    const int fin = Plan.X + Plan.L - h / 2 - (Key_OnOff_Global == 1 ? 3 * h : 0);
    static void (*const actions[5])() = {VALID_NUM_0, VALID_NUM_1, VALID_NUM_2, VALID_NUM_3, VALID_NUM_4};
    for (int p = 0; p <= 4; ++p) {
        char t[40];
        if (p == 0)
            std::snprintf(t, sizeof t, "%s", POS_MESS(&M_Enregistrement));
        else
            std::snprintf(t, sizeof t, "%s %d", POS_MESS(&M_Page), p);
        const int l = LongMessX(t) + 2 * h;
        // A tab that would pass the limit is dropped together with those after it.
        if (x + l > fin) break;
        AJOUT_BUTTON(x, y, l, 2 * h, t, actions[p]);
        // The current page is the darker grey, 180 against 220, with the same level packed into
        // all three colour bytes.
        const uint32_t g = p == NumeroPageVisuOnOff ? 180u : 220u;
        CONTROLE_COURANT()->Rect.Couleur = g << 16 | g << 8 | g;
        x += l + h / 2;
    }
    if (Key_OnOff_Global == 1) {
        AJOUT_BUTTON_ICONE(Plan.X + Plan.L - 3 * h, y, 5 * h / 2, 2 * h, "", "",
                           ConfBase.PetitEcranOnOff == 1 ? &PNG_gobas : &PNG_gohaut, CHANGE_PLUSPLUS);
    }
    (void)ecran;
}

void Bas(bool ecran) {
    const int h = Plan.H;
    const int x = Plan.X + LongCarMax;
    const int y = Plan.YBas + h;
    if (ecran) {
        CoulCar = BLACK;
        LigneGrosse(3);
        line(Plan.X, Plan.YBas, Plan.X + Plan.L - 1, Plan.YBas);
        LigneGrosse(1);
    }
    tOn_Off_7381_1& set = Modif();
    if (Key_OnOff_VL == 1 && CANLIN == 0 && !LimiteEPA()) {
        AJOUT_CHECKBOX(x, y, &set.VarVoieSup, 1, nullptr, POS_MESS(&M_VoieLogiqueUne), MODIF_VALID_LOGIQUE);
        if (set.VarVoieSup == 1) {
            // Placed from the right edge of the check box just added, whose width depends on the
            // translated text. ControleCourant must therefore be read before the next control is
            // added.
            const int xi = ControleCourant->Rect.X + ControleCourant->Rect.L + 3 * h;
            char t[16];
            std::snprintf(t, sizeof t, "%d ", set.Nb_Voie_logique);
            AJOUT_CHOIX_INTEGER_INCDEC(xi, y, 3 * h, 3 * h / 2, t, MODIF_NOMBRE_DE_VOIE);
        }
    }
    // Function channels can be validated and counted only in the standalone window, never in the
    // graph page's form. The - and + buttons appear once the functions are valid.
    if (Key_OnOff_Fonc == 1 && Key_OnOff_Ajout == 1 && Key_OnOff_Global == 0 && Vkr572 == 0) {
        const int yf = y + 5 * h / 2;
        AJOUT_CHECKBOX(x, yf, &Config.OnOffPap.ValiditeFonction, 1, nullptr,
                       POS_MESS(&M_ConfirmeFonction), MODIF_VALID_FONCTION);
        if (Config.OnOffPap.ValiditeFonction == 1) {
            const int xb = ControleCourant->Rect.X + ControleCourant->Rect.L + 3 * h;
            AJOUT_BUTTON(xb, yf, 3 * h, 3 * h / 2, "-", SUPPFonctions);
            CONTROLE_COURANT()->Rect.Rondeur = static_cast<short>(h / 2);
            AJOUT_BUTTON(xb + 7 * h / 2, yf, 3 * h, 3 * h / 2, "+", ADDFonctions);
            CONTROLE_COURANT()->Rect.Rondeur = static_cast<short>(h / 2);
        }
    }
    if (Key_OnOff_Global == 0) {
        const char* r = POS_MESS(&M_Retour);
        const int l = LongMessX(r) + 2 * h;
        AJOUT_BUTTON(Plan.X + Plan.L - l - h / 2, Plan.Y + Plan.Ht - 5 * h / 2, l, 2 * h, r, Fonc_Return);
    }
}

// Reads Fonc_Return at the moment of the press and does nothing if it is null.
void Retour() {
    if (Fonc_Return != nullptr) Fonc_Return();
}

}  // namespace

// ---- Window ----

void AFFICHE_KEY_ONOFF() {
    const bool ecran = EcranPresent();
    // Labels come first because PLAN_ONOFF measures them, and the head bits must be current before
    // Colonne picks each head's text.
    RemplirLabels();
    INIT_SELECT_UNSELECT_ALL();
    tColonneOnOff cols[8];
    const int n = COLONNES_ONOFF(cols);
    const bool petit = Key_OnOff_Global == 1 && ConfBase.PetitEcranOnOff == 1 && !ModeEPA();
    const tMesureOnOff m = {PoliceReelle, LargeurReelle, Largueurcheckbox};
    Plan = PLAN_ONOFF(cols, n, Labels(), m, cPoliceNormale, cPolicePlancher, MaxEcranX, MaxEcranY,
                      PositionSauveX, PositionSauveY, Key_OnOff_Page == 1, HautTouche);
    if (petit) {
        CHANGE_POLICE(cPoliceNormale - 2);
        // The reduced window keeps the width of the full plan and shrinks only in height: half a
        // line, tabs of 2h and one line below make 7h / 2. Columns and bottom strip are skipped
        // further down.
        Plan.H = HauteurCarac;
        Plan.Ht = 7 * Plan.H / 2;
    }
    PoliceOnOff = Plan.Police;
    LongTotMax = Plan.L;
    HauteurTotMax = Plan.Ht;
    const int police = petit ? cPoliceNormale - 2 : PoliceOnOff;
    const bool forme = Key_OnOff_Global == 1;

    if (forme) {
        // The graph page's display form: its frame (no Return, no opacity slider: a press
        // outside closes it) sized in cells of the normal font, the plan moved into it.
        FormCourante = &ConfBase.FormValidite;
        This_Form = AFFICHE_KEY_ONOFF;
        AvecLaZoneDeFin = 0;
        CHANGE_POLICE(cPoliceNormale);
        const int hn = HauteurCarac > 0 ? HauteurCarac : 1;
        // The + 1 covers the part cell lost by the integer division, so the form is never smaller
        // than the plan.
        INIT_FORM_GRAPHIQUE(static_cast<int16_t>(Plan.L / hn + 1), static_cast<int16_t>(Plan.Ht / hn + 1));
        // Moves the plan by the difference of the two corners, so controls placed from it land
        // inside the form's frame.
        DEPLACER_PLAN_ONOFF(&Plan, FenetreGlobal.X - Plan.X, FenetreGlobal.Y - Plan.Y);
        CHANGE_POLICE(police);
    } else {
        CHANGE_POLICE(police);
        INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
        Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    }
    const tRectangle w = {static_cast<short>(Plan.X), static_cast<short>(Plan.Y), static_cast<short>(Plan.L),
                          static_cast<short>(Plan.Ht), 0, 0, 0};
    if (ecran && !forme) {
        CHANGE_CAIRO(cCairo_ZONE_FORME);
        if (AffMessageMalloc == 0 && RectAide.X == 0) SAUVER_ECRAN_AIDE(w);
        tRectangle f = w;
        f.Couleur = 0xFFFFFF;
        f.CouleurLigne = 0x404040;
        AFF_RECTANGLE(f, Plan.H / 2);
    }
    if (Key_OnOff_Page == 1) Onglets(ecran);
    if (!petit) {
        for (int k = 0; k < Plan.NbColonne; ++k) Colonne(Plan.Col[k], ecran);
        if (ecran && Plan.YRangee2 > 0) {
            CoulCar = 0x808080;
            line(Plan.X + Plan.H / 2, Plan.YRangee2 - Plan.H / 4, Plan.X + Plan.L - Plan.H / 2,
                 Plan.YRangee2 - Plan.H / 4);
        }
        Bas(ecran);
    }
    if (forme) {
        // The form adds its own zones (inside: nothing; outside: close) and draws the controls.
        CHANGE_POLICE(police);
        AFFICHE_FORM_GLOBAL();
        CHANGE_POLICE(cPoliceNormale);
        return;
    }
    // A press inside the window on no control does nothing; outside, it is the Return.
    AJOUT_BUTTON_INVISIBLE(w, static_cast<void (*)()>(nullptr));
    AJOUT_BUTTON_INVISIBLE(0, 0, MaxEcranX, MaxEcranY, Retour);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    if (ecran) {
        CHANGE_POLICE(police);
        const char sav = TexteSansFond;
        TexteSansFond = 1;
        AFF_TOUS_CONTROLES(&TAB_CONTROLE);
        TexteSansFond = sav;
        // The window is composed in cCairo_ZONE_FORME and copied in one go once complete, then
        // drawing returns to cCairo_0.
        COPY_ZONE_GRAPHIQUE(w, cCairo_ZONE_FORME, cCairo_0);
        CHANGE_CAIRO(cCairo_0);
    }
    CHANGE_POLICE(cPoliceNormale);
}

void APPEL_MODIF_ONOFF_FIXE() {
    LongTotMax = HauteurTotMax = 0;
    AFFICHE_KEY_ONOFF();
    // Needed for the form, whose branch in AFFICHE_KEY_ONOFF returns before setting this state.
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
}

void APPEL_MODIF_ONOFF() {
    VKR_PROBE("APPEL_MODIF_ONOFF");   // noted for the checks of the page openings
    // The mouse position becomes the anchor, that is the window's bottom right corner.
    PositionSauveX = PositionSourisX;
    PositionSauveY = PositionSourisY;
    APPEL_MODIF_ONOFF_FIXE();
}

void APPEL_ONOFF_SIMPLE() {
    if (ModeEPA()) {
        FENETRE_MODIF_ONOFF_EPA_0(0);
        return;
    }
    // Clamped before use so that a stored value out of range cannot select a page that has no tab.
    Config.NumOnOff = static_cast<char>(std::clamp<int>(Config.NumOnOff, 0, 4));
    OnOffModif = ONOFF_LCD_COURANT();
    NumeroPageVisuOnOff = Config.NumOnOff;
    Key_OnOff_Page = 1;
    Key_OnOff_Global = 1;
    Key_OnOff_Fonc = 1;
    Key_OnOff_Fonc_global = 1;
    Key_OnOff_Ajout = 0;
    // The XY page offers no logic channels; a screen page shows them only when recorded.
    const bool xy = ContexteGraphique.ModeVisuLCD == 1;
    Key_OnOff_VL = !xy && (Config.NumOnOff == 0 || Config.OnOffPap.VarVoieSup == 1) ? 1 : 0;
    Key_OnOff_REC = ContexteGraphique.PageGraphique == cPG_TR ? 0 : 1;
    APPEL_MODIF_ONOFF();
}

// Common end of the changes that keep the window open: save, refresh the curves in the graphic
// interface, then draw the window last so it shows the new state.
void CHANGE_VAL_ONOFF() {
    SAUVE_GLOBAL();
    if (ContexteIHM.TypeIHM == cIHMGraphique) {
        OnOffGraOk = CALCUL_VRAI_ONOFF_LCD();
        if (!ModeEPA()) REAFFICHAGE_FT();
    }
    AFFICHE_KEY_ONOFF();
}

tOn_Off_7381_1 RECUP_FIN_CHOIX_ONOFF() {
    // Only the standalone window saves the screen behind it; the form does not, so there is
    // nothing to put back.
    if (Key_OnOff_Global == 0) RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    CHANGE_POLICE(cPoliceNormale);
    std::free(Mess_OnOff);
    // Marks the window closed for DANS_FENETRE_ONOFF and lets the next opening allocate again.
    Mess_OnOff = nullptr;
    return Modif();
}

bool DANS_FENETRE_ONOFF(int x, int y) {
    // The labels live exactly while the window is open.
    if (Mess_OnOff == nullptr || Key_OnOff_Global == 1 || ContexteIHM.ValiditeControleFenetre != cFenetreBloque)
        return false;
    // Right and bottom edges are excluded: X 100 with L 500 accepts 100 to 599.
    return Plan.X <= x && x < Plan.X + Plan.L && Plan.Y <= y && y < Plan.Y + Plan.Ht;
}

// ---- Actions ----

void MODIF_ONOFF() {
    if (ControleAppuyer == nullptr || OnOffModif == nullptr) return;
    const int ch = ControleAppuyer->ValeurMax;
    // Bounds the channel number before it is used as a bit index, then repeats the inert test
    // against the current state.
    if (ch < 0 || ch > VOIE_LOGIQUE || BOITE_INERTE_ONOFF(ch)) return;
    if (TST_B_ONOFF(*OnOffModif, ch))
        ENLEVE_ONOFF(OnOffModif, ch);
    else
        AJOUT_ONOFF(OnOffModif, ch);
    SUITE_CHANGEMENT_ONOFF();
    CHANGE_VAL_ONOFF();
}

void MODIF_SELECT_ALL() {
    if (ControleAppuyer == nullptr || OnOffModif == nullptr) return;
    const int s = ControleAppuyer->ValeurMax;
    tColonneOnOff cols[8];
    // The columns are worked out again, so the range matches the current boards and function
    // count.
    const int n = COLONNES_ONOFF(cols);
    for (int k = 0; k < n; ++k) {
        if (cols[k].Slot != s) continue;
        // The direction is read once from the head bit, before any channel changes, so the whole
        // column goes the same way. Inert channels keep their bit.
        const bool ajoute = !TST_B_ONOFF(SelectDeselect, s);
        for (int c = cols[k].Premier; c < cols[k].Premier + cols[k].Nombre; ++c) {
            if (BOITE_INERTE_ONOFF(c)) continue;
            if (ajoute)
                AJOUT_ONOFF(OnOffModif, c);
            else
                ENLEVE_ONOFF(OnOffModif, c);
        }
        if (ajoute)
            AJOUT_ONOFF(&SelectDeselect, s);
        else
            ENLEVE_ONOFF(&SelectDeselect, s);
    }
    SUITE_CHANGEMENT_ONOFF();
    CHANGE_VAL_ONOFF();
}

void VALID_NUM_ONOFF(char page) {
    if (page < 0 || page > 4) return;
    NumeroPageVisuOnOff = page;
    Config.NumOnOff = page;
    if (page == 0) {
        OnOffModif = &Config.OnOffPap;
        Key_OnOff_Ajout = 1;
        // Page 0 takes back the opener's choice from Key_OnOff_Fonc_global.
        Key_OnOff_Fonc = Key_OnOff_Fonc_global;
        Key_OnOff_VL = 1;
    } else {
        // Pages count from 1 and the array from 0: page 3 edits OnOffLCD[2].
        OnOffModif = &Config.OnOffLCD[page - 1];
        Key_OnOff_Ajout = 0;
        Key_OnOff_VL = Config.OnOffPap.VarVoieSup == 1 ? 1 : 0;
    }
    CHANGE_VAL_ONOFF();
}
void VALID_NUM_0() { VALID_NUM_ONOFF(0); }
void VALID_NUM_1() { VALID_NUM_ONOFF(1); }
void VALID_NUM_2() { VALID_NUM_ONOFF(2); }
void VALID_NUM_3() { VALID_NUM_ONOFF(3); }
void VALID_NUM_4() { VALID_NUM_ONOFF(4); }

void MODIF_VALID_LOGIQUE() {
    if (OnOffModif == nullptr) return;
    OnOffModif->VarVoieSup = OnOffModif->VarVoieSup == 1 ? 0 : 1;
    CHANGE_VAL_ONOFF();
}

void MODIF_NOMBRE_DE_VOIE() {
    if (OnOffModif == nullptr) return;
    // std::clamp needs its upper bound not to be below the lower one, hence at least 1.
    const int max = std::max(1, static_cast<int>(cVoieLogMax));
    const int n = static_cast<uint8_t>(OnOffModif->Nb_Voie_logique) + VariableIncDec;
    // A count of 1 with a step of -1 gives 0 and is brought back to 1.
    OnOffModif->Nb_Voie_logique = static_cast<char>(std::clamp(n, 1, max));
    ContexteIHM.Auto_Repeat = 1;
    CHANGE_VAL_ONOFF();
}

void CHANGE_PLUSPLUS() {
    ConfBase.PetitEcranOnOff = ConfBase.PetitEcranOnOff == 1 ? 0 : 1;
    CHANGE_VAL_ONOFF();
}

// ---- Function channels ----

void LIBERE_SCRIPT_FONCTION(int i) {
    if (i < 0 || i >= cMaxFonctions) return;
    // Engine and state change under one lock, so a thread holding verrou never sees a built state
    // with a released engine. The mutex is not recursive: the caller must not hold it.
    std::lock_guard<std::mutex> l(verrou);
    quit_moteur_script(static_cast<char>(i));
    EtatScript[i] = 0;
}

void CONSTRUIT_SCRIPT_FONCTION(int i) {
    if (i < 0 || i >= cMaxFonctions) return;
    // This call takes and gives back verrou before returning, which leaves it free for Init_Moteur
    // to take.
    LIBERE_SCRIPT_FONCTION(i);
    // Set before Init_Moteur, which is not given the channel as an argument.
    Entree_Script = static_cast<char>(PREMIERE_VOIE_FONCTION + i);
    Init_Moteur(0);
    std::lock_guard<std::mutex> l(verrou);
    // A non-null message means the script failed to compile. It is freed and reset here, otherwise
    // the next build would be taken for a failure too. State 0 then shows the channel in red.
    if (erreur_compilation != nullptr) {
        std::free(erreur_compilation);
        erreur_compilation = nullptr;
        EtatScript[i] = 0;
    } else {
        EtatScript[i] = 1;
    }
}

void CHANGER_VALIDATION_FONCTION() {
    const char v = Config.OnOffPap.ValiditeFonction;
    // Copied to the screen pages so that BOITE_INERTE_ONOFF gives the same answer for function
    // channels on each page.
    for (auto& s : Config.OnOffLCD) s.ValiditeFonction = v;
    const int n = std::clamp<int>(Config.NombreFonctionsActives, 0, cMaxFonctions);
    for (int i = 0; i < n; ++i) {
        if (v == 1)
            CONSTRUIT_SCRIPT_FONCTION(i);
        else
            LIBERE_SCRIPT_FONCTION(i);
    }
    BargrapheFonctionsEteintes();
    SAUVE_GLOBAL();
}

bool AJOUTE_FONCTION() {
    if (Config.NombreFonctionsActives >= cMaxFonctions) return false;
    Config.NombreFonctionsActives = static_cast<char>(std::max<int>(0, Config.NombreFonctionsActives) + 1);
    const int n = Config.NombreFonctionsActives;
    // n is already the new count: for a third function the bit is 74 and the script index n - 1 is
    // 2.
    AJOUT_ONOFF(&Config.OnOffPap, 71 + n);
    // Keeps the slot 7 entry of the board table equal to the configured count; ENLEVE_FONCTION
    // does the same.
    NbVoieParCarte[7] = static_cast<char>(n);
    CONSTRUIT_SCRIPT_FONCTION(n - 1);
    SAUVE_GLOBAL();
    return true;
}

bool ENLEVE_FONCTION() {
    const int n = Config.NombreFonctionsActives;
    // The first function cannot be removed, and removal always takes the last one.
    if (n < 2) return false;
    LIBERE_SCRIPT_FONCTION(n - 1);
    // Uses the count from before the removal. Going from 13 to 12 releases engine 12 and clears
    // bit 84.
    ENLEVE_ONOFF(&Config.OnOffPap, 71 + n);
    Config.NombreFonctionsActives = static_cast<char>(n - 1);
    NbVoieParCarte[7] = static_cast<char>(n - 1);
    SAUVE_GLOBAL();
    return true;
}

void MODIF_VALID_FONCTION() {
    Config.OnOffPap.ValiditeFonction = Config.OnOffPap.ValiditeFonction == 1 ? 0 : 1;
    CHANGER_VALIDATION_FONCTION();
    ContexteIHM.ValiditeControleFenetre = cControleActive;
    Rouvrir(false);
}

void ADDFonctions() {
    // The result is ignored: at the maximum of 24 nothing is added and the window simply reopens.
    AJOUTE_FONCTION();
    Rouvrir(true);
}

void SUPPFonctions() {
    if (Config.NombreFonctionsActives < 2) {
        Rouvrir(false);
        return;
    }
    ENLEVE_FONCTION();
    const int n = Config.NombreFonctionsActives;
    if (n <= 12) BlocFonctionActif = 0;
    // Dropping from 13 to 12 reopens without the reset, so a bargraph in mode 7 stays there; any
    // other count leaves that mode.
    Rouvrir(n != 12);
}
