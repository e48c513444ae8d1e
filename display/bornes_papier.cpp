// Scale labels and time base on paper. The bitmap and the text table are built on the main
// thread while the head is stopped (or prints another kind of trace) and are complete before
// the release store of TypeTracerEnCours = 5 publishes them; the head tick (fast thread) then
// only copies one row, or ORs one glyph column per entry, per content line. Both are allocated
// once for the life of the program: ending a printout only marks the labels empty.
#include "display/bornes_papier.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "paper/erreur_papier.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/memoire_fenetre.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "display/temps_textes.h"
#include "paper/chaines.h"
#include "paper/ligne_bornee.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"
#include "platform/calllog.h"
#include "power/services.h"
#include "storage/services.h"

// Bit image with one row per content line: dot d is bit d % 32 of word d / 32. Channel scales, XY
// scales and the time base are all drawn into this one buffer, so preparing one of them wipes
// another that is still waiting to be sent.
uint32_t TabBorneBMP[NB_LIGNES_TAB_BORNE][NB_MOT_TETE];
// Selects what BORNES sends: 1 the bitmap, anything else the text table. It is a plain char, so it
// must be set before the release store in LANCER_BORNES makes it visible to the head tick.
char TypeBorneBMP;
// Number of bitmap rows to send for scales; the row index reaching it is what ends the printout.
std::atomic<int> LongueurMaxBorneBMP{0};
std::atomic<int> PtCarBorneBMP{0};
// While 1, POSITION_CURS draws its text in the bitmap instead of storing it in the table.
char TypeCursBorne;
// Pen of the cursor texts: each starts at row PosDepXBmp, PositionYBmp drops by one text height
// after each, and PositionXMax keeps the furthest row reached.
int PosDepXBmp;
int PositionYBmp;
int PositionXMax;
int DebutX_BMP;
int PositionBorneNom;
int LongueurNomMax;
// Handshake from the head tick to the main thread: the row senders set it once nothing is left to
// print, and FIN_BORNES consumes it.
std::atomic<char> DemandeFinTracerBorne{0};

// Null until the first MALLOC_BORNE, then points at the static table for good; it is never freed.
tBorneI* BorneZAV = nullptr;
std::atomic<int> LongueurMaxBorne{0};
// Progress of the text table in BORNES: the character index, and with PtColBorne the glyph column
// from 0 to 15 inside that character.
int PtCarBorne;
int PtColBorne;
// Source of the scale ends used by CALCUL_BORNES_ET_CENTRE to find the zero position.
void (*BornesParametrePapier)(float* min, float* max, char parameter) = CALCUL_MINMAX_EPA;

// Held in dots, while PosXYMin counts bytes of 8 dots; AFF_BORNE_XY multiplies only the latter by
// 8.
uint16_t HauteurXY;
uint8_t PosXYMin;
uint8_t PosXYMax = 250;

namespace {

// The one label table.
tBorneMalloc TableBornes;

constexpr int kLongTexte = 96;   // value and name texts before conversion

bool Inverse() { return Config.InversionGraphiqueY != 0; }

// The upper bound keeps band loops inside the arrays indexed by band, and at least one band is
// always handled.
int NbBandes() { return std::clamp<int>(Config.ReticEcran.NombreDEcran, 1, NB_VOIE); }

// Bands are numbered from 1 in the configuration, so 0 there gives -1, as does a channel out of
// range. Callers must test or clamp the result before indexing.
int BandeDe(int ch) {
    return ch >= 0 && ch < NB_VOIE ? Config.ReticEcran.VoieSpecEcran[ch] - 1 : -1;
}

bool SortieXY() { return Config.SortiePapier == 1; }

// The channels of the paper set in band b (all bands for b < 0), the X channel of an XY output
// left out.
int VoiesBande(int b, int* voies) {
    int n = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!VRAI_TST_B_ONOFF(Config.OnOffPap, ch)) continue;
        if (b >= 0 && BandeDe(ch) != b) continue;
        if (SortieXY() && ch == static_cast<uint8_t>(Config.EntreeX)) continue;
        voies[n++] = ch;
    }
    return n;
}

// Exact comparison on purpose of grouping: channels whose ends differ even slightly each get a
// scale of their own.
bool MemeEchelle(int a, int b) { return MinVoie[a] == MinVoie[b] && MaxVoie[a] == MaxVoie[b]; }

// Value text of a display code without unit, in paper codes; returns its length.
int TexteValeur(char* text, int ch, int code) {
    {
        // The inner block limits the life of this format override to the one value text.
        ScopeFormatTexte sansUnite(0, 1, 0);
        if (Config.Valid_Epa_1000 != 0)
            CAL_VAL_TR_EPA(text, static_cast<char>(ch), code);
        else
            MESSAGE_ENTREE_COMPRESSER(text, static_cast<char>(ch), code);
    }
    text[cLongTexteValeur - 1] = '\0';
    CALCUL_TEXTE_DOS(text);
    return static_cast<int>(std::strlen(text));
}

// Names of the channels of voies[from..n) with the scale of voies[from], across the paper
// centred on dot `centre`, from row `row`; each is then done. Returns the rows used.
int EcrireNoms(const int* voies, int n, int from, bool* fait, int row, int centre) {
    int lignes = 0;
    for (int j = from; j < n; ++j) {
        // Starting at `from` itself, this also names the channel whose scale was just drawn.
        // Marking the others done stops the caller from drawing the same scale again.
        if (fait[j] || !MemeEchelle(voies[from], voies[j])) continue;
        fait[j] = true;
        char nom[cLongNomTotal];
        CALCUL_NOM_TOTAL(nom, static_cast<char>(voies[j]));
        CALCUL_TEXTE_DOS(nom);
        const int l = static_cast<int>(std::strlen(nom));
        // Rotated characters are 16 dots wide, so half the text is l * 8 dots: a 10-character name
        // takes 160 dots and starts 80 before the centre.
        ECR_TEXTE_VER_BMP(row + lignes, centre - l * 8, nom);
        // A rotated glyph is 32 rows deep, hence one name per 32 rows.
        lignes += 32;
    }
    return lignes;
}

// Scales of one channel with n divisions from dot B over H dots (step 3 of a band, and the XY
// plot): a dotted axis, a 4-row tick and a value at every division. Returns the widest text.
int EchelleDivisions(int ch, int row, int B, int H, int n) {
    linever(row + 8, B, B + H, 1);
    int large = 0;
    for (int d = 0; d <= n; ++d) {
        // Codes run from 0 to 65536 over the full scale. With n = 10, division 3 has code 19660,
        // or 45875 when the axis is inverted. n must not be zero.
        const int code = (Inverse() ? n - d : d) * 65536 / n;
        const int point = B + d * H / n;
        linehor(row + 8, row + 11, point);
        char texte[cLongTexteValeur];
        large = std::max(large, TexteValeur(texte, ch, code));
        // A value is 32 dots high. The first starts on the lower end of the axis, the last
        // finishes at the upper end, and the others are centred: a division at dot 320 has its
        // text on dots 304 to 335.
        const int dot = d == 0 ? point : d == n ? point - 32 : point - 16;
        ECR_TEXTE_BMP(row + 16, dot, texte);
    }
    return large;
}

void EffacerBornes() {
    for (tBorneI& b : TableBornes) {
        b.PosBorne = cBorneLibre;
        b.PositionGraphe = 0;
        std::memset(b.MessBorne, 0, sizeof b.MessBorne);
    }
}

int LongueurEntree(const tBorneI& b) { return static_cast<int>(strnlen(b.MessBorne, sizeof b.MessBorne)); }

// Places a label of the text table whose first character is a paper-font symbol.
void PlacerBorne(int entry, int position, unsigned char symbole, const char* text) {
    if (entry < 0 || entry >= NB_BORNES_TEXTE) return;
    // POSITION_CURS stores in the table only while TypeCursBorne is not 1, and it would append if
    // the entry were already in use.
    POSITION_CURS(static_cast<short>(entry), static_cast<uint8_t>(std::clamp(position, 0, 255)), text);
    // Written after the text conversion so that the symbol code goes in untouched; it replaces the
    // leading space that callers put in the text.
    BorneZAV[entry].MessBorne[0] = static_cast<char>(symbole);
}

// The text-table labels of power analysis.
void INIT_BORNES_TEXTE() {
    // Entry c receives the upper label of channel c, entry c + NB_VOIE the lower one and entry c +
    // 192 the zero label. The table must be emptied first because an occupied entry is appended
    // to, not replaced.
    MALLOC_BORNE();
    int premier[NB_VOIE];   // first parameter of each band, -1 none
    std::fill(std::begin(premier), std::end(premier), -1);
    for (int c = 0; c < NB_VOIE; ++c) {
        if (!TST_B_ONOFF(Config.OnOffPap, c)) continue;
        short bas = 0, haut = 0, zero = 0;
        CALCUL_BORNES_ET_CENTRE(static_cast<char>(c), &bas, &haut, &zero);
        // A channel without a band gives -1 here and is handled with band 0.
        const int b = std::clamp(BandeDe(c), 0, 95);
        int posHaut = haut;
        // A position is the last of the four bytes a label covers, so bas + 4 puts the lower label
        // just above the bottom of the band, while haut ends the upper one at its top.
        int posBas = bas + 4;
        if (premier[b] >= 0) {
            // Below and above the first parameter of the band.
            posHaut = BorneZAV[premier[b]].PosBorne - 4;
            posBas = BorneZAV[premier[b] + NB_VOIE].PosBorne + 4;
        } else {
            premier[b] = c;
        }
        char nom[kLongTexte], valeur[cLongTexteValeur], texte[kLongTexte * 2];
        MESS_NUM_PARAM(nom, static_cast<char>(c));
        nom[kLongTexte - 1] = '\0';
        // Code 65536 gives the value at the top of the scale, code 0 below gives the one at the
        // bottom.
        CAL_VAL_TR_EPA(valeur, static_cast<char>(c), 65536);
        std::snprintf(texte, sizeof texte, " %s:%s", nom, valeur);
        PlacerBorne(c, posHaut, 130, texte);
        CAL_VAL_TR_EPA(valeur, static_cast<char>(c), 0);
        std::snprintf(texte, sizeof texte, " %s:%s", nom, valeur);
        PlacerBorne(c + NB_VOIE, posBas, 129, texte);

        // Zero label, only inside the band; one equal to an earlier zero is joined to it.
        const int posZero = zero + 2;
        // With bas = 0 and haut = 100, a zero at 50 gives 52 and is kept. The -1000 returned for a
        // scale without a span fails the first test and gets no label.
        if (posZero <= bas + 1 || posZero > haut) continue;
        bool joint = false;
        // Only entries of lower channels are searched, since those are the ones already placed.
        for (int e = 192; e < c + 192 && !joint; ++e) {
            tBorneI& z = BorneZAV[e];
            if (z.PosBorne != posZero) continue;
            char ajout[kLongTexte + 2];
            std::snprintf(ajout, sizeof ajout, ",%s", nom);
            // This text is appended directly, without POSITION_CURS, so it has to be converted
            // here.
            CALCUL_TEXTE_DOS(ajout);
            const size_t l = strnlen(z.MessBorne, sizeof z.MessBorne);
            std::snprintf(z.MessBorne + l, sizeof z.MessBorne - l, "%s", ajout);
            joint = true;
        }
        if (joint) continue;
        std::snprintf(texte, sizeof texte, " %s", nom);
        PlacerBorne(c + 192, posZero, 132, texte);
    }
    // Removes the padding added by POSITION_CURS before the zero labels are measured; otherwise
    // their trailing blanks would push the neighbouring labels too far.
    LONGUEUR_BORNES();
    // Labels within a millimetre of a zero label move right past it.
    for (int z = 192; z < NB_BORNES_TEXTE; ++z) {
        const tBorneI& zl = BorneZAV[z];
        if (zl.PosBorne == cBorneLibre) continue;
        const int l = LongueurEntree(zl);
        for (int e = 0; e < 192; ++e) {
            tBorneI& b = BorneZAV[e];
            if (b.PosBorne == cBorneLibre) continue;
            // Positions count bytes of 8 dots, so a difference of 1 means the two texts would
            // overprint. The label gets l + 1 blanks in front and begins one character after the
            // zero text.
            if (std::abs(static_cast<int>(b.PosBorne) - static_cast<int>(zl.PosBorne)) <= 1) ShiftChaine(b.MessBorne, l);
        }
    }
    // The shifts lengthened some labels, so the longest length must be measured again.
    LONGUEUR_BORNES();
    TypeBorneBMP = 0;
}

}  // namespace

// ---- Bitmap drawing ----

void INIT_TAB_BORNE() { std::memset(TabBorneBMP, 0, sizeof TabBorneBMP); }

void Pixel_BMP(int row, int dot) {
    // Clipping here lets callers pass positions that fall partly off the bitmap. Dot 0 is refused
    // as well.
    if (row < 0 || row >= NB_LIGNES_BORNE_BMP || dot <= 0 || dot >= NB_POINTS_TETE) return;
    TabBorneBMP[row][dot / 32] |= 1u << (dot % 32);
}

void linever(int row, int dot1, int dot2, char dotted) {
    const int a = std::min(dot1, dot2);
    const int b = std::max(dot1, dot2);
    // Dotted means even dots of the paper line, whatever the starting dot.
    if (dotted != 0) {
        for (int d = std::max(a, 0); d <= std::min(b, NB_POINTS_TETE - 1); ++d)
            if ((d & 1) == 0) Pixel_BMP(row, d);
        return;
    }
    // A solid run: whole words at once (dot 0 is never set, as for a single dot).
    if (row < 0 || row >= NB_LIGNES_BORNE_BMP) return;
    const int lo = std::max(a, 1), hi = std::min(b, NB_POINTS_TETE - 1);
    if (lo > hi) return;
    uint32_t* ligne = TabBorneBMP[row];
    const int wlo = lo / 32, whi = hi / 32;
    // The masks keep only the wanted bits of the end words. For dots 35 to 70, word 1 is filled
    // from bit 3 and word 2 up to bit 6. Bit 31 is a separate case because a shift by 32 is
    // undefined.
    const uint32_t mlo = ~0u << (lo % 32);
    const uint32_t mhi = hi % 32 == 31 ? ~0u : (1u << (hi % 32 + 1)) - 1u;
    if (wlo == whi) {
        ligne[wlo] |= mlo & mhi;
        return;
    }
    ligne[wlo] |= mlo;
    for (int w = wlo + 1; w < whi; ++w) ligne[w] = ~0u;
    ligne[whi] |= mhi;
}

void linehor(int row1, int row2, int dot) {
    const int a = std::max(std::min(row1, row2), 0);
    const int b = std::min(std::max(row1, row2), NB_LIGNES_BORNE_BMP - 1);
    for (int r = a; r <= b; ++r) Pixel_BMP(r, dot);
}

void line_bmp(int row1, int dot1, int row2, int dot2) {
    // Ordering the ends by row makes the divisor of the slope positive; equal rows are handled
    // apart because they would divide by zero.
    if (row2 < row1) {
        std::swap(row1, row2);
        std::swap(dot1, dot2);
    }
    if (row1 == row2) {
        linever(row1, dot1, dot2, 0);
        return;
    }
    // Dot at a row, fixed point x 1000.
    const long long pente = (static_cast<long long>(dot2) - dot1) * 1000 / (row2 - row1);
    // Each row is filled up to the dot of the next one, so a steep line has no gaps. From (0, 0)
    // to row 3, dot 10, the slope is 3333 and rows start at 0, 3, 6 and 9; the last row runs to
    // dot2 itself, which makes up for the truncation.
    auto dotA = [&](int r) { return static_cast<int>(dot1 + pente * (r - row1) / 1000); };
    for (int r = std::max(row1, 0); r <= std::min(row2, NB_LIGNES_BORNE_BMP - 1); ++r)
        linever(r, dotA(r), r < row2 ? dotA(r + 1) : dot2, 0);
}

void ECR_CARAC_BMP(int row, int dot, unsigned char c) {
    for (int i = 0; i < 16; ++i) {
        // Glyph column i becomes row i and its 32 bits lie across the paper, so text reads along
        // the feed direction at 16 rows per character.
        const uint32_t col = COLONNE_POLICE(c, i);
        for (int j = 0; j < 32; ++j)
            if ((col >> j) & 1u) Pixel_BMP(row + i, dot + j);
    }
}

// Returns the row just after the last character drawn, which callers use to measure the text.
// Characters starting past the end of the bitmap are dropped.
int ECR_TEXTE_BMP(int row, int dot, const char* text) {
    if (text == nullptr) return row;
    int k = 0;
    for (; text[k] != '\0' && row + 16 * k < NB_LIGNES_BORNE_BMP; ++k)
        ECR_CARAC_BMP(row + 16 * k, dot, static_cast<unsigned char>(text[k]));
    return row + 16 * k;
}

void ECR_CARAC_VER_BMP(int row, int dot, unsigned char c) {
    for (int i = 0; i < 16; ++i) {
        const uint32_t col = COLONNE_POLICE(c, i);
        // The glyph is turned a quarter: columns advance across the paper and bit 0 lands on the
        // highest row, so the text occupies rows row + 1 to row + 32.
        for (int j = 0; j < 32; ++j)
            if ((col >> j) & 1u) Pixel_BMP(row + 32 - j, dot + i);
    }
}

void ECR_TEXTE_VER_BMP(int row, int dot, const char* text) {
    if (text == nullptr) return;
    for (int k = 0; text[k] != '\0' && dot + 16 * k < NB_POINTS_TETE; ++k)
        ECR_CARAC_VER_BMP(row, dot + 16 * k, static_cast<unsigned char>(text[k]));
}

void ECR_TEXTE_BORNE_BMP(const char* text) {
    const int fin = ECR_TEXTE_BMP(PosDepXBmp, PositionYBmp, text);
    PositionXMax = std::max(PositionXMax, fin);
    PositionYBmp = std::max(0, PositionYBmp - 32);
}

// ---- Builders ----

void CALCUL_NOM_TOTAL(char* dst, char channel) {
    if (dst == nullptr) return;
    const int ch = static_cast<uint8_t>(channel);
    char nom[kLongTexte] = "", unite[kLongTexte] = "";
    if (Config.Valid_Epa_1000 != 0)
        MESS_NUM_PARAM(nom, channel);
    else
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(ch));
    nom[kLongTexte - 1] = '\0';
    CALCUL_UNIT_VOIE(unite, channel);
    // dst must hold cLongNomTotal bytes, since that bound is used whatever the real buffer. The
    // precisions limit the name to 40 characters and the unit to 16, so a long name cannot push
    // the unit out.
    std::snprintf(dst, cLongNomTotal, "%.40s [%.16s]", nom, unite);
}

// Draws one scale for each distinct pair of ends in the band, followed by the names of the
// channels sharing it, and stacks these groups along the paper. A group whose widest value has 5
// characters and which has two names takes 5 * 16 + 16 + 2 * 32 = 160 rows. Returns the total.
int AFF_BORNE_(char band) {
    const int b = static_cast<uint8_t>(band);
    if (b >= NB_VOIE) return 0;
    // The two limits may come in either order; they are in bytes, hence the factor 8 to get dots.
    const int B = std::min(PosEcrMin[b], PosEcrMax[b]) * 8;
    const int T = std::max(PosEcrMin[b], PosEcrMax[b]) * 8;
    const int H = T - B;
    const int M = (B + T) / 2;
    // At least 1, because EchelleDivisions divides by it.
    const int n = std::max<int>(NombreInter[b], 1);
    const bool divisions = Config.TypeReticule == 3 || Config.ReticEcran.TypeEcranLogarithme[b] != 0;
    int voies[NB_VOIE];
    const int nb = VoiesBande(b, voies);
    bool fait[NB_VOIE] = {};
    int off = 0;
    for (int i = 0; i < nb; ++i) {
        if (fait[i]) continue;
        const int ch = voies[i];
        const int row = DebutX_BMP + off;
        int large = 0;
        if (divisions) {
            large = EchelleDivisions(ch, row, B, H, n);
        } else {
            linever(row + 8, B, T, 1);
            // Every 10 mm from the middle, alternately above and below.
            for (int k = 0; k < n + 3; ++k) {
                // With H = 800 the ticks fall at 400, 480, 320, 560, 240 and so on. Steps past the
                // band are clamped to 0 or H, which puts a tick on both ends; repeating one is
                // harmless as pixels are only ORed in.
                const int pas = (k + 1) / 2 * 80;
                const int p = std::clamp(H / 2 + (k % 2 == 1 ? pas : -pas), 0, H);
                // Tick 480 of 800 gives code 39321, or 26215 when inverted. A band without height
                // gives code 0 instead of a division by zero.
                int code = H > 0 ? static_cast<int>(static_cast<long long>(p) * 65536 / H) : 0;
                if (Inverse()) code = 65536 - code;
                linehor(row + 8, row + 15, B + p);
                char texte[cLongTexteValeur];
                const int l = TexteValeur(texte, ch, code);
                // Stays -1 for a tick 20 dots or less from an end without being on it; such a tick
                // keeps its line but gets no value.
                int dot = -1;
                if (p == 0)
                    dot = B;
                else if (p == H)
                    dot = B + p - 32;
                else if (p >= 21 && p < H - 20)
                    dot = B + p - 16;
                if (dot < 0) continue;
                ECR_TEXTE_BMP(row + 16, dot, texte);
                large = std::max(large, l);
            }
            // Band limits are drawn after the values, because they extend as far as the widest
            // one.
            linehor(row, row + 16 + large * 16, B);
            linehor(row, row + 16 + large * 16, T);
        }
        off += large * 16 + 16;
        PositionBorneNom = DebutX_BMP + off;
        off += EcrireNoms(voies, nb, i, fait, DebutX_BMP + off, M);
    }
    return off;
}

int AFF_BORNE_XY(int first_row) {
    DebutX_BMP = first_row;
    int voies[NB_VOIE];
    int nb = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        // Unlike AFF_BORNE_, this takes the channels of all bands together, since they share one
        // plot area.
        if (!VRAI_TST_B_ONOFF(Config.OnOffPap, ch) || ch == static_cast<uint8_t>(Config.EntreeX)) continue;
        if (ch < NB_VOIE_ANALOGIQUE && !TST_B_ONOFF(BlocCourant.OnOffREC, ch)) continue;   // recorded in memory
        voies[nb++] = ch;
    }
    const int B = PosXYMin * 8;
    const int H = HauteurXY;
    bool fait[NB_VOIE] = {};
    int off = 0;
    for (int i = 0; i < nb; ++i) {
        if (fait[i]) continue;
        const int large = EchelleDivisions(voies[i], DebutX_BMP + off, B, H, 10);
        off += large * 16 + 16;
        off += EcrireNoms(voies, nb, i, fait, DebutX_BMP + off, B + H / 2);
    }
    return off;
}

int AFFICHE_NOM_LOGIQUE() {
    if (!VOIES_LOGIQUES_SUR_PAPIER()) return 0;
    int lignes = 0;
    const int n = std::clamp(NbVoiesLog, 0, 32);
    for (int k = 0; k < n; ++k) {
        char nom[32];
        TR_NOM_LOG(nom, static_cast<uint8_t>(k));
        CALCUL_TEXTE_DOS(nom);
        // Limits are in bytes, so 4 * (min + max) is the middle in dots. For 10 and 20 that is
        // 120, and the text starts at 104, half its height lower.
        const int dot = 4 * (PosVoieLogMin[k] + PosVoieLogMax[k]) - 16;
        lignes = std::max(lignes, ECR_TEXTE_BMP(DebutX_BMP, dot, nom) - DebutX_BMP);
    }
    return lignes;
}

void AFFICH_BORNE_TOTAL() {
    int large = 0;
    // Every band starts at the same row, side by side across the paper, so the length is the
    // largest one and not the sum.
    for (int b = 0; b < NbBandes(); ++b) large = std::max(large, AFF_BORNE_(static_cast<char>(b)));
    large += LongueurNomMax;
    large = std::max(large, AFFICHE_NOM_LOGIQUE());
    LongueurMaxBorneBMP.store(large, std::memory_order_relaxed);
}

void AJOUT_CURSEUR_APRES_BORNE() {
    // Cursor texts begin where the scales end, so the scale length must already be known.
    PosDepXBmp = LongueurMaxBorneBMP.load(std::memory_order_relaxed);
    PositionYBmp = 2000;
    PositionXMax = PosDepXBmp;
    // Set only around INIT_BORNE_CURSEUR: left at 1, it would send later table labels to the
    // bitmap.
    TypeCursBorne = 1;
    INIT_BORNE_CURSEUR();
    TypeCursBorne = 0;
    LongueurMaxBorneBMP.store(std::max(PosDepXBmp, PositionXMax), std::memory_order_relaxed);
}

// The order matters: the bitmap and start positions are reset before drawing, cursor texts follow
// the measured scales, and the final length is clamped to the bitmap before the row index and type
// are set for the sender.
void INIT_BORNES_BMP() {
    CAL_HAUT_XY();
    MALLOC_BORNE();
    INIT_TAB_BORNE();
    DebutX_BMP = 0;
    LongueurNomMax = 0;
    AFFICH_BORNE_TOTAL();
    if (ValiditeCurseur != 0) AJOUT_CURSEUR_APRES_BORNE();
    LongueurMaxBorneBMP.store(std::min(LongueurMaxBorneBMP.load(std::memory_order_relaxed), NB_LIGNES_BORNE_BMP - 1),
                              std::memory_order_relaxed);
    PtCarBorneBMP.store(0, std::memory_order_relaxed);
    TypeBorneBMP = 1;
}

// ---- Start and end ----

void INIT_BORNES() {
    // Drops an end request left by an earlier printout, which would make FIN_BORNES stop the new
    // one.
    DemandeFinTracerBorne.store(0, std::memory_order_relaxed);
    if (Config.Valid_Epa_1000 != 0)
        INIT_BORNES_TEXTE();
    else
        INIT_BORNES_BMP();
}

void LANCER_BORNES() {
    VKR_PROBE("LANCER_BORNES");
    // The release store publishes the finished labels to the head tick.
    TypeTracerEnCours.store(5, std::memory_order_release);
    LANCE_TRACER();
}

void FIN_BORNES() {
    // The acquire pairs with the release store in the row senders. Until they ask for the end,
    // repeated calls do nothing.
    if (DemandeFinTracerBorne.load(std::memory_order_acquire) == 0) return;
    DemandeFinTracerBorne.store(0, std::memory_order_relaxed);
    FREE_BORNES();
    AVANCE_PAPIER_FIN_TRACE();
    // With a paper error no feed starts: the printout is over all the same, so the follow-up
    // of the stop is not held back by a scales trace that can no longer end.
    if ((ErreurPapier & 2) != 0 && TypeTracerEnCours.load(std::memory_order_relaxed) == 5)
        TypeTracerEnCours.store(0, std::memory_order_release);
}

// ---- Row senders (head tick) ----

void ECR_BORNES_BMP() {
    // One row is sent per call. The index is checked against the array as well as the length, so a
    // stale value cannot read outside the bitmap.
    const int r = PtCarBorneBMP.load(std::memory_order_relaxed);
    if (r >= LongueurMaxBorneBMP.load(std::memory_order_relaxed) || r < 0 || r >= NB_LIGNES_BORNE_BMP) {
        // Blank lines until the housekeeping ends the printout.
        std::memset(Mot_Tete, 0, sizeof(tPapier));
        DemandeFinTracerBorne.store(1, std::memory_order_release);
        return;
    }
    std::memset(Mot_Texte, 0, sizeof(tPapier));
    std::memcpy(Mot_Tete, TabBorneBMP[r], sizeof(tPapier));
    PtCarBorneBMP.store(r + 1, std::memory_order_relaxed);
}

void BORNES() {
    if (TypeBorneBMP == 1) {
        ECR_BORNES_BMP();
        return;
    }
    if (BorneZAV == nullptr) return;
    // The length counts characters, each taking 16 calls, so a longest label of 10 characters
    // gives 160 lines.
    if (PtCarBorne >= LongueurMaxBorne.load(std::memory_order_relaxed) || PtCarBorne >= cLongMessBorneTexte) {
        std::memset(Mot_Tete, 0, sizeof(tPapier));
        DemandeFinTracerBorne.store(1, std::memory_order_release);
        return;
    }
    std::memset(Mot_Tete, 0, sizeof(tPapier));
    std::memset(Mot_Texte, 0, sizeof(tPapier));
    for (const tBorneI& b : TableBornes) {
        // Positions up to 3 would start the 32 dots at byte 0 or before the line.
        if (b.PosBorne == cBorneLibre || b.PosBorne <= 3) continue;
        // A zero byte up to the current character means this label has already ended, while longer
        // ones go on.
        if (std::memchr(b.MessBorne, 0, static_cast<size_t>(PtCarBorne) + 1) != nullptr) continue;
        const uint32_t col = COLONNE_POLICE(static_cast<uint8_t>(b.MessBorne[PtCarBorne]), PtColBorne);
        // The 32 dots that end at byte PosBorne; bytes past the line are dropped.
        OU_MOT_LIGNE(Mot_Tete, b.PosBorne - 3, col);
    }
    if (++PtColBorne > 15) {
        PtColBorne = 0;
        ++PtCarBorne;
    }
}

void ENVOIE_TEXTE_MEM_BMP() {
    // Neither prints nor advances unless Inc_Point is set, which keeps the bitmap in step with the
    // points.
    if (!Inc_Point) return;
    int r = PtCarBorneBMP.load(std::memory_order_relaxed);
    if (r < 0 || r >= NB_LIGNES_BORNE_BMP) r = 0;
    // ORed in, so whatever the text line already holds stays visible.
    for (int w = 0; w < NB_MOT_TETE; ++w) Mot_Texte[w] |= TabBorneBMP[r][w];
    // Wraps to row 0 at the end of the bitmap; this sender never requests the end of the printout.
    PtCarBorneBMP.store(r + 1 >= NB_LIGNES_BORNE_BMP ? 0 : r + 1, std::memory_order_relaxed);
}

void CALCUL_POINTS_XY() {
    int r = PtCarBorneBMP.load(std::memory_order_relaxed);
    if (r < 0 || r >= NB_LIGNES_BORNE_BMP) r = 0;
    // Replaces the whole head line, so anything to be added to it must come after this call.
    std::memcpy(Mot_Tete, TabBorneBMP[r], sizeof(tPapier));
    PtCarBorneBMP.store(r + 1 >= NB_LIGNES_BORNE_BMP ? 0 : r + 1, std::memory_order_relaxed);
}

// ---- Time base of a memory trace ----

void INIT_BDT_BMP_FT(short rows) {
    MALLOC_BORNE();
    INIT_TAB_BORNE();
    CALCUL_BDT_BMP(rows, 3);
    // Assigned after the drawing, so it replaces dots 0 to 31 of the first row instead of adding
    // to them.
    TabBorneBMP[0][0] = 12;
    PtCarBorneBMP.store(0, std::memory_order_relaxed);
    TypeBorneBMP = 1;
}

void CALCUL_BDT_BMP(short rows, short dot) {
    // Also guards the division by lignes below: zero or negative rows draw nothing.
    const int lignes = std::clamp<int>(rows, 0, NB_LIGNES_BORNE_BMP);
    if (lignes == 0) return;
    // Time per point, and the grid rows printed from the active bank.
    const double r = static_cast<double>(NbLigneReticScroll) * BDT_Pixel / lignes;
    // The bank is read once and kept for the whole build, so the division lines and the grid come
    // from the same bank even if the active one changes meanwhile.
    const int banque = BanqueReticuleActive.load(std::memory_order_acquire);
    const tBanqueReticule& grille = BanquesReticule[banque & 1];
    const auto* centimetre = reinterpret_cast<const uint32_t*>(grille.motif[0]);
    if (r > 0 && BDT_Division > 0) {
        double debut = SavDebutCompteurDivision;
        // A first division before the start of the window is replaced by the next one.
        if (debut < 0) debut += BDT_Division;
        for (int j = 0; j < 10000; ++j) {
            const double t = debut + static_cast<double>(j) * BDT_Division;
            // One row covers two points: with r = 50 us, a division at 10000 us falls on row 100.
            const double pos = t / (2 * r);
            if (pos >= lignes) break;
            const int ligne = static_cast<int>(pos);
            char texte[64] = "", date[64] = "";
            if (AffAbsolue)
                DATE_ABSOLUE(date, texte, (t - PositionTempsDepart) / 1e6);
            else
                CALCUL_TEMPS_TIME_BASE(texte, t - PositionTempsDepart);
            CALCUL_TEXTE_DOS(texte);
            CALCUL_TEXTE_DOS(date);
            if (ligne >= 0 && ligne + 1 < NB_LIGNES_BORNE_BMP)
                for (int w = 0; w < NB_MOT_TETE; ++w) {
                    // Division lines are two rows thick, hence the test on ligne + 1 above.
                    TabBorneBMP[ligne][w] |= centimetre[w];
                    TabBorneBMP[ligne + 1][w] |= centimetre[w];
                }
            const int l = static_cast<int>(std::strlen(texte)) * 16;
            // Text is centred on its division: 8 characters take 128 rows, so at row 1000 it
            // starts at 936. At row 20 it would start at -44 and is moved to 0.
            int depart = ligne - l / 2;
            bool deplace = false;
            if (depart < 0) {
                depart = 0;
                deplace = true;
            } else if (depart + l > lignes) {
                depart = std::max(0, lignes - l);
                deplace = true;
            }
            // A label moved in from either end is still written for relative times but left out
            // for absolute ones. The date goes 32 dots further, beside the time.
            if (!AffAbsolue) {
                ECR_TEXTE_BMP(depart, dot, texte);
            } else if (!deplace) {
                ECR_TEXTE_BMP(depart, dot, texte);
                ECR_TEXTE_BMP(depart, dot + 32, date);
            }
        }
    }
    // Trigger mark, only inside the window.
    const int64_t ecart = BlocCourant.PositionTrigger - VraiDepartTracer;
    if (LongueurTracer > 0 && ecart >= 0) {
        // The window spans 2000 rows here: a trigger 1000 samples into a window of 4000 lands on
        // row 500.
        const long long ligne = ecart * 4000 / LongueurTracer / 2;
        if (ligne >= 0 && ligne < 4000)
            for (int w = 0; w < NB_MOT_TETE; ++w) {
                TabBorneBMP[ligne][w] |= 0xFC00FC00u;
                TabBorneBMP[ligne + 1][w] |= 0xFC00FC00u;
            }
    }
    // The paper grid under the first 4000 rows.
    for (int i = 0; i < 4000; ++i) {
        // Row i uses selector entry i + 1, repeating over the selector length; the last modulo
        // keeps the pattern index inside the bank.
        const int kind = grille.TableauReticulePapier[(i + 1) % LIGNES_SELECTEUR_RETICULE] % NB_MOTIFS_RETICULE;
        const auto* motif = reinterpret_cast<const uint32_t*>(grille.motif[kind]);
        for (int w = 0; w < NB_MOT_TETE; ++w) TabBorneBMP[i][w] |= motif[w];
    }
}

// ---- Label table ----

void MALLOC_BORNE() {
    // Nothing is allocated: the static table is attached, then emptied and rewound to the first
    // column. It must not run while the head is printing labels.
    BorneZAV = TableBornes;
    EffacerBornes();
    LongueurMaxBorne.store(0, std::memory_order_relaxed);
    PtCarBorne = 0;
    PtColBorne = 0;
}

void FREE_BORNES() {
    if (BorneZAV == nullptr) return;
    // With the length at zero, BORNES goes straight to its end branch. The pointer stays valid, so
    // a tick arriving now still reads existing memory.
    LongueurMaxBorne.store(0, std::memory_order_relaxed);
    for (tBorneI& b : TableBornes) b.PosBorne = cBorneLibre;
}

void POSITION_CURS(short entry, uint8_t position, const char* text) {
    if (text == nullptr) return;
    char t[cLongMessBorneTexte];
    // Padding to 24 characters puts texts appended to the same entry in fixed columns: after a
    // short first text, the second begins at character 24.
    std::snprintf(t, sizeof t, "%-24s", text);
    CALCUL_TEXTE_DOS(t);
    if (TypeCursBorne == 1) {
        ECR_TEXTE_BORNE_BMP(t);
        return;
    }
    if (BorneZAV == nullptr || entry < 0 || entry >= NB_BORNES_TEXTE) return;
    tBorneI& b = BorneZAV[entry];
    // The first text fixes the position of the entry; later ones are appended and their position
    // is ignored. What does not fit is cut.
    if (b.PosBorne == cBorneLibre) {
        b.PosBorne = position;
        std::snprintf(b.MessBorne, sizeof b.MessBorne, "%s", t);
    } else {
        const size_t l = strnlen(b.MessBorne, sizeof b.MessBorne);
        if (l + 1 < sizeof b.MessBorne) std::snprintf(b.MessBorne + l, sizeof b.MessBorne - l, "%s", t);
    }
}

void LONGUEUR_BORNES() {
    if (BorneZAV == nullptr) return;
    int longest = 0;
    for (tBorneI& b : TableBornes) {
        if (b.PosBorne == cBorneLibre) continue;
        // Trailing blanks are trimmed so that padding does not lengthen the printout, but one
        // character is kept.
        int l = LongueurEntree(b);
        while (l > 1 && b.MessBorne[l - 1] == ' ') b.MessBorne[--l] = '\0';
        longest = std::max(longest, l);
    }
    LongueurMaxBorne.store(longest, std::memory_order_relaxed);
}

void ShiftChaine(char* text, int n) {
    if (text == nullptr || n < 0) return;
    // One blank more than n leaves a gap after the neighbouring text. With n = 3, "AB" becomes
    // four blanks and "AB". The buffer must hold cLongMessBorneTexte bytes; text pushed past its
    // end is lost.
    const int decal = std::min(n + 1, cLongMessBorneTexte - 1);
    const int l = static_cast<int>(strnlen(text, cLongMessBorneTexte - 1));
    const int garde = std::min(l, cLongMessBorneTexte - 1 - decal);
    // The ranges overlap, hence memmove, and it must run before the blanks overwrite the start of
    // the text.
    std::memmove(text + decal, text, static_cast<size_t>(garde));
    std::memset(text, ' ', static_cast<size_t>(decal));
    text[decal + garde] = '\0';
}

// Returns the band height in bytes of 8 dots and its lower edge in *low; both are 0 for a channel
// without a band.
int CALCUL_TAILLE_ECRAN(char channel, short* low) {
    const int b = BandeDe(static_cast<uint8_t>(channel));
    if (b < 0 || b >= NB_VOIE) {
        if (low) *low = 0;
        return 0;
    }
    const int bas = std::min(PosEcrMin[b], PosEcrMax[b]);
    const int haut = std::max(PosEcrMin[b], PosEcrMax[b]);
    if (low) *low = static_cast<short>(bas);
    return haut - bas;
}

void CALCUL_BORNES_ET_CENTRE(char channel, short* low, short* high, short* zero) {
    short bas = 0;
    int hauteur = CALCUL_TAILLE_ECRAN(channel, &bas);
    if (SortieXY() && Config.ModeAcqui != 0) {
        // For an XY output with this mode set, the band position is ignored and the height is
        // fixed at 100.
        bas = 0;
        hauteur = 100;
    }
    float mini = 0, maxi = 0;
    BornesParametrePapier(&mini, &maxi, channel);
    if (low) *low = bas;
    if (high) *high = static_cast<short>(bas + hauteur);
    if (zero == nullptr) return;
    // No zero without a span; a zero far outside the band is marked outside it.
    if (!(maxi > mini) && !(maxi < mini)) {
        *zero = -1000;
        return;
    }
    // Linear position of value 0: with bas = 20, hauteur = 100 and a scale from -5 to 15, it is 20
    // + 100 * 5 / 20 = 45. The clamp that follows keeps the conversion to short in range when the
    // span is tiny.
    const double z = bas - static_cast<double>(hauteur) * mini / (static_cast<double>(maxi) - mini);
    *zero = static_cast<short>(std::clamp(z, -1000.0, 1000.0));
}
