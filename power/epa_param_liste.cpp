// Windows serving the parameter definition window: the list management window (reorder and
// delete), the display-set window (parameters shown, or the targets of a range copy) and the
// range entry that turns a typed physical value into a 0..10000 code. Main thread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/onoff.h"
#include "core/varconf.h"
#include "display/form_graphique.h"
#include "display/reticule.h"
#include "power/epa_calcul.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "settings/entree.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "display/graphe_page.h"
#include "ui/boites.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/souris.h"
#include "ui/zones.h"

// Builds modal windows in FenetreGlobal from the parameter count and the saved descriptors, and
// rebuilds the control table when a handler has changed something. Each parameter button or check
// box carries its index in ValeurMax, which the handlers read back through ControleAppuyer.
// Param_Courante is the selection shared by the list window, the range copy and the range entry.
// The display set is edited in place in Config, whereas copy targets gather in OnOffEPAIHM until
// they are validated. A typed bound passes from the keypad to MOD_ZOOM_EPA_MIN and then
// MODIF_ZOOM_EPA.
tOn_Off_7381_1 OnOffEPAIHM = {};
// Set that the check boxes show: Config.OnOffEPA in mode 0, OnOffEPAIHM in mode 1. CheckOnOffEPA
// reads through it, so it must be set before the boxes are drawn.
tOn_Off_7381_1* OnOffEPA_IHM = &Config.OnOffEPA;
// Bound being typed: 0 range minimum, 1 range maximum, 2 low threshold, 3 high threshold. It is
// kept from the opening of the keypad until the number is confirmed.
char ZoomMinOuMax = 0;

namespace {

// The window is rebuilt at each toggle, when the pointer is on a check box; keeping the first
// touch point holds the window in place.
short PointX = 0, PointY = 0;        // touch point kept for the display-set window
void (*ProcRetour)() = nullptr;      // return procedure of the list windows
char ModeOnOff = 0;

// The count is read as unsigned, then held to 1..NB_PARAM_EPA: a stored 0 gives 1, so n - 1 is a
// valid index for the callers.
int Nombre() { return std::clamp<int>(static_cast<uint8_t>(Config.C.SavNbParametres), 1, NB_PARAM_EPA); }

int LargeurNom(int k) {
    char nom[64];
    CALCUL_NOM_PARAM(nom, static_cast<char>(k), 0, 0);
    return LongMessX(nom);
}

// Widths of the columns (longest name of each).
void Largeurs(const tColonnesEPA& c, int n, int largeur[3]) {
    // With fewer than three columns the unused starts equal n, so their loops are empty and their
    // widths stay 0; callers can add up the three widths whatever the layout.
    const int debut[4] = {0, c.Debut2, c.Debut3, n};
    for (int col = 0; col < 3; ++col) {
        largeur[col] = 0;
        for (int k = debut[col]; k < debut[col + 1] && k < n; ++k) largeur[col] = std::max(largeur[col], LargeurNom(k));
    }
}

void Dessiner() {
    // Without the form image nothing is painted, but the controls are already in the table.
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return;
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ECR_FORM_INTERNE();
    AFF_ZONE_LCD(FenetreGlobal);
    CHANGE_CAIRO(cCairo_0);
}

// Callback that looks up ProcRetour when pressed, so one function serves whichever return
// procedure was set on opening.
void Retour() {
    if (ProcRetour != nullptr) ProcRetour();
}

// The window's buttons made modal: a press inside it and off a button does nothing, a press
// outside returns; then the window is drawn.
void OuvrirFenetre() {
    // The two invisible rectangles overlap each other and the buttons already added, so the order
    // counts: real buttons first, then the window, then the whole screen. Call this function after
    // the last button is added.
    AJOUT_BUTTON_INVISIBLE(FenetreGlobal, nullptr);
    const tRectangle ecran = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    AJOUT_BUTTON_INVISIBLE(ecran, Retour);
    ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
    Dessiner();
}

// Only the descriptors trade places; the caller moves Param_Courante and runs COHER_EPA.
void Echanger(int a, int b) { std::swap(Config.C.SavBtValeur[a], Config.C.SavBtValeur[b]); }

}  // namespace

// Returns the column count and the first index of columns two and three, a missing column starting
// at n. For example n = 20 gives {2, 10, 20}, that is 0..9 and 10..19, and n = 32 gives {3, 11,
// 22}.
tColonnesEPA COLONNES_PARAM_EPA(int n) {
    if (n < 13) return {1, n, n};
    if (n <= 30) return {2, (n + 1) / 2, n};
    return {3, (n + 1) / 3, 2 * (n + 1) / 3};
}

// ---- List management ----

void INIT_MOD_GESTION_EPA() {
    // Fixes the window rectangle once, on opening; MOD_GESTION_EPA then reuses FenetreGlobal at
    // each redraw, so this must run before it.
    const int H = HauteurCarac;
    const int n = Nombre();
    const tColonnesEPA c = COLONNES_PARAM_EPA(n);
    int l[3];
    Largeurs(c, n, l);
    // The 10 H beyond the names and the gaps between columns hold the margins and the icon column
    // on the right.
    const int largeur = l[0] + l[1] + l[2] + 2 * H * (c.Nombre - 1) + 10 * H;
    const int lignes = c.Debut2;
    // Rows are one and a half H apart. The 14 H minimum leaves room for the three icons, which end
    // 10 H below the top, and for the return button, which then starts at 12 H.
    const int hauteur = std::max(4 * H + lignes * 3 * H / 2, 14 * H);
    int x = (MaxEcranX - largeur) / 2;
    x = std::max(x, MaxEcranX / 4 - 5);
    const int y = std::max<int>(HautTouche, (MaxEcranY - hauteur) / 2);
    FenetreGlobal = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(largeur),
                     static_cast<short>(hauteur), static_cast<short>(H / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
                     COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
    ProcRetour = APPEL_PARAM_EPA;
    MOD_GESTION_EPA();
}

// Redraws the list inside the rectangle already in FenetreGlobal. Names are measured again because
// a reorder or a deletion may change the longest name of a column.
void MOD_GESTION_EPA() {
    const int H = HauteurCarac;
    const int n = Nombre();
    // A selection past the end is brought back to the last parameter; n is at least 1, so the
    // result cannot go below 0.
    if (Param_Courante >= n) Param_Courante = static_cast<uint8_t>(n - 1);
    const tColonnesEPA c = COLONNES_PARAM_EPA(n);
    int l[3];
    Largeurs(c, n, l);
    ValiditeFenetreGlobal = 1;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    const int debut[3] = {0, c.Debut2, c.Debut3};
    int xcol = FenetreGlobal.X + H;
    for (int col = 0; col < c.Nombre; ++col) {
        for (int k = debut[col]; k < (col + 1 < c.Nombre ? debut[col + 1] : n); ++k) {
            char nom[64];
            CALCUL_NOM_PARAM(nom, static_cast<char>(k), 0, 0);
            const int y = FenetreGlobal.Y + 2 * H + (k - debut[col]) * 3 * H / 2;
            AJOUT_BUTTON(xcol, y, l[col] + H, H * 4 / 3, nom, POINT_GESTION_EPA);
            tControle* b = CONTROLE_COURANT();
            // POINT_GESTION_EPA reads this index back as the new selection.
            b->ValeurMax = static_cast<int16_t>(k);
            b->Rect.Rondeur = static_cast<short>(H / 3);
            b->Rect.Couleur = k == Param_Courante ? BLACK : FenetreGlobal.Couleur;
            b->CouleurTexte = k == Param_Courante ? WHITE : BLACK;
        }
        // Each button is H wider than the longest name, so this step leaves a gap of H between
        // columns.
        xcol += l[col] + 2 * H;
    }
    const int xd = FenetreGlobal.X + FenetreGlobal.L - 3 * H;
    AJOUT_BUTTON_ICONE(xd, FenetreGlobal.Y + 2 * H, 2 * H, 2 * H, "", "", &PNG_go_up48, PARAM_UP);
    AJOUT_BUTTON_ICONE(xd, FenetreGlobal.Y + 5 * H, 2 * H, 2 * H, "", "", &PNG_go_down48, PARAM_DOWN);
    AJOUT_BUTTON_ICONE(xd, FenetreGlobal.Y + 8 * H, 2 * H, 2 * H, "", "", &XIconeAbort, PARAM_EFFACE);
    const int lr = LongMessX(POS_MESS(&M_Retour)) + 2 * H;
    AJOUT_BUTTON(FenetreGlobal.X + FenetreGlobal.L - lr - H, FenetreGlobal.Y + FenetreGlobal.H - 2 * H, lr, 3 * H / 2,
                 POS_MESS(&M_Retour), APPEL_PARAM_EPA);
    OuvrirFenetre();
}

void POINT_GESTION_EPA() {
    if (ControleAppuyer != nullptr) Param_Courante = static_cast<uint8_t>(ControleAppuyer->ValeurMax);
    MOD_GESTION_EPA();
}

// Moves the selected parameter one place up, and the selection follows it. A parameter of quantity
// 8 (the logic word) is refused, which keeps it at the end of the list.
void PARAM_UP() {
    const int p = Param_Courante;
    if (p > 0 && p < Nombre() && Config.C.SavBtValeur[p].GrandeurEPA() != 8) {
        Echanger(p, p - 1);
        Param_Courante = static_cast<uint8_t>(p - 1);
        COHER_EPA();
    }
    MOD_GESTION_EPA();
}

void PARAM_DOWN() {
    const int p = Param_Courante, n = Nombre();
    const bool dernier = p >= n - 1;
    // Counterpart of the test in PARAM_UP: the parameter just before a final logic word may not
    // pass below it. With n = 6 and a logic word at 5, the parameter at 4 stays put.
    const bool avantLogique = p == n - 2 && Config.C.SavBtValeur[n - 1].GrandeurEPA() == 8;
    if (!dernier && !avantLogique) {
        Echanger(p, p + 1);
        Param_Courante = static_cast<uint8_t>(p + 1);
        COHER_EPA();
    }
    MOD_GESTION_EPA();
}

// Removes the selected parameter by rotating the table: the later descriptors move down one slot
// and the removed one goes to the last slot, so no descriptor is duplicated or lost. The last
// remaining parameter cannot be removed.
void PARAM_EFFACE() {
    const int n = Nombre();
    const int p = Param_Courante;
    if (n > 1 && p < n) {
        const t_ParamEPA efface = Config.C.SavBtValeur[p];
        for (int k = p; k < NB_PARAM_EPA - 1; ++k) Config.C.SavBtValeur[k] = Config.C.SavBtValeur[k + 1];
        Config.C.SavBtValeur[NB_PARAM_EPA - 1] = efface;
        Config.C.SavNbParametres = static_cast<char>(n - 1);
        // When the end of the list was removed, the selection steps back: with n = 5 and p = 4 it
        // becomes 3. Otherwise it keeps its index and now designates the parameter that followed.
        if (p >= n - 1) Param_Courante = static_cast<uint8_t>(n - 2);
    }
    COHER_EPA();
    MOD_GESTION_EPA();
}

// ---- Display set ----

void MOD_VALIDITE_EPA() {
    PointX = PositionSourisX;
    PointY = PositionSourisY;
    ProcRetour = APPEL_PARAM_EPA;
    FENETRE_MODIF_ONOFF_EPA_0(0);
}

// Starts with no target ticked, so choices from an earlier copy cannot be applied again. The set
// is emptied here and not in the window function, which also runs after each toggle.
void M_ZOOM_COPIER() {
    PointX = PositionSourisX;
    PointY = PositionSourisY;
    ProcRetour = APPEL_PARAM_EPA;
    VIDE_ONOFF(&OnOffEPAIHM);
    FENETRE_MODIF_ONOFF_EPA_0(1);
}

namespace {
char CheckOnOffEPA(tControle* c) { return TST_B_ONOFF(*OnOffEPA_IHM, c->ValeurMax) ? 1 : 0; }
}  // namespace

// Mode 0 edits the displayed parameters directly; mode 1 collects copy targets that count only
// once the validate button is pressed.
void FENETRE_MODIF_ONOFF_EPA_0(char mode) {
    const int H = HauteurCarac;
    ModeOnOff = mode;
    OnOffEPA_IHM = mode == 1 ? &OnOffEPAIHM : &Config.OnOffEPA;
    const int n = Nombre();
    const tColonnesEPA c = COLONNES_PARAM_EPA(n);
    int l[3];
    Largeurs(c, n, l);
    // H stands in while the check box width is still zero.
    const int case_ = Largueurcheckbox > 0 ? Largueurcheckbox : H;
    const int largeur = l[0] + l[1] + l[2] + c.Nombre * case_ + 4 * H * (c.Nombre - 1) + 8 * H;
    const int hauteur = 4 * H + c.Debut2 * 3 * H / 2 + 2 * H;
    // The bottom right corner is put at the touch point, then the window is pushed back inside the
    // left edge and below HautTouche: a touch at 200 with a width of 300 gives -100, hence x = 0.
    int x = PointX - largeur, y = PointY - hauteur;
    if (x < 0) x = 0;
    if (y < HautTouche) y = HautTouche;
    FenetreGlobal = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(largeur),
                     static_cast<short>(hauteur), static_cast<short>(H / 3), COULEUR_FOND_FENETRE_AVEC_BANDEAU(),
                     COULEUR_HAUT_FENETRE_AVEC_BANDEAU()};
    ValiditeFenetreGlobal = 1;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    INIT_CONTROLE_IHM(&TAB_CONTROLE);
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    const int debut[3] = {0, c.Debut2, c.Debut3};
    int xcol = x + H;
    for (int col = 0; col < c.Nombre; ++col) {
        for (int k = debut[col]; k < (col + 1 < c.Nombre ? debut[col + 1] : n); ++k) {
            char nom[64];
            CALCUL_NOM_PARAM(nom, static_cast<char>(k), 0, 0);
            AJOUT_CHECKBOX(xcol, y + 2 * H + (k - debut[col]) * 3 * H / 2, nullptr, 1, CheckOnOffEPA, nom,
                           mode == 1 ? MODIF_RESET_CALIBRE_EPA : MODIF_ONOFF_EPA);
            CONTROLE_COURANT()->ValeurMax = static_cast<int16_t>(k);
        }
        xcol += l[col] + case_ + 4 * H;
    }
    CHANGE_POLICE(cPoliceNormale);
    const tMessage* bouton = mode == 1 ? &M_Valider : &M_Retour;
    const int lb = LongMessX(POS_MESS(bouton)) + 2 * H;
    AJOUT_BUTTON(x + largeur - lb - H, y + hauteur - 2 * H, lb, 3 * H / 2, POS_MESS(bouton),
                 mode == 1 ? VALID_COPIE_ZOOM_EPA : Retour);
    // In mode 1 a press outside also ends in Retour, which leaves without copying anything.
    OuvrirFenetre();
}

void MODIF_ONOFF_EPA() {
    if (ControleAppuyer == nullptr) return;
    const int k = ControleAppuyer->ValeurMax;
    if (TST_B_ONOFF(*OnOffEPA_IHM, k)) ENLEVE_ONOFF(OnOffEPA_IHM, k);
    else AJOUT_ONOFF(OnOffEPA_IHM, k);
    // Must follow the toggle, since it works out the drawing flag from the display set.
    OnOffGraOk = CALCUL_VRAI_ONOFF_LCD();
    OnOffEPA_IHM = &Config.OnOffEPA;
    // The page type is read before the window is rebuilt, and decides whether the curves are
    // redrawn with the new set.
    const char page = ContexteIHM.TypeIHM;
    FENETRE_MODIF_ONOFF_EPA_0(0);
    if (page == cIHMGraphique) REAFFICHAGE_FT();
}

// Toggles a copy target in the temporary set; no range changes until VALID_COPIE_ZOOM_EPA.
void MODIF_RESET_CALIBRE_EPA() {
    if (ControleAppuyer == nullptr) return;
    const int k = ControleAppuyer->ValeurMax;
    if (TST_B_ONOFF(OnOffEPAIHM, k)) ENLEVE_ONOFF(&OnOffEPAIHM, k);
    else AJOUT_ONOFF(&OnOffEPAIHM, k);
    FENETRE_MODIF_ONOFF_EPA_0(1);
}

// Copies range codes, not physical values, so each target shows the same fraction of its own span:
// codes 2500..7500 mean 150..450 on a 0..600 span and -90..90 on -180..180. Thresholds are left
// alone, and ticking the source itself changes nothing.
void VALID_COPIE_ZOOM_EPA() {
    const int p = Param_Courante;
    for (int k = 0; k < NB_PARAM_EPA; ++k) {
        if (!TST_B_ONOFF(OnOffEPAIHM, k)) continue;
        Config.C.ZoomEPAMin[k] = Config.C.ZoomEPAMin[p];
        Config.C.ZoomEPAMax[k] = Config.C.ZoomEPAMax[p];
    }
    APPEL_PARAM_EPA();
}

// ---- Range entry ----

void ZOOM_EPA_MIN() { ZOOM_EPA_MIN_MAX_BASE(0); }
void ZOOM_EPA_MAX() { ZOOM_EPA_MIN_MAX_BASE(1); }
void TRIG_EPA_MIN() { ZOOM_EPA_MIN_MAX_BASE(2); }
void TRIG_EPA_MAX() { ZOOM_EPA_MIN_MAX_BASE(3); }

namespace {
void AnnuleZoom() {
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    if (This_Form != nullptr) This_Form();
}
}  // namespace

// Opens the keypad for one of the four bounds. Fonc_Return is null because the number is confirmed
// by the added button, which bears the parameter's unit and calls MOD_ZOOM_EPA_MIN.
void ZOOM_EPA_MIN_MAX_BASE(char which) {
    ZoomMinOuMax = which;
    PositionSourisX = static_cast<short>(FenetreGlobal.X + FenetreGlobal.L / 4);
    PositionSourisY = static_cast<short>(FenetreGlobal.Y + FenetreGlobal.H / 4);
    Fonc_Return = nullptr;
    Fonc_Annule = This_Form != nullptr ? AnnuleZoom : nullptr;
    MaxDigit = 6;
    DEFINI_CLAVIER_NUMERIQUE(1, 0);
    // The active control table is set aside so that the unit button goes into TAB_CONTROLE, then
    // restored.
    tTABControle* cible = Ptr_TAB_CONTROLE;
    Ptr_TAB_CONTROLE = &TAB_CONTROLE;
    char unite[8];
    std::snprintf(unite, sizeof unite, "%.6s", UniteEpa[Param_Courante % NB_PARAM_EPA]);
    AJOUT_BUTTON(Numkey.X + 3 * cPasToucheKeypad, Numkey.Y + 3 * HauteurCarac + 2 * cPasToucheKeypad,
                 cPasToucheKeypad + cCoteToucheKeypad, cCoteToucheKeypad, unite, MOD_ZOOM_EPA_MIN);
    Ptr_TAB_CONTROLE = cible;
    if (ImageCairo[cCairo_ZONE_FORME] != nullptr) AFF_CONTROLE(CONTROLE_COURANT());
}

// Confirms the number for all four bounds, ZoomMinOuMax telling which. The text is read before the
// keypad is closed; an unreadable number changes nothing, but the form still comes back.
void MOD_ZOOM_EPA_MIN() {
    float v = 0;
    const bool lu = LIRE_NOMBRE_EPA(M_Resul_Num, &v);
    RECUP_ECRAN_AIDE();
    ContexteIHM.ValiditeControleFenetre = cControleInactive;
    if (lu) MODIF_ZOOM_EPA(v, ZoomMinOuMax);
    if (This_Form != nullptr) This_Form();
}

void MODIF_ZOOM_EPA(float value, char which) {
    const int p = Param_Courante;
    if (p >= NB_PARAM_EPA || !std::isfinite(value)) return;
    const double etendue = static_cast<double>(ValMaxEpa[p]) - ValMinEpa[p];
    // A parameter without a span takes no typed range or threshold.
    if (!(std::fabs(etendue) > 0) || !std::isfinite(etendue)) return;
    // Position of the value in the full span, in ten-thousandths: 90 typed on a -180..180 span
    // gives 270 * 10000 / 360 = 7500.
    double code = (value - ValMinEpa[p]) * 10000.0 / etendue;
    tConfigEPA_7381_1& c = Config.C;
    switch (which) {
        case 1:
            // A maximum typed under the minimum lands one code above it: with a minimum of 4000, a
            // code of 3000 becomes 4001. The cap comes second because a minimum of 10000 would
            // otherwise give 10001.
            if (code < c.ZoomEPAMin[p]) code = c.ZoomEPAMin[p] + 1;
            if (code > 10000) code = 10000;
            c.ZoomEPAMax[p] = static_cast<uint16_t>(std::trunc(code));
            break;
        case 0:
            // Mirror case: a minimum above the maximum lands one code under it. The floor comes
            // second because a maximum of 0 gives -1, which the unsigned field cannot hold.
            if (code > c.ZoomEPAMax[p]) code = c.ZoomEPAMax[p] - 1.0;
            if (code < 0) code = 0;
            c.ZoomEPAMin[p] = static_cast<uint16_t>(std::trunc(code));
            break;
        case 2:
        case 3: {
            // Threshold codes live in 0..10000 like the range (a wrapped code would move the
            // threshold to the other end of the span).
            code = std::clamp(std::trunc(code), 0.0, 10000.0);
            (which == 2 ? c.TrigEPAMin[p] : c.TrigEPAMax[p]) = static_cast<uint16_t>(code);
            break;
        }
        default: break;
    }
}

// Restores the full range and puts the thresholds at one quarter and three quarters of the span,
// so -90 and 90 on -180..180.
void ZOOM_EPA_INIT() {
    const int p = Param_Courante;
    if (p < NB_PARAM_EPA) {
        Config.C.ZoomEPAMin[p] = 0;
        Config.C.ZoomEPAMax[p] = 10000;
        float bas = 0, haut = 0;
        CALCUL_MINMAX_EPA(&bas, &haut, static_cast<char>(p));
        Config.C.TrigEPAMin[p] = 2500;
        Config.C.TrigEPAMax[p] = 7500;
        // The energy step is derived from the displayed range, so it is computed again once the
        // range codes above are set.
        if (BitValeur[p].GrandeurEPA() == 3) CALCUL_COEF_ENERGIE(static_cast<char>(p));
    }
    if (This_Form != nullptr) This_Form();
}
