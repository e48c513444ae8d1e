// Scale labels and time strip of the chart: measured first (the strip width fixes the chart
// geometry), then drawn into the vector zone, copied to the graph zone and presented; every label
// is recorded for a printout of the screen. Main thread.
#include "display/bornes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "acquisition/etat_partage.h"
#include "core/date_heure.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/temps_base.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/couleurs_voie.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/menu_graphique_acq.h"
#include "display/releve_graphe.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "display/temps_textes.h"
#include "paper/nom_voie.h"
#include "paper/services.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "settings/reglages_temps.h"
#include "settings/services.h"
#include "storage/gabarit.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Builds two strips beside the chart: the value scales with their channel names, and the time
// labels with the time per division. AFF_BORNE_LCD walks the bands in one of two styles chosen by
// Config.BorneNameLCD, and the same code serves to measure (draw 0) and to paint, so both passes
// must advance through identical widths. Painting relies on LongueurBorne, which has to hold the
// measured width beforehand, and on FenetreScroll and the band tables for positions. Labels are
// laid out in the coordinates of a horizontal chart, and EcranX and EcranY turn them for a
// vertical one. AFF_TIMEBASE draws the time strip first, then the scales.
int16_t LongueurBorne = 0;
tRectangle RectBorne = {};
tRectangle RectTimeBase = {};
tBorneLCDImp* BorneLCDImp = nullptr;
// Next free entry of BorneLCDImp. It goes back to 0 at the start of a drawing pass of the scales
// and not of a measuring pass, so measuring leaves the recorded labels intact.
int PtrBorneImpLCD = 0;
char AffAbsolue = 0;
// Time from the chart's left edge to the first division, in the unit of BDT_Division. A value that
// is not a valid float is replaced by 0 before use, and a negative one is moved on by one
// division.
float SavDebutCompteurDivision = 0;
// Time, in microseconds from the left edge, that is labelled 0: it is subtracted from each
// division's time, so divisions before it get negative labels.
float PositionTempsDepart = 0;
int NbEtiquettesTemps = 0;
char M_BDT[64] = "";

namespace {

// Printing mode of the current strip (labels at the printing character height).
char Impression = 0;

bool PageXY() { return ContexteGraphique.ModeVisuLCD == cVisuXY; }
bool PageTR_EPA() { return Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR; }
bool VueGabarit() { return ContexteGraphique.PageGraphique == cPG_VISU_GABARIT; }

int Hc() { return HauteurCarac; }

// Customer marking mode on a horizontal time chart outside power analysis.
bool ModeMarquage_Bornes() {
    return DiriVudi != 0 && Config.ChoixConfigDIRI != 0 && VerticScroll == 0 && !PageXY() &&
           Config.Valid_Epa_1000 == 0;
}

// A vertical chart carries its strip above it: the strip is drawn as for a horizontal chart,
// turned by -90 degrees about the chart's top-left corner. In that drawing x counts away from
// the chart (upwards on the screen) and y runs along the bands as on a horizontal chart.
bool Tourne() { return VerticScroll == 1 && !PageXY(); }

// Strip origin: right of the chart, or 2 pixels above a vertical chart's top edge.
int OrigineX() { return Tourne() ? 2 : FenetreScroll.X + FenetreScroll.L + 2; }

// Screen place of a point of the strip's drawing.
int EcranX(int x, int y) { return Tourne() ? FenetreScroll.X + (y - FenetreScroll.Y) : x; }
// Example for a vertical chart at X 100, Y 200: the strip point x 2, y 250 lands on screen at X
// 100 + (250 - 200) = 150 and Y 200 - 2 = 198, just above the chart.
int EcranY(int x, int y) { return Tourne() ? FenetreScroll.Y - x : y; }

// Bounded by both LA_VOIE_MAX and NB_VOIE, so callers may loop over the whole of NB_VOIE and let
// this test drop the channels that do not exist or are off.
bool VoieMontree(int ch) {
    return ch >= 0 && ch < std::min(LA_VOIE_MAX(), NB_VOIE) && TST_B_ONOFF(OnOffGraOk, ch);
}

// Takes strip coordinates, not screen ones. It leaves CoulCar at the text's colour, which
// CAL_POS_MESS_IMP then records, so a label is written first and recorded just after.
void Ecrire(int x, int y, const char* texte, uint32_t couleur) {
    CoulCar = couleur;
    CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
    CurseurX = static_cast<short>(EcranX(x, y));
    CurseurY = static_cast<short>(EcranY(x, y));
    const char sav = TexteSansFond;
    TexteSansFond = 1;
    // Turned, the text reads upwards from its place.
    if (Tourne())
        AFF_VER(texte);
    else
        ECR_TEXTE(texte);
    // The flag is shared by the other text calls, so the caller's value is put back.
    TexteSansFond = sav;
}

// With the power analysis on, the chart's rows are the analysis parameters: each has its own
// window (its zoom of its full scale) and unit, not those of the input of the same number.
bool Parametre(int ch) { return Config.Valid_Epa_1000 == 1 && ch >= 0 && ch < NB_PARAM_EPA; }

// Physical limits of a chart row: a parameter's window, else the channel's span.
void Limites(int ch, float* lo, float* hi) {
    if (Parametre(ch)) {
        CALCUL_MINMAX_EPA(lo, hi, static_cast<char>(ch));
        return;
    }
    *lo = MinVoie[ch];
    *hi = MaxVoie[ch];
}

void Unite(char* unite, size_t taille, int ch) {
    // A parameter of quantity 7 shows a plain input, so it skips the table and takes the unit of
    // that input below.
    if (Parametre(ch) && BitValeur[ch].GrandeurEPA() != 7) {
        // The precision caps the copy at the size of the table field, so the read does not depend
        // on a terminator inside it.
        std::snprintf(unite, taille, "%.*s", static_cast<int>(sizeof UniteEpa[ch]), UniteEpa[ch]);
        return;
    }
    char u[64] = {};
    CALCUL_UNIT_VOIE(
        u,
        static_cast<char>(Parametre(ch) ? BitValeur[ch].EntreeEPASup() % NB_VOIE_ANALOGIQUE : ch));
    std::snprintf(unite, taille, "%s", u);
}

// Compressed value text of the label `rang` of n divisions up from the bottom of the row of ch:
// a channel's value at its display code, a parameter's min + (max - min) x rang / n in its
// window, a plain-input parameter's input value, nothing for the logic parameter.
void TexteCode(char* texte, size_t taille, int ch, int rang, int n) {
    texte[0] = '\0';
    // With no division the row counts as one, which keeps the divisions by n below valid.
    n = std::max(n, 1);
    // Display codes span 0 to 65535. With n = 4, rang 2 gives 2 x 65536 / 4 = 32768, while rang 4
    // gives 65536 and is held to 65535. Multiplying before dividing keeps the precision of the
    // integer division.
    const float code = static_cast<float>(std::min(rang * 65536 / n, 65535));
    char t[64] = {};
    if (!Parametre(ch)) {
        MESSAGE_ENTREE_COMPRESSER_FLOAT(t, static_cast<char>(ch), code);
        ENLEVE_ZERO_LOGARITHME(t, static_cast<char>(ch));
    } else if (BitValeur[ch].GrandeurEPA() == 7) {
        const char e = static_cast<char>(BitValeur[ch].EntreeEPASup() % NB_VOIE_ANALOGIQUE);
        MESSAGE_ENTREE_COMPRESSER_FLOAT(t, e, code);
        ENLEVE_ZERO_LOGARITHME(t, e);
    } else if (BitValeur[ch].GrandeurEPA() != 8) {
        // Example: a window from 0 to 500 in 10 divisions gives 0 + 500 x 3 / 10 = 150 for rang 3.
        float lo = 0, hi = 0;
        Limites(ch, &lo, &hi);
        MESSAGE_EPA_COMPRESSER(t, static_cast<char>(ch), lo + (hi - lo) * static_cast<float>(rang) / n, 0);
    }
    const char* debut = t;
    while (Parametre(ch) && *debut == ' ') ++debut;   // the blank kept for a sign
    std::snprintf(texte, taille, "%s", debut);
}

// Physical limits (and, for parameters, units) of two chart rows compared with tolerance.
bool MemeEchelle(int a, int b) {
    // The tolerance follows the size of the values: 1000 and 1000.0005 differ by 0.0005, under
    // 0.001, and count as equal. FLOAT_EGAL gives a second chance to pairs that miss this test.
    auto proche = [](float x, float y) {
        return std::fabs(x - y) <= 1e-6f * std::max(std::fabs(x), std::fabs(y)) || FLOAT_EGAL(x, y);
    };
    float loA, hiA, loB, hiB;
    Limites(a, &loA, &hiA);
    Limites(b, &loB, &hiB);
    if (!proche(loA, loB) || !proche(hiA, hiB)) return false;
    // For two ordinary channels the limits alone decide. The units are not compared here, which is
    // why the classic style adds its own unit test.
    if (!Parametre(a) && !Parametre(b)) return true;
    char ua[64], ub[64];
    Unite(ua, sizeof ua, a);
    Unite(ub, sizeof ub, b);
    return std::strcmp(ua, ub) == 0;
}

// Divisions up from the bottom of label row k counted from the top.
int RangDepuisLeBas(int k, int n) { return Config.InversionGraphiqueY == 1 ? k : n - k; }

// Dotted line (2 on, 2 off) across the strip.
void Pointilles(int x0, int largeur, int y) {
    // The pixels are written straight into the zone's memory, so pending Cairo drawing is flushed
    // before and the touched area is declared dirty after. Without the first, earlier drawing
    // could land over the dots; without the second, Cairo could keep using stale content.
    uint32_t* b = ImageCairo[cCairo_ZONE_VECTEUR];
    if (b == nullptr) return;
    FLUSH_ZONE(cCairo_ZONE_VECTEUR);
    // Stride is in bytes and a pixel takes 4, so this is the row length in pixels.
    const long mots = Stride / 4;
    // On a horizontal chart the line stops short of the menu column at cDebToucheMenu. A turned
    // line runs up the screen and does not meet that limit.
    const int fin = Tourne() ? x0 + largeur : std::min(x0 + largeur, static_cast<int>(cDebToucheMenu) - 1);
    for (int x = x0; x < fin; ++x) {
        const int ex = EcranX(x, y), ey = EcranY(x, y);
        // Offsets 0 and 1 of each group of four are painted, 2 and 3 skipped. The screen bounds
        // are tested per pixel because nothing clips a direct write.
        if ((x - x0) % 4 < 2 && ex >= 0 && ex < MaxEcranX && ey >= 0 && ey < MaxEcranY)
            b[ey * mots + ex] = static_cast<uint32_t>(Config.CoulReticule);
    }
    if (Tourne())
        DIRTY_ZONE(cCairo_ZONE_VECTEUR, EcranX(x0, y), EcranY(x0 + largeur, y), 1, largeur);
    else
        DIRTY_ZONE(cCairo_ZONE_VECTEUR, x0, y, largeur, 1);
}

}  // namespace

// ---- Channel texts ----

void CALCUL_NUMERO_VOIE(char* text, int ch) {
    // The caller's buffer must hold 40 bytes. A channel outside 0 to NB_VOIE - 1 gives an empty
    // text.
    if (text == nullptr) return;
    char t[40];
    if (ch >= 0 && ch < NB_VOIE)
        Mess_Voie(t, static_cast<char>(ch));
    else
        t[0] = '\0';
    std::snprintf(text, 40, "%s", t);
}

// Gives "number:name" without blanks, or the name alone when the power analysis is on. The buffer
// must hold 40 bytes.
void CALCUL_NOMVOIE_TOT(char* text, int ch) {
    if (text == nullptr) return;
    char numero[40], nom[40];
    CALCUL_NUMERO_VOIE(numero, ch);
    CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(ch < 0 ? 0 : ch));
    char tout[sizeof numero + sizeof nom + 1];
    if (Config.Valid_Epa_1000 != 0)
        std::snprintf(tout, sizeof tout, "%s", nom);
    else
        std::snprintf(tout, sizeof tout, "%s:%s", numero, nom);
    // The cut to 39 characters comes before the blanks are removed, so a long name containing
    // blanks can end up shorter than 39.
    std::snprintf(text, 40, "%.39s", tout);
    // Compacts in place: the write pointer never passes the read pointer, so no character is
    // overwritten before it has been read.
    char* d = text;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ') *d++ = *p;
    *d = '\0';
}

void CALCUL_NUMERO_PARAM(char* text, int ch) {
    if (text == nullptr) return;
    text[0] = '\0';
    // 255 stands for no channel and leaves the text empty.
    if (ch == 255) return;
    if (GRAPHE_DE_PARAMETRES() && ch < NB_PARAM_EPA) {
        // Quantity 8 leaves the text empty and 7 falls through to the channel number at the end.
        // Other quantities give the parameter's own name.
        const uint32_t g = BitValeur[ch].GrandeurEPA();
        if (g == 8) return;
        if (g != 7) {
            char nom[64];
            CALCUL_NOM_PARAM(nom, static_cast<char>(ch), 0, 0);
            std::snprintf(text, 40, "%.39s", nom);
            return;
        }
    }
    CALCUL_NUMERO_VOIE(text, ch);
}

// Appends one label to the table, in the current CoulCar. The table is allocated on first use; if
// that fails, or once cNbBorneImpMax labels are held, the label is dropped without notice.
void CAL_POS_MESS_IMP(const char* text, int position) {
    if (BorneLCDImp == nullptr)
        BorneLCDImp = static_cast<tBorneLCDImp*>(std::calloc(cNbBorneImpMax, sizeof(tBorneLCDImp)));
    if (BorneLCDImp == nullptr || PtrBorneImpLCD < 0 || PtrBorneImpLCD >= cNbBorneImpMax) return;
    tBorneLCDImp& b = BorneLCDImp[PtrBorneImpLCD++];
    b.Couleur = CoulCar;
    b.VraiPosition = position;
    const float h = FenetreScroll.H > 0 ? FenetreScroll.H : 1;
    // Height of the label's lower edge above the chart's bottom, on a scale of 20 for the full
    // chart height. With Y 0, H 400 and 10-pixel characters, position 90 gives (1 - 100 / 400) x
    // 20 = 15.
    b.Position = (1.0f - (position - FenetreScroll.Y + Hc()) / h) * 20.0f;
    std::snprintf(b.Message, sizeof b.Message, "%s", text != nullptr ? text : "");
}

// ---- Channel list and logic labels ----

int AFFICH_ENTREE(char* text, int ch, char draw) {
    (void)draw;
    // Returns the width of the text in the current font, or 0 with an empty text when there is
    // nothing to list. The buffer must hold cLongMessBorne bytes.
    if (text == nullptr) return 0;
    text[0] = '\0';
    if (ReticuleLCDDiri && Config.ChoixConfigDIRI == 2) return 0;
    if (Config.Valid_Epa_1000 != 0 && ch < NB_PARAM_EPA) {
        char nom[64];
        CALCUL_NOM_PARAM(nom, static_cast<char>(ch), 0, 0);
        std::snprintf(text, cLongMessBorne, "%s", nom);
    } else if (Config.BorneLCD == 1 && Config.BorneNameLCD == 1) {
        CALCUL_NOM_VOIE(text, static_cast<uint8_t>(ch));
    } else {
        CALCUL_NUMERO_VOIE(text, ch);
    }
    return LongMessX(text);
}

int AFF_VLOG_LCD(char draw) {
    // The test on NbVoiesLog also protects the divisions by it below.
    if (ValidVoieLog_LCD != 1 || NbVoiesLog <= 0) return 0;
    const int x = OrigineX();
    // Lane height less a 2-pixel gap: 80 pixels for 8 lanes give (80 - 16) / 8 = 8.
    const int h = (HauteurLog - 2 * NbVoiesLog) / NbVoiesLog;
    int largeur = 0;
    for (int i = 0; i < NbVoiesLog; ++i) {
        char texte[cLongMessBorne];
        if (Config.BorneLCD == 1 && Config.BorneNameLCD == 1)
            TR_NOM_LOG(texte, static_cast<uint8_t>(i));
        else
            std::snprintf(texte, sizeof texte, "%2d", i + 1);
        // Centres the text on its lane. Multiplying i by HauteurLog before dividing spreads the
        // rounding over the lanes instead of letting it add up at the last one.
        const int y = FenetreScroll.Y + DebutLog + h / 2 + i * HauteurLog / NbVoiesLog - Hc() / 2;
        largeur = std::max(largeur, LongMessX(texte));
        if (draw) {
            Ecrire(x, y, texte, VRAI_CCOUL_LOG(static_cast<uint8_t>(i), 1));
            CAL_POS_MESS_IMP(texte, y);
        }
    }
    return largeur;
}

// ---- Name style ----

int AFF_BORNE(int band, char draw) {
    // Lays out one band from left to right: a vertical line, a column of values, then the names of
    // the channels sharing that scale, and again for the next scale. Returns the total width; a
    // band that does not exist has none.
    if (band < 0 || band >= NbEcranLCD) return 0;
    // Labels are only measured while the graph sub-menu forbids them.
    const bool dessiner = draw != 0 && SousMenuGraphique != 7;
    int voies[NB_VOIE], nb = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!VoieMontree(ch) || EcranLCD[ch] != band) continue;
        // In the XY view this input supplies the horizontal axis, so it gets no vertical scale.
        if (PageXY() && ch == static_cast<uint8_t>(Config.EntreeX)) continue;
        voies[nb++] = ch;
    }
    // Marks the channels whose name is already placed under some scale.
    bool fait[NB_VOIE] = {};
    const int top = FenetreScroll.Y + TabEcranLCD[band];
    const int h = HautEcranLCD[band];
    const int n = std::max<int>(NombreIntervalle[band], 1);
    const int debut = OrigineX();
    int off = debut;
    // Each pass takes the first channel not yet placed and settles all those with the same scale.
    // The cap ends the loop even if a scale fails to compare equal to itself, as could happen with
    // limits that are not numbers.
    for (int passe = 0; passe < 100; ++passe) {
        int i0 = -1;
        for (int i = 0; i < nb; ++i)
            if (!fait[i]) {
                i0 = i;
                break;
            }
        if (i0 < 0) break;
        const int ch = voies[i0];
        const uint32_t c = CCOUL(ch);
        if (dessiner) {
            CoulCar = c;
            Ligne_CAIRO(EcranX(off, top), EcranY(off, top), EcranX(off, top + h - 1), EcranY(off, top + h - 1), c,
                        cCairo_ZONE_VECTEUR);
        }
        int large = 0;
        for (int k = 0; k <= n; ++k) {
            char texte[cLongTexteValeur + 8];
            // Here k counts up from the bottom, so an inverted axis reads the value of the
            // opposite division.
            TexteCode(texte, sizeof texte, ch, Config.InversionGraphiqueY == 1 ? n - k : k, n);
            large = std::max(large, LongMessX(texte));
            // Inner labels are centred on their division, while the two ends are moved inside the
            // band. With top 100, h 200, n 4 and 12-pixel characters, k 1 gives 300 - 50 - 6 =
            // 244, k 0 gives 276 and k 4 gives 100.
            int y = top + h - k * h / n - Hc() / 2;
            if (k == 0) y = top + h - 2 * Hc();
            if (k == n) y = top;
            if (dessiner) {
                Ecrire(off + 2, y, texte, c);
                CAL_POS_MESS_IMP(texte, y);
            }
        }
        // The values start 2 pixels after the line, so 4 leaves another 2 before the names.
        off += large + 4;
        // Starting at i0 is enough, since the channels before it are already placed.
        for (int i = i0; i < nb; ++i) {
            if (fait[i] || !MemeEchelle(ch, voies[i])) continue;
            fait[i] = true;
            char nom[40];
            CALCUL_NOMVOIE_TOT(nom, voies[i]);
            if (dessiner) {
                CoulCar = CCOUL(voies[i]);
                CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
                const char sav = TexteSansFond;
                TexteSansFond = 1;
                if (Tourne()) {
                    // The name's box turned with the strip, its text kept readable.
                    CurseurX = static_cast<short>(EcranX(off, top + h / 2 - LongMessX(nom) / 2));
                    CurseurY = static_cast<short>(EcranY(off + Hc(), top));
                    ECR_TEXTE(nom);
                } else {
                    CurseurX = static_cast<short>(off);
                    // AFF_VER writes upwards from the cursor, so starting half the name's length
                    // below the middle centres it on the band.
                    CurseurY = static_cast<short>(top + h / 2 + LongMessX(nom) / 2);
                    AFF_VER(nom);
                }
                TexteSansFond = sav;
                CAL_POS_MESS_IMP(nom, top + h / 2);
            }
            // Advances by one name column whether drawing or not, so that the measured width
            // matches the drawn one.
            off += Hc();
        }
    }
    return off - debut;
}

// ---- Classic style ----

int AFF_BORNE_LCD_7383(char draw, char printing) {
    (void)printing;
    // Stacks every channel's end values at the top and bottom of its band and puts the channel
    // list to their right. Intermediate values appear when all channels of the band agree on scale
    // and unit.
    const int x0 = OrigineX();
    const int hc = Hc();
    int largeurValeurs = 0;
    int largeurListe = 0;
    for (int b = 0; b < NbEcranLCD; ++b) {
        int voies[NB_VOIE], nb = 0;
        for (int ch = 0; ch < NB_VOIE; ++ch)
            if (VoieMontree(ch) && EcranLCD[ch] == b) voies[nb++] = ch;
        if (nb == 0) continue;
        const int n = std::max<int>(NombreIntervalle[b], 1);
        const int top = FenetreScroll.Y + TabEcranLCD[b];
        const int h = HautEcranLCD[b];
        // Set as soon as one channel differs from the first in limits or unit: an intermediate
        // label would then be true for some of the channels only.
        bool mixte = false;
        char unite0[64], unite[64];
        Unite(unite0, sizeof unite0, voies[0]);
        for (int i = 1; i < nb && !mixte; ++i) {
            Unite(unite, sizeof unite, voies[i]);
            if (!MemeEchelle(voies[0], voies[i]) || std::strcmp(unite, unite0) != 0) mixte = true;
        }
        // Here k counts down from the top of the band. With top 100, h 200, n 4 and 12-pixel
        // characters, the labels start at 100 for k 0, 144 for k 1 and 288 for k 4, so the end
        // ones stay inside the band.
        auto rangY = [&](int k) {
            const int y = top + k * h / n;
            if (k == 0) return y;
            return k == n ? y - hc : y - hc / 2;
        };
        for (int i = 0; i < nb; ++i) {
            const int ch = voies[i];
            const uint32_t c = CCOUL(ch);
            // Offset of channel i in the stacks, applied downwards at the top and upwards at the
            // bottom. With 12-pixel characters the third channel sits 22 pixels inwards.
            const int decal = i * (hc - 1);
            for (int k = 0; k <= n; ++k) {
                const bool bout = k == 0 || k == n;
                // When the scale is common, the first channel's intermediate labels stand for the
                // whole band.
                if (!bout && (mixte || i > 0)) continue;
                char valeur[cLongTexteValeur + 8];
                char texte[cLongMessBorne];
                if (bout) {
                    char numero[40];
                    CALCUL_NUMERO_PARAM(numero, ch);
                    TexteCode(valeur, sizeof valeur, ch, RangDepuisLeBas(k, n), n);
                    std::snprintf(texte, sizeof texte, "%s:%s", numero, valeur);
                } else {
                    // This object lives until the end of the branch, so it exists while an
                    // intermediate value is formatted and not for the end labels.
                    ScopeFormatTexte sansUnite(1, 0, 0);
                    TexteCode(valeur, sizeof valeur, ch, RangDepuisLeBas(k, n), n);
                    std::snprintf(texte, sizeof texte, "%s", valeur);
                }
                // Cut to the strip only when drawing. The measuring pass has to see the full text,
                // or the strip could never grow to fit it.
                if (draw && LongueurBorne > 0) FORMAT_LONGUEUR_TEXTE(texte, LongueurBorne - 4);
                largeurValeurs = std::max(largeurValeurs, LongMessX(texte));
                const int y = rangY(k) + (k == 0 ? decal : k == n ? -decal : 0);
                if (draw) {
                    Ecrire(x0, y, texte, c);
                    CAL_POS_MESS_IMP(texte, y);
                }
            }
        }
        if (draw) {
            // The dotted lines bound the two stacks on their inner side. With top 100, h 200,
            // 12-pixel characters and 3 channels they lie at 122 and 278. With one channel the
            // lower one would fall at top + h, hence the limit to the band's last row.
            const int premier = rangY(0) + (nb - 1) * (hc - 1);
            const int dernier = rangY(n) + hc - (nb - 1) * (hc - 1);
            Pointilles(x0 - 2, LongueurBorne, premier);
            Pointilles(x0 - 2, LongueurBorne, std::min(dernier, top + h - 1));
        }
        // The band's channel list, right of the values.
        if (!PageXY() || Config.Valid_Epa_1000 != 0) {
            int y = top + h / 2 - nb * hc / 2;
            for (int i = 0; i < nb; ++i) {
                char texte[cLongMessBorne];
                // The width is taken from the full name, before any cut to the strip.
                largeurListe = std::max(largeurListe, AFFICH_ENTREE(texte, voies[i], draw));
                if (draw && texte[0] != '\0') {
                    if (LongueurBorne > 0) FORMAT_LONGUEUR_TEXTE(texte, LongueurBorne - 4);
                    Ecrire(x0 + largeurValeurs + LongBlanc, y, texte, CCOUL(voies[i]));
                    CAL_POS_MESS_IMP(texte, y);
                }
                y += hc - 1;
            }
        }
    }
    // The blank before the list counts only if some channel has a list text. The logic labels
    // share the strip, so the wider of the two sets its width, and 6 pixels of margin are added.
    int largeur = largeurValeurs + (largeurListe > 0 ? LongBlanc + largeurListe : 0);
    if (!PageXY()) largeur = std::max(largeur, AFF_VLOG_LCD(draw));
    if (draw && DiriVudi != 0) AFF_BORNE_HAUT_SUP_DIRI();
    return largeur + 6;
}

int AFF_BORNE_LCD(char draw, char printing) {
    // These views carry no scale strip, so they report a width of 0.
    if (PageTR_EPA() || VueGabarit() || GraphiqueComplet == 1) return 0;
    Impression = printing;
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceTimeBase);
    if (draw) {
        // The label table is refilled from the start by each drawing pass.
        PtrBorneImpLCD = 0;
        if (VerticScroll == 1)
            RectBorne = {FenetreScroll.X, static_cast<short>(FenetreScroll.Y - LongueurBorne),
                         FenetreScroll.L, LongueurBorne, 0, 0, 0};
        else
            RectBorne = {static_cast<short>(FenetreScroll.X + FenetreScroll.L),
                         static_cast<short>(std::max<int>(FinStatusY, HautTouche)), LongueurBorne,
                         static_cast<short>(FenetreScroll.Y + FenetreScroll.H + 1 -
                                            std::max<int>(FinStatusY, HautTouche)),
                         0, 0, 0};
        // In the XY view the strip is widened up to the menu column, whatever width was measured.
        if (PageXY()) RectBorne.L = static_cast<short>(cDebToucheMenu - RectBorne.X);
        PEINDRE_ZONE_ECRAN(RectBorne, cCairo_ZONE_VECTEUR, static_cast<uint32_t>(Config.CoulFondLCD));
        PEINDRE_ZONE_ECRAN(RectBorne, cCairo_ZONE_TEXTE, 0);
    }
    int largeur = 0;
    if (Config.BorneNameLCD == 1) {
        // The XY view has a single plot area, so at most the first band is labelled.
        const int bandes = PageXY() ? std::min<int>(NbEcranLCD, 1) : NbEcranLCD;
        for (int b = 0; b < bandes; ++b) largeur = std::max(largeur, AFF_BORNE(b, draw));
        if (ValidVoieLog_LCD == 1) largeur = std::max(largeur, AFF_VLOG_LCD(draw) + 6);
    } else {
        largeur = AFF_BORNE_LCD_7383(draw, printing);
    }
    // Long names may not take more than half the screen width away from the chart.
    largeur = std::min(largeur, MaxEcranX / 2);
    if (draw) {
        COPY_ZONE_GRAPHIQUE(RectBorne, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        AFFICH_IMAGE_ZONE(&RectBorne);
    }
    // Callers expect the normal font and the default Cairo context, so both are put back after
    // measuring as well as after drawing.
    CHANGE_POLICE(cPoliceNormale);
    CHANGE_CAIRO(cCairo_0);
    Impression = 0;
    return largeur;
}

// LongueurBorne must already hold the measured width: it sizes the strip and the cut of the texts.
// The width returned here is dropped.
void VRAI_AFF_BORNE() { AFF_BORNE_LCD(1, 0); }

void AJOUT_KEY_GRAPHIQUE() {
    INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
    AFF_TOUS_CONTROLES(&TAB_CONTROLE);
    ContexteIHM.ValiditeControleFenetre = cControleActive;
}

// ---- Time texts ----

void CALCUL_VRAI_TEMPS_HZ(char* text, int code) {
    if (text == nullptr) return;
    // Indexed by code - c1usec, so the entries must follow the order of the time-base codes from
    // c1usec to c1sec, with one entry per code. A code outside that range is shown without a
    // frequency.
    static const char* const Hz[19] = {" (1MHz)",  " (500kHz)", " (200kHz)", " (100kHz)", " (50kHz)",
                                       " (20kHz)", " (10kHz)",  " (5kHz)",   " (2kHz)",   " (1kHz)",
                                       " (500Hz)", " (200Hz)",  " (100Hz)",  " (50Hz)",   " (20Hz)",
                                       " (10Hz)",  " (5Hz)",    " (2Hz)",    " (1Hz)"};
    char t[cLongTexteTemps];
    CALCUL_VRAI_TEMPS(t, CalculTempsBaseDeTemps(code));
    if (code >= c1usec && code <= c1sec)
        std::snprintf(text, cLongTexteTemps, "%.20s%s", t, Hz[code - c1usec]);
    else
        std::snprintf(text, cLongTexteTemps, "%s", t);
}

void CALCUL_TEMPS_EXTERNE(char* text, double value) {
    if (text == nullptr) return;
    // Small counts lose their fraction and are padded to 4 characters, so 12.7 becomes "  12";
    // larger ones switch to the exponent form, so 25000 becomes "2.5E+04".
    if (std::fabs(value) < 10000)
        std::snprintf(text, cLongTexteTemps, "%4d", static_cast<int>(value));
    else
        std::snprintf(text, cLongTexteTemps, "%7.1E", value);
}

void CALCUL_TEMPS_TIME_BASE(char* text, double value) {
    if (text == nullptr) return;
    // A zero SauveEchant means the record has no sampling time, so the value is printed as a plain
    // number instead of a time.
    if (ContexteGraphique.TypeGraphe == cGrapheMem && BlocCourant.SauveEchant == 0.0f)
        CALCUL_TEMPS_EXTERNE(text, value);
    else
        CALCUL_VRAI_TEMPS(text, value);
}

// Adds an offset in seconds, possibly negative, to the date of the current block. Either output
// may be null; the others must hold 32 bytes.
void DATE_ABSOLUE(char* date, char* heure, double seconds) {
    tHorloge h{};
    COPY_DATE_VERS_HORLOGE(&BlocCourant.SauveDate, &h);
    const double ms = (BlocCourant.SauveDate.Millisec > 0 ? BlocCourant.SauveDate.Millisec : 0) +
                      seconds * 1000.0;
    // Rounding down keeps the millisecond remainder positive before the start date. With 250 ms in
    // the date and an offset of -1.5 s, ms is -1250, entier is -2 and the remainder is 750.
    const double entier = std::floor(ms / 1000.0);
    struct tm t = h.tmTR;
    t.tm_isdst = 0;
    // The date goes to seconds and back as if it were UTC, so the carry into minutes, days or
    // years is handled without any time-zone or daylight-saving shift.
    time_t base = timegm(&t);
    base += static_cast<time_t>(entier);
    gmtime_r(&base, &h.tmTR);
    // 65535 tells the formatting that there are no milliseconds to show.
    h.Millisec = Valid_Millisec.load(std::memory_order_relaxed) != 0 ? static_cast<uint16_t>(ms - entier * 1000.0) : 65535;
    char d[sizeof datebuf], tx[sizeof timebuf];
    CALCUL_DATE(&h, tx, d, Config.FormatDate);
    if (date != nullptr) std::snprintf(date, 32, "%.31s", d);
    if (heure != nullptr) std::snprintf(heure, 32, "%.31s", tx);
}

bool AFFICHAGE_POSSIBLE_BDT() {
    if (ContexteGraphique.TypeGraphe != cGrapheMem || VueGabarit()) return false;
    // While this flag is set, the labels depend on AfficherAcquisLente. The relaxed read gives a
    // whole value but orders no other memory access.
    if (__atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) != 0) return AfficherAcquisLente != 0;
    return true;
}

void CAL_M_BDT() {
    char t[cLongTexteTemps];
    CALCUL_VRAI_TEMPS(t, CalculTempsBaseDeTemps(Vrai_Base_De_Temps_Scope));
    std::snprintf(M_BDT, sizeof M_BDT, "%s/div", t);
}

// ---- Time strip ----

void TEXTE_TIMEBASE(char* texte, size_t taille) {
    // An external time base takes precedence over the rest: 1 gives the paper message alone, 2
    // adds the speed. After that comes the sample origin, then the usual time per division.
    if (texte == nullptr || taille == 0) return;
    if (BaseDeTempsExterne == 1) {
        std::snprintf(texte, taille, "%s", POS_MESS(&M_Papier));
    } else if (BaseDeTempsExterne == 2) {
        char vitesse[64] = "";
        CALCUL_VITESSE(Config.VitessePrinc, vitesse, 1);
        std::snprintf(texte, taille, " %s %s", POS_MESS(&M_Papier), vitesse);
    } else if (ContexteGraphique.TypeGraphe == cGrapheMem && !(BDT_Curseur > 0)) {
        // No row time: the window's origin in samples.
        const double origine = static_cast<double>(Longueur_Acquisition) / cMaxFenetre * Origine_Fenetre;
        // A NaN or infinite origin is replaced by 0, because converting it to an integer is
        // undefined.
        std::snprintf(texte, taille, "%1ld", static_cast<long>(std::isfinite(origine) ? origine : 0));
    } else {
        char t[cLongTexteTemps];
        CALCUL_TEMPS_TIME_BASE(t, BDT_Division);
        std::snprintf(texte, taille, "%s/div", t);
    }
}

// Mode 1 writes the time per division in reversed colours at the end of the strip; other modes
// centre it in normal colours. RectTimeBase must be set beforehand. The text stays in the vector
// zone, and the caller does the copy to the screen and restores the font.
void AFF_TIMEBASE_UNIQUE(char mode) {
    // The live analysis page lays its views over the whole page: no time strip under its scope.
    if (VueGabarit() || PageTR_EPA()) return;
    char texte[96];
    TEXTE_TIMEBASE(texte, sizeof texte);
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceTimeBase);
    const int l = LongMessX(texte);
    RELEVE_TEMPS_DIVISION(texte, VerticScroll == 1 ? -1 : mode == 1 ? RectTimeBase.X + RectTimeBase.L - l - 2
                                                                    : FenetreScroll.X + (FenetreScroll.L - l) / 2,
                          l);
    const uint32_t fond = static_cast<uint32_t>(Config.CoulFondLCD);
    const uint32_t retic = static_cast<uint32_t>(Config.CoulReticule);
    if (VerticScroll == 1) {
        CoulCar = mode == 1 ? fond : retic;
        CoulFond = mode == 1 ? retic : fond;
        CurseurX = RectTimeBase.X;
        // The text reads upwards, so the cursor goes at its lower end: a full length below the top
        // in mode 1, half a length below the middle otherwise.
        CurseurY = static_cast<short>(RectTimeBase.Y + (mode == 1 ? l : (RectTimeBase.H + l) / 2));
        AFF_VER(texte);
    } else if (mode == 1) {
        CoulCar = fond;
        CoulFond = retic;
        CurseurX = static_cast<short>(RectTimeBase.X + RectTimeBase.L - l - 2);
        CurseurY = RectTimeBase.Y;
        ECR_TEXTE(texte);
    } else {
        CoulCar = retic;
        CoulFond = fond;
        CurseurX = static_cast<short>(FenetreScroll.X + (FenetreScroll.L - l) / 2);
        CurseurY = RectTimeBase.Y;
        ECR_TEXTE(texte);
    }
    if (ModeMarquage_Bornes()) {
        char mot[96];
        const tMessage* m = Config.ModeAcqui == 0 ? &M_ModDirect
                            : GabaritATester != 0  ? &M_Gabarit
                            : Config.ModeFichier   ? &M_Fichier
                                                   : &M_ModMemoire;
        std::snprintf(mot, sizeof mot, "%s%s", POS_MESS(&M_Mode), POS_MESS(m));
        CoulCar = retic;
        CoulFond = fond;
        CurseurX = RectTimeBase.X;
        CurseurY = RectTimeBase.Y;
        ECR_TEXTE(mot);
    }
}

// Rebuilds the time strip from its background up. Its length includes LongueurBorne, so the scale
// width must be known first.
void AFFICH_TIME_BASE_COMPLET() {
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceTimeBase);
    const int hc = Hc();
    // Absolute time needs a memory chart whose block has a sampling time. It takes two lines, the
    // date above the hour.
    AffAbsolue = (Config.TypeDeTemps == 1 && ContexteGraphique.TypeGraphe == cGrapheMem &&
                  BlocCourant.SauveEchant != 0.0f)
                     ? 1
                     : 0;
    const int lignes = AffAbsolue ? 2 : 1;
    if (VerticScroll == 1)
        RectTimeBase = {static_cast<short>(std::max(FenetreScroll.X - lignes * hc, 0)), FenetreScroll.Y,
                        static_cast<short>(lignes * hc), FenetreScroll.H, 0, 0, 0};
    else
        RectTimeBase = {FenetreScroll.X, static_cast<short>(FenetreScroll.Y + FenetreScroll.H),
                        static_cast<short>(FenetreScroll.L + LongueurBorne),
                        static_cast<short>(lignes * hc), 0, 0, 0};
    PEINDRE_ZONE_ECRAN(RectTimeBase, cCairo_ZONE_VECTEUR, static_cast<uint32_t>(Config.CoulFondLCD));
    NbEtiquettesTemps = 0;
    // Cleared before the early exit below, so a view without labels does not keep those of the
    // previous drawing.
    RELEVE_ETIQUETTES_RAZ();
    // The XY plot has no time axis, and the memory output with no record has no time: no time
    // labels and no time per division under them (without a block the division's span came from
    // the whole memory's sample count, "0 2.0E+07 ...").
    const bool sansEnregistrement = ContexteGraphique.PageGraphique == cPG_Sortie &&
                                    ModeRecuperationFichierREC != 1 && Valid_Bloc == 0;
    if (PageXY() || sansEnregistrement) {
        RELEVE_TEMPS_DIVISION("", 0, 0);
        COPY_ZONE_GRAPHIQUE(RectTimeBase, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        AFFICH_IMAGE_ZONE(&RectTimeBase);
        CHANGE_POLICE(cPoliceNormale);
        CHANGE_CAIRO(cCairo_0);
        return;
    }
    // The time per division ends the strip (AFF_TIMEBASE_UNIQUE): no label is written over it.
    int finEtiquettes = RectTimeBase.X + RectTimeBase.L;
    if (VerticScroll != 1) {
        char bdt[96];
        TEXTE_TIMEBASE(bdt, sizeof bdt);
        // Keeps room for the text, its 2-pixel margin and a 4-pixel gap. A strip ending at 750
        // with an 80-pixel text leaves labels up to 664.
        finEtiquettes -= LongMessX(bdt) + 2 + 4;
    }
    // Both time scales must be positive: BDT_Pixel is a divisor, and a zero division would put
    // every label in the same place.
    if (AFFICHAGE_POSSIBLE_BDT() && BDT_Pixel > 0 && BDT_Division > 0) {
        if (!VALID_FLOAT(SavDebutCompteurDivision)) SavDebutCompteurDivision = 0;
        double debut = SavDebutCompteurDivision;
        if (debut < 0) debut += BDT_Division;
        for (int j = 0; j < 10000; ++j) {
            // Computed from j each time rather than accumulated, so rounding does not drift along
            // the chart. With debut 200, 1000 per division and 20 per pixel, the labels fall at
            // pixels 10, 60 and 110.
            const double t = debut + static_cast<double>(j) * BDT_Division;
            const double pos = t / BDT_Pixel;
            if (pos > NbLigneReticScroll) break;
            char texte[cLongTexteTemps], date[32] = "";
            if (AffAbsolue)
                DATE_ABSOLUE(date, texte, (t - PositionTempsDepart) / 1e6);
            else
                CALCUL_TEMPS_TIME_BASE(texte, t - PositionTempsDepart);
            const int l = LongMessX(texte);
            int x = FenetreScroll.X + static_cast<int>(pos) - l / 2;
            // A label centred on its division may stick out at either end, so it is pushed back
            // into the strip. The inner max keeps the upper bound from falling below the lower one
            // when the text is longer than the strip, which std::clamp requires.
            x = std::clamp(x, static_cast<int>(RectTimeBase.X),
                           std::max<int>(RectTimeBase.X, RectTimeBase.X + RectTimeBase.L - l));
            if (VerticScroll != 1 && x + l > finEtiquettes) continue;
            // Records the division's own pixel as well as the label's final place, since the two
            // differ once the label has been pushed back.
            RELEVE_ETIQUETTE(static_cast<int>(pos), x, l, texte);
            Ecrire(x, RectTimeBase.Y, AffAbsolue ? date : texte, static_cast<uint32_t>(Config.CoulReticule));
            if (AffAbsolue) Ecrire(x, RectTimeBase.Y + hc, texte, static_cast<uint32_t>(Config.CoulReticule));
            ++NbEtiquettesTemps;
        }
    }
    // Comes after the labels, in the room kept free for it, and before the copy that shows the
    // whole strip at once.
    AFF_TIMEBASE_UNIQUE(1);
    CALCUL_SCROLLBAR();
    COPY_ZONE_GRAPHIQUE(RectTimeBase, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFFICH_IMAGE_ZONE(&RectTimeBase);
    CHANGE_POLICE(cPoliceNormale);
    CHANGE_CAIRO(cCairo_0);
}

// Redraws both strips from the current geometry. LongueurBorne must be up to date, as both
// rectangles depend on it.
void AFF_TIMEBASE() {
    if (PageTR_EPA()) return;
    AFFICH_TIME_BASE_COMPLET();
    if (!(PageTR_EPA() && Config.C.ValiditeVisuScope == 0)) VRAI_AFF_BORNE();
}
