// The CAN acceptance filter window: the four filters of one bus, two to a page, each value and
// mask edited whole or digit by digit in hexadecimal, or bit by bit, and each filter switched
// on or off. Identifier bits the mask ignores are greyed. Every edit is refused while an
// acquisition or a CSV recording runs and ends in coherCANLIN. Main loop thread.
#include <cstdio>

#include "buses/canlin.h"
#include "buses/fenetres_can.h"
#include "ui/souris.h"
#include "display/graphe_page.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Draws the filter editor and turns each touch back into the filter, digit or bit it fell on,
// since the keys of a row share one handler. An edit first passes Garde, then ChoisirFiltre fixes
// numfiltre from the touch height, and Valeur gives a reference into ConfigCANLIN chosen by
// voieentree2, numfiltre and filtremasque. Hexadecimal edits go through a keypad whose callback
// finds that selection still in these globals, while bit and activation edits apply at once. XBit
// and Ligne place the keys and the two FILTRE_COLONNE functions undo that placement, so their
// sizes have to change together.
int voieentree2 = 0;
int pagefiltrecan = 0;
int numfiltre = 0;
int filtremasque = 0;
// Place being edited, counted from 1 at the right: up to 8 for a digit, up to 29 for a bit.
int numbithex = 1;

namespace {

tRectangle Fenetre;

// The character-height grid, narrowed when the window cannot hold it (large fonts).
int H() {
    // The layout takes 48.9 h across (a margin of 3, then 45.9 to the end of the last digit) and
    // 37 h down, hence the divisors 50 and 38.
    int u = HauteurCarac;
    if (Fenetre.L > 0 && Fenetre.L / 50 < u) u = Fenetre.L / 50;
    if (Fenetre.H > 0 && Fenetre.H / 38 < u) u = Fenetre.H / 38;
    return u > 0 ? u : 1;
}
int Centre() { return Fenetre.X + Fenetre.L / 2; }
int X0() { return Fenetre.X + 3 * H(); }
void Calculer() { Fenetre = CAN_ZONE_DROITE(); }
void Fond(uint32_t c) { CONTROLE_COURANT()->Rect.Couleur = c; }
void Gris() { CONTROLE_COURANT()->CouleurTexte = LIGHTGRAY; }

int Bus() { return voieentree2 == 1 ? 1 : 0; }
int Filtre() { return numfiltre >= 0 && numfiltre < 4 ? numfiltre : 0; }
uint32_t& Valeur() {
    filtrecan& f = ConfigCANLIN.Filtrecan;
    return filtremasque == 1 ? f.masque[Bus()][Filtre()] : f.filtre[Bus()][Filtre()];
}

// True means the refusal message is on screen and the caller must leave ConfigCANLIN alone. The
// return callback is set first because the message is built with it.
bool Garde() {
    Fonc_Return_WarningAcquiEnCour = T_FENETRE_PARAMFILTRECAN_CALCUL;
    return T_FENETRE_CANWARNINGACQUIENCOURS() != 0;
}

// Filter under the touch: the page's first above the window's middle, else its second.
void ChoisirFiltre() {
    Calculer();
    // A touch in the lower half of page 1 gives 2 * 1 + 1 = 3, the filter labelled 4. The first
    // block ends 18.5 h down and half the window is at least 19 h, so its keys stay above the
    // limit.
    numfiltre = 2 * (pagefiltrecan == 1 ? 1 : 0) + (PositionSourisY < Fenetre.Y + Fenetre.H / 2 ? 0 : 1);
}

double Q() { return 5.3 * H() / 4; }

// Column 0 is bit 28, alone under the last quarter of the first digit; the other 28 go in fours
// under digits 1 to 7. Column 5 gives d = 2 and j = 0: bit 23, at the left edge of digit 2.
int XBit(int c) {
    if (c == 0) return X0() + static_cast<int>(3 * Q());
    const int d = (c - 1) / 4 + 1, j = (c - 1) % 4;
    return X0() + static_cast<int>(d * 5.8 * H() + j * Q());
}

// Eight digits and 29 bits of a value; `masque` greys the places it ignores (null: none).
void Ligne(int y, uint32_t v, const uint32_t* masque, bool actif, void (*hexa)(), void (*bit)()) {
    const int lh = static_cast<int>(5.3 * H()), hh = 3 * H() / 2;
    for (int c = 0; c < 8; ++c) {
        const int decal = 4 * (7 - c);
        char t[4];
        std::snprintf(t, sizeof t, "%x", static_cast<unsigned>((v >> decal) & 0xF));
        AJOUT_BUTTON(X0() + static_cast<int>(c * 5.8 * H()), y, lh, hh, t, hexa);
        // Fond and Gris act on the current control, so they must directly follow the call that
        // added it.
        Fond(WHITE);
        if (!actif || (masque && ((*masque >> decal) & 0xF) == 0)) Gris();
    }
    for (int c = 0; c < 29; ++c) {
        const int b = 28 - c;
        AJOUT_BUTTON(XBit(c), y + 2 * H(), static_cast<int>(Q()), hh, (v >> b) & 1 ? "1" : "0", bit);
        Fond(WHITE);
        if (!actif || (masque && ((*masque >> b) & 1) == 0)) Gris();
    }
}

void NomLigne(int y, const char* texte, void (*appel)()) {
    const int l = 91 * H() / 2, hh = 3 * H() / 2;
    AJOUT_BUTTON(X0(), y, l, hh, texte, appel);
    Fond(LIGHTGRAY);
    AJOUT_BUTTON(X0(), y, 2 * H(), hh, "+", nullptr);
    Fond(LIGHTGRAY);
    AJOUT_BUTTON(X0() + l - 2 * H(), y, 2 * H(), hh, "-", nullptr);
    Fond(LIGHTGRAY);
}

// `y` is the filter's name line: the check box sits 2 h above it, the filter's digits and bits 2 h
// and 4 h below, and the mask repeats the pattern from 6 h, ending at 11.5 h.
void Bloc(int k, int y) {
    filtrecan& f = ConfigCANLIN.Filtrecan;
    const int b = Bus();
    const bool actif = f.activationfiltre[b][k] == 1;
    char t[96];
    std::snprintf(t, sizeof t, "%s %d", POS_MESS(&M_FILTRECAN), k + 1);
    AJOUT_CHECKBOX(X0(), y - 2 * H(), &f.activationfiltre[b][k], 1, nullptr, t, T_FENETRE_CHANGEACTIVATIONFILTRE);
    std::snprintf(t, sizeof t, "%s %d %s %d", POS_MESS(&M_FILTRECAN), k + 1, POS_MESS(&M_Entree1), b + 1);
    NomLigne(y, t, T_FENETRE_CHANGEHEXFILTRETOUT);
    Ligne(y + 2 * H(), f.filtre[b][k], &f.masque[b][k], actif, T_FENETRE_CHANGEHEXFILTRE, T_FENETRE_CHANGEBINAIREFILTRE);
    std::snprintf(t, sizeof t, "%s %d CAN %s %d", POS_MESS(&M_MASQUE), k + 1, POS_MESS(&M_Entree1), b + 1);
    NomLigne(y + 6 * H(), t, T_FENETRE_CHANGEHEXMASQUETOUT);
    Ligne(y + 8 * H(), f.masque[b][k], nullptr, actif, T_FENETRE_CHANGEHEXMASQUE, T_FENETRE_CHANGEBINAIREMASQUE);
}

void Redessiner() { T_FENETRE_PARAMFILTRECAN_CALCUL(); }

}  // namespace

// Walks the right edges of the digits, so the 0.5 h gap after a digit counts for the next one, and
// a touch outside the row gives 0 or 7. With x0 = 60 and h = 20 the edges are 166, 282 and so on:
// x = 170 gives column 1.
int FILTRE_COLONNE_HEXA(int x, int x0, int h) {
    double b = x0 + 5.3 * h;
    int c = 0;
    while (x >= b && c < 7) {
        ++c;
        b += 5.8 * h;
    }
    return c;
}

// Inverse of XBit. The whole first digit counts as bit 28, then each edge is one bit key further,
// plus the 0.5 h gap on entering a new digit. With x0 = 60 and h = 20 the edges are 166, 202.5 and
// 229: x = 210 gives column 2, bit 26.
int FILTRE_COLONNE_BIT(int x, int x0, int h) {
    const double q = 5.3 * h / 4;
    double b = x0 + 5.3 * h;
    int c = 0;
    while (x >= b && c < 28) {
        b += q + (c % 4 == 0 ? 0.5 * h : 0.0);
        ++c;
    }
    return c;
}

void T_FENETRE_PARAMFILTRECAN() {
    const tRectangle f = CAN_ZONE_DROITE();
    // The bus comes from the half of the window where the opening key was touched; redraws skip
    // this function, so it holds while the window is in use.
    voieentree2 = PositionSourisX >= f.X + f.L / 2 ? 1 : 0;
    CAN_DEBUT_PAGE(cIHM_CAN);
    T_FENETRE_PARAMFILTRECAN_CALCUL();
}

void T_FENETRE_PARAMFILTRECAN_CALCUL() {
    Calculer();
    const bool ecran = CAN_DEBUT_DESSIN();
    FenetreGlobal = Fenetre;
    if (ecran) FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    if (pagefiltrecan != 1) pagefiltrecan = 0;
    char t[64];
    std::snprintf(t, sizeof t, "%s 1/2", POS_MESS(&M_FILTRECAN));
    AJOUT_BUTTON(Centre() - 6 * H(), Fenetre.Y + 2 * H(), 6 * H(), 5 * H() / 2, t, T_FENETRE_CHANGEPAGEFILTRECAN);
    Fond(pagefiltrecan == 0 ? LIGHTGRAY : WHITE);
    std::snprintf(t, sizeof t, "%s 3/4", POS_MESS(&M_FILTRECAN));
    AJOUT_BUTTON(Centre(), Fenetre.Y + 2 * H(), 6 * H(), 5 * H() / 2, t, T_FENETRE_CHANGEPAGEFILTRECAN);
    Fond(pagefiltrecan == 1 ? LIGHTGRAY : WHITE);
    const int y1 = Fenetre.Y + 7 * H();
    Bloc(2 * pagefiltrecan, y1);
    Bloc(2 * pagefiltrecan + 1, y1 + 37 * H() / 2);
    // At the bottom right the key would cover the second mask's last bits (the window is 36.5 h
    // high on a 1280 x 800 screen) and a touch on it would toggle a bit: it goes to the top
    // right, beside the page keys, whenever the bits reach its place.
    INIT_PNG(&XIconeretour);
    // Repeats the offset of the mask's bit row in Bloc, 8 h + 2 h, and must follow it. In a window
    // 38 h high the bits end at 37 h, past the limit of 34 h, so the key goes to the top.
    const int yBits = y1 + 37 * H() / 2 + 8 * H() + 2 * H();
    const int yRetour = yBits + 3 * H() / 2 > Fenetre.Y + Fenetre.H - 4 * H() ? Fenetre.Y + 3 * H() / 2
                                                                             : Fenetre.Y + Fenetre.H - 4 * H();
    AJOUT_BUTTON_ICONE(Fenetre.X + Fenetre.L - 8 * H(), yRetour, 7 * H(), 3 * H(), POS_MESS(&M_CANRETOUR), "",
                       &XIconeretour, T_FENETRE_PARAMCAN);
    CAN_FIN_DESSIN(Fenetre);
    Blocage_Fenetre_Cyclique = 0;
}

void T_FENETRE_CHANGEPAGEFILTRECAN() {
    Calculer();
    pagefiltrecan = PositionSourisX >= Centre() ? 1 : 0;
    Redessiner();
}

void T_FENETRE_CHANGEACTIVATIONFILTRE() {
    if (Garde()) return;
    ChoisirFiltre();
    ConfigCANLIN.Filtrecan.activationfiltre[Bus()][Filtre()] ^= 1;
    coherCANLIN();
    Redessiner();
}

void T_FENETRE_CHANGEHEXFILTRETOUT() {
    filtremasque = 0;
    T_FENETRE_CHANGEHEXFILTRECANTOUT();
}

void T_FENETRE_CHANGEHEXMASQUETOUT() {
    filtremasque = 1;
    T_FENETRE_CHANGEHEXFILTRECANTOUT();
}

void T_FENETRE_CHANGEHEXFILTRE() {
    filtremasque = 0;
    T_FENETRE_CHANGEHEXFILTRECAN();
}

void T_FENETRE_CHANGEHEXMASQUE() {
    filtremasque = 1;
    T_FENETRE_CHANGEHEXFILTRECAN();
}

void T_FENETRE_CHANGEBINAIREFILTRE() {
    filtremasque = 0;
    T_FENETRE_CHANGEBINAIREFILTRECAN();
}

void T_FENETRE_CHANGEBINAIREMASQUE() {
    filtremasque = 1;
    T_FENETRE_CHANGEBINAIREFILTRECAN();
}

void T_FENETRE_CHANGEHEXFILTRECANTOUT() {
    if (Garde()) return;
    ChoisirFiltre();
    MaxHexa = 8;
    Fonc_Return_Clavierhexa = T_FENETRE_CHANGEHEXFILTRECANTOUT_VALIDER;
    Fonc_Annule_Clavierhexa = T_FENETRE_CHANGEHEXFILTRECANTOUT_ANNULER;
    T_FENETRE_CANCLAVIERHEXA();
}

void T_FENETRE_CHANGEHEXFILTRECANTOUT_VALIDER() {
    // Uses the filter chosen when the keypad opened, since the last touch was for the keypad. The
    // entry is cut to 29 bits: FFFFFFFF is stored as 1FFFFFFF.
    Valeur() = tabchartoint(Hexa8) & 0x1FFFFFFFu;
    coherCANLIN();
    Redessiner();
}

void T_FENETRE_CHANGEHEXFILTRECANTOUT_ANNULER() { Redessiner(); }

void T_FENETRE_CHANGEHEXFILTRECAN() {
    if (Garde()) return;
    ChoisirFiltre();
    numbithex = 8 - FILTRE_COLONNE_HEXA(PositionSourisX, X0(), H());
    MaxHexa = 1;
    Fonc_Return_Clavierhexa = T_FENETRE_CHANGEHEXFILTRECAN_VALIDER;
    Fonc_Annule_Clavierhexa = T_FENETRE_CHANGEHEXFILTRECAN_ANNULER;
    T_FENETRE_CANCLAVIERHEXA();
}

void T_FENETRE_CHANGEHEXFILTRECAN_VALIDER() {
    // An entry left empty counts as the digit 0.
    const char c[2] = {PosHexa8 > 0 ? Hexa8[0] : '0', 0};
    uint32_t d = tabchartoint(c);
    if (numbithex < 1 || numbithex > 8) numbithex = 1;
    // Of the leftmost digit only bit 28 exists, so anything from 2 to F becomes 1.
    if (numbithex == 8 && d >= 2) d = 1;
    const int decal = 4 * (numbithex - 1);
    // Clears the old digit before setting the new one: digit 3 set to A in 0x123 shifts by 8 and
    // gives 0xA23.
    Valeur() = (Valeur() & ~(0xFu << decal)) | (d << decal);
    coherCANLIN();
    Redessiner();
}

void T_FENETRE_CHANGEHEXFILTRECAN_ANNULER() { Redessiner(); }

void T_FENETRE_CHANGEBINAIREFILTRECAN() {
    if (Garde()) return;
    ChoisirFiltre();
    const int c = FILTRE_COLONNE_BIT(PositionSourisX, X0(), H());
    numbithex = 29 - c;
    Valeur() ^= 1u << (28 - c);
    coherCANLIN();
    Redessiner();
}
