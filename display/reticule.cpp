// Screen graticule and bands: band geometry from the paper-graticule settings (units of 1/40 mm,
// ratios taken in 32-bit integers), the per-row patterns of the four graticule line kinds, the
// line-kind table of the time axis, the trigger marks, the customer lines and the laying of the
// graticule into a zone. Main thread.
#include "display/reticule.h"
#include "display/xy.h"

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/onoff.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "buses/services.h"
#include "customer/services.h"
#include "core/option_vars.h"
#include "display/bornes.h"
#include "display/couleurs_voie.h"
#include "display/graphe_page.h"
#include "display/scroll.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "ui/contexte_graphique.h"
#include "ui/couleurs.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Turns the graticule settings into pixels in two stages. CALCUL_RETICULE first places the bands,
// then marks rows in one pattern per line kind, gives each pixel line of the time axis a kind, and
// last condenses the patterns into row lists. AJOUT_RETICULE later walks the time axis and writes
// the listed rows of each line straight into the zone's image, with the trigger levels on top. The
// laying functions read only the lists, so a changed pattern shows only after Indexer has run
// again. Trigger rows depend on the band geometry and are recomputed whenever the bands are.
tReticEcran_7381_1* ConfRetic = &Config.ReticEcran;

uint8_t NbEcranLCD = 1;
uint16_t TabEcranLCD[NB_VOIE];
uint16_t HautEcranLCD[NB_VOIE];
uint8_t EcranLCD[NB_VOIE];
uint8_t NombreIntervalle[NB_VOIE];
uint8_t Reticule_TypeEcranLogarithme[NB_VOIE];
char ReticuleLCDDiri = 0;
uint32_t CoulReticuleGrise = 0x555555;
// Level as a fraction of the channel's range, scaled to 0..65534; 65535 means no level.
// ValTriggerLCD uses the same mark for none but holds a row of the value axis.
uint16_t ValTriggerNormer[NB_VOIE][2];
uint16_t ValTriggerLCD[NB_VOIE][2];
tOn_Off_7381_1 OnOffGraOk = {};

namespace {

// Rows set in each pattern (kinds 1..4) and in the logarithmic pattern, built after the
// patterns so that laying a line touches only its set rows.
constexpr int cMaxRangs = 4096;
uint16_t Rangs[5][cMaxRangs];
int NbRangs[5];
uint16_t RangsLog[cMaxRangs];
// Runs parallel to RangsLog: 1 for the line that starts a decade, 2 for a line within it, which is
// drawn in grey.
uint8_t GenreLog[cMaxRangs];
int NbRangsLog = 0;

unsigned char* Motif(int kind) {
    switch (kind) {
        case cRetExtremite: return ReticuleExtremite;
        case cRetLigne: return ReticuleLigne;
        case cRetSousDivision: return ReticuleLigne_PixH;
        case cRetDivision: return ReticuleLigne_PixH_PixV;
        default: return nullptr;
    }
}

// Rows along the value axis of the chart (its height, its width when vertical).
int HauteurAxe() {
    const int h = VerticScroll == 1 ? FenetreScroll.L : FenetreScroll.H;
    // Bounded by both the pattern length and the list length, so a row below this height fits in
    // either.
    return std::clamp(h, 0, static_cast<int>(std::min<short>(FenetreXMax, cMaxRangs)));
}

// Drops rows outside the axis, so callers can pass computed positions unchecked, such as top + h -
// 1 for a band of height 0.
void Poser(unsigned char* t, int row, unsigned char v) {
    if (t != nullptr && row >= 0 && row < HauteurAxe()) t[row] = v;
}

bool PageXY() { return ContexteGraphique.ModeVisuLCD == cVisuXY; }
bool VueGabarit() { return ContexteGraphique.PageGraphique == cPG_VISU_GABARIT; }

// A zero paper height falls back to 10000 units (250 mm), which also keeps PixelPapier from
// dividing by zero.
uint16_t HauteurPapier() { return HautReticPapierTotalmm != 0 ? HautReticPapierTotalmm : 10000; }

// Pixel of a paper position: p x (height - 1) / paper height, in 32 bits.
int PixelPapier(uint32_t p) {
    // Height - 1 makes the far end of the paper fall on the last row: with 401 rows and a paper of
    // 10000, position 5000 gives 200 and 10000 gives 400.
    const int h = std::max<int>(HauteurGraphTot - 1, 0);
    return static_cast<int>(std::min<uint32_t>(p, HauteurPapier()) * static_cast<uint32_t>(h) /
                            HauteurPapier());
}

// Top and bottom of the area the bands cover.
void Etendue(int* haut, int* bas) {
    int a = 1 << 30, b = -1;
    for (int i = 0; i < NbEcranLCD; ++i) {
        a = std::min<int>(a, TabEcranLCD[i]);
        b = std::max<int>(b, TabEcranLCD[i] + HautEcranLCD[i] - 1);
    }
    // When the bands cover no row at all, both limits become 0 instead of the starting values.
    if (b < 0) a = b = 0;
    *haut = a;
    *bas = b;
}

// Must run after the last Poser of a rebuild: it rewrites the lists from the patterns, up to the
// current axis height.
void Indexer() {
    const int h = HauteurAxe();
    for (int k = 1; k <= 4; ++k) {
        NbRangs[k] = 0;
        const unsigned char* t = Motif(k);
        if (t == nullptr) continue;
        for (int r = 0; r < h; ++r)
            if (t[r] != 0) Rangs[k][NbRangs[k]++] = static_cast<uint16_t>(r);
    }
    NbRangsLog = 0;
    if (ReticuleLigneLogarithme != nullptr)
        for (int r = 0; r < h; ++r)
            if (ReticuleLigneLogarithme[r] != 0) {
                RangsLog[NbRangsLog] = static_cast<uint16_t>(r);
                GenreLog[NbRangsLog++] = ReticuleLigneLogarithme[r];
            }
}

uint32_t Gris() {
    const uint32_t r = static_cast<uint32_t>(Config.CoulReticule) & 0xFFFFFF;
    const uint32_t f = static_cast<uint32_t>(Config.CoulFondLCD) & 0xFFFFFF;
    uint32_t g = 0;
    // Mixes each 8-bit component as one third line colour and two thirds background: 0 over 255
    // gives 510 / 3 = 170.
    for (int s = 0; s < 24; s += 8) g |= ((((r >> s) & 0xFF) + 2 * ((f >> s) & 0xFF)) / 3) << s;
    return g;
}

// Pixel of a zone buffer at chart coordinates along (offset from the far edge) and across.
inline void PixelChart(uint32_t* b, int mots, int ligne, int rang, uint32_t c) {
    int x, y;
    if (VerticScroll == 1) {
        x = FenetreScroll.X + rang;
        y = FenetreScroll.Y + ligne;
    } else {
        x = FenetreScroll.X + FenetreScroll.L - 1 - ligne;
        y = FenetreScroll.Y + rang;
    }
    if (x < 0 || y < 0 || x >= MaxEcranX || y >= MaxEcranY) return;
    b[static_cast<long>(y) * mots + x] = c;
}

// The division count of a band and its rows.
void Divisions(int bande, int n) {
    const int top = TabEcranLCD[bande];
    const int h = HautEcranLCD[bande];
    if (n < 1) n = 1;
    // Multiplying before dividing keeps the rounding from adding up: 105 rows in 10 divisions put
    // lines at 10, 21, 31 and so on. The loop starts at 1 because the band's edge is marked by the
    // caller.
    for (int k = 1; k < n; ++k) Poser(ReticuleLigne_PixH, top + k * h / n, 1);
    int m;
    if (PageXY()) {
        m = 5 * n;
    } else {
        // Takes the finest of 20, 10, 5 or 2 marks per division that leaves enough rows between
        // marks. For 400 rows and 10 divisions, 200 marks are 2 rows apart and 100 are 4 apart,
        // both too tight; 50 are 8 apart and are kept.
        m = 20 * n;
        if (h / (20 * n) < 6) {
            m = 10 * n;
            if (h / (10 * n) < 5) {
                m = 5 * n;
                if (h / (5 * n) < 5) m = 2 * n;
            }
        }
    }
    for (int k = 1; k < m; ++k) Poser(ReticuleLigne_PixH_PixV, top + k * h / m, 1);
    if (Reticule_TypeEcranLogarithme[bande] == 1) {
        for (int k = 0; k < n; ++k) {
            const int debut = top + k * h / n;
            Poser(ReticuleLigneLogarithme, debut, 1);
            for (int j = 2; j <= 9; ++j) {
                const double l = std::log10(static_cast<double>(j));
                const double d = Config.InversionGraphiqueY == 1 ? l : 1.0 - l;
                Poser(ReticuleLigneLogarithme, debut + static_cast<int>(d * h / n), 2);
            }
        }
    }
    NombreIntervalle[bande] = static_cast<uint8_t>(std::min(n, 255));
}

// Divisions of the customer marking mode: from the pixel lines per sub-division.
int DivisionsMarquage(int h) {
    // Pixel lines in one of the 50 sub-divisions of the time axis, at least 1 so that it can
    // divide the height.
    const int q = std::max(NbLigneReticScroll / 50, 1);
    int n = h / q;
    // Above 10 the count is cut to a multiple of 10, then made even; it is halved when a character
    // is taller than a sub-division. With h = 400 and q = 20 the count is 20, or 10 with
    // characters of 24 rows.
    if (n > 10) n = n / 10 * 10;
    n &= ~1;
    if (HauteurCarac > q) n = (n / 2) & ~1;
    return std::max(n, 1);
}

// Line kinds of the time axis: 10 divisions of 5 sub-divisions.
void TypesDeLigne() {
    const int n = NbLigneReticScroll;
    if (TableauReticuleLCD == nullptr || n <= 0) return;
    const int taille = std::min<int>(n, FenetreXMax);
    // With 50 the quotient x / pas stays 0 along the whole axis, so the marking mode gets
    // sub-division lines but no division lines.
    const int pas = ReticuleLCDDiri ? 50 : 5;
    for (int i = 0; i < taille; ++i) {
        unsigned char kind;
        const long x = static_cast<long>(i) * 50 / n;
        const long x0 = i > 0 ? static_cast<long>(i - 1) * 50 / n : -1;
        if (i == 0 || i == n - 1)
            kind = cRetExtremite;
        else if (x != x0)
            kind = (x / pas != x0 / pas) ? cRetDivision : cRetSousDivision;
        else
            kind = (i & 2) == 0 ? cRetLigne : cRetAucune;
        TableauReticuleLCD[i] = kind;
    }
}

}  // namespace

// ---- Bands ----

int NOMBRE_DIVISIONS(int h, int setting, bool logarithmic) {
    // A positive setting wins over the automatic choice. Otherwise the height decides with strict
    // limits: 200 rows give 8 divisions, 201 give 10.
    if (setting > 0) return setting;
    if (logarithmic) return 5;
    if (h > 200) return 10;
    if (h > 100) return 8;
    if (h > 80) return 4;
    return 2;
}

void CALCUL_NB_ECRAN() {
    ConfRetic = Config.Valid_Epa_1000 != 0 ? &Config.C.ConfReticEPA : &Config.ReticEcran;
    const tReticEcran_7381_1& r = *ConfRetic;
    std::memset(TabEcranLCD, 0, sizeof TabEcranLCD);
    std::memset(HautEcranLCD, 0, sizeof HautEcranLCD);
    std::memset(EcranLCD, 0, sizeof EcranLCD);
    // Offset added to the band tops; it stays 0 when ValidVoieLog_LCD is not 1 or PositionLogique
    // is 1.
    const int logHaut = ValidVoieLog_LCD == 1 && Config.PositionLogique != 1 ? HauteurLog : 0;
    if ((PageXY() && Config.Valid_Epa_1000 == 0) || VueGabarit()) {
        NbEcranLCD = 1;
        TabEcranLCD[0] = static_cast<uint16_t>(PageXY() && Config.Valid_Epa_1000 == 0 ? 0 : logHaut);
        // Rounded up to a multiple of 8, so 401 becomes 408. Rows that then pass the axis are
        // dropped by Poser. The cleared EcranLCD puts every channel in this single band.
        HautEcranLCD[0] = static_cast<uint16_t>((HauteurGraphTot + 7) / 8 * 8);
        // The X channel is the abscissa, not a trace of its own, so it leaves the set of drawn
        // channels; AJOUT_RETICULE therefore tests for it separately.
        if (PageXY()) ENLEVE_ONOFF(&OnOffGraOk, Config.EntreeX);
    } else {
        // A damaged count still draws one band at least; limits beyond the paper are clipped.
        NbEcranLCD = static_cast<uint8_t>(std::clamp<int>(r.NombreDEcran, 1, NB_VOIE));
        const uint32_t total = HauteurPapier();
        for (int i = 0; i < NbEcranLCD; ++i) {
            const uint32_t mini = std::min<uint32_t>(r.PosEcranMin[i], total);
            // Raising the upper limit to at least the lower one gives reversed limits a height of
            // 0; the unsigned difference below would otherwise wrap to a huge value.
            const uint32_t maxi = std::max<uint32_t>(std::min<uint32_t>(r.PosEcranMax[i], total), mini);
            const int hauteur = PixelPapier(maxi - mini);
            int slot = i, top = PixelPapier(mini);
            // Mirrors both the order and the positions. With two bands on a paper of 10000,
            // setting 0 covering 0..4000 goes to slot 1, with its top at paper position 6000.
            if (Config.DeHautEnBas == 1) {
                slot = NbEcranLCD - 1 - i;
                top = PixelPapier(total - maxi);
            }
            TabEcranLCD[slot] = static_cast<uint16_t>(top + logHaut);
            HautEcranLCD[slot] = static_cast<uint16_t>(hauteur);
        }
        for (int ch = 0; ch < NB_VOIE; ++ch) {
            // The setting counts bands from 1; 0 or a number past the last band is clamped to a
            // valid one. The mirroring below must match the one applied to the slots above, or
            // channels would land in the wrong band.
            int b = std::clamp<int>(r.VoieSpecEcran[ch] - 1, 0, NbEcranLCD - 1);
            if (Config.DeHautEnBas == 1) b = NbEcranLCD - 1 - b;
            EcranLCD[ch] = static_cast<uint8_t>(b);
        }
    }
    INIT_CALCUL_TRIG_LCD();
}

// ---- Trigger marks ----

float RECUP_VRAI_VALEUR_TRIG(int ch, float level) {
    if (ch < 0 || ch >= NB_VOIE) return -1.0f;
    if (ch < NB_VOIE_ANALOGIQUE && Config.TypeFonction[ch] == cACapteurLog) {
        const int decades = Config.NombreDecadeLogarithme[ch];
        if (decades <= 0 || !(level > 0)) return -1.0f;
        // The range spans the given decades below the top exponent: with top 3 and 4 decades it
        // starts at exponent -1, so a level of 10 gives (1 + 1) / 4 = 0.5.
        const double haut = Config.PosLogarithmeHaut[ch];
        return static_cast<float>((std::log10(static_cast<double>(level)) - (haut - decades)) /
                                  decades);
    }
    const double mini = MinVoie[ch], maxi = MaxVoie[ch];
    if (!(maxi != mini)) return -1.0f;
    // A reversed range works too, as both differences change sign: from 10 down to 0, a level of
    // 2.5 gives 0.75.
    return static_cast<float>((level - mini) / (maxi - mini));
}

namespace {

// Thresholds of the trigger levels, before the CAN/LIN FPGA packet.
void CalculTrigLcd(int ch) {
    if (ch >= NB_VOIE) return;
    // Set to none first, so each early exit below leaves no stale level behind.
    for (int k = 0; k < 2; ++k) ValTriggerNormer[ch][k] = ValTriggerLCD[ch][k] = 65535;
    if (ch >= NB_VOIE_ANALOGIQUE && (Config.OnOffPap.ValiditeFonction == 0 ||
                     ch >= PREMIERE_VOIE_FONCTION + Config.NombreFonctionsActives))
        return;
    for (int k = 0; k < 2; ++k) {
        double f = RECUP_VRAI_VALEUR_TRIG(ch, Config.TrigEnt[ch][k]);
        // Written as a negated test so that a NaN is refused as well.
        if (!(f > 0 && f < 1)) continue;
        // 65535 means "none": a level just under the top is kept as 65534.
        ValTriggerNormer[ch][k] = static_cast<uint16_t>(std::min(65536.0 * f, 65534.0));
        // Only the screen row follows the inverted axis; the normalised threshold is already
        // stored. Without inversion, f = 0.25 in a band at top 100 with 200 rows gives row 250.
        if (Config.InversionGraphiqueY == 1) f = 1 - f;
        if (!PageXY() && TST_B_ONOFF(OnOffGraOk, ch) && Config.AffichTriggEnt[ch][k] == 1) {
            const int b = EcranLCD[ch];
            ValTriggerLCD[ch][k] =
                static_cast<uint16_t>(TabEcranLCD[b] + static_cast<int>((1 - f) * HautEcranLCD[b]));
        }
    }
}

}  // namespace

void CALCUL_TRIG_LCD(char voie) {
    // The cast keeps a channel number above 127 from turning negative where char is signed.
    CalculTrigLcd(static_cast<uint8_t>(voie));
    if (CANLIN == 1) updateWaveformTriggerThresholds();
}

// One threshold packet after the 96 channels (a packet per channel would find the FPGA busy).
void INIT_CALCUL_TRIG_LCD() {
    for (int ch = 0; ch < NB_VOIE; ++ch) CalculTrigLcd(ch);
    if (CANLIN == 1) updateWaveformTriggerThresholds();
}

// ---- Patterns ----

void CALCUL_RETICULE() {
    VKR_PROBE("CALCUL_RETICULE");   // noted for the checks of the set-up repair
    ReticuleLCDDiri = (DiriVudi != 0 && Config.ChoixConfigDIRI != 0) ? 1 : 0;
    CoulReticuleGrise = Gris();
    // Comes before any pattern work, since the rows below are placed from the band tops and
    // heights it sets.
    CALCUL_NB_ECRAN();
    std::memset(NombreIntervalle, 0, sizeof NombreIntervalle);
    std::memset(Reticule_TypeEcranLogarithme, 0, sizeof Reticule_TypeEcranLogarithme);
    const bool tempsReel = !PageXY() && Config.Valid_Epa_1000 == 0;
    if (tempsReel)
        for (int i = 0; i < NbEcranLCD; ++i)
            if (ConfRetic->TypeEcranLogarithme[i] == 1) Reticule_TypeEcranLogarithme[i] = 1;

    // Clears the full length, not just the current axis height, so that a chart made taller later
    // finds no old rows.
    for (unsigned char* t : {ReticuleExtremite, ReticuleLigne, ReticuleLigne_PixH,
                             ReticuleLigne_PixH_PixV, ReticuleLigneLogarithme})
        if (t != nullptr) std::memset(t, 0, static_cast<size_t>(FenetreXMax));

    if (Vuziduzo != 0) {
        // In this mode the customer lines replace the band edges and divisions, and
        // NombreIntervalle stays at 0.
        CALCUL_RET_VUZIDUZO();
    } else {
        int haut, bas;
        Etendue(&haut, &bas);
        for (int y = haut; y <= bas; ++y)
            if ((y - haut) % 4 < 2) Poser(ReticuleExtremite, y, 1);
        for (int i = 0; i < NbEcranLCD; ++i) {
            const int top = TabEcranLCD[i], h = HautEcranLCD[i];
            // The band's first and last rows go into all three inner patterns, so its borders are
            // drawn on each of those line kinds.
            for (unsigned char* t : {ReticuleLigne, ReticuleLigne_PixH, ReticuleLigne_PixH_PixV}) {
                Poser(t, top, 1);
                Poser(t, top + h - 1, 1);
            }
        }
        if (ReticuleLCDDiri && Config.ChoixConfigDIRI == 2) {
            for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
                if (!TST_B_ONOFF(Config.OnOffPap, ch)) continue;
                // The search is bounded by the field size, so the name need not be terminated.
                if (std::memchr(Config.NomVoie[ch], 'B', sizeof Config.NomVoie[ch]) == nullptr) continue;
                const int b = EcranLCD[ch];
                Poser(ReticuleLigne, TabEcranLCD[b] + HautEcranLCD[b] * 3 * (ch + 1) / 50, 1);
            }
        }
        for (int i = 0; i < NbEcranLCD; ++i) {
            const int h = HautEcranLCD[i];
            int n;
            if (ReticuleLCDDiri)
                n = DivisionsMarquage(h);
            else
                n = PageXY() ? 10
                             : NOMBRE_DIVISIONS(h, ConfRetic->NombreDivision[i],
                                                Reticule_TypeEcranLogarithme[i] == 1);
            Divisions(i, n);
            // Replaces the count Divisions has just stored, so it must follow that call; 20
            // divisions are recorded as 10.
            if (ReticuleLCDDiri) NombreIntervalle[i] = static_cast<uint8_t>(std::min(n, 10));
        }
        TypesDeLigne();
    }
    Indexer();
}

int NB_RANGS_MOTIF(int kind) { return kind >= 1 && kind <= 4 ? NbRangs[kind] : 0; }
// Points into the shared list, which the next CALCUL_RETICULE rewrites; read it together with
// NB_RANGS_MOTIF.
const uint16_t* RANGS_MOTIF(int kind) { return kind >= 1 && kind <= 4 ? Rangs[kind] : nullptr; }

// ---- Customer lines ----

void CALCUL_RET_VUZIDUZO() {
    int haut, bas;
    Etendue(&haut, &bas);
    char texte[1001];
    ssize_t lu = 0;
    const int fd = sys_open("/var/ftp/HD/lignedefoi.lst", O_RDONLY);
    if (fd >= 0) {
        lu = sys_read(fd, texte, 1000);
        sys_close(fd);
    }
    // A failed read returns a negative count, which must not be used as the index of the
    // terminator.
    if (lu < 0) lu = 0;
    texte[lu] = '\0';
    bool avantSeparateur = true;
    bool premiere = true;
    // The end test runs before the newline is overwritten, so an empty line in the middle is
    // passed over rather than ending the list.
    for (char* ligne = texte; ligne != nullptr && *ligne != '\0';) {
        char* fin = std::strchr(ligne, '\n');
        if (fin != nullptr) *fin = '\0';
        if (premiere) {
            premiere = false;   // the heading line
        } else if (ligne[0] == '/') {
            avantSeparateur = false;
        } else {
            char* apres = nullptr;
            // Base 0 also accepts hexadecimal with 0x, and reads a leading 0 as octal.
            const long v = std::strtol(ligne, &apres, 0);
            // A number followed by at least one more character.
            if (apres != ligne && apres != nullptr && *apres != '\0' && *apres != '\r') {
                int y;
                if (v < -1250)
                    y = haut;
                else if (v > 1250)
                    y = bas;
                else
                    y = haut + static_cast<int>(static_cast<long>(bas - haut) * (v + 1250) / 2500);
                Poser(ReticuleLigne, y, 1);
                if (avantSeparateur) Poser(ReticuleLigne_PixH, y, 1);
            }
        }
        ligne = fin != nullptr ? fin + 1 : nullptr;
    }
    const int n = std::min<int>(NbLigneReticScroll, FenetreXMax);
    if (TableauReticuleLCD != nullptr)
        for (int i = 0; i < n; ++i) {
            // Repeats every 8 lines: 2 and 3 are sub-divisions, 6 and 7 plain lines, the rest
            // blank. Rows listed before the separator are in both patterns and get dashes twice as
            // often as those after it.
            const int j = i / 2;
            TableauReticuleLCD[i] = i == 0 || j % 2 == 0 ? cRetAucune
                                    : j % 4 == 1         ? cRetSousDivision
                                                         : cRetLigne;
        }
}

// ---- Laying ----

void AJOUT_LIGNE_RETICULE(int offset, int kind, int zone, bool logarithme) {
    // Writes nothing when the zone has no image. A kind outside 1..4 adds no pattern rows, but the
    // logarithmic rows can still be laid.
    uint32_t* b = ImageCairo[zone];
    if (b == nullptr) return;
    const int mots = Stride / 4;
    const uint32_t c = static_cast<uint32_t>(Config.CoulReticule);
    if (kind >= 1 && kind <= 4)
        for (int k = 0; k < NbRangs[kind]; ++k) PixelChart(b, mots, offset, Rangs[kind][k], c);
    if (logarithme)
        for (int k = 0; k < NbRangsLog; ++k)
            PixelChart(b, mots, offset, RangsLog[k], GenreLog[k] == 1 ? c : CoulReticuleGrise);
}

namespace {

// The trigger levels shown, in channel order, with their colours.
struct tNiveauMontre {
    uint16_t rang;
    uint32_t couleur;
};

// The caller's array must hold 2 * NB_VOIE entries, two levels for each channel; returns how many
// were filled.
int NiveauxMontres(tNiveauMontre* niveaux) {
    int nb = 0;
    const int n = std::min(LA_VOIE_MAX(), NB_VOIE);
    for (int ch = 0; ch < n; ++ch)
        for (int k = 0; k < 2; ++k)
            if (ValTriggerLCD[ch][k] != 65535) niveaux[nb++] = {ValTriggerLCD[ch][k], CCOULONG(ch)};
    return nb;
}

void PixelsTrigger(uint32_t* b, int offset, const tNiveauMontre* niveaux, int nb) {
    const int mots = Stride / 4;
    for (int i = 0; i < nb; ++i) PixelChart(b, mots, offset, niveaux[i].rang, niveaux[i].couleur);
}

}  // namespace

void AJOUT_TRIGGER_LIGNE(int offset, int zone) {
    uint32_t* b = ImageCairo[zone];
    if (b == nullptr) return;
    tNiveauMontre niveaux[2 * NB_VOIE];
    PixelsTrigger(b, offset, niveaux, NiveauxMontres(niveaux));
}

void AJOUT_RETICULE() {
    if (TableauReticuleLCD == nullptr) return;
    int zone = cCairo_ZONE_GRAPHIQUE;
    // The live analysis page's scope view is laid over its traces like any chart (laid under
    // them, the trace columns wiped it); with that view off the page has no chart to lay it on.
    const bool pageTR_EPA = Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR;
    if (pageTR_EPA && Config.C.ValiditeVisuScope == 0) return;
    if (PageXY()) zone = cCairo_ZONE_VECTEUR;
    if (PageXY()) DefilementReticule = 0;
    // Pixels are written directly into the image, so the zone is flushed before and the chart's
    // rectangle is marked dirty at the end.
    FLUSH_ZONE(zone);
    if (PageXY()) {
        // X channel levels as vertical dotted lines, the others as horizontal ones.
        uint32_t* b = ImageCairo[zone];
        const int mots = Stride / 4;
        for (int ch = 0; ch < std::min(LA_VOIE_MAX(), NB_VOIE); ++ch) {
            const bool x = ch == static_cast<uint8_t>(Config.EntreeX);
            if (!x && !TST_B_ONOFF(OnOffGraOk, ch)) continue;
            for (int k = 0; k < 2; ++k) {
                if (Config.AffichTriggEnt[ch][k] != 1) continue;
                const float f = RECUP_VRAI_VALEUR_TRIG(ch, Config.TrigEnt[ch][k]);
                if (!(f > 0 && f < 1)) continue;
                const uint32_t c = CCOULONG(ch);
                if (x) {
                    // The X channel's level runs along the width: f = 0.25 on a chart 800 wide is
                    // 200 columns from its left edge. One pixel in four is set, which gives the
                    // dots.
                    const int px = FenetreScroll.X + static_cast<int>(f * FenetreScroll.L);
                    for (int y = FenetreScroll.Y; y < FenetreScroll.Y + FenetreScroll.H; y += 4)
                        if (px >= 0 && px < MaxEcranX && y >= 0 && y < MaxEcranY)
                            b[static_cast<long>(y) * mots + px] = c;
                } else {
                    const int py = FenetreScroll.Y + static_cast<int>((1 - f) * FenetreScroll.H);
                    for (int px = FenetreScroll.X; px < FenetreScroll.X + FenetreScroll.L; px += 4)
                        if (px >= 0 && px < MaxEcranX && py >= 0 && py < MaxEcranY)
                            b[static_cast<long>(py) * mots + px] = c;
                }
            }
        }
    } else if (DefilementReticule == 1 || AFFICHAGE_POSSIBLE_BDT()) {
        // A chart whose time strip labels its divisions gets its division lines where the labels
        // are, not at tenths of its width.
        RETICULE_ECRITURE_TOTAL();
    } else {
        const bool log = ContexteGraphique.TypeGraphe == cGrapheNormal && Config.Valid_Epa_1000 == 0;
        const int n = std::min<int>(NbLigneReticScroll, FenetreXMax);
        // The levels are gathered once for the whole chart, not once per pixel line.
        tNiveauMontre niveaux[2 * NB_VOIE];
        const int nb = NiveauxMontres(niveaux);
        uint32_t* b = ImageCairo[zone];
        for (int i = 0; i < n; ++i) {
            const int kind = TableauReticuleLCD[i];
            // Blank lines skip the trigger levels too, so the levels come out dashed like the
            // graticule.
            if (kind == cRetAucune) continue;
            // Logarithmic rows are laid on one line in four. With the table from TypesDeLigne
            // these lines fall in the drawn half of each dash, so the blank test above does not
            // remove them.
            AJOUT_LIGNE_RETICULE(i, kind, zone, log && i % 4 == 1);
            if (b != nullptr) PixelsTrigger(b, i, niveaux, nb);
        }
    }
    DIRTY_ZONE(zone, FenetreScroll.X, FenetreScroll.Y, FenetreScroll.L, FenetreScroll.H);
}

// Recomputes the parameters and bands for any mode; 1 also redraws the base and, in XY, the plot,
// while 2 clears the chart area before doing so.
void RECALCUL_RETICULE_LCD(char mode) {
    CALCUL_PARAM_GRA();
    CALCUL_NB_ECRAN();
    if (mode == 2) {
        // The cleared area starts below the lower of the two limits and runs to the bottom of the
        // screen, so what lies above it is kept.
        const short haut = std::max<short>(FinStatusY, HautTouche);
        const tRectangle zone = {0, haut, cDebToucheMenu, static_cast<short>(MaxEcranY - haut), 0, 0, 0};
        PEINDRE_ZONE_ECRAN(zone, cCairo_ZONE_GRAPHIQUE, static_cast<uint32_t>(Config.CoulFondLCD));
    }
    if (mode == 1 || mode == 2) {
        if (ContexteGraphique.ModeVisuLCD == cVisuXY) {
            AFF_BASEXY();
            AFFICH_GRAPH_XY();
        } else {
            AFF_TIMEBASE();
        }
    }
}

void RETICULE_LCD() { RECALCUL_RETICULE_LCD(2); }
