// The CAN settings window: two tabs, the input page (both buses: use, CAN FD and bit-rate
// switch, rates, sampling point, silent mode, termination, supply, manual delay compensation)
// and the output page (the two periodic frames the recorder sends, and the retransmissions);
// the connector picture with its pin table, and the way to the DBC, decoded-channel, filter and
// main windows. Every edit is refused while an acquisition or a CSV recording runs, is written
// into ConfigCANLIN at once and ends in coherCANLIN. Main loop thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "buses/canlin.h"
#include "buses/fenetres_can.h"
#include "ui/souris.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "remote/var_itf.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/icones.h"
#include "ui/messages.h"
#include "ui/message_text.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Shows the CAN settings and edits them in place. T_FENETRE_PARAMCAN opens the page and
// T_FENETRE_PARAMCAN_RECUP redraws it; both go through CALCUL_FENETRE_PARAMCAN, which adds the
// controls of the tab held in `page`. Handlers take no argument: they refresh Fenetre, work out
// the bus or the row from the touch, and keep it in nvoie for the pop-up or keypad that follows. A
// pop-up stays open after a choice and is redrawn from ConfigCANLIN, whereas a keypad answers
// through the callbacks set before it opens.
int page = 0;
// Two meanings: bus 1 or 2 for the input page, row 0 or 1 for the output page. Each opening
// handler sets it before Bus or Sortie reads it.
int nvoie = 1;
// Where to go when the refusal message is dismissed; set it before calling
// T_FENETRE_CANWARNINGACQUIENCOURS, which reads it as it builds the message.
void (*Fonc_Return_WarningAcquiEnCour)() = nullptr;

namespace {

tRectangle Fenetre;     // the settings window, kept for the touch rules of its pop-ups
tRectangle Popup;       // the pop-up open over it
// Shared by all the pop-ups and refilled at each drawing; PopupChoix uses one entry per choice, so
// it can take 16 at most.
char Coches[16];        // states shown by check boxes whose field is not a char

int H() { return HauteurCarac; }
int Centre() { return Fenetre.X + Fenetre.L / 2; }
int TouchePopupY() { return PositionSourisY - Popup.Y; }

void Calculer() { Fenetre = CAN_ZONE_DROITE(); }

void Gris() { CONTROLE_COURANT()->CouleurTexte = LIGHTGRAY; }
void Fond(uint32_t c) { CONTROLE_COURANT()->Rect.Couleur = c; }

bool Garde(void (*retour)()) {
    Fonc_Return_WarningAcquiEnCour = retour;
    return T_FENETRE_CANWARNINGACQUIENCOURS() != 0;
}

// Toggle of a flag byte: 0 when it was 1, else 1.
void Bascule(char* c) { *c = *c == 1 ? 0 : 1; }

// The redraw comes after coherCANLIN so that the page shows the settings as that call leaves them.
void Modifie() {
    coherCANLIN();
    T_FENETRE_PARAMCAN_RECUP();
}

// The guard runs before the byte is touched, so a refused edit changes nothing in the settings.
void BasculeGardee(char* c) {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Bascule(c);
    Modifie();
}

// Bus of a control from the touch: `inclus` makes a touch on the centre bus 1.
int BusParTouche(bool inclus) {
    const int x = PositionSourisX, c = Centre();
    return (x < c || (inclus && x == c)) ? 1 : 2;
}

void RetourFenetre() { T_FENETRE_PARAMCAN_RECUP(); }

// Pop-up frame with a band of `bande` lines; returns whether it is drawn.
bool DebutPopup(int bande, const char* titre) {
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Popup;
    if (ecran) {
        FENETRE_AVEC_BANDEAU(FenetreGlobal, bande);
        if (titre) CAN_TEXTE(Popup.X + H(), Popup.Y + H() / 4, titre);
    }
    return ecran;
}

// Sits in the bottom right corner of Popup, so Popup must be set before the call.
void BoutonRetourPopup(void (*retour)()) {
    INIT_PNG(&XIconeretour);
    AJOUT_BUTTON_ICONE(Popup.X + Popup.L - 6 * H(), Popup.Y + Popup.H - 3 * H(), 5 * H(), 2 * H(),
                       POS_MESS(&M_CANRETOUR), "", &XIconeretour, retour);
}

// Call it last, once the pop-up has its own controls. The area behind the pop-up is added after
// the pop-up's own area, which it overlaps, so keep that order. Blocage_Fenetre_Cyclique stays at
// 1 until the window itself is redrawn.
void FinPopup(void (*dedans)(), void (*dehors)()) {
    AJOUT_BUTTON_INVISIBLE(Popup, dedans);
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), dehors);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    Blocage_Fenetre_Cyclique = 1;
}

// ---- Pin table and bottom buttons (both pages) ----

void TableBroches(int x, int y, const tMessage* const designations[9]) {
    const int l = 57 * H() / 10;
    AJOUT_BUTTON(x, y, l, 2 * H(), POS_MESS(&M_BROCHE), nullptr);
    Fond(LIGHTGRAY);
    AJOUT_BUTTON(x + l, y, l, 2 * H(), POS_MESS(&M_DESIGNATION), nullptr);
    Fond(LIGHTGRAY);
    // Rows of 1.25 h under a 2 h heading: the nine of them make the table 13.25 h high.
    const int h = 5 * H() / 4;
    for (int k = 0; k < 9; ++k) {
        char n[12];
        std::snprintf(n, sizeof n, "%d", k + 1);
        AJOUT_BUTTON(x, y + 2 * H() + k * h, l, h, n, nullptr);
        Fond(WHITE);
        AJOUT_BUTTON(x + l, y + 2 * H() + k * h, l, h, POS_MESS(designations[k]), nullptr);
        Fond(WHITE);
    }
}

// The index is the pin number less one: entry 1 is pin 2, CAN low, and entry 6 is pin 7, CAN high.
const tMessage* const kBrochesCan[9] = {&M_NONCABLE, &M_CANLOW, &M_MASSE, &M_NONCABLE, &M_NONCABLE,
                                        &M_GNDALIM, &M_CANHIGH, &M_NONCABLE, &M_CANALIM};

// Only a picture, with no control behind it, so there is nothing to do without a drawing surface.
void Connecteur(int x, int y, bool ecran) {
    if (!ecran) return;
    INIT_PNG(&XIconeCANCONNEC);
    AFFICH_ICONE(0, &XIconeCANCONNEC, x, y);
}

void BoutonsBas() {
    const int y = Fenetre.Y + Fenetre.H - 4 * H();
    AJOUT_BUTTON(Fenetre.X + H(), y, 11 * H(), 3 * H(), POS_MESS(&M_OUVRIRCANDB), T_FENETRE_CANDB);
    AJOUT_BUTTON(Centre() - 4 * H(), y, 8 * H(), 3 * H(), POS_MESS(&M_CANVISU), CAN_T_FENETRE_CANLINVISUVOIE_RECUP);
    INIT_PNG(&XIconeretour);
    AJOUT_BUTTON_ICONE(Fenetre.X + Fenetre.L - 8 * H(), y, 7 * H(), 3 * H(), POS_MESS(&M_CANRETOUR), "",
                       &XIconeretour, T_FENETRE_CANLIN);
}

// ---- Input page ----

struct tBusCan {
    // Pointers into ConfigCANLIN, so a write through them changes the settings directly. The three
    // handlers are held per bus; the other controls use one handler for both buses, which finds
    // the bus from the touch.
    char *valide, *fd, *brs, *silence, *term, *alim, *manuel;
    int32_t *vitesse, *vitesseFd, *tension, *tdco, *tdcv;
    double* sampling;
    const tMessage* nom;
    void (*modifValide)();
    void (*modifFd)();
    void (*modifTerm)();
};

// Any number but 1 gives bus 2. The lists are filled by position, and many neighbouring fields
// share a type, so a swapped pair would still compile: keep both lists in the order of the struct.
tBusCan Bus(int n) {
    tConfig_7395_CANLIN& c = ConfigCANLIN;
    if (n == 1)
        return {&c.ValiditeVoie1Can, &c.ValiditeVoie1CanFD, &c.ValiditeBRSVoie1, &c.SilencemodeVoie1,
                &c.Term120Voie1Can, &c.AlimCAN1, &c.ValiditeParammanuelCAN1, &c.VitesseCanVoie1,
                &c.VitesseCanFDVoie1, &c.TensionCAN1, &c.TDCOCAN1, &c.TDCVCAN1, &c.SAMPLINGPTCAN1,
                &M_VOIECAN1, MODIF_VALIDITE_VOIE1_CAN, MODIF_VALIDITE_VOIE1_CANFD, MODIF_TERM120_VOIE1_CAN};
    return {&c.ValiditeVoie2Can, &c.ValiditeVoie2CanFD, &c.ValiditeBRSVoie2, &c.SilencemodeVoie2,
            &c.Term120Voie2Can, &c.AlimCAN2, &c.ValiditeParammanuelCAN2, &c.VitesseCanVoie2,
            &c.VitesseCanFDVoie2, &c.TensionCAN2, &c.TDCOCAN2, &c.TDCVCAN2, &c.SAMPLINGPTCAN2,
            &M_VOIECAN2, MODIF_VALIDITE_VOIE2_CAN, MODIF_VALIDITE_VOIE2_CANFD, MODIF_TERM120_VOIE2_CAN};
}

void ColonneEntree(int n, bool ecran) {
    const tBusCan b = Bus(n);
    // The pin table reaches 5.7 h to the right of the centre, so bus 2's column starts at 6.5 h to
    // clear it.
    const int x = n == 1 ? Fenetre.X + H() : Centre() + 13 * H() / 2;
    // Rows are 2.5 h apart, tightened when TypeMicro is 4. With h = 20 that is 50 pixels, or 42:
    // the 42.5 is truncated at each step because y is an integer.
    const double pas = (TypeMicro == 4 ? 0.85 : 1.0) * 2.5 * H();
    int y = Fenetre.Y + 7 * H() / 2;
    auto suivante = [&]() { y = static_cast<int>(y + pas); };
    const bool bus = *b.valide == 1, fd = *b.fd == 1, brs = *b.brs == 1;
    char t[32];
    AJOUT_CHECKBOX(x, y, b.valide, 1, nullptr, POS_MESS(b.nom), b.modifValide);
    suivante();
    CAN_TEXTE(x, y, POS_MESS(&M_VITESSEBUSCAN));
    CAN_TEXTE_VITESSE(t, sizeof t, *b.vitesse, "%.0f");
    AJOUT_BUTTON(x + 11 * H(), y, 4 * H(), 2 * H(), t, T_FENETRE_CANCHOIXFREQUENCE);
    Fond(WHITE);
    // Grey changes the text colour only; the key keeps its handler.
    if (!bus) Gris();
    suivante();
    AJOUT_CHECKBOX(x, y, b.fd, 1, nullptr, POS_MESS(&M_CANFD), b.modifFd);
    if (!bus) Gris();
    AJOUT_CHECKBOX(x + 11 * H(), y, b.brs, 1, nullptr, POS_MESS(&M_BRS), T_FENETRE_CANCHANGEBRS);
    if (!bus || !fd) Gris();
    suivante();
    CAN_TEXTE(x, y, POS_MESS(&M_VITESSEBUSCANFD));
    CAN_TEXTE_VITESSE(t, sizeof t, *b.vitesseFd, "%.3f");
    AJOUT_BUTTON(x + 11 * H(), y, 4 * H(), 2 * H(), t, T_FENETRE_CANCHANGEFREQFD);
    Fond(WHITE);
    // The data rate has a use only with the bus on, CAN FD on and the rate switch on, so all three
    // are needed to show it in black.
    if (!bus || !fd || !brs) Gris();
    suivante();
    AJOUT_CHECKBOX(x, y, b.silence, 1, nullptr, POS_MESS(&M_MODESILENCE), T_FENETRE_CANCHANGEMODESILENCE);
    if (!bus) Gris();
    suivante();
    CAN_TEXTE(x, y, POS_MESS(&M_SAMPLINGPT));
    // The sampling point is stored as a fraction: 0.8 is shown as 80.00%.
    std::snprintf(t, sizeof t, "%.2f%%", 100.0 * *b.sampling);
    AJOUT_BUTTON(x + 11 * H(), y, 4 * H(), 2 * H(), t, T_FENETRE_CANCHANGESAMPLINGPOINT);
    Fond(WHITE);
    suivante();
    AJOUT_CHECKBOX(x, y, b.term, 1, nullptr, POS_MESS(&M_TERM120), b.modifTerm);
    suivante();
    AJOUT_CHECKBOX(x, y, b.alim, 1, nullptr, POS_MESS(&M_ALIMENTATION), T_FENETRE_CANCHANGEALIM);
    std::snprintf(t, sizeof t, "%dV", static_cast<int>(*b.tension));
    AJOUT_BUTTON(x + 11 * H(), y, 4 * H(), 2 * H(), t, T_FENETRE_CANCHANGETENSIONALIM);
    Fond(WHITE);
    if (*b.alim != 1) Gris();
    suivante();
    AJOUT_CHECKBOX(x, y, b.manuel, 1, nullptr, POS_MESS(&M_PARAMMANUEL), T_FENETRE_CANCHANGEPARAMCANMANUEL);
    if (!bus) Gris();
    suivante();
    // The two delay values count only when the bus is in use and its manual setting is ticked.
    const bool manuel = bus && *b.manuel == 1;
    CAN_TEXTE(x, y, "TDCO");
    CAN_TEXTE(x + 5 * H(), y, "TDCV");
    const int yb = y + 3 * H() / 2;
    std::snprintf(t, sizeof t, "%d", static_cast<int>(*b.tdco));
    AJOUT_BUTTON(x, yb, 4 * H(), 2 * H(), t, T_FENETRE_CANCHANGETDCO);
    Fond(WHITE);
    if (!manuel) Gris();
    std::snprintf(t, sizeof t, "%d", static_cast<int>(*b.tdcv));
    AJOUT_BUTTON(x + 5 * H(), yb, 4 * H(), 2 * H(), t, T_FENETRE_CANCHANGETDCV);
    Fond(WHITE);
    if (!manuel) Gris();
    // Beside the delay compensation buttons, clear of the bottom buttons on every screen; bus 2's
    // is moved left to stay half a character height inside the window (at 11 h it ran past the
    // window's right edge on a 1280-pixel screen).
    const int xf = std::min(x + 11 * H(), Fenetre.X + Fenetre.L - 15 * H() / 2);
    // T_FENETRE_PARAMFILTRECAN chooses the bus from the half of the window touched, so this key
    // has to stay within its own column's half.
    AJOUT_BUTTON(xf, y, 7 * H(), 3 * H(), POS_MESS(&M_FILTREDEUXPOINTS), T_FENETRE_PARAMFILTRECAN);
    (void)ecran;
}

void PageEntree(bool ecran) {
    ColonneEntree(1, ecran);
    ColonneEntree(2, ecran);
    const int x = Centre() - 57 * H() / 10;
    Connecteur(x, Fenetre.Y + 4 * H(), ecran);
    TableBroches(x, Fenetre.Y + 8 * H(), kBrochesCan);
    const tConfig_7395_CANLIN& c = ConfigCANLIN;
    // Warns when both supplies are on at different voltages, say 5 V and 12 V; it is a notice only
    // and leaves the settings as they are.
    if (ecran && c.AlimCAN1 == 1 && c.AlimCAN2 == 1 && c.TensionCAN1 != c.TensionCAN2) {
        // Just above the bottom buttons, under the columns' last keys (bus 2's delay keys
        // stand where the line was once drawn).
        INIT_PNG(&XIconeattention);
        const int xa = Centre() - 10 * H();
        // The icon's height sets its place, a quarter of h above the bottom keys, which is why
        // this is computed after INIT_PNG.
        const int ya = Fenetre.Y + Fenetre.H - 4 * H() - XIconeattention.H - H() / 4;
        AFFICH_ICONE(0, &XIconeattention, xa, ya);
        CAN_TEXTE(xa + XIconeattention.L + H() / 2, ya + (XIconeattention.H - H()) / 2, POS_MESS(&M_CONFLITALIM));
    }
}

// ---- Output page ----

const char* const kVoiesSortie[3] = {"CAN 1", "CAN 2", "CAN 1/2"};
// Indexed by the FD field, and also the order of the boxes in the pop-up, so the order must match
// the stored values.
const char* const kModesSortie[3] = {"CAN", "CAN FD", "CAN FD+BRS"};

// Row of the output page under the touch.
int RangeeSortie() { return PositionSourisY - Fenetre.Y <= 10 * H() ? 0 : 1; }

canvoiesortie& Sortie() { return ConfigCANLIN.voiecansortie[nvoie == 1 ? 1 : 0]; }

void PageSortie(bool ecran) {
    const bool soeur = Appareil_VKR7396 == 1;
    // The widths add up to 93 half heights, or 46.5 h, and to 85, or 42.5 h, when Appareil_VKR7396
    // is 1.
    const int largeurs[7] = {8, 10, soeur ? 9 : 10, 17, 14, soeur ? 20 : 27, 7};   // half heights
    const tMessage* const titres[7] = {&M_VOIESSORTIE, &M_IDCAN, &M_CANMODE, &M_CANPERIODE, &M_TYPEFRAME, &M_DATA,
                                       &M_CANACTIVER};
    int xs[8];
    xs[0] = Fenetre.X + H();
    // Running sum of the widths. The keys take their width from the difference of two edges, so
    // neighbours meet exactly even when h is odd and a half height is rounded down.
    for (int k = 0; k < 7; ++k) xs[k + 1] = xs[k] + largeurs[k] * H() / 2;
    for (int k = 0; k < 7; ++k) {
        AJOUT_BUTTON(xs[k], Fenetre.Y + 6 * H(), xs[k + 1] - xs[k], 2 * H(), POS_MESS(titres[k]), nullptr);
        Fond(LIGHTGRAY);
    }
    // Same order as the titles and the texts below: the column number links the three.
    void (*const appels[7])() = {T_FENETRE_CANCHANGEVOIESORTIE, T_FENETRE_CANCHANGEIDCAN_SORTIE,
                                 T_FENETRE_CANCHANGEFD,         T_FENETRE_CANCHANGEPERIODE,
                                 T_FENETRE_CANCHANGEFRAME,      T_FENETRE_CANCHANGETRAME,
                                 T_FENETRE_CANCHANGEACTIVE};
    for (int r = 0; r < 2; ++r) {
        const canvoiesortie& s = ConfigCANLIN.voiecansortie[r];
        char textes[7][160];
        // A stored value outside 0 to 2 is shown as the first choice, which keeps the index inside
        // the table.
        std::snprintf(textes[0], sizeof textes[0], "%s",
                      kVoiesSortie[s.voican >= 0 && s.voican <= 2 ? s.voican : 0]);
        std::snprintf(textes[1], sizeof textes[1], "%x", static_cast<unsigned>(s.ID_CAN));
        std::snprintf(textes[2], sizeof textes[2], "%s", kModesSortie[s.FD >= 0 && s.FD <= 2 ? s.FD : 0]);
        std::snprintf(textes[3], sizeof textes[3], "%d", static_cast<int>(s.periode));
        std::snprintf(textes[4], sizeof textes[4], "%s", POS_MESS(s.typeframe == 1 ? &M_CANDONNEE : &M_CANREMOTE));
        CAN_TEXTE_DATA_SORTIE(textes[5], sizeof textes[5], s);
        std::snprintf(textes[6], sizeof textes[6], "%s", POS_MESS(s.active == 1 ? &M_CANMARCHE : &M_CANARRET));
        for (int k = 0; k < 7; ++k) {
            AJOUT_BUTTON(xs[k], Fenetre.Y + 8 * H() + 2 * H() * r, xs[k + 1] - xs[k], 2 * H(), textes[k], appels[k]);
            Fond(WHITE);
        }
    }
    const int yr = Fenetre.Y + 20 * H();
    const char* retrans = POS_MESS(&M_RETRANSMISSIONATEM);
    CAN_TEXTE(Fenetre.X + 4 * H(), yr, retrans);
    char t[8];
    std::snprintf(t, sizeof t, "%d", ConfigCANLIN.Retransmissionatem);
    // The key follows the label, whose width is measured only when there is a surface to draw on;
    // otherwise it counts as 0.
    const int xb = Fenetre.X + 5 * H() + (ecran ? LongMessX(retrans) : 0);
    AJOUT_BUTTON(xb, yr - H() / 2, 4 * H(), 2 * H(), t, T_FENETRE_CANCHANGERETRANSATEM);
    Fond(WHITE);
    Connecteur(soeur ? Centre() : Centre() - 2 * H(), Fenetre.Y + 17 * H(), ecran);
    TableBroches(Centre() + 10 * H(), Fenetre.Y + 17 * H(), kBrochesCan);
}

// A choice pop-up of the output page: 1-line band, boxes at the given heights (half heights).
void PopupChoix(const char* const libelles[], const int* hauteurs, int n, int choisi, void (*choix)()) {
    const bool ecran = DebutPopup(1, nullptr);
    (void)ecran;
    for (int k = 0; k < n; ++k) {
        // A value matching no box leaves them all unticked.
        Coches[k] = k == choisi ? 1 : 0;
        AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + hauteurs[k] * H() / 2, &Coches[k], 1, nullptr, libelles[k], choix);
    }
    FinPopup(nullptr, RetourFenetre);
}

// Sizes and shift are in half heights. The row must be read here, while the touch is still the one
// on the table. From CAN_PLACER_POPUP only the position is replaced: the corner goes to the touch,
// moved left by the shift.
void OuvrirPopup(int l2, int h2, int decalage2) {
    nvoie = RangeeSortie();
    Popup = CAN_PLACER_POPUP(PositionSourisX - decalage2 * H() / 2, PositionSourisY, l2 * H() / 2, h2 * H() / 2);
    Popup.X = static_cast<short>(PositionSourisX - decalage2 * H() / 2);
    Popup.Y = static_cast<short>(PositionSourisY);
}

// Choice by touch height: the values whose threshold (half heights) the touch reaches.
int ChoixParHauteur(int seuil2, int seuil1) {
    const int t = TouchePopupY();
    // A `seuil2` of 0 means there is no third choice. With h = 20 and thresholds 14 and 8, the
    // limits are 140 and 80 pixels: a touch 100 pixels down gives 1.
    if (seuil2 > 0 && t >= seuil2 * H() / 2) return 2;
    if (t >= seuil1 * H() / 2) return 1;
    return 0;
}

}  // namespace

// ---- Window ----

void T_FENETRE_PARAMCAN() {
    CAN_DEBUT_PAGE(cIHM_CAN);
    T_FENETRE_PARAMCAN_RECUP();
    Blocage_Fenetre_Cyclique = 0;
}

// Redraw without CAN_DEBUT_PAGE, for returning from a pop-up or an edit on a page already open.
void T_FENETRE_PARAMCAN_RECUP() {
    Calculer();
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Fenetre;
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    CALCUL_FENETRE_PARAMCAN();
    CAN_FIN_DESSIN(Fenetre);
    Blocage_Fenetre_Cyclique = 0;
}

void CALCUL_FENETRE_PARAMCAN() {
    Calculer();
    const bool ecran = ImageCairo[cCairo_ZONE_FORME] != nullptr;
    // Any value but 1 falls back to the input page.
    if (page != 1) page = 0;
    AJOUT_BUTTON(Centre() - 5 * H(), Fenetre.Y + H() / 4, 5 * H(), 2 * H(), POS_MESS(&M_CANENTREE), T_FENETRE_CANCHANGEPAGE);
    Fond(page == 0 ? LIGHTGRAY : WHITE);
    AJOUT_BUTTON(Centre(), Fenetre.Y + H() / 4, 5 * H(), 2 * H(), POS_MESS(&M_CANSORTIE), T_FENETRE_CANCHANGEPAGE);
    Fond(page == 1 ? LIGHTGRAY : WHITE);
    if (page == 0) PageEntree(ecran);
    else PageSortie(ecran);
    BoutonsBas();
}

// Returns 0 with nothing drawn when the acquisition is stopped and no CSV recording runs;
// otherwise it shows the message and returns 1, and the caller must give up its edit.
int T_FENETRE_CANWARNINGACQUIENCOURS() {
    if (ConfBase.AcquisTrans == cAcquisTransArret && ConfigCANLIN.CANLINSAVECSVPLAY == 0) return 0;
    const int h = HauteurCarac;
    const tRectangle r = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, 27 * h / 2, 4 * h);
    CAN_MESSAGE_CADRE(r, 1, nullptr, POS_MESS(&M_ACQUISITIONENCOUR), Fonc_Return_WarningAcquiEnCour);
    return 1;
}

void T_FENETRE_CANCHANGEPAGE() {
    Calculer();
    const int x = PositionSourisX;
    // Both tabs share this handler. Touching the tab already shown, or the exact centre, changes
    // nothing and redraws nothing.
    if (page == 0 && x > Centre()) page = 1;
    else if (page == 1 && x < Centre()) page = 0;
    else return;
    T_FENETRE_PARAMCAN();
}

// Handlers take no argument, so this one supplies the 0.
void CAN_T_FENETRE_CANLINVISUVOIE_RECUP() { T_FENETRE_CANLINVISUVOIE_RECUP(0); }

void MODIF_VALIDITE_VOIE1_CAN() { BasculeGardee(&ConfigCANLIN.ValiditeVoie1Can); }
void MODIF_VALIDITE_VOIE2_CAN() { BasculeGardee(&ConfigCANLIN.ValiditeVoie2Can); }
void MODIF_VALIDITE_VOIE1_CANFD() { BasculeGardee(&ConfigCANLIN.ValiditeVoie1CanFD); }
void MODIF_VALIDITE_VOIE2_CANFD() { BasculeGardee(&ConfigCANLIN.ValiditeVoie2CanFD); }
void MODIF_TERM120_VOIE1_CAN() { BasculeGardee(&ConfigCANLIN.Term120Voie1Can); }
void MODIF_TERM120_VOIE2_CAN() { BasculeGardee(&ConfigCANLIN.Term120Voie2Can); }

void T_FENETRE_CANCHANGEBRS() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    // BusParTouche compares the touch with the window's centre, so Fenetre must be up to date
    // first.
    Calculer();
    char* brs = Bus(BusParTouche(false)).brs;
    *brs = *brs == 0 ? 1 : 0;
    Modifie();
}

void T_FENETRE_CANCHANGEMODESILENCE() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    Bascule(Bus(BusParTouche(false)).silence);
    Modifie();
}

void T_FENETRE_CANCHANGEPARAMCANMANUEL() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    Bascule(Bus(BusParTouche(false)).manuel);
    Modifie();
}

void T_FENETRE_CANCHANGEALIM() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    // Here a touch exactly on the centre counts as bus 1; the other shared check boxes give it to
    // bus 2.
    Bascule(Bus(BusParTouche(true)).alim);
    Modifie();
}

// ---- Nominal rate pop-up ----

void T_FENETRE_CANCHOIXFREQUENCE() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    // The pop-up opens to the left of the touch, its right edge on it. Its width matters: bus 2's
    // rate key starts 17.5 h right of the centre, so after moving 14 h left the pop-up is still in
    // that half, and the bus is later read from there.
    Popup = tRectangle{static_cast<short>(PositionSourisX - 14 * H()), static_cast<short>(PositionSourisY),
                       static_cast<short>(14 * H()), static_cast<short>(15 * H()), static_cast<short>(H() / 3),
                       COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    T_FENETRE_CANCHOIXFREQUENCE_RECUP();
}

void T_FENETRE_CANCHOIXFREQUENCE_RECUP() {
    static const int32_t kVitesses[4] = {125000, 250000, 500000, 1000000};
    static const char* const kTextes[4] = {"125 kHz", "250 kHz", "500 kHz", "1 MHz"};
    // The bus is found again from the pop-up's own place, because after the first choice the touch
    // is inside the pop-up.
    nvoie = Popup.X < Centre() ? 1 : 2;
    DebutPopup(2, POS_MESS(&M_VITESSEBUSCAN));
    const int32_t v = *Bus(nvoie).vitesse;
    // Boxes stand 3.5, 6, 8.5 and 11 h down; CAN_VITESSE_PAR_HAUTEUR uses the last three as its
    // limits, so move them together.
    for (int k = 0; k < 4; ++k) {
        Coches[k] = v == kVitesses[k] ? 1 : 0;
        AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 7 * H() / 2 + k * 5 * H() / 2, &Coches[k], 1, nullptr, kTextes[k],
                       T_FENETRE_CANCHOIXFREQUENCE_MODIFVALEUR);
    }
    BoutonRetourPopup(T_FENETRE_PARAMCAN);
    FinPopup(nullptr, T_FENETRE_PARAMCAN);
}

int32_t CAN_VITESSE_PAR_HAUTEUR(int t, int h) {
    if (t > 11 * h) return 1000000;
    // Doubling both sides compares with 8.5 h without rounding. With h = 20, t = 180 gives 360 >
    // 340 and so 500000; t = 170 gives an equality and falls to 250000.
    if (2 * t > 17 * h) return 500000;
    if (t > 6 * h) return 250000;
    return 125000;
}

void T_FENETRE_CANCHOIXFREQUENCE_MODIFVALEUR() {
    Calculer();
    nvoie = Popup.X < Centre() ? 1 : 2;
    *Bus(nvoie).vitesse = CAN_VITESSE_PAR_HAUTEUR(TouchePopupY(), H());
    coherCANLIN();
    // Redrawing the pop-up, not the window, moves the tick and leaves the pop-up open for another
    // choice.
    T_FENETRE_CANCHOIXFREQUENCE_RECUP();
}

// ---- Supply voltage pop-up ----

void T_FENETRE_CANCHANGETENSIONALIM() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    nvoie = PositionSourisX > Centre() ? 2 : 1;
    Popup = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, 12 * H(), 10 * H());
    T_FENETRE_CANCHANGETENSIONALIM_CALCUL();
}

// Redraws from the saved nvoie and Popup, so it can be called again after a choice, when the touch
// no longer points at the key. A voltage other than 5 or 12 ticks neither box.
void T_FENETRE_CANCHANGETENSIONALIM_CALCUL() {
    DebutPopup(2, POS_MESS(&M_TENSIONALIM));
    const int32_t v = *Bus(nvoie).tension;
    Coches[0] = v == 5 ? 1 : 0;
    Coches[1] = v == 12 ? 1 : 0;
    AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 3 * H(), &Coches[0], 1, nullptr, "5V (Imax=600mA)",
                   T_FENETRE_CANCHANGETENSIONALIM_5V);
    AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 5 * H(), &Coches[1], 1, nullptr, "12V (Imax=300mA)",
                   T_FENETRE_CANCHANGETENSIONALIM_12V);
    BoutonRetourPopup(RetourFenetre);
    FinPopup(nullptr, RetourFenetre);
}

// Each voltage has its own handler, so the touch height is not needed here.
void T_FENETRE_CANCHANGETENSIONALIM_5V() {
    *Bus(nvoie).tension = 5;
    coherCANLIN();
    T_FENETRE_CANCHANGETENSIONALIM_CALCUL();
}

void T_FENETRE_CANCHANGETENSIONALIM_12V() {
    *Bus(nvoie).tension = 12;
    coherCANLIN();
    T_FENETRE_CANCHANGETENSIONALIM_CALCUL();
}

// ---- Keypad entries ----

void T_FENETRE_CANCHANGEFREQFD() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    nvoie = PositionSourisX > Centre() ? 2 : 1;
    // Upper limit handed to the keypad: 8 MHz, in hertz like the stored rate.
    Freqclaviermax = 8000000;
    Fonc_Return_Clavierfreq = T_FENETRE_CANCHANGEFREQFD_VALIDER;
    Fonc_Annule_Clavierfreq = T_FENETRE_CANCHANGEFREQFD_ANNULER;
    T_FENETRE_CANCLAVIERFREQ();
}

// nvoie still holds the bus chosen when the keypad opened.
void T_FENETRE_CANCHANGEFREQFD_VALIDER() {
    *Bus(nvoie).vitesseFd = Freqclavier;
    coherCANLIN();
    T_FENETRE_PARAMCAN();
}

void T_FENETRE_CANCHANGEFREQFD_ANNULER() { T_FENETRE_PARAMCAN(); }

void T_FENETRE_CANCHANGESAMPLINGPOINT() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    nvoie = PositionSourisX > Centre() ? 2 : 1;
    Fonc_Return_Clavierpourcent = T_FENETRE_CANCHANGESAMPLINGPOINT_VALIDER;
    Fonc_Annule_Clavierpourcent = RetourFenetre;
    T_FENETRE_CANCLAVIERPOURCENT();
}

// The keypad works in percent and the setting is a fraction: 80 is stored as 0.8.
void T_FENETRE_CANCHANGESAMPLINGPOINT_VALIDER() {
    *Bus(nvoie).sampling = pourcent / 100.0;
    coherCANLIN();
    T_FENETRE_PARAMCAN_RECUP();
}

void T_FENETRE_CANCHANGETDCO() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    nvoie = PositionSourisX > Centre() ? 2 : 1;
    // These keypad limits are globals shared with the TDCV and period entries, so each entry sets
    // all three. Here negative values are allowed, from -64 to 63.
    actifneg = 1;
    nmindec = -64;
    nmaxdec = 63;
    Fonc_Return_Clavierdec = T_FENETRE_CANCHANGETDCO_VALIDER;
    Fonc_Annule_Clavierdec = T_FENETRE_CANCHANGETDCO_RETURN;
    T_FENETRE_CANCLAVIERDEC();
}

void T_FENETRE_CANCHANGETDCO_VALIDER() {
    *Bus(nvoie).tdco = Dec;
    coherCANLIN();
    T_FENETRE_PARAMCAN_RECUP();
}

void T_FENETRE_CANCHANGETDCO_RETURN() { T_FENETRE_PARAMCAN_RECUP(); }

void T_FENETRE_CANCHANGETDCV() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    nvoie = PositionSourisX > Centre() ? 2 : 1;
    // No sign for this one: it runs from 0 to 63.
    actifneg = 0;
    nmindec = 0;
    nmaxdec = 63;
    Fonc_Return_Clavierdec = T_FENETRE_CANCHANGETDCV_VALIDER;
    Fonc_Annule_Clavierdec = T_FENETRE_CANCHANGETDCV_RETURN;
    T_FENETRE_CANCLAVIERDEC();
}

void T_FENETRE_CANCHANGETDCV_VALIDER() {
    *Bus(nvoie).tdcv = Dec;
    coherCANLIN();
    T_FENETRE_PARAMCAN_RECUP();
}

void T_FENETRE_CANCHANGETDCV_RETURN() { T_FENETRE_PARAMCAN_RECUP(); }

// `format` must hold one conversion for a double, applied after scaling. With "%.0f" 500000 gives
// 500kHz; with "%.3f" 2500000 gives 2.500MHz. A rate of exactly 1000000 is already written in MHz.
void CAN_TEXTE_VITESSE(char* out, int taille, int32_t vitesse, const char* format) {
    const double r = vitesse;
    char nombre[32];
    const char* unite;
    if (r / 1000 < 1) {
        std::snprintf(nombre, sizeof nombre, format, r);
        unite = POS_MESS(&M_HZ);
    } else if (r / 1000000 < 1) {
        std::snprintf(nombre, sizeof nombre, format, r / 1000);
        unite = "kHz";
    } else {
        std::snprintf(nombre, sizeof nombre, format, r / 1000000);
        unite = "MHz";
    }
    std::snprintf(out, static_cast<size_t>(taille), "%s%s", nombre, unite);
}

// ---- Output page: pop-ups ----

void T_FENETRE_CANCHANGEVOIESORTIE() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    OuvrirPopup(20, 19, 0);
    T_FENETRE_CANCHANGEVOIESORTIE_CALCUL();
}

void T_FENETRE_CANCHANGEVOIESORTIE_CALCUL() {
    // Tops of the boxes in half heights, that is 2 h, 4.5 h and 7 h. The handler's thresholds of 8
    // and 14 lie between the first two boxes and at the top of the third, so both sets must change
    // together.
    static const int kHauteurs[3] = {4, 9, 14};
    PopupChoix(kVoiesSortie, kHauteurs, 3, Sortie().voican, T_FENETRE_CANCHANGEVOIESORTIE_CHANGEVOIE);
}

void T_FENETRE_CANCHANGEVOIESORTIE_CHANGEVOIE() {
    const int v = ChoixParHauteur(14, 8);
    // Sortie still refers to the row saved by OuvrirPopup; the touch now gives only the choice.
    if (v != Sortie().voican) Sortie().voican = static_cast<voiecan>(v);
    coherCANLIN();
    T_FENETRE_CANCHANGEVOIESORTIE_CALCUL();
}

void T_FENETRE_CANCHANGEFD() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    OuvrirPopup(20, 18, 0);
    T_FENETRE_CANCHANGEFD_CALCUL();
}

void T_FENETRE_CANCHANGEFD_CALCUL() {
    static const int kHauteurs[3] = {4, 9, 14};
    PopupChoix(kModesSortie, kHauteurs, 3, Sortie().FD, T_FENETRE_CANCHANGEFD_CHANGEFD);
}

void T_FENETRE_CANCHANGEFD_CHANGEFD() {
    const int v = ChoixParHauteur(14, 8);
    // The height gives 0, 1 or 2 in the order of kModesSortie, and that number is what is stored.
    if (v != Sortie().FD) Sortie().FD = static_cast<Canfd>(v);
    coherCANLIN();
    T_FENETRE_CANCHANGEFD_CALCUL();
}

void T_FENETRE_CANCHANGEFRAME() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    OuvrirPopup(18, 14, 0);
    T_FENETRE_CANCHANGEFRAME_CALCUL();
}

void T_FENETRE_CANCHANGEFRAME_CALCUL() {
    static const int kHauteurs[2] = {4, 9};
    // The place in the list is the value stored: 0 for remote, 1 for data.
    const char* const libelles[2] = {POS_MESS(&M_CANREMOTE), POS_MESS(&M_CANDONNEE)};
    PopupChoix(libelles, kHauteurs, 2, Sortie().typeframe == 1 ? 1 : 0, T_FENETRE_CANCHANGEFRAME_CHANGEFRAME);
}

void T_FENETRE_CANCHANGEFRAME_CHANGEFRAME() {
    const int v = ChoixParHauteur(0, 8);
    if (v != Sortie().typeframe) Sortie().typeframe = static_cast<typedeframe>(v);
    coherCANLIN();
    T_FENETRE_CANCHANGEFRAME_CALCUL();
}

void T_FENETRE_CANCHANGEACTIVE() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    // Shifted left by its whole width, 9 h, because this column is the last one on the right.
    OuvrirPopup(18, 14, 18);
    T_FENETRE_CANCHANGEACTIVE_CALCUL();
}

void T_FENETRE_CANCHANGEACTIVE_CALCUL() {
    static const int kHauteurs[2] = {4, 9};
    // As for the frame type, the order is the stored value: 0 stopped, 1 running.
    const char* const libelles[2] = {POS_MESS(&M_CANARRET), POS_MESS(&M_CANMARCHE)};
    PopupChoix(libelles, kHauteurs, 2, Sortie().active == 1 ? 1 : 0, T_FENETRE_CANCHANGEACTIVE_CHANGEACTIVE);
}

void T_FENETRE_CANCHANGEACTIVE_CHANGEACTIVE() {
    const int v = ChoixParHauteur(0, 8);
    if (v != Sortie().active) Sortie().active = static_cast<activer>(v);
    coherCANLIN();
    T_FENETRE_CANCHANGEACTIVE_CALCUL();
}

void T_FENETRE_CANCHANGERETRANSATEM() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    Popup = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, 25 * H() / 2, 11 * H());
    T_FENETRE_CANCHANGERETRANSATEM_CALCUL();
}

void T_FENETRE_CANCHANGERETRANSATEM_CALCUL() {
    DebutPopup(2, POS_MESS(&M_RETRANSMISSIONATEM));
    char t0[32], t3[32];
    std::snprintf(t0, sizeof t0, "0 %s", POS_MESS(&M_Fois));
    std::snprintf(t3, sizeof t3, "3 %s", POS_MESS(&M_Fois));
    // Only 0 and 3 can be chosen; another stored value would leave both boxes empty.
    Coches[0] = ConfigCANLIN.Retransmissionatem == 0 ? 1 : 0;
    Coches[1] = ConfigCANLIN.Retransmissionatem == 3 ? 1 : 0;
    AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 7 * H() / 2, &Coches[0], 1, nullptr, t0,
                   T_FENETRE_CANCHANGERETRANSATEM_CHANGE);
    AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 13 * H() / 2, &Coches[1], 1, nullptr, t3,
                   T_FENETRE_CANCHANGERETRANSATEM_CHANGE);
    BoutonRetourPopup(RetourFenetre);
    // The pop-up's own area has the same handler as the boxes, so a touch beside a box also
    // chooses by its height.
    FinPopup(T_FENETRE_CANCHANGERETRANSATEM_CHANGE, RetourFenetre);
}

void T_FENETRE_CANCHANGERETRANSATEM_CHANGE() {
    // The second box starts 6.5 h down and the limit is 6 h: with h = 20, a touch at 130 pixels
    // passes 120 and gives 3.
    ConfigCANLIN.Retransmissionatem = TouchePopupY() > 6 * H() ? 3 : 0;
    coherCANLIN();
    T_FENETRE_CANCHANGERETRANSATEM_CALCUL();
}

// ---- Output page: identifier and period ----

void T_FENETRE_CANCHANGEIDCAN_SORTIE() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    // The row is saved now, because the validation runs after the touches on the keypad.
    nvoie = RangeeSortie();
    MaxHexa = 8;
    Fonc_Return_Clavierhexa = T_FENETRE_CANCHANGEIDCAN_CALCUL_SORTIE_VALIDER;
    Fonc_Annule_Clavierhexa = T_FENETRE_CANCHANGEIDCAN_CALCUL_SORTIE_ANNULER;
    T_FENETRE_CANCLAVIERHEXA();
}

void T_FENETRE_CANCHANGEIDCAN_CALCUL_SORTIE_VALIDER() {
    Sortie().ID_CAN = tabchartoint(Hexa8);
    coherCANLIN();
    T_FENETRE_PARAMCAN();
}

void T_FENETRE_CANCHANGEIDCAN_CALCUL_SORTIE_ANNULER() { T_FENETRE_PARAMCAN(); }

void T_FENETRE_CANCHANGEPERIODE() {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    nvoie = RangeeSortie();
    actifneg = 0;
    nmindec = 0;
    // The keypad accepts 0 to 1000, without a sign.
    nmaxdec = 1000;
    Fonc_Return_Clavierdec = T_FENETRE_CANCHANGEPERIODE_VALIDER;
    Fonc_Annule_Clavierdec = T_FENETRE_CANCHANGEPERIODE_ANNULER;
    T_FENETRE_CANCLAVIERDEC();
}

void T_FENETRE_CANCHANGEPERIODE_VALIDER() {
    Sortie().periode = Dec;
    coherCANLIN();
    T_FENETRE_PARAMCAN_RECUP();
}

void T_FENETRE_CANCHANGEPERIODE_ANNULER() { T_FENETRE_PARAMCAN_RECUP(); }

// ---- Output page: data editor ----

bool CAN_LONGUEUR_TRAME_VALIDE(int n) {
    return (n >= 0 && n <= 8) || n == 12 || n == 16 || n == 20 || n == 24 || n == 32 || n == 48 || n == 64;
}

// Reads pairs of hexadecimal digits and returns the number of bytes, 64 at most; `octets` needs
// room for 64, and those past the count are left as they were. A character that is not a digit
// counts as 0, and a pair of spaces ends the text. "12G4" gives 12 04, and the odd "ABC" gives AB
// C0.
int CAN_LIRE_TEXTE_TRAME(const char* texte, uint8_t* octets) {
    auto demi = [](char c) -> int {
        if (c >= '1' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return 0;
    };
    const size_t n = strnlen(texte, 128);
    int k = 0;
    for (; k < 64 && static_cast<size_t>(2 * k) < n; ++k) {
        const char a = texte[2 * k];
        const char b = static_cast<size_t>(2 * k + 1) < n ? texte[2 * k + 1] : 0;
        if (a == ' ' && b == ' ') break;
        octets[k] = static_cast<uint8_t>(demi(a) << 4 | demi(b));
    }
    return k;
}

// Fills a temporary frame so that the text comes from T_FENETRE_CANAFFTRAMECAN. The length is held
// between 0 and 64, the size of the copied data, and the result is cut to `taille`.
void CAN_TEXTE_DATA_SORTIE(char* out, int taille, const canvoiesortie& s) {
    TRAMECAN t = {};
    t.ID_Can = 1;
    t.longdata = static_cast<uint32_t>(s.longtrame < 0 ? 0 : (s.longtrame > 64 ? 64 : s.longtrame));
    std::memcpy(t.datacan, s.trame, 64);
    char texte[200] = {};
    T_FENETRE_CANAFFTRAMECAN(texte, &t, 0);
    std::snprintf(out, static_cast<size_t>(taille), "%s", texte);
}

// Version without argument, as the table's handlers require; the number passed on is not used.
void T_FENETRE_CANCHANGETRAME() { T_FENETRE_CANCHANGETRAME(0); }

void T_FENETRE_CANCHANGETRAME(int) {
    if (Garde(T_FENETRE_PARAMCAN)) return;
    Calculer();
    // Same limit as RangeeSortie: the second row starts just past 10 h.
    nvoie = PositionSourisY - Fenetre.Y > 10 * H() ? 1 : 0;
    const canvoiesortie& s = Sortie();
    // The frame's bytes in hexadecimal, two digits each.
    char hex[129] = {};
    const int n = s.longtrame < 0 ? 0 : (s.longtrame > 64 ? 64 : s.longtrame);
    // Each call writes two digits and a terminator that the next one overwrites; 64 bytes need 128
    // characters plus the last terminator, hence 129.
    for (int k = 0; k < n; ++k) std::snprintf(hex + 2 * k, 3, "%02x", s.trame[k]);
    EDITEUR_TEXTE(hex, 129, T_FENETRE_CANCHANGETRAME_RETURN, T_FENETRE_CANCHANGETRAME_ANNULE);
}

void T_FENETRE_CANCHANGETRAME_RETURN() {
    char texte[129];
    std::snprintf(texte, sizeof texte, "%.128s", BufferNom);
    uint8_t octets[64] = {};
    const int n = CAN_LIRE_TEXTE_TRAME(texte, octets);
    // A length that cannot be sent leaves the stored frame untouched: 20 digits make 10 bytes and
    // are refused, 24 make 12 and pass.
    if (!CAN_LONGUEUR_TRAME_VALIDE(n)) {
        T_FENETRE_CANERREURLONGTRAME();
        return;
    }
    canvoiesortie& s = Sortie();
    s.longtrame = n;
    // Clears all 64 bytes before copying, so that a shorter frame keeps nothing of the previous
    // one behind its end.
    std::memset(s.trame, 0, 64);
    std::memcpy(s.trame, octets, static_cast<size_t>(n));
    coherCANLIN();
    T_FENETRE_PARAMCAN();
}

void T_FENETRE_CANCHANGETRAME_ANNULE() { T_FENETRE_PARAMCAN(); }

void T_FENETRE_CANERREURLONGTRAME() {
    // The window is redrawn first, so that the message comes on top of it.
    T_FENETRE_PARAMCAN();
    const tRectangle zone = CAN_ZONE_DROITE();
    const tRectangle r{static_cast<short>(zone.X + zone.L / 2 - 9 * H()), static_cast<short>(zone.Y + zone.H / 2),
                       static_cast<short>(18 * H()), static_cast<short>(4 * H()), static_cast<short>(H() / 3),
                       COULEUR_FOND_FENETRE_AVEC_BANDEAU(), COULEUR_TEXTE_FENETRE_RADIO()};
    CAN_MESSAGE_CADRE(r, 1, nullptr, POS_MESS(&M_LONGDATACANINVALIDE), T_FENETRE_CANCHANGETRAME);
}
