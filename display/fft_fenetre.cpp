// FFT spectrum window over the graph page: layout from ConfBase.PositionRectangleFFT, graticule
// and labels, the spectrum (peak-preserving decimation when there are more bins than columns),
// the corner handles and the fading tool bar, drawn into zone 9 and blended onto zone 1 when
// the screen is composed; presses on it pan, zoom, move and resize it. Main thread; the 5 ms
// tick only counts the tool bar down.
#include "display/fft_fenetre.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "acquisition/echant_min.h"
#include "acquisition/flux_rapide.h"
#include "acquisition/spectre_fft.h"
#include "ui/souris.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/compteurs.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/couleurs_voie.h"
#include "display/curseurs.h"
#include "display/form_graphique.h"
#include "display/graphe_page.h"
#include "display/panneau_numerique.h"
#include "display/releve_graphe.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "settings/services.h"
#include "platform/calllog.h"
#include "scripting/services.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/message_text.h"
#include "ui/touche.h"
#include "ui/zones.h"

tRectangle FenetreFFTVisu = {0, 0, 300, 250, 0, 0, 0};
tRectangle FenetreFFTScroll = {0, 0, 0, 0, 0, 0, 0};
float ZoomT_ZoomFFT = 1.0f;
float ZoomT_MinFFT = 0.0f;
const float TabZoom[6] = {1.0f, 0.5f, 0.2f, 0.1f, 0.05f, 0.02f};
float MaxRangeFFT = 1.0f;
float CoefFFT = 1.0f;
char ModifFenFFTHaut = 0;

namespace {

constexpr unsigned kCompteBarre = 800;   // tool-bar countdown, 5 ms ticks

uint32_t Opaque(int32_t c) { return static_cast<uint32_t>(c) | 0xFF000000u; }

int Divisions() { return std::clamp<int>(Config.NombreDivisionFFT, 1, 20); }

bool Logarithmique() { return Config.EcranLogarithmeFFT == 1; }

// Every `pas`-th pixel of a row (or column) of zone 9.
void PointillesH(int y, int x0, int x1, int pas, uint32_t c) {
    for (int x = x0; x <= x1; x += pas) PixelScroll(x, y, c, cCairo_ZONE_FFT);
}
void PointillesV(int x, int y0, int y1, int pas, uint32_t c) {
    for (int y = y0; y <= y1; y += pas) PixelScroll(x, y, c, cCairo_ZONE_FFT);
}

int Rangee(float valeur) {
    const tRectangle& p = FenetreFFTScroll;
    return p.Y + static_cast<int>(std::lround(p.H * POSITION_PIXEL_FFT(valeur)));
}

bool EnDeplacement() { return Touchescrolling != 0 && AppelScrolling == APPEL_FENETRE_FFT_DEPLACE; }

// Amplitude label k of the spectrum window's scale, top to bottom.
void TexteBorneFFT(char* t, int k) {
    const int N = Divisions();
    const int voie = VOIE_FFT();
    const float v = Logarithmique() ? static_cast<float>(MaxRangeFFT / std::pow(10.0, k))
                                    : MaxRangeFFT * static_cast<float>(N - k) / static_cast<float>(N);
    if (Logarithmique()) {
        // Each decade in its own unit prefix: the channel's fixed decimals would write the
        // lowest decades as zero.
        const char courante = Entree_Courante;
        Entree_Courante = static_cast<char>(voie);
        CALCUL_MESS_BASE(t, v, 1);
        Entree_Courante = courante;
    } else {
        CALCUL_MESSAGE(t, v, static_cast<char>(voie), 1);
    }
}

}  // namespace

// ---- Scales ----

void CALCUL_RANGE_MAX_FFT() {
    const int voie = VOIE_FFT();
    const float g = ContexteGraphique.FreezeEcran == 1 ? CoefGainMem[voie] : CoefGainReel[voie];
    CoefFFT = g;
    float v;
    if (g < 1e-12f) {
        CoefFFT = 2e-5f;
        v = 1.0f / 2.8f;
    } else {
        v = g * 50000.0f / 2.8f;
        if (v <= 0) {
            CoefFFT = 0;
            v = 0;
        }
    }
    int e = 0;
    if (v < 1) {
        do {
            --e;
            v *= 10;
        } while (e >= -9 && v < 1);
    }
    while (v > 10 && e < 10) {
        ++e;
        v /= 10;
    }
    float m = 10;
    if (!Logarithmique()) m = v < 2 ? 2.0f : (v < 5 ? 5.0f : 10.0f);
    MaxRangeFFT = static_cast<float>(m * std::pow(10.0, e));
}

double POSITION_PIXEL_FFT(float value) {
    double r = MaxRangeFFT > 0 ? static_cast<double>(value) * CoefFFT / MaxRangeFFT : 0.0;
    if (!(r <= 1.0)) r = r > 1.0 ? 1.0 : 1e-9;   // NaN sits at the bottom
    if (r < 1e-9) r = 1e-9;
    double p = r;
    if (Logarithmique()) p = (std::log10(r) + Divisions()) / Divisions();
    if (p > 1) return 0;
    if (p < 0) return 1;
    return 1 - p;
}

void CALCUL_FREQUENCE_FFT(char* text, float hertz) {
    if (!(hertz > 0)) {
        std::snprintf(text, 16, "0");
        return;
    }
    double v = hertz;
    char suffixe = ' ';
    if (v > 1000) {
        v /= 1000;
        suffixe = 'k';
        if (v > 1000) {
            v /= 1000;
            suffixe = 'M';
        }
    }
    const int decimales = v < 10 ? 3 : (v < 100 ? 2 : 1);
    std::snprintf(text, 16, "%6.*f", decimales, v);
    size_t n = std::strlen(text);
    for (int i = 0; i < 3 && n > 0 && text[n - 1] == '0'; ++i) text[--n] = '\0';
    if (n > 0 && text[n - 1] == '.') text[--n] = '\0';
    text[n] = suffixe;
    text[n + 1] = '\0';
}

float PERIODE_ECHANTILLON_FFT() {
    if (ContexteGraphique.PageGraphique != cPG_TR) return BlocCourant.SauveEchant;
    // The ring was filled by the FPGA stream at the FFT period, else once per base sample.
    if (HorlogeFFT_Rapide.load() != 0) return CalculTempsBaseDeTemps(Config.EchantFFT);
    return cPeriodeIT200 != 0 ? cPeriodeIT200 : 200;
}

// ---- Drawing ----

void RETICULE_FFT() {
    CHANGE_POLICE(cPoliceTimeBase);
    const int c = HauteurCarac;
    const tRectangle& w = FenetreFFTVisu;
    tRectangle& p = FenetreFFTScroll;
    p.X = static_cast<short>(w.X + 2);
    p.Y = static_cast<short>(w.Y + 2);
    p.H = static_cast<short>(w.H - 4 - c);
    if (ZoomT_ZoomFFT < 1) p.H = static_cast<short>(p.H - 20);
    CALCUL_RANGE_MAX_FFT();
    // The scale's room right of the plot holds its widest label (the log scale's "100.0m" ran
    // past the window's edge in the four characters kept for it).
    int etiquettes = 4 * c;
    for (int k = 0; k <= Divisions(); ++k) {
        char t[cLongTexteValeur + 8];
        TexteBorneFFT(t, k);
        etiquettes = std::max(etiquettes, LongMessX(t) + 4);
    }
    p.L = static_cast<short>(std::max(1, w.L - 2 - etiquettes));

    const int N = Divisions();
    const uint32_t ret = Opaque(Config.CoulReticule);
    for (int k = 0; k <= N; ++k) PointillesH(p.Y + k * p.H / N, p.X, p.X + p.L, 8, ret);
    if (Logarithmique()) {
        for (int d = 0; d < N; ++d)
            for (int i = 2; i <= 9; ++i) {
                const int y = p.Y + d * p.H / N +
                              static_cast<int>(std::lround((1 - std::log10(static_cast<double>(i))) * p.H / N));
                PointillesH(y, p.X, p.X + p.L, 4, CoulReticuleGrise | 0xFF000000u);
            }
    }

    const float P = PERIODE_ECHANTILLON_FFT();
    const double F = P > 0 ? 1e6 / P * 0.5 : 0.0;
    double S = F * (ZoomT_MinFFT + ZoomT_ZoomFFT) - F * ZoomT_MinFFT;
    if (S <= 0) S = 1;

    if (ZoomT_ZoomFFT < 1) {
        tRectangle barre = {p.X, static_cast<short>(w.Y + w.H - 20), p.L, 20, 1, 0xF0F0F0u, 0x646464u};
        AFF_RECTANGLE(barre, 1);
        tRectangle vue = {static_cast<short>(p.X + ZoomT_MinFFT * p.L), barre.Y,
                          static_cast<short>(std::max(1.0f, p.L * ZoomT_ZoomFFT)), 20, 1, 0x4060C0u, 0xC0D0F0u};
        AFF_RECTANGLE_DEGRADE(vue, 0);
    }

    const int n = p.L > 399 ? 10 : 5;
    TexteSansFond = 1;
    CoulCar = static_cast<uint32_t>(Config.CoulReticule);
    for (int k = 0; k <= n; ++k) {
        const int x = p.X + p.L * k / n;
        PointillesV(x, p.Y, p.Y + p.H, 8, ret);
        char t[24];
        CALCUL_FREQUENCE_FFT(t, static_cast<float>(k * S / n + F * ZoomT_MinFFT));
        if (k == n) std::strncat(t, "Hz", sizeof t - std::strlen(t) - 1);
        CurseurX = static_cast<short>(std::max<int>(p.X, x - LongMessX(t) / 2));
        CurseurY = static_cast<short>(p.Y + p.H);
        ECR_TEXTE(t);
    }
    TexteSansFond = 0;
    AFF_BORNE_FFT();
    CoulCar = static_cast<uint32_t>(Config.CoulReticule);
    ECR_rectangle(w.X + 1, w.Y + 1, w.X + w.L - 2, w.Y + w.H - 2);
}


void AFF_BORNE_FFT() {
    const tRectangle& p = FenetreFFTScroll;
    const int N = Divisions();
    const int voie = VOIE_FFT();
    CoulCar = CCOUL(voie);
    CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
    RELEVE_ETIQUETTES_FFT_RAZ();
    for (int k = 0; k <= N; ++k) {
        char t[cLongTexteValeur + 8];
        TexteBorneFFT(t, k);
        RELEVE_ETIQUETTE_FFT(t);
        CurseurX = static_cast<short>(p.X + p.L);
        CurseurY = static_cast<short>(p.Y + p.H * k / N - (k == N ? HauteurCarac : 0));
        ECR_TEXTE(t);
    }
}

void AFFICHE_VECTEUR_FFT() {
    const tRectangle& p = FenetreFFTScroll;
    const int N = NOMBRE_POINTS_FFT();
    const int B = N / 2;
    const double V = B * static_cast<double>(ZoomT_ZoomFFT);
    const int b0 = static_cast<int>(B * ZoomT_MinFFT);
    const uint32_t c = Opaque(static_cast<int32_t>(CCOUL(VOIE_FFT())));
    auto bin = [&](long b) { return DonneeFFT[std::clamp<long>(b, 0, N - 1)]; };
    if (V > p.L) {
        if (p.L < 1) return;
        for (int i = 1; i <= p.L; ++i) {
            const long a = static_cast<long>((i - 1) * V / p.L + b0);
            const long z = std::max(a, static_cast<long>(b0 + i * V / p.L));
            float lo = bin(a), hi = lo;
            for (long b = a + 1; b <= z; ++b) {
                lo = std::min(lo, bin(b));
                hi = std::max(hi, bin(b));
            }
            Ligne_CAIRO(p.X + i - 1, Rangee(lo), p.X + i - 1, Rangee(hi), c, cCairo_ZONE_FFT);
        }
        return;
    }
    for (int j = 0; j < V; ++j) {
        const long b = static_cast<long>(b0 + j);
        const int x0 = p.X + static_cast<int>(j * p.L / V), x1 = p.X + static_cast<int>((j + 1) * p.L / V);
        Ligne_CAIRO(x0, Rangee(bin(b)), x1, Rangee(bin(b + 1)), c, cCairo_ZONE_FFT);
    }
}

void AFF_PNG_FFT_INTERNE() {
    const tRectangle& w = FenetreFFTVisu;
    if (EnDeplacement()) {
        CurseurX = static_cast<short>(ModifFenFFTHaut ? w.X : w.X + w.L - 32);
        CurseurY = static_cast<short>(ModifFenFFTHaut ? w.Y : w.Y + w.H - 32);
        AFF_PNG(&view_fullScreen_plein);
    } else if (ContexteIHM.Contexte_Touche == cTch_Graphique) {
        CurseurX = w.X;
        CurseurY = w.Y;
        AFF_BORD_INTERNE();
        CurseurX = static_cast<short>(w.X + w.L - 32);
        CurseurY = static_cast<short>(w.Y + w.H - 10);
        AFF_BORD_INTERNE0();
    }
    unsigned compte = Cpt_Appel_Touche_FFT.load();
    if (compte == 0) return;
    if (compte < 10) {
        Cpt_Appel_Touche_FFT.store(0);
        compte = 0;
    }
    const double a = std::min(1.0, compte / static_cast<double>(kCompteBarre));
    tPNG* icones[6] = {&PNG_fleche_dec_32, &PNG_fleche_inc_32, &XIconezoommoins,
                       &XIconezoomplus,    &XIconeplein,       &PNG_boiteaoutil};
    for (int k = 0; k < 6; ++k) {
        CurseurX = static_cast<short>(w.X + 50 + 50 * k);
        CurseurY = static_cast<short>(w.Y + 9);
        AFF_PNG(icones[k], a);
    }
}

tRectangle PLACE_FFT() {
    const tFenetre& s = ConfBase.PositionRectangleFFT;
    // A coordinate of 32768 or more is a negative one stored unsigned.
    int X = s.X >= 32768 ? 0 : s.X, Y = s.Y >= 32768 ? 0 : s.Y;
    int L = s.L < 300 ? 300 : s.L, H = s.H <= 249 ? 250 : s.H;
    const int droite = FenetreVisu.X + FenetreVisu.L, bas = FenetreVisu.Y + FenetreVisu.H;
    if (X >= droite - 249) X = droite - 250;
    if (Y >= bas - 249) Y = bas - 250;
    X = std::max(X, 0);
    Y = std::max(Y, 0);
    if (X + L > droite) L = droite - X;
    if (Y + H > bas) H = bas - Y;
    // Clear of the readouts the chart shows: the cursor readout panel (the window over it hid its
    // values under the spectrum's labels), the channel names and values written inside the chart
    // and the numeric panel. The window goes below each one it meets, shortened to the chart's
    // bottom when needed, as long as it keeps its least height there.
    tRectangle obstacles[cMaxLignesReticule + 2];
    int nb = 0;
    obstacles[nb++] = RectCurseurV1_V2;
    if (Valid_Aff_Numerique == 1) obstacles[nb++] = RectNumerique;
    for (int i = 0; i < NbLignesDansReticule; ++i) obstacles[nb++] = LignesDansReticule[i];
    for (bool bouge = true; bouge;) {
        bouge = false;
        for (int i = 0; i < nb; ++i) {
            const tRectangle& p = obstacles[i];
            if (p.H > 0 && p.L > 0 && X < p.X + p.L && p.X < X + L && Y < p.Y + p.H && p.Y < Y + H &&
                bas - (p.Y + p.H + 2) >= 250) {
                Y = p.Y + p.H + 2;
                if (Y + H > bas) H = bas - Y;
                bouge = true;
            }
        }
    }
    return {static_cast<short>(X), static_cast<short>(Y), static_cast<short>(L), static_cast<short>(H), 0, 0, 0};
}

bool FFT_A_DEPLACER() {
    if (Config.Valid_Epa_1000 == 1 || ContexteGraphique.ValiditeFFT == 0) return false;
    const tRectangle n = PLACE_FFT();
    const tRectangle& w = FenetreFFTVisu;
    return n.X != w.X || n.Y != w.Y || n.L != w.L || n.H != w.H;
}

void CALCUL_GRAPHIQUE_FFT() {
    if (ContexteGraphique.ValiditeFFT == 0) return;
    CHANGE_CAIRO(cCairo_ZONE_FFT);
    tRectangle& w = FenetreFFTVisu;
    const tRectangle n = PLACE_FFT();
    w.X = n.X;
    w.Y = n.Y;
    w.L = n.L;
    w.H = n.H;
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(w, cCairo_ZONE_FFT, static_cast<uint32_t>(Config.CoulFondLCD));
    RETICULE_FFT();
    AFFICHE_VECTEUR_FFT();
    AFF_PNG_FFT_INTERNE();
    CHANGE_CAIRO(cCairo_0);
}

void AFFICH_FFT() {
    VKR_PROBE("AFFICH_FFT");   // noted for the checks of the screen composition
    if (Config.Valid_Epa_1000 == 1 || ContexteGraphique.ValiditeFFT == 0) return;
    CALCUL_GRAPHIQUE_FFT();
    COPY_ZONE_CAIRO_TRANSPARENCE(FenetreFFTVisu, cCairo_ZONE_FFT, cCairo_ZONE_GRAPHIQUE,
                                 static_cast<float>(Config.OpaciteFFT) / 255.0f);
}

void RECALCUL_PNG_FFT() {
    VKR_PROBE("RECALCUL_PNG_FFT");   // noted for the checks of the periodic display
    const unsigned compte = Cpt_Appel_Touche_FFT.load();
    if (ContexteGraphique.ValiditeFFT == 0 || compte < 1 || compte > 199) return;
    AFFICH_IMAGE_ZONE(FenetreFFTVisu.X, FenetreFFTVisu.Y, 350, 50);
}

// ---- Presses ----

bool TESTER_SOURIS_FENETRE_FFT() {
    if (ContexteGraphique.ValiditeFFT == 0) return false;
    const tRectangle& w = FenetreFFTVisu;
    const int dx = PositionSourisX - w.X, dy = PositionSourisY - w.Y;
    if (dx < 0 || dy < 0 || dx >= w.L || dy >= w.H) return false;
    if ((dx < 32 && dy < 32) || (dy > w.H - 32 && dx > w.L - 32)) {
        ModifFenFFTHaut = dx < 32 && dy < 32 ? 1 : 0;
        Touchescrolling = 1;
        AppelScrolling = APPEL_FENETRE_FFT_DEPLACE;
        LancerFinScrolling = ONREACTUALISE_MATH;
        return true;
    }
    TST_TOUCHE_FFT();
    return true;
}

void NORMALISER_ZOOM_FFT() {
    float& m = ZoomT_MinFFT;
    float& z = ZoomT_ZoomFFT;
    if (m < 0) m = 0;
    if (m > 1 - z) m = 1 - z;
    if (m > 1) m = 0;
    if (z > 1) z = 1;
    if (m < 0) m = 0;
}

void TST_TOUCHE_FFT() {
    const tRectangle& w = FenetreFFTVisu;
    const int dx = PositionSourisX - w.X, dy = PositionSourisY - w.Y;
    float& z = ZoomT_ZoomFFT;
    float& m = ZoomT_MinFFT;
    const bool barreZoom = dy >= w.H - 39 && z < 1;
    const int L = std::max<int>(1, FenetreFFTScroll.L);
    if (barreZoom) m = static_cast<float>(dx) / L - z / 2;
    const float c = m + z / 2;
    if (Cpt_Appel_Touche_FFT.load() == 0) {
        Cpt_Appel_Touche_FFT.store(kCompteBarre);
        if (barreZoom) NORMALISER_ZOOM_FFT();
        REAFFICHAGE_FT();
        return;
    }
    Cpt_Appel_Touche_FFT.store(kCompteBarre);
    if (dy < 50 && !barreZoom) {
        switch (dx / 50) {
        case 1:
            m -= z / 10;
            ContexteIHM.Auto_Repeat = 1;
            break;
        case 2:
            m += z / 10;
            ContexteIHM.Auto_Repeat = 1;
            break;
        case 3: {
            int i = 0;
            while (i < 6 && TabZoom[i] > z + 1e-6f) ++i;   // first step <= z
            z = TabZoom[std::max(0, i - 1)];
            if (z >= 1) {
                z = 1;
                m = c - 0.5f;
            } else {
                m = c - z / 2;
            }
            break;
        }
        case 4: {
            int i = 0;
            while (i < 6 && TabZoom[i] > z + 1e-6f) ++i;
            z = TabZoom[std::min(5, i + 1)];
            m = c - z / 2;
            break;
        }
        case 5:
            z = 1;
            m = 0;
            break;
        case 6:
            FORM_FFT();
            return;
        default:
            break;
        }
    }
    NORMALISER_ZOOM_FFT();
    REAFFICHAGE_FT();
}

void APPEL_FENETRE_FFT_DEPLACE() {
    const int x = PositionSourisX, y = PositionSourisY;
    tFenetre& s = ConfBase.PositionRectangleFFT;
    const tRectangle& w = FenetreFFTVisu;
    if (ModifFenFFTHaut) {
        if (w.X == x - 16 || w.Y == y - 16) return;
        s.X = static_cast<uint16_t>(std::max(0, x - 16));
        s.Y = static_cast<uint16_t>(std::max(0, y - 16));
    } else {
        if (w.X + w.L == x - 16 || w.Y + w.H == y - 16) return;
        s.L = static_cast<uint16_t>(std::max(x + 16 - w.X, 100));
        s.H = static_cast<uint16_t>(std::max(y + 16 - w.Y, 100));
    }
    CALCUL_GRAPHIQUE_FFT();
    REAFFICHAGE_FT();
}
