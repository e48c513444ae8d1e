// Harmonic bar view of the real-time analysis page: harmonics 2..50 of the chosen inputs in
// percent of their fundamental, on an automatic scale that rises at once and falls only after
// ten redraws (or a fixed one), the harmonic marked by touch and the title line. Main thread;
// the harmonic tables are written by the extra thread and read here without a lock.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/inputs.h"
#include "ui/souris.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "display/bornes.h"
#include "display/couleurs_voie.h"
#include "display/scroll.h"
#include "paper/nom_voie.h"
#include "power/epa_calcul.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Turns the harmonic table into a bar chart with axes, a title and a marker that a press can move.
// DEMARRE_FFT comes first: it repairs the settings, then sets the plot frame and bar widths that
// drawing and touch rely on. A redraw filters the inputs, finds their highest level, gets a scale
// from ECHELLE_FFT and paints axes, bars, marker and title in that order. A press runs the same
// redraw, so it also advances the scale history.
const int TabMaxFFT[8] = {0, 5, 10, 20, 50, 100, 200, 500};
float TabMaximumFFT[10] = {};
int PtrTabMaxFFT = 0;
tRectangle FenFFTInterne = {};
// Both widths are in tenths of a pixel, which keeps the rounding loss over 49 bars under 5 pixels.
int EpaisBarFFT = 10, InterEpaisBarFFT = 10, PoliceFFT = 0;
char NomVoieFFT[32] = {};

void INIT_TAB_MAX_FFT() {
    for (float& v : TabMaximumFFT) v = 0;
    PtrTabMaxFFT = 0;
}

void COHERENCE_FFT() {
    INIT_TAB_MAX_FFT();
    tConfigEPA_7381_1& c = Config.C;
    const int h = static_cast<uint8_t>(c.NumHarmonique);
    // The unsigned cast turns a negative char into 128 or more, which falls back to 2; 51 to 100
    // is held at 50, so 60 gives 50 and 200 gives 2.
    if (h < 2 || h > 100) c.NumHarmonique = 2;
    else if (h > 50) c.NumHarmonique = 50;
    int v = static_cast<uint8_t>(c.NumVoieFFT);
    if (v > 100) v = 0;
    if (v > Entree_Maximum) v = Entree_Maximum;
    c.NumVoieFFT = static_cast<char>(v);
}

// Filters a copy, so the choice stored in Config survives. An input drops out when it is past
// VoieFFTMax, beyond the harmonic table's rows, or free for ordinary use.
tOn_Off_7381_1 VRAI_ONOFF_FFT() {
    tOn_Off_7381_1 s = Config.OnOffEPA_FFT;
    for (int e = 0; e <= NB_VOIE_ANALOGIQUE; ++e)
        if (e > VoieFFTMax || e >= NB_LIGNE_FFT_EPA || VALID_VOIE_EPA(static_cast<char>(e)) == 1) ENLEVE_ONOFF(&s, e);
    return s;
}

void DEMARRE_FFT() {
    ContexteGraphique.FreezeEcran = 0;
    COHERENCE_FFT();
    CHANGE_POLICE(PoliceFFT);
    const int h = HauteurCarac;
    const tRectangle& z = RectZoneFFTEPA;
    FenFFTInterne.X = z.X;
    FenFFTInterne.Y = static_cast<short>(z.Y + h);
    // One text line is kept above for the title and one and a half below for the harmonic numbers;
    // the floor of 5 keeps the H - 4 used for the bar scale positive.
    FenFFTInterne.H = static_cast<short>(std::max(z.H - h - 3 * h / 2, 5));
    FenFFTInterne.L = static_cast<short>(std::max(z.X + z.L - z.X - LongMessX("1000"), 49));
    // Pitch of the 49 harmonics in tenths of a pixel, with 4 pixels held back: a width of 500
    // gives 4960 / 49 = 101, so bars of 50 and gaps of 51.
    const int pas = (10 * FenFFTInterne.L - 40) / 49;
    EpaisBarFFT = pas / 2;
    InterEpaisBarFFT = pas - EpaisBarFFT;
    CALCUL_NUMERO_VOIE(NomVoieFFT, Config.C.NumVoieFFT);
    CHANGE_POLICE(cPoliceNormale);
}

// m is the peak in percent; a peak equal to a step takes the next one, so 12.3 gives 20, 20 gives
// 50, and 500 or more stays at 500. The largest of the ten stored steps wins, so the scale drops
// only once the higher step is overwritten. A fixed choice replaces the result, yet the history
// keeps filling.
float ECHELLE_FFT(float m) {
    int i = 1;
    while (i < 7 && m >= TabMaxFFT[i]) ++i;
    TabMaximumFFT[PtrTabMaxFFT] = static_cast<float>(TabMaxFFT[i]);
    PtrTabMaxFFT = (PtrTabMaxFFT + 1) % 10;
    float e = 0;
    for (float v : TabMaximumFFT) e = std::max(e, v);
    const int fixe = static_cast<uint8_t>(Config.C.CalibreFFT);
    if (fixe >= 1 && fixe <= 7) e = static_cast<float>(TabMaxFFT[fixe]);
    return e;
}

namespace {

// Level in tenths of a percent of the fundamental; a row starts at harmonic 1, hence h - 1. e must
// be below NB_LIGNE_FFT_EPA.
uint16_t Niveau(int e, int h) { return TabHarmoniqueFFT[e * NB_HARM_EPA + h - 1]; }

uint32_t CouleurEntree(int e) { return VRAI_COULEUR(e); }

// Unit text of analysis input e's fundamental.
void ValeurAvecUnite(char* buf, size_t taille, int e, double comptes) {
    AFF_MESSAGE_AR(buf, taille, static_cast<char>(e % 6), static_cast<char>(e / 6), static_cast<float>(comptes), 1);
}

}  // namespace

void CALCUL_HAUT_ECRAN_FFT(char* buf, size_t taille) {
    buf[0] = '\0';
    const tOn_Off_7381_1 s = VRAI_ONOFF_FFT();
    int n = 0, seule = -1;
    for (int e = 0; e < NB_LIGNE_FFT_EPA; ++e)
        if (TST_B_ONOFF(s, e)) {
            ++n;
            seule = e;
        }
    if (n == 1) {
        char nom[16], fond[48], valeur[48];
        CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(seule));
        const int r = seule / 6;
        // Fundamentals are laid out eight per network, against six for the inputs: input 8 is at 8
        // + 2 = 10.
        const double f = ValFondEPA[8 * r + seule % 6];
        ValeurAvecUnite(fond, sizeof fond, seule, f);
        const int h = std::clamp<int>(static_cast<uint8_t>(Config.C.NumHarmonique), 2, 50);
        const double niveau = Niveau(seule, h) / 10.0;
        // Tenths of a percent over 1000 give a fraction: level 125 on a fundamental of 2000 gives
        // 250.
        ValeurAvecUnite(valeur, sizeof valeur, seule, Niveau(seule, h) / 1000.0 * f);
        std::snprintf(buf, taille, "%s THD:%.1f%%(F=%s) %s%d:%4.1f %% (%s)", nom, ThdFFT[seule] / 10.0, fond,
                      POS_MESS(&M_HarmH), h, niveau, valeur);
        return;
    }
    for (int e = 0; e < NB_LIGNE_FFT_EPA; ++e) {
        if (!TST_B_ONOFF(s, e)) continue;
        char nom[16];
        CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(e));
        const size_t l = std::strlen(buf);
        std::snprintf(buf + l, taille - l, "%s ", nom);
    }
}

void DESSINE_TITRE_FFT(int x, int y, int droite) {
    const tOn_Off_7381_1 s = VRAI_ONOFF_FFT();
    int n = 0, seule = -1;
    for (int e = 0; e < NB_LIGNE_FFT_EPA; ++e)
        if (TST_B_ONOFF(s, e)) ++n, seule = e;
    // x is captured by reference and advances by the width of each text written, so the next piece
    // starts where the last ended and gets only the room left before droite.
    auto ecrire = [&](const char* t, int e) {
        char copie[256];
        std::snprintf(copie, sizeof copie, "%s", t);
        FORMAT_LONGUEUR_TEXTE(copie, std::max(droite - x, 0));
        if (copie[0] == '\0') return;
        CoulCar = CouleurEntree(e);
        ECRIRE_EPA(x, y, copie);
        x += LongMessX(copie);
    };
    if (n == 1) {
        char titre[256];
        CALCUL_HAUT_ECRAN_FFT(titre, sizeof titre);
        ecrire(titre, seule);
        return;
    }
    for (int e = 0; e < NB_LIGNE_FFT_EPA; ++e) {
        if (!TST_B_ONOFF(s, e)) continue;
        char nom[24];
        CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(e));
        const size_t l = std::strlen(nom);
        std::snprintf(nom + l, sizeof nom - l, " ");
        ecrire(nom, e);
    }
}

void DESSINE_HARMONIQUES() {
    if (ImageCairo[Cairo_Courant] == nullptr || RectZoneFFTEPA.L <= 2) return;
    cairo_t* cr = CR();
    const tOn_Off_7381_1 s = VRAI_ONOFF_FFT();
    int m = 0;
    for (int e = 0; e < NB_LIGNE_FFT_EPA; ++e)
        if (TST_B_ONOFF(s, e))
            for (int h = 2; h <= 50; ++h) m = std::max<int>(m, Niveau(e, h));
    const float echelle = ECHELLE_FFT(m / 10.0f);
    const tRectangle& f = FenFFTInterne;
    // Pixels per tenth of a percent: a height of 104 and a scale of 20 give 0.5, so level 125
    // rises 62.5 pixels.
    const double ppu = (f.H - 4) / static_cast<double>(echelle) / 10.0;
    CHANGE_POLICE(PoliceFFT);
    // Background and frame.
    SET_COULEUR(static_cast<uint32_t>(Config.CoulFondLCD));
    cairo_rectangle(cr, RectZoneFFTEPA.X, RectZoneFFTEPA.Y, RectZoneFFTEPA.L, RectZoneFFTEPA.H);
    cairo_fill(cr);
    const uint32_t texte = static_cast<uint32_t>(Config.CoulReticule);
    SET_COULEUR(texte);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, f.X + 0.5, f.Y + 0.5, f.L - 1, f.H - 1);
    cairo_stroke(cr);
    CoulCar = texte;
    const double pas = (EpaisBarFFT + InterEpaisBarFFT) / 10.0;
    const double x0 = (10.0 * f.X + InterEpaisBarFFT) / 10.0;
    // Ticks and labels of every fifth harmonic.
    for (int h = 5; h <= 50; h += 5) {
        const double xc = x0 + (h - 2) * pas + EpaisBarFFT / 20.0;
        cairo_move_to(cr, xc, f.Y + f.H);
        cairo_line_to(cr, xc, f.Y + f.H + 4);
        cairo_stroke(cr);
        char t[16];
        std::snprintf(t, sizeof t, "%d", h);
        ECRIRE_EPA(static_cast<int>(xc - LongMessX(t) / 2.0), f.Y + f.H + 4, t);
    }
    // Levels: dotted inner lines, labels right of the frame (the top one under the title line,
    // which holds the unit label at that end).
    for (int i = 0; i <= 5; ++i) {
        const int y = f.Y + (f.H - 1) * (5 - i) / 5;
        const int yTexte = std::max(y - HauteurCarac / 2, RectZoneFFTEPA.Y + HauteurCarac);
        if (i > 0 && i < 5)
            for (int x = f.X; x < f.X + f.L; x += 4) {
                cairo_rectangle(cr, x, y, 1, 1);
                cairo_fill(cr);
            }
        char t[16];
        std::snprintf(t, sizeof t, "%3.*f", echelle <= 2 ? 1 : 0, i * echelle / 5.0);
        ECRIRE_EPA(f.X + f.L + 2, yTexte, t);
    }
    // Bars, highest input first, each input 2 pixels right of the next.
    int rang = 0;
    // Going down in input number paints lower inputs over higher ones where their bars overlap.
    for (int e = NB_LIGNE_FFT_EPA - 1; e >= 0; --e) {
        if (!TST_B_ONOFF(s, e)) continue;
        SET_COULEUR(CouleurEntree(e));
        for (int h = 2; h <= 50; ++h) {
            const double x = x0 + (h - 2) * pas + 2 * rang;
            double haut = Niveau(e, h) * ppu;
            // With a fixed scale below the peak, or a level above 500 percent, the bar would
            // otherwise pass the frame.
            haut = std::min(haut, static_cast<double>(f.H - 2));
            if (haut <= 0) continue;
            cairo_rectangle(cr, x, f.Y + f.H - 1 - haut, std::max(EpaisBarFFT / 10.0, 1.0), haut);
            cairo_fill(cr);
        }
        ++rang;
    }
    // Marked harmonic.
    const int hm = std::clamp<int>(static_cast<uint8_t>(Config.C.NumHarmonique), 2, 50);
    const double xm = x0 + (hm - 2) * pas + EpaisBarFFT / 20.0;
    SET_COULEUR(static_cast<uint32_t>(Config.CoulCurseur));
    const double tiret = 4;
    cairo_set_dash(cr, &tiret, 1, 0);
    cairo_move_to(cr, xm, f.Y);
    cairo_line_to(cr, xm, f.Y + f.H);
    cairo_stroke(cr);
    // The dash setting stays in the cairo context, so it is removed before later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Title in the colours of the inputs it names, and "Fond(%)" right-aligned, the title cut
    // short of it.
    const char* fond = POS_MESS(&M_Fondam);
    const int xFond = RectZoneFFTEPA.X + RectZoneFFTEPA.L - LongMessX(fond) - 2;
    DESSINE_TITRE_FFT(RectZoneFFTEPA.X + 2, RectZoneFFTEPA.Y, xFond - LongBlanc);
    // Drawing the title can leave CoulCar at an input's colour.
    CoulCar = texte;
    ECRIRE_EPA(xFond, RectZoneFFTEPA.Y, fond);
    CHANGE_POLICE(cPoliceNormale);
}

void APPEL_FFT_EPA() {
    const tRectangle& f = FenFFTInterne;
    if (f.L <= 0) return;
    // Approximate inverse of the bar layout: 100 pixels into a width of 500 gives 9.8 + 1.5 =
    // 11.3, cut to harmonic 11. Presses outside the frame are held at 2 or 50.
    double h = (PositionSourisX - f.X) * 49.0 / f.L + 1.5;
    h = std::clamp(h, 2.0, 50.0);
    Config.C.NumHarmonique = static_cast<char>(static_cast<int>(h));
    if (ImageCairo[cCairo_ZONE_GRAPHIQUE] == nullptr) return;
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    DESSINE_HARMONIQUES();
    CHANGE_CAIRO(cCairo_0);
    AFF_ZONE_LCD(RectZoneFFTEPA);
}
