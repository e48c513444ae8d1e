// Phasor diagram of the real-time analysis page (and, small, of the side panel): for each
// network the voltage and current vectors of every phase on a polar grid, with the list of RMS
// values and the frequency. Main thread; the angles and values come from the acquisition thread
// without a lock.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/varconf.h"
#include "paper/nom_voie.h"
#include "power/epa_calcul.h"
#include "power/epa_ecrans.h"
#include "power/services.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Drawing state shared by the functions below: star centre, arrow length and top left of the text.
// They must be set before DESSINE_ETOILE and AFF_VALEUR_FRESNEL; the initial text position, 144,
// is just under a star of radius 72.
int CentreEtoileX = 72, CentreEtoileY = 72, LongueurFleche = 72, PositText_X = 0, PositText_Y = 144, PoliceFresnel = 0;
// Current angles in radians, by network and phase, filled by CALC_VECT_EPA.
float TetaI[NB_RESEAU_EPA_ECRAN][3] = {};
// Angles last drawn for each network: voltages in 0 to 2, currents in 3 to 5.
float AnglePrecedent[NB_RESEAU_EPA_ECRAN][6] = {};

// Strokes at once with the colour, width and dash in force, so these must be set before the call.
void line2(float x0, float y0, float x1, float y1) {
    if (ImageCairo[Cairo_Courant] == nullptr) return;
    cairo_move_to(CR(), x0, y0);
    cairo_line_to(CR(), x1, y1);
    cairo_stroke(CR());
}

namespace {
int Phases() { return Config.C.NbPhase == 0 ? 1 : (Config.C.NbPhase == 1 ? 2 : 3); }
int Reseau(char n) { return std::clamp<int>(n, 0, NB_RESEAU_EPA - 1); }
}  // namespace

// Derives each current angle from the voltage angle and the power factor, so TetaU must be up to
// date first. A factor of 0.5 with positive reactive power gives -60 degrees: the current is drawn
// 60 degrees behind its voltage.
void CALC_VECT_EPA(char nc) {
    const int n = Reseau(nc);
    for (int p = 0; p < Phases(); ++p) {
        const int i = 4 * n + p;
        float fp = FactPuissance_FP[i];
        if (!(fp <= 0.9999f)) fp = 1.0f;   // also a NaN before the first window
        // Below -1 the arc cosine would be a NaN.
        if (fp < -1.0f) fp = -1.0f;
        float a = std::acos(fp);
        if (PReactive_Q[i] > 0) a = -a;
        // Connection 258 turns the currents back by a further 30 degrees.
        if (MOT_CONNEXION() == 258) a -= static_cast<float>(M_PI / 6);
        TetaI[n][p] = a + TetaU[n][p];
    }
}

// Draws one vector from the centre. The negated range test also rejects a NaN angle. Sine is
// subtracted because screen Y grows downwards, which makes angles turn anticlockwise; currents are
// a tenth shorter, so both heads stay visible on equal angles.
void FLECHE_ANGLE(float a, char courant) {
    if (!(a >= -10 && a <= 10) || ImageCairo[Cairo_Courant] == nullptr) return;
    const double l = courant ? 0.9 * LongueurFleche : LongueurFleche;
    const double tx = CentreEtoileX + l * std::cos(a), ty = CentreEtoileY - l * std::sin(a);
    line2(static_cast<float>(CentreEtoileX), static_cast<float>(CentreEtoileY), static_cast<float>(tx),
          static_cast<float>(ty));
    // The two barbs leave the tip 2.5 radians, about 143 degrees, either side of the direction:
    // for an angle of 0 they go 8 back and 6 aside.
    for (double b : {a + 2.5, a - 2.5})
        line2(static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + 10 * std::cos(b)),
              static_cast<float>(ty - 10 * std::sin(b)));
}

void DESSINE_ETOILE(char nc) {
    const int n = Reseau(nc);
    // Voltages first, since CALC_VECT_EPA adds their angles to the current ones. Both run even
    // when there is no surface to draw on.
    CALC_TETA_U_EPA(static_cast<char>(n));
    CALC_VECT_EPA(static_cast<char>(n));
    if (ImageCairo[Cairo_Courant] == nullptr) return;
    cairo_t* cr = CR();
    const double L = LongueurFleche, x = CentreEtoileX, y = CentreEtoileY;
    SET_COULEUR(static_cast<uint32_t>(Config.CoulReticule));
    cairo_set_line_width(cr, 2);
    line2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + L), static_cast<float>(y));
    if (Phases() >= 2) line2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x - L), static_cast<float>(y));
    // The axes of the other two phases, at 120 and 240 degrees, end on the outer ring as the
    // reference axis does.
    if (Phases() == 3) {
        line2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x - 0.5 * L), static_cast<float>(y - 0.8660254 * L));
        line2(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x - 0.5 * L), static_cast<float>(y + 0.8660254 * L));
    }
    for (int k = 1; k <= 4; ++k) {
        // Without a new sub-path, cairo_arc would join any current point to the start of the
        // circle with a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, L * k / 4, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    // The filtered angles replace the computed ones only for reference 1, and not in connection
    // 258.
    const bool filtre = Config.C.TypeFresnel == 1 && MOT_CONNEXION() != 258;
    for (int p = 0; p < Phases(); ++p) {
        const int u = NUM_EPA_TENSION(static_cast<char>(p), static_cast<char>(n));
        const int i = NUM_EPA_COURANT(static_cast<char>(p), static_cast<char>(n));
        const float au = filtre ? AngleButter[u % NB_LIGNE_FFT_EPA] : TetaU[n][p];
        const float ai = filtre ? AngleButter[i % NB_LIGNE_FFT_EPA] : TetaI[n][p];
        const double tiret = 4;
        SET_COULEUR(static_cast<uint32_t>(Config.CoulVoieEtoile[u]));
        cairo_set_line_width(cr, 1);
        cairo_set_dash(cr, &tiret, 1, 0);
        FLECHE_ANGLE(au, 0);
        // Ends the dashes of the voltage before the current is drawn in a solid, thicker line.
        cairo_set_dash(cr, nullptr, 0, 0);
        SET_COULEUR(static_cast<uint32_t>(Config.CoulVoieEtoile[i]));
        cairo_set_line_width(cr, 2);
        FLECHE_ANGLE(ai, 1);
        AnglePrecedent[n][p] = au;
        AnglePrecedent[n][3 + p] = ai;
    }
    cairo_set_line_width(cr, 1);
}

// Formats a value in the display unit of its network, each unit step dividing by 1000: a scaled
// value of 12500 with unit 1 prints as 12.5. Odd inputs are currents, even ones voltages.
void AFF_MESSAGE_AR(char* buf, size_t taille, char k, char nc, float comptes, char avecUnite) {
    const int n = Reseau(nc);
    const int e = std::clamp<int>(k, 0, 5);
    const bool courant = e % 2 == 1;
    const int unite = courant ? UnitA[n] : UnitV[n];
    const double v = comptes * static_cast<double>(CoefEPA[n][e]) / std::pow(10.0, 3 * unite);
    const int dec = courant ? PrecisionA[n] : PrecisionV[n];
    if (avecUnite) std::snprintf(buf, taille, "%-5.*f %s", dec, v, courant ? MessUniteA[n] : MessUniteV[n]);
    else std::snprintf(buf, taille, "%-5.*f ", dec, v);
    // The format pads short numbers to five characters; the trailing blanks are cut here.
    size_t l = std::strlen(buf);
    while (l > 0 && buf[l - 1] == ' ') buf[--l] = '\0';
}

// Lists the voltages of all phases, then the currents, then the frequency, and returns the number
// of lines: at most 3 + 3 + 1, the size of the array. AFF_VALEUR_FRESNEL relies on this order for
// its colours.
int TEXTES_FRESNEL(char nc, char lignes[7][64]) {
    const int n = Reseau(nc);
    int k = 0;
    for (int sorte = 0; sorte < 2; ++sorte)
        for (int p = 0; p < Phases(); ++p) {
            const int e = 2 * p + sorte;
            char nom[16], v[40];
            CAL_NOM_VOIE_EPA(nom, static_cast<uint8_t>(6 * n + e));
            AFF_MESSAGE_AR(v, sizeof v, static_cast<char>(e), static_cast<char>(n),
                           static_cast<float>(ValRMSEPA_New[6 * n + e]), 1);
            std::snprintf(lignes[k++], 64, "%s: %s", nom, v);
        }
    if (Prob_Freq[n] != 0) std::snprintf(lignes[k++], 64, "F = ?");
    else std::snprintf(lignes[k++], 64, "F  =%6.3f Hz", Freq_Epa[n]);
    return k;
}

void AFF_VALEUR_FRESNEL(char nc, char disposition) {
    const int n = Reseau(nc);
    char lignes[7][64];
    const int nb = TEXTES_FRESNEL(static_cast<char>(n), lignes);
    const int h = HauteurCarac;
    int x = PositText_X, y = PositText_Y;
    const int ph = Phases();
    for (int k = 0; k < nb; ++k) {
        // In layout 1 the first current starts a second column, 7 characters to the right and back
        // at the top.
        if (k == ph && disposition == 1) {
            x = PositText_X + 7 * h;
            y = PositText_Y;
        }
        if (k < 2 * ph) {
            const int e = k < ph ? 2 * k : 2 * (k - ph) + 1;
            CoulCar = static_cast<uint32_t>(Config.CoulVoieEtoile[6 * n + e]);
        } else {
            CoulCar = static_cast<uint32_t>(Config.CoulReticule);
            if (disposition == 1) x = PositText_X;
        }
        ECRIRE_EPA(x, y, lignes[k]);
        y += h;
    }
}

// Clears the zone, then places the stars by network count and zone height: one star at the
// position already set, two stacked with their lists beneath, or two small ones with lists beside
// them.
void AFF_FRESNEL_EPA() {
    if (ImageCairo[Cairo_Courant] == nullptr) return;
    const tRectangle& z = RectFresnelEPA;
    SET_COULEUR(static_cast<uint32_t>(Config.CoulFondLCD));
    cairo_rectangle(CR(), z.X, z.Y, z.L, z.H);
    cairo_fill(CR());
    CHANGE_POLICE(std::max(cPoliceNormale - 4, 1));
    const int h = HauteurCarac;
    if (NombreDeReseau == 0) {
        DESSINE_ETOILE(0);
        AFF_VALEUR_FRESNEL(0, 0);
    } else if (z.H >= MaxEcranY / 2) {
        const int L = LongueurFleche;
        CentreEtoileX = z.X + L;
        CentreEtoileY = z.Y + L;
        PositText_X = z.X;
        PositText_Y = z.Y + 2 * L;
        DESSINE_ETOILE(0);
        AFF_VALEUR_FRESNEL(0, 0);
        // The list has two lines per phase and one for the frequency; the second star starts two
        // lines below it.
        const int finListe = PositText_Y + (2 * Phases() + 1) * h;
        CentreEtoileY = finListe + 2 * h + L;
        PositText_Y = CentreEtoileY + L;
        DESSINE_ETOILE(1);
        AFF_VALEUR_FRESNEL(1, 0);
    } else {
        // A quarter of the height as radius lets two stars fit one above the other: for 200 the
        // radius is 50 and the centres lie at 50 and 150. The minimum of 1 covers a zone with
        // hardly any height.
        const int L = std::max(z.H / 4, 1);
        LongueurFleche = L;
        CentreEtoileX = z.X + L;
        CentreEtoileY = z.Y + L;
        PositText_X = z.X + 2 * L;
        PositText_Y = z.Y;
        DESSINE_ETOILE(0);
        AFF_VALEUR_FRESNEL(0, 1);
        CentreEtoileY = z.Y + 3 * L;
        PositText_Y = z.Y + 2 * L;
        DESSINE_ETOILE(1);
        AFF_VALEUR_FRESNEL(1, 1);
    }
    CHANGE_POLICE(cPoliceNormale);
}
