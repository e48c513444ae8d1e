// Scrolling chart engine (main thread): chart geometry, the row-to-pixel-line mapping, the image
// shift and the write line, the drawing of one row as one column per channel and the logic
// traces, and the presentation. Pixel work goes straight into the zones' 32-bit buffers.
//
// Rows are taken from the display table by count: one acquire load of NbLignesEcrites gives the
// rows written; NbLignesDessinees (stored with release at the end of the pass) the rows consumed.
// A backlog close to a whole table (main thread stalled) is cut to the newest rows, the chart is
// cleared, and the skipped rows are counted in NbLignesPerdues; rows the feed may have overwritten
// while they were drawn are counted there too and clear the chart on the next pass.
#include "acquisition/etat_partage.h"
#include "acquisition/oscillo.h"
#include "display/graphe_page.h"
#include "display/scroll.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/services.h"
#include "display/ligne_status.h"
#include "display/panneau_numerique.h"
#include "display/bornes.h"
#include "display/couleurs_voie.h"
#include "display/dispatcher.h"
#include "display/memoire_fenetre.h"
#include "display/reticule.h"
#include "display/tabcyc.h"
#include "display/zoom.h"
#include "paper/services.h"
#include "power/epa_tables.h"
#include "power/services.h"
#include "storage/gabarit.h"
#include "storage/services.h"
#include "scripting/services.h"
#include "settings/services.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/deroule.h"
#include "ui/menu_base.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// ---- Chart write line ----

uint16_t LigneScroll = 0;
char VerticScroll = 0;
char DefilementReticule = 0;
short HauteurGraphTot = 0;
short Hauteur_Num = 0;
tContexteGraphique ContexteGraphique = {};

tRectangle FenetreAuDessusScroll = {};
uint16_t NbLigneReticScroll = 1;
uint16_t AncienneLigne = 65535;
uint16_t PositionScroll = 0;
char Valid_Aff_Numerique = 0;
char Valid_NomDansReticule = 0;
char PlaceBarreDeroulement = 0;

double BDT_Pixel = 1.0;
float BDT_Division = 1.0f;
float BDT_SubDivision = 1.0f;
double TempsReelAcqu = 0;
double TempsReelReticule = 0;
uint32_t CompteurLigneReticule = 0;
double TempsDivisionSuivante = 0;
double TempsSubDivisionSuivante = 0;

uint16_t VraiPointCyc = 0;
char PremierScroll = 0;
uint16_t AncienneValeurGraphique[98][cNbHistorique];
uint16_t AncienneValeurReference[98][cNbHistorique];
uint8_t PtrValeurGraphique = 0;
uint16_t AncienneValGraphGabarit[98];
uint16_t TabEntGraphe[98];
char ValidVoieLog_LCD = 0;
int16_t HauteurLog = 0;
int16_t DebutLog = 0;
uint16_t AncienValLogGraphe = 0;
uint64_t NbLignesVues = 0;
uint32_t NbEffacementsGraphe = 0;
bool PasseGrapheCyclique = false;

namespace {

// Margin of rows the feed may write during one pass (1000 rows per 20 ms pass at 50 us rows).
constexpr uint64_t cMargeTour = 100;
// The next pass clears the chart: rows drawn in the last one may have been overwritten.
bool EffacerAuProchain = false;
// The reference curve row converted alongside the live one (memory pages).
uint16_t TabEntReference[98];

bool Gele() { return ContexteGraphique.FreezeEcran != 0; }

// First row below the base bar: the bar is drawn in the vector zone from y = 1 over the key
// height with a one-pixel outline, down to y = HautTouche + 1. The chart starts below it, or
// the bar's bottom would be scrolled across the chart with the image.
int HautBarre() { return HautTouche + 2; }

uint16_t Longueur() {
    return VraiLongueurCyc != 0 && VraiLongueurCyc <= cLongueurCyc ? VraiLongueurCyc
                                                                   : static_cast<uint16_t>(cLongueurCyc);
}

// Value-axis length and time-axis length of the chart.
int AxeValeurs() { return VerticScroll == 1 ? FenetreScroll.L : FenetreScroll.H; }

int ZoneTrace() { return DefilementReticule == 1 ? cCairo_ZONE_GRAPHIQUE : cCairo_ZONE_VECTEUR; }

// A run along the value axis (a..b relative to the chart, clamped to it) at pixel line `ligne`.
void Segment(uint32_t* buf, int ligne, int a, int b, uint32_t c) {
    if (buf == nullptr) return;
    if (a > b) std::swap(a, b);
    const int axe = AxeValeurs();
    a = std::max(a, 0);
    b = std::min(b, axe - 1);
    if (a > b) return;
    const long mots = Stride / 4;
    // Zone 2 may hold the chart's columns turned (ui/zones.h): the line goes to its stored place.
    const bool vecteur = buf == ImageCairo[cCairo_ZONE_VECTEUR];
    if (VerticScroll == 1) {
        const int y = FenetreScroll.Y + ligne;
        if (ligne < 0 || ligne >= FenetreScroll.H || y < 0 || y >= MaxEcranY) return;
        const int x0 = std::max(FenetreScroll.X + a, 0);
        const int x1 = std::min(FenetreScroll.X + b, MaxEcranX - 1);
        uint32_t* d = buf + (vecteur ? LIGNE_VECTEUR(y) : y) * mots;
        for (int x = x0; x <= x1; ++x) d[x] = c;
    } else {
        int x = FenetreScroll.X + FenetreScroll.L - 1 - ligne;
        if (x < FenetreScroll.X || x < 0 || x >= MaxEcranX) return;
        if (vecteur) x = COLONNE_VECTEUR(x);
        const int y0 = std::max(FenetreScroll.Y + a, 0);
        const int y1 = std::min(FenetreScroll.Y + b, MaxEcranY - 1);
        for (int y = y0; y <= y1; ++y) buf[y * mots + x] = c;
    }
}

// Outside the real-time power page the analysis puts its parameters' codes in the rows.
bool RangeesDeParametres() {
    return Config.Valid_Epa_1000 == 1 && ContexteGraphique.PageGraphique != cPG_TR;
}

}  // namespace

// An analysis input's code on its caliber's scale: the calibrated code, 52428 codes per caliber
// around 32768.
uint16_t CodeCalibreEPA(int e, uint16_t code) {
    const double g = CoefGainReel[e];
    if (!(g != 0.0)) return 32768;
    const double d = 32768.0 + (code - static_cast<double>(DecalCANReel[e])) * 52428.0 / g;
    if (!(d > 0)) return 0;
    return d >= 65535 ? 65535 : static_cast<uint16_t>(d);
}

// Display code of word k of a parameter row: a plain-input parameter on its input's scale (an
// input the analysis takes on its caliber's), a computed one on its displayed bounds; the logic
// word and slots past the parameters are not drawn.
uint16_t CodeParametre(int k, uint16_t code, char mode) {
    if (k >= Config.C.SavNbParametres || k >= NB_PARAM_EPA) return 65535;
    const uint32_t mot = BitValeur[k].Mot;
    if ((mot & 15u) == 8u) return 65535;
    if ((mot & 15u) == 7u) {
        const int e = static_cast<int>((mot >> 10) & 0x7Fu);
        if (e >= NB_VOIE_ANALOGIQUE) return 65535;
        if (!VALID_VOIE_EPA(static_cast<char>(e))) return CodeCalibreEPA(e, code);
        return CALC_CONS_DMODE(static_cast<char>(e), code, mode);
    }
    return CAL_VAL_EPA(static_cast<char>(k), code);
}

namespace {

// Display codes of a live row: channels scaled (frozen data through the memory coefficients),
// clamped to 65534, the function channels computed on the converted row and written back into
// the table, and the whole converted row kept for the remote read-out.
void ConvertirLigneVive(uint16_t row) {
    const char mode = Gele() ? 1 : 0;
    const bool parametres = RangeesDeParametres();
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
        const uint16_t code = LIRE_MOT_CYC(TabCyclique, row, ch);
        const uint16_t d = parametres ? CodeParametre(ch, code, mode)
                                      : CALC_CONS_DMODE(static_cast<char>(ch), code, mode);
        TabEntGraphe[ch] = d > 65534 ? 65534 : d;
    }
    for (int ch = PREMIERE_VOIE_FONCTION; ch < NB_VOIE; ++ch)
        TabEntGraphe[ch] = TabCyclique[row][ch];
    TabEntGraphe[cMotLogiqueCyc] = LIRE_MOT_CYC(TabCyclique, row, cMotLogiqueCyc);
    TabEntGraphe[97] = 0;
    CAL_VALFONC_ALL(TabEntGraphe);
    for (int ch = PREMIERE_VOIE_FONCTION; ch < NB_VOIE; ++ch) {
        if (TabEntGraphe[ch] > 65534) TabEntGraphe[ch] = 65534;
        TabCyclique[row][ch] = TabEntGraphe[ch];
    }
    std::memcpy(TabCycTCPIP[row], TabEntGraphe, sizeof TabCycTCPIP[row]);
    DernierCursX = row;
}

void ConvertirLigneReference(uint16_t row) {
    for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch)
        TabEntReference[ch] = CALC_CONS_DMODE(static_cast<char>(ch), TabCycRef[row][ch], 2);
    for (int ch = PREMIERE_VOIE_FONCTION; ch < 98; ++ch) TabEntReference[ch] = TabCycRef[row][ch];
}

bool ReferenceMontree() {
    return (ContexteGraphique.PageGraphique == cPG_Sortie || ContexteGraphique.TypeGraphe == cGrapheMem) &&
           AffReference != 0;
}

// The go/no-go envelope is drawn on the output page and in the editor while a template is in force.
bool GabaritMontre() {
    const char page = ContexteGraphique.PageGraphique;
    return (page == cPG_Sortie || page == cPG_VISU_GABARIT) && AffGabarit != 0 && Gabarit_On != 0;
}

// The envelope's lower and upper limits of a row as two runs in the template colour, in the band
// of the first channel of the template's set (rows whose lower limit is 0 are not tested: nothing).
void TracerGabarit(uint16_t row, int ligne, uint32_t* buf) {
    if (row >= cNbLignesGabarit) return;
    int ch = -1;
    for (int c = 0; c < NB_VOIE_ANALOGIQUE && ch < 0; ++c)
        if (TST_B_ONOFF(Config.OnOffGabarit, c)) ch = c;
    if (ch < 0) return;
    const uint16_t bas = TabGabarit[row][0];
    const uint16_t haut = TabGabarit[row][1];
    if (bas == 0) {
        AncienneValGraphGabarit[0] = AncienneValGraphGabarit[1] = 65535;
        return;
    }
    const uint32_t c = static_cast<uint32_t>(Config.CouleurGabarit);
    const uint16_t limites[2] = {bas, haut};
    for (int k = 0; k < 2; ++k) {
        if (limites[k] > 65534) continue;
        const int y = Y_VOIE(ch, limites[k]);
        const uint16_t prec = AncienneValGraphGabarit[k];
        Segment(buf, ligne, prec != 65535 ? prec : y, y, c);
        AncienneValGraphGabarit[k] = static_cast<uint16_t>(y);
    }
}

// Colour of a live channel: over its first level or under its second in the error colour.
uint32_t CouleurVoie(int ch, uint16_t code) {
    if (ConfBase.Chg_Couleur_Depassement != 0 && ch < NB_VOIE) {
        const double mini = MinVoie[ch], maxi = MaxVoie[ch];
        if (maxi != mini) {
            auto niveau = [&](int k) { return (Config.TrigEnt[ch][k] - mini) / (maxi - mini) * 65536.0; };
            if ((Config.AffichTriggEnt[ch][0] == 1 && code > niveau(0)) ||
                (Config.AffichTriggEnt[ch][1] == 1 && code < niveau(1)))
                return static_cast<uint32_t>(Config.CoulVoieErreur);
        }
    }
    return CCOUL(ch);
}

// The channel columns of one converted row on line `ligne` (source 0 live, 1 reference).
void TracerVoies(char source, const uint16_t* codes, int ligne, uint32_t* buf) {
    uint16_t(*historique)[cNbHistorique] = source == 0 ? AncienneValeurGraphique : AncienneValeurReference;
    const int nmax = std::min(LA_VOIE_MAX(), NB_VOIE);
    const uint8_t ptr = PtrValeurGraphique;
    for (int ch = 0; ch < nmax; ++ch) {
        if (!TST_B_ONOFF(OnOffGraOk, ch)) continue;
        const uint16_t code = codes[ch];
        if (code == 65535) continue;
        uint32_t c = source == 0 ? CouleurVoie(ch, code) : CCOUL(ch);
        if (source == 1) c = CHANGE_COULEUR_OPAQUE(c, Config.OpaqueReference / 10.0f);
        const int y = Y_VOIE(ch, code);
        int n = source == 0 ? Config.EpaisseurLCD[ch] : Config.EpaisseurReference;
        if (Config.Valid_Epa_1000 != 0) n = 1;
        if (n < 1) n = 1;   // a stored 0 draws as 1
        if (n > cNbHistorique) n = cNbHistorique;
        uint16_t* anneau = historique[ch];
        int haut = y, bas = y;
        if (n == 1) {
            const uint16_t prec = anneau[(ptr + cNbHistorique - 1) % cNbHistorique];
            if (prec != 65535) {
                haut = std::min<int>(haut, prec);
                bas = std::max<int>(bas, prec);
            }
        } else {
            // This y and the last n positions of the ring (never further back than the ring).
            const int recul = std::min(n, cNbHistorique - 1);
            for (int k = 1; k <= recul; ++k) {
                const uint16_t v = anneau[(ptr + cNbHistorique - k) % cNbHistorique];
                if (v == 65535) continue;
                haut = std::min<int>(haut, v);
                bas = std::max<int>(bas, v);
            }
            haut -= (n - 1) / 2;
            bas += n - (n - 1) / 2;
            const int b = EcranLCD[ch];
            haut = std::max<int>(haut, TabEcranLCD[b]);
            bas = std::min<int>(bas, TabEcranLCD[b] + HautEcranLCD[b] - 1);
        }
        anneau[ptr] = static_cast<uint16_t>(y);
        Segment(buf, ligne, haut, bas, c);
    }
}

// Logic word of the row before the one being drawn (each line of a row compares with it).
uint16_t MotLogiquePrecedent = 0;

// Logic traces of a row word against the previous row's word.
void TracerLogique(uint16_t mot, int ligne, uint32_t* buf) {
    if (ValidVoieLog_LCD != 1 || NbVoiesLog <= 0) return;
    const uint16_t prec = MotLogiquePrecedent;
    const int pas = HauteurLog / NbVoiesLog;
    int h = (HauteurLog - 2 * NbVoiesLog) / NbVoiesLog;
    int o;
    if (h < 10) {
        o = 0;
        if (h < 1) h = 1;
    } else {
        o = 3 * h / 10;
    }
    for (int i = 0; i < NbVoiesLog && i < 16; ++i) {
        const int bit = (mot >> i) & 1;
        const uint32_t c = VRAI_CCOUL_LOG(static_cast<uint8_t>(i), static_cast<uint8_t>(bit));
        const int y = DebutLog + i * pas;
        if (bit != ((prec >> i) & 1))
            Segment(buf, ligne, y + o, y + h, c);
        else if (bit == 1)
            Segment(buf, ligne, y + o, y + o + (Config.PixelLogON == 1 ? 2 : 0), c);
        else
            Segment(buf, ligne, y + h, y + h + ((ligne & 1) ? 2 : 1), c);
    }
}

// A new row: its predecessor's logic word becomes the reference of its traces (the first
// column after a restart takes the row itself).
void NouvelleLigneLogique(uint16_t mot) {
    MotLogiquePrecedent = PremierScroll == 0 ? mot : AncienValLogGraphe;
    AncienValLogGraphe = mot;
}

// Customer marks: bits 14-15 of the logic word draw a line over the whole first band.
void TracerMarques(uint16_t mot, int ligne, uint32_t* buf) {
    if (!(DiriVudi != 0 && Config.ChoixConfigDIRI != 0)) return;
    const int v = (mot >> 14) & 3;
    if (v == 0) return;
    const uint32_t c = v == 1 ? 0xFFFFFFu : v == 2 ? 0xFF00FFu : 0x00FFFFu;
    Segment(buf, ligne, TabEcranLCD[0], TabEcranLCD[0] + HautEcranLCD[0] - 1, c);
}

// Draws the converted row(s) on the current line, then the history ring advances.
void TracerLigne() {
    uint32_t* buf = ImageCairo[ZoneTrace()];
    const int ligne = LigneScroll;
    if (ligne != AncienneLigne) {
        if (DefilementReticule == 1) {
            RESET_LIGNE(ligne);
            RETICULE_SCROLLER(ligne, cCairo_ZONE_GRAPHIQUE);
        }
        AncienneLigne = static_cast<uint16_t>(ligne);
    }
    if (ReferenceMontree()) TracerVoies(1, TabEntReference, ligne, buf);
    if (GabaritMontre()) TracerGabarit(VraiPointCyc, ligne, buf);
    TracerLogique(TabEntGraphe[cMotLogiqueCyc], ligne, buf);
    TracerMarques(TabEntGraphe[cMotLogiqueCyc], ligne, buf);
    TracerVoies(0, TabEntGraphe, ligne, buf);
    PtrValeurGraphique = static_cast<uint8_t>((PtrValeurGraphique + 1) % cNbHistorique);
    PremierScroll = 1;
}

void AvancerLigne() {
    if (DefilementReticule == 1) {
        if (LigneScroll == 0)
            LigneScroll = NbLigneReticScroll;
        else
            --LigneScroll;
    } else if (LigneScroll > 0) {
        --LigneScroll;
    }
}

// The chart and its graticule cleared (a backlog too old to be drawn whole).
void EffacerGraphe() {
    RESET_VECTEUR_ECRAN();
    AJOUT_RETICULE();
    RESET_ANCIENNE_VALEUR_GRAPHE();
    PremierScroll = 0;
    ++NbEffacementsGraphe;
}

}  // namespace

// ---- Small helpers ----

int Y_VOIE(int ch, uint16_t code) {
    const int b = ch >= 0 && ch < NB_VOIE ? EcranLCD[ch] : 0;
    const uint32_t v = Config.InversionGraphiqueY == 1 ? code : 65535u - code;
    return TabEcranLCD[b] + static_cast<int>(v * static_cast<uint32_t>(HautEcranLCD[b]) / 65536u);
}

uint32_t VRAICOUL_FOND() {
    if (VALID_AFF_PNG() && Config.Valid_Epa_1000 == 0) return 0;
    return static_cast<uint32_t>(Config.CoulFondLCD);
}

bool VALID_AFF_PNG() {
    if (ConfBase.ReticulePNG != 1 || PNGReticulePNG.ximage == nullptr || PNGReticulePNG.L == 0) return false;
    return !(Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR);
}

int LA_VOIE_MAX() {
    if (Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique != cPG_TR)
        return std::clamp<int>(Config.C.SavNbParametres, 0, 61);
    return Config.OnOffPap.ValiditeFonction != 0 ? NB_VOIE : NB_VOIE_ANALOGIQUE;
}

int LA_VOIE_MAX_SANS_FONC() {
    return std::min<int>(Entree_Maximum + NombreVoieFictive, NB_VOIE_ANALOGIQUE);
}

void RESET_ANCIENNE_VALEUR_GRAPHE() {
    std::fill(&AncienneValeurGraphique[0][0], &AncienneValeurGraphique[0][0] + 98 * cNbHistorique,
              static_cast<uint16_t>(65535));
    std::fill(&AncienneValeurReference[0][0], &AncienneValeurReference[0][0] + 98 * cNbHistorique,
              static_cast<uint16_t>(65535));
    std::fill(AncienneValGraphGabarit, AncienneValGraphGabarit + 98, static_cast<uint16_t>(65535));
}

// ---- Geometry ----

void CALCUL_AFF_NUMERIQUE() {
    Valid_Aff_Numerique = Config.Aff_Numerique;
    if (Valid_Aff_Numerique == 1 && (Config.PosAff_Numerique == 0 || GraphiqueComplet == 1))
        Valid_Aff_Numerique = 2;
    Valid_NomDansReticule = Config.NomDansReticule;
    const char page = ContexteGraphique.PageGraphique;
    if (ContexteGraphique.ModeVisuLCD == cVisuXY) {
        Valid_Aff_Numerique = 0;
        Valid_NomDansReticule = 0;
    }
    if (page == cPG_Sortie) Valid_Aff_Numerique = 0;
    // A running analysis recording's chart has a value for every parameter recorded: listed
    // inside the chart, one line each, they lie over the traces; they take the panel above it,
    // which names each one too.
    if (Config.Valid_Epa_1000 != 0 && page == cPG_Acqu && Valid_Aff_Numerique == 2 && GraphiqueComplet == 0) {
        Valid_Aff_Numerique = 1;
        Valid_NomDansReticule = 0;
    }
    if (Config.Valid_Epa_1000 != 0 && page == cPG_TR) {
        Valid_NomDansReticule = 1;
        Valid_Aff_Numerique = 0;
    }
    VALID_CALCUL_MATH();
    if (ContexteGraphique.ModeVisuLCD != cVisuFt) Valid_Option_Math = 0;
    if (Valid_Aff_Numerique == 2) Valid_NomDansReticule = 2;
    if (ContexteGraphique.TypeAffichageMemoire == 2 || (page == cPG_TR && Gele()))
        Valid_NomDansReticule = 1;
    if (page == cPG_VISU_GABARIT) {
        Valid_Aff_Numerique = 0;
        Valid_NomDansReticule = 0;
        Valid_Option_Math = 0;
    }
    Hauteur_Num = static_cast<short>(CAL_AFF_NUMERIQUE());
}

void CALCUL_AFF_VOIE_LOG() {
    const int axe = AxeValeurs();
    NbVoiesLog = std::clamp<int>(Config.OnOffPap.Nb_Voie_logique, 0, 32);
    ValidVoieLog_LCD = (TST_B_ONOFF(OnOffGraOk, VOIE_LOGIQUE) && NbVoiesLog > 0 &&
                        ContexteGraphique.PageGraphique != cPG_VISU_GABARIT)
                           ? 1
                           : 0;
    if (ValidVoieLog_LCD == 1) {
        const uint32_t total = HautReticPapierTotalmm != 0 ? HautReticPapierTotalmm : 10000;
        const uint32_t hl = std::min<uint32_t>(Config.HautVoieLogique, total);
        HauteurLog = static_cast<int16_t>(static_cast<uint32_t>(axe) * hl / total);
    } else {
        HauteurLog = 0;
    }
    HauteurGraphTot = static_cast<short>((axe - HauteurLog) / 8 * 8);
    DebutLog = static_cast<int16_t>(Config.PositionLogique == 1 ? HauteurGraphTot : 0);
}

void INIT_VECTEUR_1_LCD() {
    float& rapport = ConfBase.RapportScroll;
    if (!(rapport >= 0.5f)) rapport = rapport > 1.0f ? 1.0f : 0.5f;   // NaN too
    if (rapport > 1.0f) rapport = 1.0f;
    CHANGE_POLICE(cPoliceTimeBase);
    const int hc = HauteurCarac;
    const int lignes = AFFICHAGE_POSSIBLE_BDT() && Config.TypeDeTemps == 1 ? 2 : 1;
    VerticScroll = Config.Vertical == 1 ? 1 : 0;
    const int math = (Valid_Option_Math != 0 && ConfBase.FenetreMathInterne == 0) ? HauteurMath : 0;
    const int barre = ContexteGraphique.TypeGraphe == cGrapheMem ? 20 : 0;
    PlaceBarreDeroulement = 0;
    tRectangle r = {};
    if (GraphiqueComplet == 1) {
        r = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
        LongueurBorne = 0;
        ContexteIHM.Contexte_Touche = cTch_GraphiqueTotal;
    } else if (ContexteGraphique.ModeVisuLCD == cVisuXY) {
        LongueurBorne = static_cast<int16_t>(std::min(AFF_BORNE_LCD(0, 0), MaxEcranX / 2));
        const int h = static_cast<int>((MaxEcranY - HautTouche - hc - math - Hauteur_Num) * rapport);
        const int cote = std::max(((h - hc) - 2) / 8 * 8, 8);
        r = {30, static_cast<short>(MaxEcranY - hc - cote), static_cast<short>(cote),
             static_cast<short>(cote), 0, 0, 0};
        VerticScroll = 0;
    } else if (ContexteGraphique.PageGraphique == cPG_VISU_GABARIT) {
        LongueurBorne = static_cast<int16_t>(std::min(AFF_BORNE_LCD(0, 0), MaxEcranX / 2));
        r = VerticScroll == 1 ? tRectangle{0, 100, 300, 300, 0, 0, 0}
                              : tRectangle{0, 100, 800, 500, 0, 0, 0};
    } else {
        LongueurBorne = static_cast<int16_t>(std::min(AFF_BORNE_LCD(0, 0), MaxEcranX / 2));
        PlaceBarreDeroulement = barre != 0 ? 1 : 0;
        if (VerticScroll == 1) {
            const int valeurs = cDebToucheMenu - lignes * hc - barre;
            const int temps = MaxEcranY - HautBarre() - math - Hauteur_Num - LongueurBorne;
            r = {static_cast<short>(lignes * hc + barre), static_cast<short>(MaxEcranY - temps),
                 static_cast<short>(valeurs), static_cast<short>(temps), 0, 0, 0};
        } else {
            const int h = static_cast<int>(
                (MaxEcranY - HautBarre() - lignes * hc - math - Hauteur_Num - barre) * rapport);
            const int l = cDebToucheMenu - LongueurBorne;
            r = {0, static_cast<short>(MaxEcranY - lignes * hc - barre - h), static_cast<short>(l),
                 static_cast<short>(h), 0, 0, 0};
        }
    }
    if (r.L <= 0 || r.L > MaxEcranX) r.L = 10;
    if (r.H <= 0 || r.H > MaxEcranY) r.H = 10;
    FenetreScroll = r;
    // The band between the status line and the chart, put with each pass, starts below the base
    // bar: a put over the bar has the whole bar drawn again on top of it.
    const short dessus = static_cast<short>(std::max<int>(FinStatusY, HautBarre()));
    FenetreAuDessusScroll = {r.X, dessus, r.L, static_cast<short>(std::max(r.Y - dessus, 0)), 0, 0, 0};
    NbLigneReticScroll = static_cast<uint16_t>(VerticScroll == 1 ? r.H : r.L);
    CALCUL_AFF_VOIE_LOG();
    CALCUL_TEMPS_RETICULE();
    CHANGE_POLICE(cPoliceNormale);
}

void INIT_VECTEUR_LCD() {
    CALCUL_AFF_NUMERIQUE();
    // Twice: the label width is measured on the chart geometry of the first run.
    INIT_VECTEUR_1_LCD();
    INIT_VECTEUR_1_LCD();
}

void INIT_SCROLLING(char effacer) {
    OnOffGraOk = CALCUL_VRAI_ONOFF_LCD();
    const uint32_t fond = static_cast<uint32_t>(Config.CoulFondLCD);
    const tRectangle ecran = {0, static_cast<short>(FinStatusY), MaxEcranX,
                              static_cast<short>(MaxEcranY - FinStatusY), 0, 0, 0};
    tRectangle zone = ecran;
    zone.L = cDebToucheMenu;
    if (GraphiqueComplet == 1) zone = {0, 0, MaxEcranX, MaxEcranY, 0, 0, 0};
    for (int z : {cCairo_ZONE_GRAPHIQUE, cCairo_ZONE_VECTEUR, cCairo_ZONE_FORME}) {
        PEINDRE_ZONE_ECRAN(zone, z, fond);
        PEINDRE_BANDE_SOUS_STATUS(z);
    }
    INIT_VECTEUR_LCD();
    if (ContexteGraphique.TypeGraphe == cGrapheNormal) DefilementReticule = 0;
    if (ContexteGraphique.ModeVisuLCD == cVisuXY) DefilementReticule = 0;
    CALCUL_RETICULE();
    if (ContexteGraphique.ModeVisuLCD == cVisuXY || effacer != 0) RESET_VECTEUR_ECRAN();
    if (ConfBase.ReticulePNG == 1) CHARGER_RETICULE_XY();
    // Under a graticule picture the curves lie on a transparent background.
    if (VALID_AFF_PNG()) PEINDRE_ZONE_ECRAN(FenetreScroll, cCairo_ZONE_VECTEUR, VRAICOUL_FOND());
    RETICULE_LCD();
    AJOUT_RETICULE();
    // The cleared band between the status line and the chart, left of the base bar, is shown at
    // once: a taller status line of the page before would stay on the screen otherwise.
    if (GraphiqueComplet == 0) {
        const int bas = std::min<int>(FenetreScroll.Y, HautBarre());
        const int droite = RectMenuBase.X > 0 ? std::min<int>(RectMenuBase.X, cDebToucheMenu) : cDebToucheMenu;
        if (bas > FinStatusY) AFFICH_IMAGE_ZONE(0, FinStatusY, droite, bas - FinStatusY);
        // The rows under the bar down to the chart's first row, which the passes do not put.
        const int sousBarre = std::max<int>(FinStatusY, RectMenuBase.Y + RectMenuBase.H);
        if (droite < cDebToucheMenu && bas > sousBarre)
            AFFICH_IMAGE_ZONE(droite, sousBarre, cDebToucheMenu - droite, bas - sousBarre);
    }
}

// ---- Time grid ----

// A division already on a readable step keeps it: the time-base codes are all such steps, and
// rounding strictly above them doubled the division the time strip shows against the key's.
double ARRONDI_DIVISION(double d) {
    static const double BDTSEC[24] = {1,      2,      5,      10,      20,      30,
                                      60,     120,    300,    600,     1200,    1800,
                                      3600,   7200,   18000,  36000,   72000,   86400,
                                      172800, 432000, 864000, 1728000, 4320000, 8640000};
    if (!(d > 0)) return d;
    const double tolere = d * (1 - 1e-6);   // the float time base of a code, not a wider step
    if (d >= 1e6) {
        const double s = tolere / 1e6;
        for (double e : BDTSEC)
            if (e >= s) return e * 1e6;
        return BDTSEC[23] * 1e6;
    }
    const double decade = std::pow(10.0, std::floor(std::log10(d)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= tolere) return m * decade;
    return 10 * decade;
}

void CALCUL_TEMPS_RETICULE() {
    double ecran = static_cast<double>(Longueur()) * BDT_Curseur;
    if (ecran < 1e-20) ecran = 1.0;
    BDT_Pixel = ecran / std::max<int>(NbLigneReticScroll, 1);
    double division = ecran / (AffAbsolue && ContexteGraphique.TypeGraphe == cGrapheMem ? 7 : 10);
    double sous = division / 4;
    // A chart whose time strip labels its divisions gets readable steps, whatever its style.
    if (DefilementReticule == 1 || AFFICHAGE_POSSIBLE_BDT()) {
        division = ARRONDI_DIVISION(division);
        sous = AffAbsolue ? division / 10 : division / 4;
    }
    BDT_Division = static_cast<float>(division);
    BDT_SubDivision = static_cast<float>(sous);
    DEMARRAGE_SCROLL();
}

void DEMARRAGE_SCROLL() {
    const uint16_t l = Longueur();
    const uint64_t c = NbLignesEcrites.load(std::memory_order_acquire);
    uint64_t redessin;
    if (c >= l) {
        AncienPointeurCyclique = static_cast<uint16_t>((c % l + 1) % l);
        redessin = l - 1;
    } else {
        AncienPointeurCyclique = 0;
        redessin = c;
    }
    NbLignesDessinees.store(c - redessin, std::memory_order_release);
    EffacerAuProchain = false;
    PremierScroll = 0;
    RESET_ANCIENNE_VALEUR_GRAPHE();
    TempsReelAcqu = 0;
    TempsReelReticule = 0;
    CompteurLigneReticule = 0;
    if (!VALID_FLOAT(SavDebutCompteurDivision)) SavDebutCompteurDivision = 0;
    TempsDivisionSuivante = SavDebutCompteurDivision;
    TempsSubDivisionSuivante = SavDebutCompteurDivision;
    AncienneLigne = 65535;
    if (DefilementReticule == 1) LigneScroll = NbLigneReticScroll;
}

// ---- Pixel lines ----

void DECAL_IMAGE(int k) {
    uint32_t* b = ImageCairo[cCairo_ZONE_VECTEUR];
    if (b == nullptr || k <= 0) return;
    const long mots = Stride / 4;
    const uint32_t fond = VRAICOUL_FOND();
    const tRectangle& f = FenetreScroll;
    const int x0 = std::max<int>(f.X, 0), x1 = std::min<int>(f.X + f.L, MaxEcranX);
    const int y0 = std::max<int>(f.Y, 0), y1 = std::min<int>(f.Y + f.H, MaxEcranY);
    if (x0 >= x1 || y0 >= y1) return;
    if (x0 == f.X && x1 == f.X + f.L && y0 == f.Y && y1 == f.Y + f.H) {
        // The columns are turned, not moved: the copy to zone 1 puts them in order.
        TOURNER_ZONE_VECTEUR(f, VerticScroll == 1 ? 1 : 0, k, fond);
        return;
    }
    FLUSH_ZONE(cCairo_ZONE_VECTEUR);
    if (VerticScroll == 1) {
        k = std::min(k, y1 - y0);
        for (int y = y1 - 1; y >= y0 + k; --y)
            std::memcpy(b + y * mots + x0, b + (y - k) * mots + x0, sizeof(uint32_t) * (x1 - x0));
        for (int y = y0; y < std::min(y0 + k + 1, y1); ++y) std::fill(b + y * mots + x0, b + y * mots + x1, fond);
    } else {
        const int l = x1 - x0;
        k = std::min(k, l);
        for (int y = y0; y < y1; ++y) {
            uint32_t* d = b + y * mots + x0;
            std::memmove(d, d + k, sizeof(uint32_t) * (l - k));
            std::fill(d + l - k, d + l, fond);
        }
    }
    DIRTY_ZONE(cCairo_ZONE_VECTEUR, x0, y0, x1 - x0, y1 - y0);
}

void RESET_LIGNE(int ligne) {
    uint32_t* b = ImageCairo[cCairo_ZONE_GRAPHIQUE];
    Segment(b, ligne, 0, AxeValeurs() - 1, VRAICOUL_FOND());
}

void RETICULE_SCROLLER(int ligne, int zone) {
    ++CompteurLigneReticule;
    if ((CompteurLigneReticule & 1) == 0) return;   // every second line: dotted lines
    const double t = CompteurLigneReticule * BDT_Pixel;
    int kind = cRetLigne;
    if (t >= TempsDivisionSuivante) {
        while (TempsDivisionSuivante <= t && BDT_Division > 0) TempsDivisionSuivante += BDT_Division;
        TempsSubDivisionSuivante = TempsDivisionSuivante - BDT_Division + BDT_SubDivision;
        kind = cRetDivision;
    } else if (t >= TempsSubDivisionSuivante) {
        while (TempsSubDivisionSuivante <= t && BDT_SubDivision > 0)
            TempsSubDivisionSuivante += BDT_SubDivision;
        kind = cRetSousDivision;
    } else if (ligne == 1) {
        kind = cRetDivision;
    }
    const bool log = CompteurLigneReticule % 4 == 1 && ContexteGraphique.TypeGraphe == cGrapheNormal &&
                     Config.Valid_Epa_1000 == 0;
    AJOUT_LIGNE_RETICULE(ligne, kind, zone, log);
    AJOUT_TRIGGER_LIGNE(ligne, zone);
}

void RETICULE_ECRITURE_TOTAL() {
    const uint32_t compteur = CompteurLigneReticule;
    const double division = TempsDivisionSuivante, sous = TempsSubDivisionSuivante;
    CompteurLigneReticule = 0;
    TempsDivisionSuivante = SavDebutCompteurDivision;
    TempsSubDivisionSuivante = SavDebutCompteurDivision;
    const int n = NbLigneReticScroll + (ContexteGraphique.TypeGraphe == cGrapheMem ? 1 : 0);
    for (int ligne = NbLigneReticScroll - 1; ligne >= NbLigneReticScroll - n && ligne >= -1; --ligne)
        RETICULE_SCROLLER(ligne, cCairo_ZONE_GRAPHIQUE);
    CompteurLigneReticule = compteur;
    TempsDivisionSuivante = division;
    TempsSubDivisionSuivante = sous;
}

// ---- Refresh ----

bool CALCUL_VECT() {
    const uint16_t l = Longueur();
    const uint64_t ecrites = NbLignesEcrites.load(std::memory_order_acquire);
    uint64_t dessinees = NbLignesDessinees.load(std::memory_order_relaxed);
    if (ecrites <= dessinees && !EffacerAuProchain)
        return Gele() ? false : ContexteGraphique.PageGraphique != cPG_Sortie;
    uint64_t n = ecrites > dessinees ? ecrites - dessinees : 0;

    // A backlog of nearly a whole table: the feed may be overwriting its oldest rows. Not so
    // while the analysis scope's screen is drawn: the feed writes no row until the next capture
    // is armed, and the screen's first rows belong on the scope zone's left edge.
    const bool figee = Gele() || (ModeOscilloscope != 0 && Config.Valid_Epa_1000 != 0 &&
                                  AppelOscilloscope.load(std::memory_order_acquire) == cOscilloTrace);
    const uint64_t limite = figee ? l : (l > cMargeTour ? l - cMargeTour : 1);
    if (n > limite || EffacerAuProchain) {
        const uint64_t saut = n > limite ? n - limite : 0;
        const uint64_t vues = std::max(dessinees, NbLignesVues);
        if (dessinees + saut > vues) NbLignesPerdues += dessinees + saut - vues;
        dessinees += saut;
        AncienPointeurCyclique = static_cast<uint16_t>((AncienPointeurCyclique + saut) % l);
        n -= saut;
        EffacerAuProchain = false;
        EffacerGraphe();
    }

    FLUSH_SURFACE(ZoneTrace());
    const double tFin = static_cast<double>(n) * BDT_Curseur + TempsReelAcqu;
    long k = 0;
    if (BDT_Pixel > 0 && tFin > TempsReelReticule) {
        const double q = (tFin - TempsReelReticule) / BDT_Pixel;
        k = q > 10001 ? 10001 : static_cast<long>(std::ceil(q - 1e-9));
    }
    if (k > NbLigneReticScroll) k = NbLigneReticScroll - 1;
    if (DefilementReticule != 1) {
        if (k > 0) {
            DECAL_IMAGE(static_cast<int>(k));
            LigneScroll = static_cast<uint16_t>(k + 1);
        } else {
            LigneScroll = 1;
        }
        AncienneLigne = 65535;
    }

    const uint64_t premiere = dessinees;
    uint16_t row = AncienPointeurCyclique;
    for (uint64_t r = 0; r < n && r < 10000; ++r) {
        VraiPointCyc = row;
        ConvertirLigneVive(row);
        NouvelleLigneLogique(TabEntGraphe[cMotLogiqueCyc]);
        if (ReferenceMontree()) ConvertirLigneReference(row);
        TempsReelAcqu += BDT_Curseur;
        if (TempsReelReticule >= TempsReelAcqu && BDT_Curseur > 0) {
            TracerLigne();
        } else {
            AvancerLigne();
            TempsReelReticule += BDT_Pixel;
            while (TempsReelAcqu > TempsReelReticule && LigneScroll != 0) {
                TracerLigne();
                AvancerLigne();
                TempsReelReticule += BDT_Pixel;
            }
            TracerLigne();
        }
        row = static_cast<uint16_t>((row + 1) % l);
    }
    AncienPointeurCyclique = row;
    PositionScroll = LigneScroll;
    const double base = std::min(TempsReelAcqu, TempsReelReticule);
    TempsReelAcqu -= base;
    TempsReelReticule -= base;
    DIRTY_ZONE(ZoneTrace(), FenetreScroll.X, FenetreScroll.Y, FenetreScroll.L, FenetreScroll.H);

    // Rows the feed may have overwritten while they were drawn (count - sequence >= length).
    const uint64_t apres = NbLignesEcrites.load(std::memory_order_acquire);
    if (n > 0 && apres >= l && apres - l >= premiere) {
        const uint64_t touchees = std::min<uint64_t>(apres - l - premiere + 1, n);
        NbLignesPerdues += touchees;
        EffacerAuProchain = true;
    }
    NbLignesVues = std::max(NbLignesVues, ecrites);
    NbLignesDessinees.store(ecrites, std::memory_order_release);
    return true;
}

void AFF_POS_TRIG_SCOPE() {
    if (ModeOscilloscope == 0) return;
    CAL_VARIABLE_SCOPE();
    const int voie = Vrai_VoieTriggerScope, niveau = Vrai_ValeurTriggerScope, pre = Vrai_PreDeclenchScope;
    const int b = EcranLCD[voie];
    const uint32_t c = CCOUL(voie);
    uint32_t* buf = ImageCairo[cCairo_ZONE_GRAPHIQUE];
    if (buf == nullptr) return;
    const long mots = Stride / 4;
    const int pos = TabEcranLCD[b] + (100 - niveau) * HautEcranLCD[b] / 200;
    FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
    for (int i = 0; i < 10; ++i) {
        const int d = pre != 0 ? -i : i;
        if (VerticScroll == 1) {
            const int y = FenetreScroll.Y + (10 - pre) * NbLigneReticScroll / 10 + d;
            const int x = FenetreScroll.X + pos;
            for (int a = x - i; a <= x + i; ++a)
                if (a >= 0 && a < MaxEcranX && y >= 0 && y < MaxEcranY) buf[y * mots + a] = c;
        } else {
            const int x = FenetreScroll.X + pre * NbLigneReticScroll / 10 + d;
            const int y = FenetreScroll.Y + pos;
            for (int a = y - i; a <= y + i; ++a)
                if (x >= 0 && x < MaxEcranX && a >= 0 && a < MaxEcranY) buf[a * mots + x] = c;
        }
    }
    DIRTY_ZONE(cCairo_ZONE_GRAPHIQUE, FenetreScroll.X, FenetreScroll.Y, FenetreScroll.L, FenetreScroll.H);
}

void AFF_SCROLL_PARTIEL(const tRectangle& rect) {
    ATTENDRE_PUTS_X11();
    if (!CALCUL_VECT()) return;
    // With a graticule picture, the curves (on a transparent background) are laid over it.
    const bool image = VALID_AFF_PNG();
    if (DefilementReticule == 1) {
        // The annotations go into the image; the write line erases them with the old trace.
        const int zone = Cairo_Courant;
        CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
        AJOUT_ANNOT_IMAGE();
        CHANGE_CAIRO(zone);
        COPY_ZONE_GRAPHIQUE(FenetreScroll, cCairo_ZONE_GRAPHIQUE, cCairo_ZONE_VECTEUR);
        if (image) {
            CHARGER_RETICULE_PNG(cCairo_ZONE_GRAPHIQUE);
            COPY_ZONE_PAR_PIXEL(FenetreScroll, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        }
    } else {
        if (image) {
            CHARGER_RETICULE_PNG(cCairo_ZONE_GRAPHIQUE);
            COPY_ZONE_PAR_PIXEL(FenetreScroll, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        } else {
            COPY_ZONE_GRAPHIQUE(FenetreScroll, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        }
        AJOUT_RETICULE();
        if (Gele()) COPY_ZONE_GRAPHIQUE(FenetreScroll, cCairo_ZONE_GRAPHIQUE, cCairo_ZONE_VECTEUR);
    }
    if (Config.Valid_Epa_1000 != 0 && ContexteGraphique.PageGraphique == cPG_TR) return;
    AFF_POS_TRIG_SCOPE();
    PutsSansAttente = PasseGrapheCyclique;
    AFFICH_IMAGE_ZONE(&rect);
    if (VerticScroll == 0 && FenetreAuDessusScroll.H > 0) AFFICH_IMAGE_ZONE(&FenetreAuDessusScroll);
    PutsSansAttente = false;
    FIN_AFFICH_GRAPHIQUE();
}

void AFF_SCROLL() { AFF_SCROLL_PARTIEL(FenetreScroll); }

void AFF_ECRAN_TOTAL() {
    DEMARRAGE_SCROLL();
    RESET_VECTEUR_ECRAN();
    AJOUT_RETICULE();
    AFF_DMM_REDESSIN();
    AFF_SCROLL();
}

void AFFICH_GRAPH_PARTIEL(int first, int last) {
    DEMARRAGE_SCROLL();
    RESET_VECTEUR_ECRAN();
    AJOUT_RETICULE();
    if (!CALCUL_VECT()) return;
    tRectangle r = FenetreScroll;
    const int decal = std::max(0, (first - 2) * FenetreScroll.L / cLongueurCyc);
    r.X = static_cast<short>(FenetreScroll.X + decal);
    r.L = static_cast<short>(std::max(0, last * FenetreScroll.L / cLongueurCyc - decal));
    if (DefilementReticule != 1) {
        COPY_ZONE_GRAPHIQUE(FenetreScroll, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
        AJOUT_RETICULE();
    }
    AFFICH_IMAGE_ZONE(&r);
}

void AFFICH_GRAPH_FT(char) {
    CALCUL_TEMPS_RETICULE();
    AFF_ECRAN_TOTAL();
    FIN_AFFICH_GRAPHIQUE();
}

tRectangle RECT_BARRE_DEROULEMENT() {
    if (VerticScroll == 1)
        return {static_cast<short>(FenetreScroll.X - 20), FenetreScroll.Y, 20, FenetreScroll.H, 0, 0, 0};
    return {FenetreScroll.X, static_cast<short>(RectTimeBase.Y + RectTimeBase.H), FenetreScroll.L, 20, 0, 0, 0};
}

namespace {

// The bar's room under a horizontal chart runs on under the scale strip, as the time strip above
// it does: nothing else paints that corner, which kept what the page before or a form had left.
tRectangle SalleBarre() {
    tRectangle r = RECT_BARRE_DEROULEMENT();
    if (VerticScroll != 1 && RectTimeBase.L > r.L) r.L = RectTimeBase.L;
    return r;
}

}  // namespace

void EFFACER_SCROLLBAR() {
    if (PlaceBarreDeroulement == 0) return;
    const tRectangle r = SalleBarre();
    PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_GRAPHIQUE, static_cast<uint32_t>(Config.CoulFondLCD));
    AFFICH_IMAGE_ZONE(&r);
}

void CALCUL_SCROLLBAR() {
    if (ContexteGraphique.ValiditeScrollBar == 0) return;
    const double total = Duree_Fenetre_Max > 0 ? Duree_Fenetre_Max : cMaxFenetre;
    const double pos = Origine_Fenetre / total, taille = Duree_Fenetre / total;
    const uint32_t fond = static_cast<uint32_t>(Config.CoulFondLCD);
    const uint32_t barre = static_cast<uint32_t>(Config.CoulReticule);
    const tRectangle r = RECT_BARRE_DEROULEMENT();
    if (VerticScroll == 1) {
        PEINDRE_ZONE_ECRAN(r, cCairo_ZONE_GRAPHIQUE, fond);
        tRectangle c = r;
        c.Y = static_cast<short>(r.Y + (1 - pos - taille) * r.H);
        c.H = static_cast<short>(std::max(taille * r.H, 2.0));
        PEINDRE_ZONE_ECRAN(c, cCairo_ZONE_GRAPHIQUE, barre);
    } else {
        const tRectangle salle = SalleBarre();
        PEINDRE_ZONE_ECRAN(salle, cCairo_ZONE_GRAPHIQUE, fond);
        AFFICH_IMAGE_ZONE(&salle);
        tRectangle c = r;
        c.X = static_cast<short>(r.X + pos * r.L);
        c.L = static_cast<short>(std::max(taille * r.L, 2.0));
        PEINDRE_ZONE_ECRAN(c, cCairo_ZONE_GRAPHIQUE, barre);
    }
    // A press on the bar scrolls the memory window (the thumb's place, no arrows).
    if (VerticScroll == 1) {
        RectDerouleVER = r;
        RectDerouleVERMOINS = RectDerouleVERPLUS = {};
        ProcDEROUL_VER = DEROUL_SCROLLING_VER;
        ContexteIHM.ControleDerouleVER = 1;
    } else {
        RectDerouleHOR = r;
        RectDerouleHORMOINS = RectDerouleHORPLUS = {};
        ProcDEROUL_HOR = DEROUL_SCROLLING_HOR;
        ContexteIHM.ControleDerouleHOR = 1;
    }
    AFFICH_IMAGE_ZONE(&r);
}

void REAFFICH_GRAPHIQUE_TOTALE() {
    VRAI_AFF_BORNE();
    AFFICH_IMAGE_ZONE(FenetreScroll.X, FenetreScroll.Y, cDebToucheMenu - FenetreScroll.X,
                      MaxEcranY - FenetreScroll.Y);
}

void CALCUL_AFF_LIGNE_GRAPHE_SCROLL(uint16_t row) {
    if (row >= Longueur()) return;
    VraiPointCyc = row;
    ConvertirLigneVive(row);
    NouvelleLigneLogique(TabEntGraphe[cMotLogiqueCyc]);
    if (ReferenceMontree()) ConvertirLigneReference(row);
    TracerLigne();
}

void CALCUL_VALEUR_GRAPHIQUE_SCROLL(char source, uint16_t row) {
    if (row >= cLongueurCyc) return;
    if (source == 0)
        ConvertirLigneVive(row);
    else
        ConvertirLigneReference(row);
}

void CALCUL_AFF_LIGNE_GRAPHE_SCROLL_0(char source, uint16_t row) {
    if (row >= cLongueurCyc) return;
    uint32_t* buf = ImageCairo[ZoneTrace()];
    if (source == 0) {
        ConvertirLigneVive(row);
        NouvelleLigneLogique(TabEntGraphe[cMotLogiqueCyc]);
        TracerLogique(TabEntGraphe[cMotLogiqueCyc], LigneScroll, buf);
        TracerMarques(TabEntGraphe[cMotLogiqueCyc], LigneScroll, buf);
        TracerVoies(0, TabEntGraphe, LigneScroll, buf);
    } else if (source == 1) {
        ConvertirLigneReference(row);
        TracerVoies(1, TabEntReference, LigneScroll, buf);
    } else if (source == 2) {
        TracerGabarit(row, LigneScroll, buf);
    }
}
