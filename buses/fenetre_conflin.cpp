// The LIN settings window: for both LIN buses the use and the bit rate, the supply seen on the
// connector (followed live), and for the 64 identifiers of each bus the data length and the
// checksum model, ten at a time in a scrolled list. Every edit is refused while an acquisition
// or a CSV recording runs, is written into ConfigCANLIN at once and ends in coherCANLIN. Main
// loop thread; the supply bits are written by the 5 ms tick.
#include <cmath>
#include <cstdio>

#include "buses/canlin.h"
#include "buses/fenetres_can.h"
#include "ui/souris.h"
#include "core/startup_vars.h"
#include "display/graphe_page.h"
#include "platform/calllog.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/deroule.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Both bus columns use the same handlers, which work out from the touch position which bus and
// which row are meant. An edit through a keypad or pop-up keeps that bus and row in nvoie and
// nvoieentre, because the touch is over by the time the value is confirmed. The confirming
// function finds the identifier again from the scroll position, writes the value, calls
// coherCANLIN and redraws. CYC_LIN_MENUCONF reopens the window when a supply state differs from
// the last one it recorded.
float POS_DEROUL_LIN1 = 0.0f, POS_DEROUL_LIN2 = 0.0f;
// Bus, 1 or 2, of the data length or checksum edit in progress. The bit rate edit does not use it
// and keeps its bus in nvoie.
int nvoieentre = 1;
// Set to 1 when the window opens, so that the next cyclic call only records the supply states
// instead of reopening a window just drawn.
char cyc_conf_lin = 0;
char ALIM_LIN1_PREVIOUS = 0, ALIM_LIN2_PREVIOUS = 0;
float coefEspaceIHMConfLIN = 1.0f;

namespace {

tRectangle Fenetre;
tRectangle Popup;
char Coches[4];

int H() { return HauteurCarac; }
int Centre() { return Fenetre.X + Fenetre.L / 2; }
// Centre, Colonne and RangeeTouche all read Fenetre, so each touch handler calls this before using
// them.
void Calculer() { Fenetre = CAN_ZONE_DROITE(); }
void Fond(uint32_t c) { CONTROLE_COURANT()->Rect.Couleur = c; }
int HauteurRangee() { return static_cast<int>(2.0f * H() * coefEspaceIHMConfLIN); }
int Colonne(int bus) { return bus == 1 ? Fenetre.X + H() : Centre() + 6 * H(); }
int BusTouche() { return PositionSourisX > Centre() ? 2 : 1; }

bool Garde() {
    Fonc_Return_WarningAcquiEnCour = T_FENETRE_CONFLIN;
    return T_FENETRE_CANWARNINGACQUIENCOURS() != 0;
}

// Returns a reference, so the scroll handler changes the bus's own global through it. Any bus
// number other than 2 means bus 1, as in Longueurs and Crcs.
float& Position(int bus) { return bus == 2 ? POS_DEROUL_LIN2 : POS_DEROUL_LIN1; }
int32_t* Longueurs(int bus) {
    return bus == 2 ? ConfigCANLIN.paramlinentree.datalengthvoie2 : ConfigCANLIN.paramlinentree.datalengthvoie1;
}
typeCRC* Crcs(int bus) {
    return bus == 2 ? ConfigCANLIN.paramlinentree.typeCRCvoie2 : ConfigCANLIN.paramlinentree.typeCRCvoie1;
}

// Row 0..9 under the touch: the last whose top is at or above it.
int RangeeTouche() {
    // Must stay equal to the top of the rows in ColonneBus. With H = 20, a coefficient of 1 and
    // the window at 0, rows start at 210 and are 40 high, so a touch at 300 is row 2, which covers
    // 290 to 329.
    const int y0 = Fenetre.Y + 21 * H() / 2;
    int r = 0;
    for (int k = 0; k < 10; ++k)
        if (y0 + k * HauteurRangee() <= PositionSourisY) r = k;
    return r;
}

void ColonneBus(int bus, bool ecran) {
    const int x = Colonne(bus);
    tConfig_7395_CANLIN& c = ConfigCANLIN;
    char* valide = bus == 1 ? &c.ValiditeVoie1Lin : &c.ValiditeVoie2Lin;
    AJOUT_CHECKBOX(x, Fenetre.Y + 2 * H(), valide, 1, nullptr, POS_MESS(bus == 1 ? &M_VOIELIN1 : &M_VOIELIN2),
                   T_FENETRE_LINCHANGEVALIDITEVOIE);
    CAN_TEXTE(x, Fenetre.Y + 4 * H(), POS_MESS(&M_VITESSEBUSLIN));
    char t[32];
    std::snprintf(t, sizeof t, "%d Hz", static_cast<int>(bus == 1 ? c.VitesseLinVoie1 : c.VitesseLinVoie2));
    AJOUT_BUTTON(x + 10 * H(), Fenetre.Y + 4 * H(), 4 * H(), 2 * H(), t, T_FENETRE_LINCHANGEFREQ);
    Fond(WHITE);
    // Greys the bit rate of a bus not in use. It acts on the button just added, which keeps its
    // action, so the rate can still be edited.
    if (*valide != 1) CONTROLE_COURANT()->CouleurTexte = LIGHTGRAY;
    if (ecran) {
        const bool alim = bus == 1 ? ALIM_LIN1.load() : ALIM_LIN2.load();
        tPNG* image = alim ? &XIconeCANalimon : &XIconeCANalimoff;
        INIT_PNG(image);
        AFFICH_ICONE(0, image, x, Fenetre.Y + 6 * H());
        CAN_TEXTE(x + 3 * H(), Fenetre.Y + 6 * H() + H() / 2, POS_MESS(&M_ALIMLINCONNEC));
    }
    // List.
    const int yh = Fenetre.Y + 8 * H();
    AJOUT_BUTTON(x, yh, 3 * H(), 5 * H() / 2, POS_MESS(&M_ID), nullptr);
    Fond(LIGHTGREEN);
    AJOUT_BUTTON(x + 3 * H(), yh, 6 * H(), 5 * H() / 2, POS_MESS(&M_LINDATALENGTH), nullptr);
    Fond(LIGHTGREEN);
    AJOUT_BUTTON(x + 9 * H(), yh, 9 * H() / 2, 5 * H() / 2, "CRC", nullptr);
    Fond(LIGHTGREEN);
    const int xd = x + 27 * H() / 2;
    // At a coefficient of 1 the bar is as long as the header and list together: 2.5 H plus ten
    // rows of 2 H. T_FENETRE_DEROULELINMANUEL repeats this formula, so change both together.
    const int longueur = static_cast<int>(22.5f * H() * coefEspaceIHMConfLIN);
    if (ecran) AFF_DEROULE_VER_(xd, yh, longueur, 2 * H(), Position(bus), 0.05f, 1);
    AJOUT_BUTTON_INVISIBLE(xd, yh, 2 * H(), longueur, T_FENETRE_DEROULELINMANUEL);
    const int premier = LIN_PREMIER_ID(Position(bus));
    const int32_t* l = Longueurs(bus);
    const typeCRC* crc = Crcs(bus);
    for (int r = 0; r < 10; ++r) {
        // The first identifier is at most 54, so the index stays within 0 to 63. It is shown in
        // hexadecimal: the last page runs from 36 to 3f.
        const int id = premier + r;
        const int y = Fenetre.Y + 21 * H() / 2 + r * HauteurRangee();
        std::snprintf(t, sizeof t, "%x", id);
        AJOUT_BUTTON(x, y, 3 * H(), HauteurRangee(), t, nullptr);
        Fond(WHITE);
        std::snprintf(t, sizeof t, "%d%s", static_cast<int>(l[id]), POS_MESS(&M_LINOCTET));
        AJOUT_BUTTON(x + 3 * H(), y, 6 * H(), HauteurRangee(), t, T_FENETRE_LINCHANGEDATALENGTH);
        Fond(WHITE);
        AJOUT_BUTTON(x + 9 * H(), y, 9 * H() / 2, HauteurRangee(), POS_MESS(crc[id] == 1 ? &M_ENHANCED : &M_NORMALLIN),
                     T_FENETRE_LINCHANGECRC);
        Fond(WHITE);
    }
}

void RetourFenetre() { T_FENETRE_CONFLIN(); }

}  // namespace

// Ten rows out of 64 leave 54 possible shifts. Position 0.475 gives 27, so identifiers 27 to 36
// are shown. Rounding lets 0.95f, slightly under 0.95, still reach 54. A step of 0.01 is worth
// about 0.57 row, so some steps leave the list where it was.
int LIN_PREMIER_ID(float position) {
    const long v = std::lround(54.0 * static_cast<double>(position) / 0.95);
    return static_cast<int>(v < 0 ? 0 : (v > 54 ? 54 : v));
}

void T_FENETRE_CONFLIN() {
    // Set before anything is laid out, since the row height and the bar length depend on it.
    coefEspaceIHMConfLIN = TypeMicro == 4 ? 0.9f : 1.0f;
    CAN_DEBUT_PAGE(cIHM_LIN);
    T_FENETRE_CONFLIN_RECUP();
    cyc_conf_lin = 1;
}

void T_FENETRE_CONFLIN_RECUP() {
    Calculer();
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Fenetre;
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    Blocage_Fenetre_Cyclique = 0;
    CALCUL_FENETRE_CONFLIN();
    CAN_FIN_DESSIN(Fenetre);
    Blocage_Fenetre_Cyclique = 0;
}

void CALCUL_FENETRE_CONFLIN() {
    Calculer();
    const bool ecran = ImageCairo[cCairo_ZONE_FORME] != nullptr;
    ColonneBus(1, ecran);
    ColonneBus(2, ecran);
    ProcDEROUL_VER = T_FENETRE_DEROULELIN;
    // Connector and its pins, right of bus 1's scroll bar.
    const int xc = Colonne(1) + 27 * H() / 2 + 5 * H();
    if (ecran) {
        INIT_PNG(&XIconeCANCONNEC);
        AFFICH_ICONE(0, &XIconeCANCONNEC, xc, Fenetre.Y + 4 * H());
    }
    // Entry k describes pin k + 1, so LIN is on pin 7, VBAT on pin 9 and the two commons on pins 3
    // and 6.
    const tMessage* const broches[9] = {&M_NONCABLE, &M_NONCABLE, &M_COM, &M_NONCABLE, &M_NONCABLE,
                                        &M_COM,      &M_LIN,      &M_NONCABLE, &M_VBAT};
    const int l = 57 * H() / 10;
    const int yt = Fenetre.Y + 14 * H();
    AJOUT_BUTTON(xc, yt, l, 2 * H(), POS_MESS(&M_BROCHE), nullptr);
    Fond(LIGHTGRAY);
    AJOUT_BUTTON(xc + l, yt, l, 2 * H(), POS_MESS(&M_DESIGNATION), nullptr);
    Fond(LIGHTGRAY);
    for (int k = 0; k < 9; ++k) {
        char n[12];
        std::snprintf(n, sizeof n, "%d", k + 1);
        // The product is divided last, so rounding does not build up: with H = 18, row 4 is at 90,
        // where four truncated heights of 22 would give 88.
        const int y = yt + 2 * H() + k * 5 * H() / 4;
        AJOUT_BUTTON(xc, y, l, 5 * H() / 4, n, nullptr);
        Fond(WHITE);
        AJOUT_BUTTON(xc + l, y, l, 5 * H() / 4, POS_MESS(broches[k]), nullptr);
        Fond(WHITE);
    }
    const int yb = Fenetre.Y + Fenetre.H - 4 * H();
    AJOUT_BUTTON(Centre() - 4 * H(), yb, 8 * H(), 3 * H(), POS_MESS(&M_CANVISU), LIN_T_FENETRE_CANLINVISUVOIE_RECUP);
    INIT_PNG(&XIconeretour);
    AJOUT_BUTTON_ICONE(Fenetre.X + Fenetre.L - 8 * H(), yb, 7 * H(), 3 * H(), POS_MESS(&M_CANRETOUR), "",
                       &XIconeretour, T_FENETRE_CANLIN);
}

void LIN_T_FENETRE_CANLINVISUVOIE_RECUP() { T_FENETRE_CANLINVISUVOIE_RECUP(1); }

void T_FENETRE_LINCHANGEVALIDITEVOIE() {
    if (Garde()) return;
    Calculer();
    // Both check boxes share this handler, and the side of the window's centre tells which bus was
    // touched.
    char* v = PositionSourisX < Centre() ? &ConfigCANLIN.ValiditeVoie1Lin : &ConfigCANLIN.ValiditeVoie2Lin;
    *v = *v == 1 ? 0 : 1;
    coherCANLIN();
    T_FENETRE_CONFLIN();
}

void T_FENETRE_LINCHANGEFREQ() {
    if (Garde()) return;
    Calculer();
    ContexteIHM.TypeIHM = cIHM_LIN_CONF;
    // Here nvoie holds the bus; in the data length and checksum edits it holds the row.
    nvoie = BusTouche();
    Freqclaviermax = 20000;
    Fonc_Return_Clavierfreq = T_FENETRE_LINCHANGEFREQ_VALIDER;
    Fonc_Annule_Clavierfreq = T_FENETRE_LINCHANGEFREQ_ANNULER;
    T_FENETRE_CANCLAVIERFREQ();
}

void T_FENETRE_LINCHANGEFREQ_VALIDER() {
    (nvoie == 2 ? ConfigCANLIN.VitesseLinVoie2 : ConfigCANLIN.VitesseLinVoie1) = Freqclavier;
    coherCANLIN();
    T_FENETRE_CONFLIN();
}

void T_FENETRE_LINCHANGEFREQ_ANNULER() { T_FENETRE_CONFLIN(); }

void T_FENETRE_LINCHANGEDATALENGTH() {
    if (Garde()) return;
    Calculer();
    ContexteIHM.TypeIHM = cIHM_LIN_CONF;
    // Row and bus are taken from the touch now, before the keypad opens and further touches move
    // the position.
    nvoie = RangeeTouche();
    nvoieentre = BusTouche();
    actifneg = 0;
    nmindec = 0;
    nmaxdec = 8;
    Fonc_Return_Clavierdec = T_FENETRE_LINCHANGEDATALENGTH_VALIDER;
    Fonc_Annule_Clavierdec = T_FENETRE_LINCHANGEDATALENGTH_ANNULER;
    T_FENETRE_CANCLAVIERDEC();
}

void T_FENETRE_LINCHANGEDATALENGTH_VALIDER() {
    // The row is added to the first identifier of the unchanged scroll position: at 0.475, row 3
    // is 27 + 3 = 30. A row outside 0 to 9 falls back to 0, which keeps the index at 63 or below.
    const int id = LIN_PREMIER_ID(Position(nvoieentre)) + (nvoie < 0 || nvoie > 9 ? 0 : nvoie);
    Longueurs(nvoieentre)[id] = Dec;
    coherCANLIN();
    T_FENETRE_CONFLIN();
}

void T_FENETRE_LINCHANGEDATALENGTH_ANNULER() { T_FENETRE_CONFLIN(); }

void T_FENETRE_LINCHANGECRC() {
    if (Garde()) return;
    Calculer();
    ContexteIHM.TypeIHM = cIHM_LIN_CONF;
    nvoie = RangeeTouche();
    nvoieentre = BusTouche();
    Popup = CAN_PLACER_POPUP(PositionSourisX, PositionSourisY, 10 * H(), 10 * H());
    T_FENETRE_LINCHANGECRC_CALCUL();
}

void T_FENETRE_LINCHANGECRC_CALCUL() {
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Popup;
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    const int id = LIN_PREMIER_ID(Position(nvoieentre)) + (nvoie < 0 || nvoie > 9 ? 0 : nvoie);
    const typeCRC v = Crcs(nvoieentre)[id];
    // The ticks are derived again from the record at each build, so they show what coherCANLIN
    // left there after a change.
    Coches[0] = v == 0 ? 1 : 0;
    Coches[1] = v == 1 ? 1 : 0;
    AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 2 * H(), &Coches[0], 1, nullptr, "normal",
                   T_FENETRE_LINCHANGECRC_CHANGEVALEUR);
    AJOUT_CHECKBOX(Popup.X + H(), Popup.Y + 9 * H() / 2, &Coches[1], 1, nullptr, POS_MESS(&M_ENHANCED),
                   T_FENETRE_LINCHANGECRC_CHANGEVALEUR);
    INIT_PNG(&XIconeretour);
    AJOUT_BUTTON_ICONE(Popup.X + Popup.L - 6 * H(), Popup.Y + Popup.H - 3 * H(), 5 * H(), 2 * H(),
                       POS_MESS(&M_CANRETOUR), "", &XIconeretour, RetourFenetre);
    AJOUT_BUTTON_INVISIBLE(Popup, nullptr);
    AJOUT_BUTTON_INVISIBLE(CAN_ZONE_DROITE(), RetourFenetre);
    CAN_FIN_DESSIN(CAN_ZONE_DROITE());
    Blocage_Fenetre_Cyclique = 1;
}

void T_FENETRE_LINCHANGECRC_CHANGEVALEUR() {
    const int id = LIN_PREMIER_ID(Position(nvoieentre)) + (nvoie < 0 || nvoie > 9 ? 0 : nvoie);
    // Both boxes call this function, and the height of the touch decides, with the limit 3.5 H
    // below the top of the pop-up. With H = 20, a touch 60 down gives 120 < 140, so normal; one 95
    // down gives 190, so enhanced.
    Crcs(nvoieentre)[id] = 2 * (PositionSourisY - Popup.Y) < 7 * H() ? normal : enhanced;
    coherCANLIN();
    T_FENETRE_LINCHANGECRC_CALCUL();
}

// Turns a touch on the bar into the result codes T_FENETRE_DEROULELIN expects: the top 2 H step
// back, the bottom 2 H step forward, and the part between gives a position in whole units of H.
// With H = 20, a touch 380 down gives 9 / 17.5 * 0.95, about 0.489, so the list starts at
// identifier 28.
void T_FENETRE_DEROULELINMANUEL() {
    Calculer();
    const int t = PositionSourisY - Fenetre.Y;
    const int bas = 8 * H() + static_cast<int>(22.5f * H() * coefEspaceIHMConfLIN);
    if (t <= 10 * H()) Resul_Deroul_Ver = 2.0f;
    else if (t >= bas - 2 * H()) Resul_Deroul_Ver = 3.0f;
    else Resul_Deroul_Ver = static_cast<float>((t - 10 * H()) / H()) / 17.5f * 0.95f;
    T_FENETRE_DEROULELIN();
}

void T_FENETRE_DEROULELIN() {
    Calculer();
    // The side touched selects the bus, so the two lists scroll independently. The clamp below
    // also catches positions slightly over 0.95 that come from the bar.
    float& p = Position(PositionSourisX < Centre() ? 1 : 2);
    const float r = Resul_Deroul_Ver;
    if (r >= 3.0f) p += 0.01f;
    else if (r < 2.0f) p = r;
    else p -= 0.01f;
    if (p > 0.95f) p = 0.95f;
    if (p < 0.0f) p = 0.0f;
    T_FENETRE_CONFLIN();
    // After the reopening, which resets the interface context: a held press repeats.
    ContexteIHM.Auto_Repeat = 1;
}

void CYC_LIN_MENUCONF() {
    VKR_PROBE("CYC_LIN_MENUCONF");   // noted for the checks of the page refreshes
    // Each state is read once, since the tick may change it at any moment; the value compared is
    // then the one recorded.
    const char a1 = ALIM_LIN1.load() ? 1 : 0;
    const char a2 = ALIM_LIN2.load() ? 1 : 0;
    // The page shown is not tested here, so calling this outside the LIN window would open it on a
    // supply change.
    if ((a1 != ALIM_LIN1_PREVIOUS || a2 != ALIM_LIN2_PREVIOUS) && cyc_conf_lin != 1) T_FENETRE_CONFLIN();
    ALIM_LIN1_PREVIOUS = a1;
    ALIM_LIN2_PREVIOUS = a2;
    // Comes last because T_FENETRE_CONFLIN sets the flag to 1; after a reopening made here, the
    // next call compares again at once.
    cyc_conf_lin = 0;
}
