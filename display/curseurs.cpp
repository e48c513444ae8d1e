// Measurement cursors: state, lines, the readout panel, values under the cursors, searches,
// pointer and step-key moves. Main thread. The lines and the panel are laid on the composed
// image (zone 1) when a rectangle is presented (ECR_ZONE_CURSEUR); the pixels they cover are
// kept and put back before the next laying, unless the chart drew over them meanwhile.
#include "acquisition/etat_partage.h"
#include "display/curseurs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "ui/souris.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/option_vars.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes_papier.h"
#include "display/couleurs_voie.h"
#include "display/fft_fenetre.h"
#include "display/graphe_page.h"
#include "ui/boites.h"
#include "display/curseurs_menu.h"
#include "display/curseur_temps.h"
#include "display/memoire_vue.h"
#include "display/releve_graphe.h"
#include "display/reticule.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "display/temps_textes.h"
#include "display/zoom.h"
#include "paper/nom_voie.h"
#include "paper/services.h"
#include "platform/calllog.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/touche.h"
#include "ui/zones.h"

char TypeCurseur = 0;
char NumeroCurseur = 0;
char CurseurVoltValid = 0;
char AvecCurseurSupplementaire = 0;
char AffCurseurTotal = 0;
char ChangementCurseurXY = 0;
tRectangle RectCurseurV1_V2;
int PosPremEntree = 0;
int NbLigneCurseurPossible = 0;
int NbLigneCurseur = 0;
int NbVoieCurseurListees = 0;
int LongRectCNom, LongRectC1, LongRectC2, LongRectCDelta;
double Val1Curs, Val2Curs;
char TexteCurseurImprimante[cNbTexteCurseurImprimante][256];
int NbTexteCurseurImprimante = 0;

namespace {

// ---- Overlay on the composed image ----

// Pixels of zone 1 covered by the last laying: index, the pixel before, the pixel laid.
struct tPixelPose {
    long Index;
    uint32_t Avant;
    uint32_t Pose;
};
std::vector<tPixelPose> PixelsPoses;

uint32_t* Image() { return ImageCairo[cCairo_ZONE_GRAPHIQUE]; }

void Poser(int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= MaxEcranX || y >= MaxEcranY || Image() == nullptr) return;
    const long i = static_cast<long>(y) * (Stride / 4) + x;
    PixelsPoses.push_back({i, Image()[i], c});
    Image()[i] = c;
}

// Puts back what the last laying covered, where nothing was drawn over it since.
void Retirer() {
    if (Image() == nullptr) {
        PixelsPoses.clear();
        return;
    }
    FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
    for (auto it = PixelsPoses.rbegin(); it != PixelsPoses.rend(); ++it)
        if (Image()[it->Index] == it->Pose) Image()[it->Index] = it->Avant;
    PixelsPoses.clear();
    DIRTY_ZONE(cCairo_ZONE_GRAPHIQUE, 0, 0, MaxEcranX, MaxEcranY);
}

// Areas of the cursor zone holding the chart's cursor texts (laid with the panel).
std::vector<tRectangle> RectsTextes;

// A cursor-zone pixel of opacity a (1-254) over the chart's pixel d.
uint32_t Melange(uint32_t p, uint32_t d) {
    const uint32_t a = p >> 24;
    uint32_t c = 0xFF000000u;
    for (int s = 0; s < 24; s += 8)
        c |= ((((p >> s) & 0xFF) * a + ((d >> s) & 0xFF) * (255 - a)) / 255) << s;
    return c;
}

// Copies the drawn pixels of a rectangle of the cursor zone onto the composed image; a
// translucent one (a value text's background) is blended with the chart under it: laid opaque,
// the graticule-coloured background hid a text in the same colour (channel 1's white on white).
void PoserZoneCurseur(const tRectangle& r) {
    const uint32_t* src = ImageCairo[cCairo_ZONE_CURSEUR];
    if (src == nullptr || Image() == nullptr) return;
    for (int y = r.Y; y < r.Y + r.H; ++y)
        for (int x = r.X; x < r.X + r.L; ++x) {
            if (x < 0 || y < 0 || x >= MaxEcranX || y >= MaxEcranY) continue;
            const long i = static_cast<long>(y) * (Stride / 4) + x;
            const uint32_t p = src[i];
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            Poser(x, y, a == 0xFF ? p : Melange(p, Image()[i]));
        }
}

int Hauteur() { return FenetreScroll.H > 0 ? FenetreScroll.H : 1; }
int Largeur() { return FenetreScroll.L > 0 ? FenetreScroll.L : 1; }

int VoieCourante() { return std::clamp<int>(static_cast<uint8_t>(Param_Courante), 0, 95); }

bool SurXY() { return Config.ModeVisuLCD == cVisuXY; }

// Value cursors drawn as vertical lines: the vertical chart's, and on the XY plot the X channel's
// (it runs across the plot).
bool ValeurEnTravers() { return SurXY() ? ChangementCurseurXY == 1 : VerticScroll == 1; }

uint16_t MaxTemps() { return NbLigneReticScroll; }
// On the XY plot the value entries are pixels of the plot's height, also across it.
uint16_t MaxValeur() {
    return static_cast<uint16_t>(!SurXY() && VerticScroll == 1 ? Largeur() : Hauteur());
}

// Share of the chart the logic strip takes, in per cent: its height over the whole paper
// graticule's, as the strip is laid (across the width on the vertical chart), free of the
// rounding of its pixel size.
int PartLogique() {
    if (ValidVoieLog_LCD == 0) return 0;
    const uint32_t total = HautReticPapierTotalmm != 0 ? HautReticPapierTotalmm : 10000;
    return static_cast<int>(std::min<uint32_t>(100, Config.HautVoieLogique * 100u / total));
}

// ---- Values under a cursor ----

// Row of the display table under time cursor `which` (0 or 1); -1 when not yet written.
int LigneSousCurseur(int which) {
    const int l = VraiLongueurCyc != 0 ? VraiLongueurCyc : cLongueurCyc;
    const int c = static_cast<int>(static_cast<int64_t>(l) * CursRetX[which & 1] / std::max<int>(MaxTemps(), 1));
    int r = c;
    if (ContexteGraphique.TypeGraphe != cGrapheMem) {
        const int p = PointeurCyclique.load(std::memory_order_relaxed);
        if (p < l - 1 && DepassementCyclique.load(std::memory_order_relaxed) == 0) {
            r = c + p - l;
            if (r < 0) return -1;
        }
    }
    return std::min(r, l - 1);
}

char ModeConversion() {
    return ContexteGraphique.TypeGraphe == cGrapheMem || ContexteGraphique.FreezeEcran != 0 ? 1 : 0;
}

// Channels listed by the readout: the power-analysis parameters in force, else the current
// screen page's set less the analogue channels the block did not record.
tOn_Off_7381_1 VoiesListees() {
    tOn_Off_7381_1 set = CALCUL_VRAI_ONOFF_LCD();
    if (ContexteGraphique.TypeGraphe == cGrapheMem && Config.Valid_Epa_1000 == 0)
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
            if (!TST_B_ONOFF(BlocCourant.OnOffREC, ch)) ENLEVE_ONOFF(&set, ch);
    return set;
}

// A measured power-analysis parameter of the listed set (the plain inputs and the logic word
// among the parameters keep their channel's texts).
bool ParametreMesure(int ch) {
    if (Config.Valid_Epa_1000 != 1 || ContexteGraphique.PageGraphique == cPG_TR || ch >= NB_PARAM_EPA) return false;
    const uint32_t genre = BitValeur[ch].GrandeurEPA();
    return genre != 7 && genre != 8;
}

// Text of parameter k's signed code: the code times the parameter's step (the recorded block's on
// a memory chart); *code gets the value's place in the parameter's span, 0..65535.
void TexteParametre(char* dst, int k, uint16_t mot, int* code) {
    const bool memoire = ContexteGraphique.TypeGraphe == cGrapheMem;
    const tBlocEPAParam& b = BlocEPACourant.Param[k];
    const float pas = memoire && b.Coef_Ep_Mem != 0.0f ? b.Coef_Ep_Mem : Coef_Epa[k];
    float bas = ValMinEpa[k], haut = ValMaxEpa[k];
    if (memoire && b.ValMaxEp_Mem != b.ValMinEp_Mem) {
        bas = b.ValMinEp_Mem;
        haut = b.ValMaxEp_Mem;
    }
    const double v = static_cast<int16_t>(mot) * static_cast<double>(pas);
    if (code != nullptr) {
        const double place = haut != bas ? (v - bas) * 65535.0 / (static_cast<double>(haut) - bas) : 0.0;
        *code = static_cast<int>(std::clamp(place, 0.0, 65535.0));
    }
    char t[48] = {};
    MESSAGE_INS_EPA(t, static_cast<char>(k), static_cast<float>(v), 0);
    t[sizeof t - 1] = '\0';
    std::snprintf(dst, 96, "=%s", t);
}

// Value text of channel ch in row r ('=', '>' or '<' then the value); the display code in *code.
void TexteValeur(char* dst, int ch, int r, int* code) {
    uint16_t ligne[cNbMotCyc];
    for (int w = 0; w < cNbMotCyc; ++w) ligne[w] = LIRE_MOT_CYC(TabCyclique, r, w);
    if (ParametreMesure(ch)) {
        TexteParametre(dst, ch, ligne[ch], code);
        return;
    }
    int d;
    if (ch < NB_VOIE_ANALOGIQUE) {
        d = CALC_CONS_DMODE(static_cast<char>(ch), ligne[ch], ModeConversion());
    } else {
        CAL_VALFONC_ALL(ligne);
        d = ligne[std::min(ch, cNbMotCyc - 1)];
    }
    if (code != nullptr) *code = d;
    MESSAGE_ENTREE_APRES_ETAL_BORNER(dst, static_cast<char>(ch), d);
}

// ---- Lines ----

void LigneVerticale(int x, int y0, int y1, bool plein, uint32_t c) {
    for (int y = y0; y < y1; ++y)
        if (plein || ((y - y0) & 15) < 8) Poser(x, y, c);
}

void LigneHorizontale(int y, int x0, int x1, bool plein, uint32_t c) {
    for (int x = x0; x < x1; ++x)
        if (plein || ((x - x0) & 15) < 8) Poser(x, y, c);
}

bool CurseursMontres() {
    return ValiditeCurseur != cCurseur_Sans && ContexteIHM.TypeIHM == cIHMGraphique &&
           (GraphiqueComplet == 0 || TypeCurseur == 1);
}

}  // namespace

// ---- Drawing ----

bool Valid_Aff_Curseur() { return CurseursMontres(); }

int C_C_V(int cursor) {
    const int i = cursor & 1;
    if (VerticScroll == 1) return FenetreScroll.Y + Hauteur() - CursRetX[i];
    return FenetreScroll.X + CursRetX[i];
}

int C_C_H(int cursor) {
    const int i = cursor & 1;
    const int ch = VoieCourante();
    if (SurXY())
        return ChangementCurseurXY == 1 ? FenetreScroll.X + CursRetY[i] * Largeur() / Hauteur()
                                        : FenetreScroll.Y + CursRetY[i];
    const int haut = HautEcranLCD[ch] > 0 ? HautEcranLCD[ch] : Hauteur();
    if (VerticScroll == 1) return FenetreScroll.X + TabEcranLCD[ch] + CursRetY[i] * haut / Largeur();
    return FenetreScroll.Y + TabEcranLCD[ch] + CursRetY[i] * haut / Hauteur();
}

void CURSEUR_ON(char cursor, char solid, char /*width*/) {
    const int k = cursor & 3;
    const int type = k >= 2 ? 1 : 0;
    if (type != TypeCurseur && (AffCurseurTotal == 0 || SurXY())) return;
    const uint32_t c = static_cast<uint32_t>(Config.CoulCurseur) | 0xFF000000u;
    const tRectangle& f = FenetreScroll;
    const bool plein = solid != 0;
    const bool verticale = type == 0 ? VerticScroll != 1 : ValeurEnTravers();
    if (type == 0) {
        const int p = C_C_V(k);
        if (verticale)
            LigneVerticale(p, f.Y, f.Y + f.H, plein, c);
        else
            LigneHorizontale(p, f.X, f.X + f.L, plein, c);
    } else {
        const int p = C_C_H(k);
        if (verticale)
            LigneVerticale(p, f.Y, f.Y + f.H, plein, c);
        else
            LigneHorizontale(p, f.X, f.X + f.L, plein, c);
    }
}

void TRACE_CURSEUR_FT(char solid) {
    const int actif = CurseurActif & 3;
    if (solid == 0) {
        for (int k = 0; k < 4; ++k) {
            if (k == actif) continue;
            const bool temps = k < 2;
            if (temps && CurseurTempsValid == 0) continue;
            if (!temps && CurseurVoltValid == 0) continue;
            CURSEUR_ON(static_cast<char>(k), 0, 1);
        }
    }
    CURSEUR_ON(static_cast<char>(actif), 1, 1);
}

void AFF_CURSEUR_VECTEUR() {
    TypeCurseur = 1;
    CurseurVoltValid = 1;
    if (CurseurActif < 2) CurseurActif = static_cast<char>(NumeroCurseur + 2);
    ChangementCurseurXY = static_cast<uint8_t>(Param_Courante) == static_cast<uint8_t>(Config.EntreeX) ? 1 : 0;
    TRACE_CURSEUR_FT(0);
}

void ECR_ZONE_CURSEUR() {
    VKR_PROBE("ECR_ZONE_CURSEUR");   // noted for the checks of the screen composition
    Retirer();
    if (!CurseursMontres()) return;
    if (SurXY())
        AFF_CURSEUR_VECTEUR();
    else
        TRACE_CURSEUR_FT(0);
    // The readout panel over the lines, when the time pair is on (not on the XY plot).
    FLUSH_ZONE(cCairo_ZONE_CURSEUR);
    for (const tRectangle& r : RectsTextes) PoserZoneCurseur(r);
    if (CurseurTempsValid != 0 && !SurXY() && RectCurseurV1_V2.H > 0) PoserZoneCurseur(RectCurseurV1_V2);
    DIRTY_ZONE(cCairo_ZONE_GRAPHIQUE, 0, 0, MaxEcranX, MaxEcranY);
}

void AFF_CURSEUR_GRAPHE() {
    if (!CurseursMontres()) return;
    AFF_CURS_GRA();
}

// The spectrum window goes below a readout panel that appeared or grew: the chart is drawn
// again under its old place (laid there, it stayed as a second window's top strip).
static void RedessinerSousFFT() {
    static bool dedans = false;
    if (dedans || !FFT_A_DEPLACER()) return;
    dedans = true;
    AFF_ECRAN_TOTAL();
    dedans = false;
}

void AFF_CURS_GRA() {
    BORNER_CURSEURS();
    INIT_RECTANGLE_DES_CURSEURS();
    AFF_RECTANGLE_V1_V2();
    AFFICHE_VALEUR_CURSEUR_X(cCairo_ZONE_CURSEUR);
    AFFICHE_VALEUR_VOLT(cCairo_ZONE_CURSEUR);
    RedessinerSousFFT();
    REAFFICH_FENETRE_SCROLL();
}

void AFF_NEW_CURS() {
    BORNER_CURSEURS();
    INIT_RECTANGLE_DES_CURSEURS();
    AFF_RECTANGLE_V1_V2();
    AFFICHE_VALEUR_CURSEUR_X(cCairo_ZONE_CURSEUR);
    AFFICHE_VALEUR_VOLT(cCairo_ZONE_CURSEUR);
    RedessinerSousFFT();
    if (ValiditeCurseur != cCurseur_Sans) POSITION_CURSEUR();
    // Presenting the chart lays the lines (or takes them away when cursors are off).
    REAFFICH_FENETRE_SCROLL();
    if (RectCurseurV1_V2.H > 0) AFFICH_IMAGE_ZONE(&RectCurseurV1_V2);
}

void BORNER_CURSEURS() {
    for (int i = 0; i < 2; ++i) {
        if (CursRetX[i] > MaxTemps()) CursRetX[i] = MaxTemps();
        if (CursRetY[i] > MaxValeur()) CursRetY[i] = MaxValeur();
    }
}

// ---- Readout panel ----

void TEST_FENETRE_INTERNE(tRectangle* rect, tFenetreInterne* pos) {
    if (rect == nullptr || pos == nullptr) return;
    int x = pos->X, y = pos->Y;
    const int droite = std::min<int>(MaxEcranX, FenetreScroll.X + FenetreScroll.L - 32);
    if (x + rect->L > droite) x = droite - rect->L;
    // Above the chart's bottom: lower, it hid the time strip's labels under its rows.
    const int bas = std::min<int>(MaxEcranY, FenetreScroll.Y + FenetreScroll.H);
    if (y + rect->H > bas) y = bas - rect->H;
    if (x < 0) x = 0;
    // Below the chart's first text line (the top band's name and values, written from the
    // chart's top left): a panel over it made one text of both ("VVoie A 1"), and one higher
    // ran over the status line and under the base bar's buttons.
    const int haut = FenetreScroll.Y + HauteurPolice(cPoliceNormale);
    if (y < haut) y = haut;
    rect->X = static_cast<short>(x);
    rect->Y = static_cast<short>(y);
    pos->X = static_cast<short>(x);
    pos->Y = static_cast<short>(y);
}

void INIT_RECTANGLE_DES_CURSEURS() {
    // The cursor zone is redrawn whole: panel and texts.
    PEINDRE_ZONE_ECRAN(FenetreTotal, cCairo_ZONE_CURSEUR, 0);
    RectsTextes.clear();
    RectCurseurV1_V2.H = 0;
    RectCurseurV1_V2.L = 0;
    if (ValiditeCurseur == cCurseur_Sans || CurseurTempsValid == 0 || SurXY()) return;
    const int zone = Cairo_Courant;
    CHANGE_CAIRO(cCairo_ZONE_CURSEUR);
    const int police = std::clamp<int>(ConfBase.FenetreCurseurV.Font, 10, 30);
    CHANGE_POLICE(police);
    const tOn_Off_7381_1 set = VoiesListees();
    // The name column holds the logic channels' title and its colon in the language shown.
    char titre[80];
    std::snprintf(titre, sizeof titre, "%s:", POS_MESS(&M_VoiesLogiques));
    int nom = LongMessX(titre);
    int valeur = LongMessX(" =-2.1234 MM");
    int n = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!VRAI_TST_B_ONOFF(set, ch)) continue;
        ++n;
        char t[64];
        CALCUL_NOM_VOIE(t, static_cast<uint8_t>(ch));
        nom = std::max(nom, LongMessX(t));
        char u[32] = "";
        CALCUL_UNIT_VOIE(u, static_cast<char>(ch));
        char v[96];
        std::snprintf(v, sizeof v, " =-2.1234  %.30s", u);
        valeur = std::max(valeur, LongMessX(v));
    }
    // The logic row's cursor columns hold one digit a bit and a blank after each group of four.
    if (TST_B_ONOFF(set, VOIE_LOGIQUE) && ValidVoieLog_LCD != 0) {
        const int bits = std::clamp<int>(NbVoiesLog, 1, 16);
        valeur = std::max(valeur, LongMessX("0") * (bits + 1 + (bits + 1) / 4));
    }
    LongRectCNom = nom + 4;
    LongRectC1 = LongRectC2 = LongRectCDelta = valeur;
    const int maxLignes = std::clamp<int>(ConfBase.NombreVoieCurseurMax, 3, 16);
    NbLigneCurseurPossible = maxLignes;
    NbLigneCurseur = std::min(n, maxLignes);
    NbVoieCurseurListees = n;
    if (n <= maxLignes) PosPremEntree = 0;
    int lignes = NbLigneCurseur + (ContexteGraphique.TypeGraphe == cGrapheMem ? 1 : 0);
    if (TST_B_ONOFF(set, VOIE_LOGIQUE) && ValidVoieLog_LCD != 0) ++lignes;
    if (lignes < 1) lignes = 1;
    RectCurseurV1_V2.L = static_cast<short>(LongRectCNom + 3 * valeur);
    RectCurseurV1_V2.H = static_cast<short>(lignes * HauteurCarac + HauteurCarac / 4);
    TEST_FENETRE_INTERNE(&RectCurseurV1_V2, &ConfBase.FenetreCurseurV);
    CHANGE_CAIRO(zone);
}

// The fixed characters are counted on the row text "| " + value text: the sign and the whole
// part sit from its fourth character. The unit after the difference is the one that follows
// cursor 2's number, prefix included, so that "mV" values do not read as volts.
void COLONNES_CURSEUR(const char* t1, const char* t2, const char* manque, char* c1, char* c2, char* delta,
                      size_t n) {
    std::snprintf(c1, n, "| %.60s", t1 != nullptr ? t1 : manque);
    std::snprintf(c2, n, "| %.60s", t2 != nullptr ? t2 : manque);
    if (n > 0) delta[0] = '\0';
    for (char* c : {t1 != nullptr ? c1 : nullptr, t2 != nullptr ? c2 : nullptr})
        for (size_t k = 2; c != nullptr && k < 9 && k < n && c[k] != '\0'; ++k)
            if (c[k] == ' ') c[k] = '0';
    if (t1 == nullptr || t2 == nullptr) return;
    char* fin1 = nullptr;
    char* fin2 = nullptr;
    Val1Curs = std::strlen(c1) > 3 ? std::strtod(c1 + 3, &fin1) : 0.0;
    Val2Curs = std::strlen(c2) > 3 ? std::strtod(c2 + 3, &fin2) : 0.0;
    const char* unite = fin2 != nullptr && fin2 != c2 + 3 ? fin2 : "";
    while (*unite == ' ') ++unite;
    std::snprintf(delta, n, "| %5.3f%.40s", Val1Curs - Val2Curs, unite);
}

void AFF_RECTANGLE_V1_V2() {
    if (RectCurseurV1_V2.H <= 0) return;
    const int zone = Cairo_Courant;
    CHANGE_CAIRO(cCairo_ZONE_CURSEUR);
    CHANGE_POLICE(std::clamp<int>(ConfBase.FenetreCurseurV.Font, 10, 30));
    const tRectangle& r = RectCurseurV1_V2;
    const uint32_t bord = CHANGER_TRANS(static_cast<uint32_t>(Config.CoulReticule), -ConfBase.FenetreCurseurV.Opaque);
    RECTANGLE_BORD_ROND(r.X, r.Y, r.L, r.H, 2, static_cast<uint32_t>(Config.CoulFondLCD), bord);
    const char sans = TexteSansFond;
    TexteSansFond = 1;
    int y = r.Y;
    const int xc1 = r.X + LongRectCNom, xc2 = xc1 + LongRectC1, xd = xc2 + LongRectC2;
    auto Ecrire = [](int x, int yy, const char* t, uint32_t c) {
        CurseurX = static_cast<short>(x);
        CurseurY = static_cast<short>(yy);
        CoulCar = c;
        ECR_TEXTE(t);
    };
    const uint32_t coulTexte = static_cast<uint32_t>(Config.CoulReticule);
    RELEVE_CURSEURS_RAZ();
    if (ContexteGraphique.TypeGraphe == cGrapheMem) {
        for (int i = 0; i < 2; ++i) {
            char t[cLongTexteTemps];
            CALCUL_CURS_TRIGGER(t, static_cast<char>(i));
            // The seconds unit of a time text starts with a blank: joined to its number first,
            // so that the cut at the first blank keeps it.
            char* unite = std::strstr(t, " s");
            if (unite != nullptr && unite > t && std::isdigit(static_cast<unsigned char>(unite[-1])) != 0)
                std::memmove(unite, unite + 1, std::strlen(unite));
            char* blanc = std::strchr(t, ' ');
            if (blanc != nullptr) *blanc = '\0';
            Ecrire(i == 0 ? xc1 : xc2, y, std::strlen(t) > 3 ? t + 3 : t, coulTexte);
            RELEVE_TEMPS_CURSEUR(i, std::strlen(t) > 3 ? t + 3 : t);
        }
        y += HauteurCarac;
    }
    const tOn_Off_7381_1 set = VoiesListees();
    const int r1 = LigneSousCurseur(0), r2 = LigneSousCurseur(1);
    const bool calcul = ContexteGraphique.TypeGraphe == cGrapheMem && DemandeAffAuxilMem != 0;
    NbTexteCurseurImprimante = 0;
    int rang = 0, montres = 0;
    for (int ch = 0; ch < NB_VOIE && montres < NbLigneCurseur; ++ch) {
        if (!VRAI_TST_B_ONOFF(set, ch)) continue;
        if (rang++ < PosPremEntree) continue;
        ++montres;
        char nom[64];
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(ch));
        Ecrire(r.X + 2, y, nom, CCOUL(ch));
        char t1[96] = "", t2[96] = "";
        bool v1 = false, v2 = false;
        if (r1 >= 0 && !calcul) {
            TexteValeur(t1, ch, r1, nullptr);
            v1 = true;
        }
        if (r2 >= 0 && !calcul) {
            TexteValeur(t2, ch, r2, nullptr);
            v2 = true;
        }
        const char* manque = calcul ? "wait  " : " xxxxx ";
        char c1[72], c2[72], delta[72];
        COLONNES_CURSEUR(v1 ? t1 : nullptr, v2 ? t2 : nullptr, manque, c1, c2, delta, sizeof c1);
        Ecrire(xc1, y, c1, coulTexte);
        Ecrire(xc2, y, c2, coulTexte);
        if (delta[0] != '\0') Ecrire(xd, y, delta, coulTexte);
        RELEVE_VALEURS_CURSEUR(ch, c1 + 2, c2 + 2, delta[0] != '\0' ? delta + 2 : "");
        if (ImprimanteExterne != 0 && NbTexteCurseurImprimante < cNbTexteCurseurImprimante)
            std::snprintf(TexteCurseurImprimante[NbTexteCurseurImprimante++], sizeof TexteCurseurImprimante[0],
                          "%.60s %.62s %.62s %.62s", nom, c1, c2, delta);
        y += HauteurCarac;
    }
    if (TST_B_ONOFF(set, VOIE_LOGIQUE) && ValidVoieLog_LCD != 0) {
        const char* titre = POS_MESS(&M_VoiesLogiques);
        Ecrire(r.X + 2, y, titre != nullptr ? titre : "", coulTexte);
        Ecrire(CurseurX, y, ":", coulTexte);
        const int n = std::max<int>(NbVoiesLog, 1);
        for (int i = 0; i < 2; ++i) {
            const int rr = LigneSousCurseur(i);
            Ecrire(i == 0 ? xc1 : xc2, y, "|", coulTexte);
            if (rr < 0) continue;
            const uint16_t w = LIRE_MOT_CYC(TabCyclique, rr, cMotLogiqueCyc);
            for (int b = 0; b < n && b < 16; ++b) {
                if (b > 0 && b % 4 == 0) ECR_TEXTE(" ");
                CoulCar = VRAI_CCOUL_LOG(static_cast<uint8_t>(b), 0);   // the logic channel's colour
                ECR_TEXTE((w >> b) & 1 ? "1" : "0");
            }
        }
    }
    TexteSansFond = sans;
    // While the panel is dragged: the handle at its corner, a down arrow when rows are hidden,
    // and the settings' tool icon in the strip kept free right of it.
    if (AppelScrolling == APPEL_FENETRE_CURSEUR_DEPLACE) {
        int listees = 0;
        for (int ch = 0; ch < NB_VOIE; ++ch) listees += VRAI_TST_B_ONOFF(set, ch) ? 1 : 0;
        auto Icone = [](tPNG* icone, int x, int yy) {
            CurseurX = static_cast<short>(x);
            CurseurY = static_cast<short>(yy);
            AFF_PNG_ZOOM(icone, 32, 32, 1);
        };
        Icone(&view_fullScreen_plein, r.X, r.Y);
        if (listees > NbLigneCurseur) Icone(&PNG_gobas, r.X + 32, r.Y);
        Icone(&PNG_boiteaoutil, r.X + r.L, r.Y);
        RectsTextes.push_back({static_cast<short>(r.X + r.L), r.Y, 32, 32, 0, 0, 0});
    }
    CHANGE_CAIRO(zone);
}

// ---- Values ----

int RECUP_VALEUR_MEM(tOn_Off_7381_1* set, char which, int* count, unsigned position) {
    tOn_Off_7381_1 liste = VoiesListees();
    tOn_Off_7381_1 sortie{};
    const int r = which == 0 ? 0 : LigneSousCurseur(which == 2 ? 1 : 0);
    const bool valide = r >= 0;
    int n = 0;
    const short base = which == 2 ? 98 : 0;
    for (int ch = 0; ch < NB_VOIE; ++ch) {
        if (!VRAI_TST_B_ONOFF(liste, ch)) continue;
        char nom[64];
        CALCUL_NOM_VOIE(nom, static_cast<uint8_t>(ch));
        char v[96] = " xxxxx ";
        int code = 0;
        if (valide) TexteValeur(v, ch, r, &code);
        char t[cLongMessBorneTexte];
        std::snprintf(t, sizeof t, "%.40s%.80s", nom, v);
        if (valide) {
            const int pos = std::max<int>(0, static_cast<int>(position) - 4);
            const short e = static_cast<short>(base + n);
            if (BorneZAV != nullptr && e < NB_BORNES_TEXTE) BorneZAV[e].PositionGraphe = code;
            POSITION_CURS(e, static_cast<uint8_t>(std::min(pos, 255)), t);
        }
        AJOUT_ONOFF(&sortie, ch);
        ++n;
    }
    if (valide && n == 0) n = 1;
    if (set != nullptr) *set = sortie;
    if (count != nullptr) *count = n;
    return n;
}

void AFF_CURS_TENSION(char* dst, char cursor) {
    if (dst == nullptr) return;
    const int i = cursor == 1 ? 1 : 0;
    int p = static_cast<int>(static_cast<int64_t>(CursRetY[i]) * 65536 / Hauteur());
    // The top is the maximum, except for the XY plot's X channel (left to right).
    if (!(SurXY() && ChangementCurseurXY == 1)) p = 65536 - p;
    char v[96];
    CAL_VAL_TR_EPA(v, static_cast<char>(VoieCourante()), p);
    std::snprintf(dst, cLongMessBorneTexte, "V%d=%.80s", i + 1, v);
}

void AFF_ECART_V1V2(char* dst) {
    if (dst == nullptr) return;
    const int ecart = std::abs(static_cast<int>(CursRetY[1]) - static_cast<int>(CursRetY[0]));
    char v[96];
    AFF_FS_EPA(v, static_cast<char>(VoieCourante()), static_cast<float>(ecart) * 65536.0f / Hauteur());
    std::snprintf(dst, cLongMessBorneTexte, " V=%c%.80s", CursRetY[1] >= CursRetY[0] ? ' ' : '-', v);
}

// ---- Searches ----

namespace {

void Recherche(bool minimum) {
    const int ch = VoieCourante();
    uint16_t meilleur = minimum ? 65535 : 0;
    int ligne = -1;
    const int l = VraiLongueurCyc != 0 ? VraiLongueurCyc : cLongueurCyc;
    for (int r = 1; r <= 998 && r < l; ++r) {
        const uint16_t v = LIRE_MOT_CYC(TabCyclique, r, std::min(ch, cNbMotCyc - 1));
        if (minimum ? v < meilleur : v > meilleur) {
            meilleur = v;
            ligne = r;
        }
    }
    if (ligne < 0) return;
    const int i = minimum ? 0 : 1;
    CursRetX[i] = static_cast<uint16_t>(static_cast<int64_t>(MaxTemps()) * ligne / l);
    NumeroCurseur = static_cast<char>(i);
    TypeCurseur = 0;
    CurseurActif = static_cast<char>(i);
    TypeSon.store(1, std::memory_order_relaxed);
    AFF_NEW_CURS();
}

}  // namespace

void CALCUL_CURS_MIN() { Recherche(true); }
void CALCUL_CURS_MAX() { Recherche(false); }

// ---- Pointer and keys ----

namespace {

// Distances of the press to the four cursor lines.
void Distances(int x, int y, unsigned* d) {
    for (int k = 0; k < 4; ++k) {
        const bool temps = k < 2;
        const int p = temps ? C_C_V(k) : C_C_H(k);
        const bool verticale = temps ? VerticScroll != 1 : ValeurEnTravers();
        d[k] = static_cast<unsigned>(std::abs((verticale ? x : y) - p));
    }
}

// Places the active cursor at the press.
void PlacerCurseur(int x, int y) {
    const tRectangle& f = FenetreScroll;
    x = std::clamp<int>(x, f.X, f.X + f.L);
    y = std::clamp<int>(y, f.Y, f.Y + f.H);
    const int k = CurseurActif & 3;
    if (k < 2) {
        const int v = VerticScroll == 1 ? f.Y + f.H - y : x - f.X;
        CursRetX[k] = static_cast<uint16_t>(std::clamp(v, 0, static_cast<int>(MaxTemps())));
    } else {
        const int ch = VoieCourante();
        int v;
        const int bandes = std::max<int>(NbEcranLCD, 1);
        if (SurXY()) {
            // The whole plot: the X channel's across, scaled to the plot's height.
            v = ChangementCurseurXY == 1 ? (x - f.X) * Hauteur() / Largeur() : y - f.Y;
        } else if (VerticScroll == 1) {
            v = x - f.X;
            if (bandes > 1 && !SurXY()) {
                const int p = PartLogique();
                v = (v - HautEcranLCD[ch] * EcranLCD[ch] * 100 / std::max(1, 100 - p)) * bandes;
            }
        } else {
            v = y - f.Y;
            if (bandes > 1 && !SurXY()) {
                const int p = PartLogique();
                v = (v - HautEcranLCD[ch] * EcranLCD[ch] * 100 / std::max(1, 100 - p)) * bandes;
            }
        }
        CursRetX[k] = static_cast<uint16_t>(std::clamp(v, 0, static_cast<int>(MaxValeur())));
    }
}

bool PanneauTouche(int x, int y) {
    const tRectangle& r = RectCurseurV1_V2;
    if (r.H <= 0 || GraphiqueComplet != 0 || ValiditeCurseur == cCurseur_Sans) return false;
    if (x < r.X || x >= r.X + r.L || y < r.Y || y >= r.Y + r.H) return false;
    CHANGE_FENETRE_CURSEUR();
    return true;
}

}  // namespace

void SOURIS_CURSEUR_GRAPHE() {
    VKR_PROBE("SOURIS_CURSEUR_GRAPHE");   // noted for the checks of the pointer dispatch
    if (ContexteGraphique.PageGraphique == cPG_VISU_GABARIT || ModeAide != 0) return;
    if (ContexteGraphique.PageGraphique == cPG_Sortie && Valid_Bloc == 0 &&
        __atomic_load_n(&ConfBase.AcquisTrans, __ATOMIC_RELAXED) == 0)
        return;
    const bool premier = ContexteIHM.Auto_Repeat != 2;
    if (!premier) POINTEUR_TENU();   // a drag: where the held press is now
    int x = PositionSourisX, y = PositionSourisY;
    if (premier) {
        if (RECUPERATION_ANNOT_CLIQUER()) return;
        if (TESTER_SOURIS_FENETRE_FFT()) return;
        if (PanneauTouche(x, y)) return;
        if (SOURIS_MATH()) return;
    }
    const tRectangle& f = FenetreScroll;
    const int p = PartLogique();
    if (p > 0 && !SurXY()) {
        // The analogue part of a chart sharing its height with the logic strip; the vertical
        // chart shares its width (its height is the time axis, whole): rescaling the height
        // there put the time cursor away from the press.
        if (p >= 100) return;
        auto analogique = [&](int v, int o, int taille) {
            return Config.PositionLogique != 0 ? o + (v - o) * 100 / (100 - p)
                                               : o + (v - o - taille * p / 100) * 100 / (100 - p);
        };
        if (VerticScroll == 1)
            x = analogique(x, f.X, f.L);
        else
            y = analogique(y, f.Y, f.H);
    }
    if (premier && TEST_CHG_FENETRE_SCROLL()) return;
    if (ValiditeCurseur == cCurseur_Sans && ContexteGraphique.FreezeEcran == 0) return;
    if (premier && SurXY()) {
        // The XY plot has only the value pair; the X channel's runs across.
        TypeCurseur = 1;
        ChangementCurseurXY = static_cast<uint8_t>(Param_Courante) == static_cast<uint8_t>(Config.EntreeX) ? 1 : 0;
    }
    if (premier) {
        unsigned d[4];
        const int xc = std::clamp<int>(x, f.X, f.X + f.L), yc = std::clamp<int>(y, f.Y, f.Y + f.H);
        Distances(xc, yc, d);
        const int base = TypeCurseur * 2;
        NumeroCurseur = d[base + 1] <= d[base] ? 1 : 0;
        CurseurActif = static_cast<char>(base + NumeroCurseur);
    }
    PlacerCurseur(x, y);
    ContexteIHM.Auto_Repeat = 2;
    if (ValiditeCurseur == cCurseur_Sans) APPEL_CURSEUR_PAR_PANEL();
    ChangementFT_Curseur = 1;
    AFF_NEW_CURS();
}

void BOUGER_CURSEUR(uint16_t code) {
    VKR_PROBE("BOUGER_CURSEUR");   // noted for the checks of the key dispatch
    if (ValiditeCurseur == cCurseur_Sans) return;
    const int k = CurseurActif & 3;
    const int pas = code == 2104 ? 1 : code == 2105 ? -1 : 0;
    if (pas == 0) return;
    const int max = k < 2 ? MaxTemps() : MaxValeur();
    CursRetX[k] = static_cast<uint16_t>(std::clamp(static_cast<int>(CursRetX[k]) + pas, 0, max));
    ContexteIHM.Auto_Repeat = 1;
    ChangementFT_Curseur = 1;
    AFF_NEW_CURS();
}

// ---- Texts on the chart ----

namespace {

// Writes a text in the cursor zone at (x, y) on its own background and keeps its area.
void TexteZone(int x, int y, const char* t, uint32_t coul, uint32_t fond) {
    const int l = LongMessX(t) + 2;
    const tRectangle r = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(l), HauteurCarac, 0, 0, 0};
    PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_CURSEUR, fond);
    CurseurX = static_cast<short>(x + 1);
    CurseurY = static_cast<short>(y);
    CoulCar = coul;
    const char sans = TexteSansFond;
    TexteSansFond = 1;
    ECR_TEXTE(t);
    TexteSansFond = sans;
    RectsTextes.push_back(r);
}

// A segment in the cursor zone and its area.
void Segment(int x0, int y0, int x1, int y1, uint32_t c) {
    Ligne_CAIRO(x0, y0, x1, y1, c, cCairo_ZONE_CURSEUR);
    RectsTextes.push_back({static_cast<short>(std::min(x0, x1) - 1), static_cast<short>(std::min(y0, y1) - 1),
                           static_cast<short>(std::abs(x1 - x0) + 3), static_cast<short>(std::abs(y1 - y0) + 3), 0, 0,
                           0});
}

// A horizontal double arrow between x0 and x1 at y (heads of 4 pixels).
void FlecheDouble(int x0, int x1, int y, uint32_t c) {
    if (x0 > x1) std::swap(x0, x1);
    Segment(x0, y, x1, y, c);
    Segment(x0, y, x0 + 4, y - 4, c);
    Segment(x0, y, x0 + 4, y + 4, c);
    Segment(x1, y, x1 - 4, y - 4, c);
    Segment(x1, y, x1 - 4, y + 4, c);
}

// A vertical double arrow between y0 and y1 at x (heads of 4 pixels).
void FlecheDoubleVerticale(int x, int y0, int y1, uint32_t c) {
    if (y0 > y1) std::swap(y0, y1);
    Segment(x, y0, x, y1, c);
    Segment(x, y0, x - 4, y0 + 4, c);
    Segment(x, y0, x + 4, y0 + 4, c);
    Segment(x, y1, x - 4, y1 - 4, c);
    Segment(x, y1, x + 4, y1 - 4, c);
}

// The time between the time cursors followed by its frequency.
constexpr size_t cLongTexteDelta = 2 * cLongTexteTemps + 4;
void TexteDeltaTemps(char (&t)[cLongTexteDelta]) {
    char d[cLongTexteTemps], fr[cLongTexteTemps];
    CALCUL_CURS_DELTA_TEMPS(d, fr);
    std::snprintf(t, sizeof t, "%s%s", d, fr);
}

// The current channel's value under time cursor i (t of 96 characters) and its place across the
// band: `etendue` pixels from the band's start, the code counted from the far end when `renverse`.
// False where the cursor lies on no row or the value is written beside the cursor already.
bool ValeurSousCurseurTemps(int i, int ch, int etendue, bool renverse, char* t, int* place) {
    const int r = LigneSousCurseur(i);
    if (r < 0 || ConfBase.ValeurSuitCurseur == 1) return false;
    int code = 0;
    TexteValeur(t, ch, r, &code);
    const int v = renverse ? 65535 - code : code;
    *place = TabEcranLCD[ch] + static_cast<int>(static_cast<int64_t>(std::clamp(v, 0, 65535)) * etendue / 65536);
    return true;
}

// The two value cursors' texts, with their widths (plus 2) and their lines on the chart.
struct tTexteCurseurVolt {
    char t[cLongMessBorneTexte];
    int l;
    int pos;
};
void TextesCurseursVolt(tTexteCurseurVolt v[2]) {
    for (int i = 0; i < 2; ++i) {
        AFF_CURS_TENSION(v[i].t, static_cast<char>(i));
        v[i].pos = C_C_H(i + 2);
        v[i].l = LongMessX(v[i].t) + 2;
    }
}

// Background of the value cursors' texts: the graticule colour at a transparency of 220 (an
// opacity of 35 in 255, so that the chart shows through and a text in the graticule's colour
// stays readable), or the chart's.
uint32_t FondValeursVolt() {
    return ConfBase.TransparenceValeurCurseur == 0
               ? CHANGER_TRANS(static_cast<uint32_t>(Config.CoulReticule), 255 - 220)
               : static_cast<uint32_t>(Config.CoulFondLCD);
}

// The value cursors' span: a logarithmic channel's is the difference of its decades at the two
// cursors (positions over `etendue` pixels), any other channel's the full-scale text.
void TexteEcart(char* t, size_t n, int ch, int etendue) {
    if (ch < NB_VOIE_ANALOGIQUE && Config.TypeFonction[ch] == 9) {
        const double e = std::max(etendue, 1);
        const double a = std::pow(10.0, Config.PosLogarithmeHaut[ch] - CursRetY[0] / e * Config.NombreDecadeLogarithme[ch]);
        const double b = std::pow(10.0, Config.PosLogarithmeHaut[ch] - CursRetY[1] / e * Config.NombreDecadeLogarithme[ch]);
        char v[96];
        MESSAGE_LOGARITHME(v, static_cast<float>(std::fabs(a - b)), static_cast<char>(ch));
        std::snprintf(t, n, " V=%.80s", v);
    } else {
        char v[cLongMessBorneTexte];
        AFF_ECART_V1V2(v);
        std::snprintf(t, n, "%s", v);
    }
}

// Rotated text reading upward from (x, yBas), on its background, kept for the composition.
void TexteZoneVertical(int x, int yBas, const char* t, uint32_t coul, uint32_t fond) {
    const int l = LongMessX(t) + 2;
    const tRectangle r = {static_cast<short>(x), static_cast<short>(yBas - l), HauteurCarac, static_cast<short>(l), 0, 0, 0};
    PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_CURSEUR, fond);
    CurseurX = static_cast<short>(x);
    CurseurY = static_cast<short>(yBas - 1);
    CoulCar = coul;
    const char sans = TexteSansFond;
    TexteSansFond = 1;
    AFF_VER(t);
    TexteSansFond = sans;
    RectsTextes.push_back(r);
}

// Vertical chart (time running upward): the current channel's values beside the horizontal
// time-cursor lines at the value's place across the band, with a 7-pixel tick, and the delta
// time with a vertical double arrow beside the chart's right edge.
void ValeursCurseurXVertical(char zone) {
    const int ancienne = Cairo_Courant;
    CHANGE_CAIRO(zone);
    const tRectangle& f = FenetreScroll;
    const int ch = VoieCourante();
    const uint32_t coulVoie = CCOUL(ch);
    const uint32_t fondLCD = static_cast<uint32_t>(Config.CoulFondLCD);
    const int large = HautEcranLCD[ch] > 0 ? HautEcranLCD[ch] : Largeur();
    for (int i = 0; i < 2; ++i) {
        char t[96];
        int place = 0;
        if (!ValeurSousCurseurTemps(i, ch, large, Config.InversionGraphiqueY != 0, t, &place)) continue;
        const int x = f.X + place;
        const int y = C_C_V(i);
        Segment(x, y, x, y - 7, coulVoie);
        const int l = LongMessX(t) + 2;
        const int xt = std::clamp(x - l / 2, static_cast<int>(f.X), std::max<int>(f.X, f.X + f.L - l));
        const int yt = std::clamp(y - 9 - HauteurCarac, static_cast<int>(f.Y), std::max<int>(f.Y, f.Y + f.H - HauteurCarac));
        TexteZone(xt, yt, t, coulVoie, fondLCD);
    }
    char t[cLongTexteDelta];
    TexteDeltaTemps(t);
    const int y0 = C_C_V(0), y1 = C_C_V(1);
    const int x = f.X + f.L - 20;
    const uint32_t coul = static_cast<uint32_t>(Config.CoulReticule);
    if (y0 != y1) FlecheDoubleVerticale(x, y0, y1, coul);
    const int l = LongMessX(t) + 2;
    const int yt = std::clamp((y0 + y1) / 2 - HauteurCarac / 2, static_cast<int>(f.Y),
                              std::max<int>(f.Y, f.Y + f.H - HauteurCarac));
    TexteZone(std::max<int>(f.X, x - 6 - l), yt, t, coul, fondLCD);
    CHANGE_CAIRO(ancienne);
}

// Vertical chart: the value cursors are vertical lines; each value is written rotated along its
// line, clear of the chart's top edge, and the span between them with a horizontal double arrow.
void ValeursVoltVertical(char zone) {
    const int ancienne = Cairo_Courant;
    CHANGE_CAIRO(zone);
    const tRectangle& f = FenetreScroll;
    const int ch = VoieCourante();
    const uint32_t fond = FondValeursVolt();
    const uint32_t coul = CCOUL(ch);
    tTexteCurseurVolt v[2];
    TextesCurseursVolt(v);
    const int xs[2] = {v[0].pos, v[1].pos};
    for (const tTexteCurseurVolt& c : v) {
        const int x = std::clamp(c.pos - HauteurCarac - 1, static_cast<int>(f.X), std::max<int>(f.X, f.X + f.L - HauteurCarac));
        TexteZoneVertical(x, std::min<int>(f.Y + 4 + c.l, f.Y + f.H), c.t, coul, fond);
    }
    char t[cLongMessBorneTexte];
    TexteEcart(t, sizeof t, ch, SurXY() ? Hauteur() : Largeur());
    const int y = f.Y + f.H / 2;
    if (xs[0] != xs[1]) FlecheDouble(xs[0], xs[1], y, coul);
    const int l = LongMessX(t) + 2;
    const int xt = std::clamp((xs[0] + xs[1]) / 2 - l / 2, static_cast<int>(f.X), std::max<int>(f.X, f.X + f.L - l));
    TexteZone(xt, y + 6, t, coul, fond);
    CHANGE_CAIRO(ancienne);
}

// Row of a text of width l at (x, y) kept off the readout panel, which is laid over the cursor
// texts: just below the panel, or above it where the chart has no room below.
int HorsPanneau(int x, int y, int l) {
    const tRectangle& p = RectCurseurV1_V2;
    const tRectangle& f = FenetreScroll;
    if (p.H <= 0 || x >= p.X + p.L || x + l <= p.X || y >= p.Y + p.H || y + HauteurCarac <= p.Y) return y;
    if (p.Y + p.H + 1 + HauteurCarac <= f.Y + f.H) return p.Y + p.H + 1;
    return std::max<int>(f.Y, p.Y - HauteurCarac - 1);
}

}  // namespace

void AFFICHE_VALEUR_CURSEUR_X(char zone) {
    if (!CurseursMontres() || CurseurTempsValid == 0 || SurXY()) return;
    if (VerticScroll == 1) {
        ValeursCurseurXVertical(zone);
        return;
    }
    const int ancienne = Cairo_Courant;
    CHANGE_CAIRO(zone);
    const tRectangle& f = FenetreScroll;
    const int ch = VoieCourante();
    const uint32_t coulVoie = CCOUL(ch);
    const int haut = HautEcranLCD[ch] > 0 ? HautEcranLCD[ch] : Hauteur();
    for (int i = 0; i < 2; ++i) {
        char t[96];
        int place = 0;
        if (!ValeurSousCurseurTemps(i, ch, haut, Config.InversionGraphiqueY == 0, t, &place)) continue;
        int y = f.Y + place;
        const int x = C_C_V(i);
        Segment(x, y, x + 7, y, coulVoie);
        const int l = LongMessX(t) + 2;
        const int xt = std::clamp(x + 9, static_cast<int>(f.X), std::max<int>(f.X, f.X + f.L - l));
        y = std::clamp(y - HauteurCarac / 2, static_cast<int>(f.Y), std::max<int>(f.Y, f.Y + f.H - HauteurCarac));
        TexteZone(xt, HorsPanneau(xt, y, l), t, coulVoie, static_cast<uint32_t>(Config.CoulFondLCD));
    }
    // The delta time and its frequency between the two lines, 20 pixels above the bottom.
    char t[cLongTexteDelta];
    TexteDeltaTemps(t);
    const int x0 = C_C_V(0), x1 = C_C_V(1);
    const int y = f.Y + f.H - 20;
    const uint32_t coul = static_cast<uint32_t>(Config.CoulReticule);
    if (x0 != x1) FlecheDouble(x0, x1, y, coul);
    const int l = LongMessX(t) + 2;
    const int xt = std::clamp((x0 + x1) / 2 - l / 2, static_cast<int>(f.X), std::max<int>(f.X, f.X + f.L - l));
    TexteZone(xt, y - HauteurCarac - 2, t, coul, static_cast<uint32_t>(Config.CoulFondLCD));
    CHANGE_CAIRO(ancienne);
}

void AFFICHE_VALEUR_VOLT(char zone) {
    if (!CurseursMontres() || CurseurVoltValid == 0) return;
    const int ch = VoieCourante();
    if (!SurXY() && !VRAI_TST_B_ONOFF(CALCUL_VRAI_ONOFF_LCD(), ch)) return;
    if (ValeurEnTravers()) {
        ValeursVoltVertical(zone);
        return;
    }
    const int ancienne = Cairo_Courant;
    CHANGE_CAIRO(zone);
    const tRectangle& f = FenetreScroll;
    const uint32_t fond = FondValeursVolt();
    const uint32_t coul = CCOUL(ch);
    tTexteCurseurVolt v[2];
    TextesCurseursVolt(v);
    const int ys[2] = {v[0].pos, v[1].pos};
    for (const tTexteCurseurVolt& c : v) {
        const int y = std::clamp(c.pos - HauteurCarac, static_cast<int>(f.Y), std::max<int>(f.Y, f.Y + f.H - HauteurCarac));
        TexteZone(f.X + f.L - c.l - 2, y, c.t, coul, fond);
    }
    // The span between the lines, with a double arrow.
    char t[cLongMessBorneTexte];
    TexteEcart(t, sizeof t, ch, Hauteur());
    const int x = f.X + f.L / 2;
    if (ys[0] != ys[1]) FlecheDoubleVerticale(x, ys[0], ys[1], coul);
    TexteZone(x + 6, (ys[0] + ys[1]) / 2 - HauteurCarac / 2, t, coul, fond);
    CHANGE_CAIRO(ancienne);
}
