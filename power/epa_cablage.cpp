// Wiring drawing under the network configuration window: the six input pairs of the board,
// the network's lines in the colours of the inputs, the current sensor of the network shown
// (clamp, shunt or current transformer) and the links the network kind needs. Every size is a
// multiple of R, the drawing width / 52. Main thread.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/option_vars.h"
#include "core/varconf.h"
#include "power/epa_calcul.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "ui/couleurs.h"
#include "ui/texte.h"
#include "ui/zones.h"

tRectangle RectDessinEPA = {};
int Rayon = 1, PosCarteY = 0;

void INIT_RECT_DESSIN_EPA() {
    const int h = HauteurCarac;
    const int x = h + MaxEcranX / 4 - 5;
    int y = 2 * MaxEcranY / 3;
    if (Appareil_VKR7396 == 2) y = static_cast<int>(std::lround(2.0 * MaxEcranY / 3 - h / 2.0));
    RectDessinEPA = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(std::max(cDebToucheMenu - x - 1, 52)),
                     static_cast<short>(std::max(MaxEcranY - h / 2 - y, 10)), 0, 0, 0};
}

int ConnecteurX(int k) {
    static const int c[13] = {4, 7, 11, 14, 18, 21, 25, 28, 32, 35, 39, 42, 46};
    k = std::clamp(k, 1, 13);
    return RectDessinEPA.X + c[k - 1] * Rayon;
}

namespace {
bool GaucheADroite() { return Appareil_VKR7396 == 1 || Appareil_VKR7396 == 2; }
}  // namespace

int ConnecteurRouge(int i) { return GaucheADroite() ? 2 * i - 1 : 14 - 2 * i; }
int ConnecteurNoir(int i) { return GaucheADroite() ? 2 * i : 13 - 2 * i; }

namespace {

cairo_t* Cr() { return CR(); }

void Couleur(uint32_t c) { SET_COULEUR(c); }

void Trait(double x1, double y1, double x2, double y2) {
    cairo_move_to(Cr(), x1, y1);
    cairo_line_to(Cr(), x2, y2);
    cairo_stroke(Cr());
}

void Cercle(double x, double y, double r, bool plein) {
    cairo_new_sub_path(Cr());
    cairo_arc(Cr(), x, y, r, 0, 2 * M_PI);
    if (plein) cairo_fill(Cr());
    else cairo_stroke(Cr());
}

int Reseau() { return Config.C.NbPhase == 1 ? 0 : std::clamp<int>(NumeroReseauAfficher, 0, NB_RESEAU_EPA - 1); }

// Colour of board input i (1..6) of the network drawn.
uint32_t CouleurEntree(int i) { return static_cast<uint32_t>(Config.CoulVoieEtoile[Reseau() * 6 + i - 1]); }

int XEntreeGauche(int i) { return ConnecteurX(std::min(ConnecteurRouge(i), ConnecteurNoir(i))); }

}  // namespace

void lineBoule(int x1, int y1, int x2, int y2, int ends) {
    Trait(x1, y1, x2, y2);
    const double lw = cairo_get_line_width(Cr());
    cairo_set_line_width(Cr(), 1);
    if (ends & 1) {
        Cercle(x1, y1, 1, false);
        Cercle(x1, y1, 3, false);
    }
    if (ends >= 2) {
        Cercle(x2, y2, 1, false);
        Cercle(x2, y2, 3, false);
    }
    cairo_set_line_width(Cr(), lw);
}

void DESSINE_COURANT(int x, int y, int ends, uint32_t couleur) {
    const double R = Rayon;
    const int capteur = Config.C1.PinceI[Reseau()];
    const uint32_t retic = static_cast<uint32_t>(Config.CoulReticule);
    const int xg = x, xd = x + 3 * Rayon;
    double ybas = y + 2 * R;
    if (capteur == 0) {
        Couleur(retic);   // the clamp's body, like the other sensors'
        Cercle(x + 1.5 * R, y, 0.8 * R, false);
        Cercle(x + 1.5 * R, y, 1.2 * R, false);
        Trait(x + R / 2, y + R / 2, xg, y + 2 * R);
        Couleur(couleur);
        Trait(x + 2.5 * R, y + R / 2, xd, y + 2 * R);
    }
    if (capteur == 2) {
        Couleur(retic);
        cairo_rectangle(Cr(), x, y - R / 3, 3 * R, 2 * R / 3);
        cairo_fill(Cr());
        cairo_rectangle(Cr(), x, y + R - R / 3, 3 * R, 2 * R / 3);
        cairo_fill(Cr());
        ybas = y + R + R / 3;
    }
    if (capteur == 1 || capteur == 2) {
        const double yr = PosCarteY - 2 * R;
        Couleur(retic);
        cairo_rectangle(Cr(), x + R / 2, yr - R / 2, 2 * R, R);
        cairo_stroke(Cr());
        Couleur(capteur == 2 ? retic : couleur);
        Trait(xg, capteur == 1 ? y : ybas, xg, yr);
        Trait(xg, yr, x + R / 2, yr);
        Couleur(couleur);
        Trait(xd, capteur == 1 ? y : ybas, xd, yr);
        Trait(x + 2.5 * R, yr, xd, yr);
        ybas = yr;
    }
    Couleur(retic);
    lineBoule(xg, static_cast<int>(ybas), xg, PosCarteY, ends);
    Couleur(couleur);
    lineBoule(xd, static_cast<int>(ybas), xd, PosCarteY, ends);
}

void DESSIN_PANNEAU() {
    INIT_RECT_DESSIN_EPA();
    if (ImageCairo[cCairo_ZONE_FORME] == nullptr) return;
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    const tRectangle& r = RectDessinEPA;
    Rayon = std::max(r.L / 52, 1);
    const int R = Rayon;
    PosCarteY = r.Y + r.H - 4 * R;
    cairo_save(Cr());
    cairo_rectangle(Cr(), r.X, r.Y, r.L, r.H);
    cairo_clip(Cr());
    Couleur(CHANGER_TRANS(static_cast<uint32_t>(Config.CoulFondLCD), 0));
    cairo_rectangle(Cr(), r.X, r.Y, r.L, r.H);
    cairo_fill(Cr());
    cairo_set_line_width(Cr(), 4);
    const int reseau = Reseau();
    const bool gd = GaucheADroite();
    if (Appareil_VKR7396 > 2) {
        cairo_restore(Cr());
        return;
    }
    // Connector row.
    for (int k = 1; k <= 12; ++k) {
        const int x = ConnecteurX(k);
        const bool premier = k % 2 == 1;
        const bool rouge = gd ? premier : !premier;
        Couleur(WHITE);
        Cercle(x, PosCarteY, R + 3, true);
        Couleur(rouge ? RED : BLACK);
        Cercle(x, PosCarteY, R, false);
        Cercle(x, PosCarteY, R / 2.0, false);
        if (!premier) {
            const int entree = gd ? k / 2 : 7 - k / 2;
            char t[4] = {static_cast<char>('A' + reseau), static_cast<char>('0' + entree), 0, 0};
            CoulCar = BLACK;
            ECRIRE_EPA(x - 2 * R - 4, PosCarteY + R + 3, t);
        }
    }
    // Network lines.
    cairo_set_line_width(Cr(), 3);
    const int nb = Config.C.NbPhase;
    const bool aron = SimulPince == 1;
    const bool triangle = nb == 2 && Config.C.Et_Tri == 1;
    const bool neutre = !triangle;
    const int phases = nb == 0 ? 1 : (nb == 1 ? 2 : 3);
    const int x1 = r.X + 2 * R, x2 = r.X + r.L - 2 * R;
    auto yLigne = [&](int i) { return r.Y + 2 * R + 3 * R * i; };
    const uint32_t bleu = BLUE;
    const int yLien = PosCarteY + 3 * R;
    for (int p = 0; p < phases; ++p) {
        const int entreeU = 2 * p + 1;
        Couleur(CouleurEntree(entreeU));
        Trait(x1, yLigne(p), x2, yLigne(p));
        char nom[16];
        if (nb == 0) std::snprintf(nom, sizeof nom, "L");
        else std::snprintf(nom, sizeof nom, "L%d", p + 1);
        CoulCar = CouleurEntree(entreeU);
        ECRIRE_EPA(r.X + 1, yLigne(p) - HauteurCarac, nom);
        // Voltage drop: to the red terminal, or for L3 of the Aron connection to input 3's black one.
        const int cible = (aron && p == 2) ? ConnecteurNoir(3) : ConnecteurRouge(entreeU);
        lineBoule(ConnecteurX(cible), yLigne(p), ConnecteurX(cible), PosCarteY, 3);
        // Current sensor over the current input.
        if (!(aron && p == 2)) DESSINE_COURANT(XEntreeGauche(entreeU + 1), yLigne(p), 2, CouleurEntree(entreeU + 1));
    }
    if (neutre) {
        const int yn = yLigne(phases);
        Couleur(bleu);
        Trait(x1, yn, x2, yn);
        CoulCar = bleu;
        ECRIRE_EPA(r.X + 1, yn - HauteurCarac, "N");
        if (nb == 0) {
            const int xn = ConnecteurX(ConnecteurNoir(1));
            lineBoule(xn, yn, xn, PosCarteY, 3);
        } else if (nb == 1) {
            // Carried right of the last pair, under the row, to the black terminals of inputs 1 and 3.
            const int x13 = ConnecteurX(13);
            Trait(x13, yn, x13, yLien);
            const int a = ConnecteurX(gd ? ConnecteurNoir(1) : 11), b = ConnecteurX(gd ? ConnecteurNoir(3) : 7);
            Trait(std::min({a, b, x13}), yLien, std::max({a, b, x13}), yLien);
            lineBoule(a, yLien, a, PosCarteY, 2);
            lineBoule(b, yLien, b, PosCarteY, 2);
        } else {
            const int xd = gd ? ConnecteurX(ConnecteurNoir(1)) : ConnecteurX(13);
            Trait(xd, yn, xd, yLien);
            int xmin = xd, xmax = xd;
            for (int i : {1, 3, 5}) {
                const int xb = ConnecteurX(ConnecteurNoir(i));
                xmin = std::min(xmin, xb);
                xmax = std::max(xmax, xb);
                lineBoule(xb, yLien, xb, PosCarteY, 2);
            }
            Trait(xmin, yLien, xmax, yLien);
        }
    } else {
        // Voltage pairs: red of one input with black of another, in the red input's colour.
        struct Lien { int rouge, noir; };
        const Lien triang[3] = {{1, 5}, {3, 1}, {5, 3}};
        const Lien aronL[1] = {{3, 1}};
        const Lien* liens = aron ? aronL : triang;
        const int n = aron ? 1 : 3;
        for (int i = 0; i < n; ++i) {
            const int xr = ConnecteurX(ConnecteurRouge(liens[i].rouge));
            const int xn = ConnecteurX(ConnecteurNoir(liens[i].noir));
            const int yl = yLien + i * R / 2;
            Couleur(CouleurEntree(liens[i].rouge));
            lineBoule(xr, PosCarteY, xr, yl, 1);
            Trait(xr, yl, xn, yl);
            lineBoule(xn, yl, xn, PosCarteY, 2);
        }
    }
    cairo_set_line_width(Cr(), 1);
    cairo_restore(Cr());
}
