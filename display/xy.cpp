// XY plot. Live points: the 5 ms tick (fast thread) snapshots the codes, converts them with the
// live scaling, computes the function channels and pushes the row into a single-producer queue;
// the main thread plots the queued rows at the start of its periodic pass, so that only the main
// thread draws into zone 2 (the chart's write line is shared with the other drawing). The
// memory replay, the crosses, the panel, the strip and the area run on the main thread.
#include "acquisition/etat_partage.h"
#include "display/reticule.h"
#include "display/xy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "acquisition/acquis_memoire.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "scripting/services.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/bornes_papier.h"
#include "display/couleurs_voie.h"
#include "display/curseurs.h"
#include "display/graphe_page.h"
#include "display/memoire_fenetre.h"
#include "display/memoire_vue.h"
#include "display/menu_graphique.h"
#include "display/releve_graphe.h"
#include "display/scroll.h"
#include "paper/services.h"
#include "paper/tracer_memoire.h"
#include "filemanager/gestionnaire.h"
#include "storage/services.h"
#include "ui/boites.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

// Plots channels against the one chosen as X, live or from the recorded memory. Both sources put a
// row into TabEntGraphe and call AFFICH_GRAPH_XY_DIRECT, which adds a point or segment to the
// vector zone and keeps the last position in AncPosXY_X and AncPosXY_Y. AFFICH_GRAPH_XY is the
// periodic entry: it empties the live queue or runs a slice of the replay, then the vector zone is
// copied to the graphic zone, where the crosses are drawn so that they do not mark the plot
// itself. CALCUL_ONOFF_XY must run before the crosses, area and panel, which read OnOffXY.
uint16_t AncPosXY_Y[NB_VOIE] = {};
tOn_Off_7381_1 OnOffXY = {};
tRectangle RectTexteXY = {};
float AireCalculer = 0;
char VoieAireTrouver = 0;
uint8_t RalentirTexteXY = 0;
std::atomic<long> PointsXYPerdus{0};

namespace {

constexpr int kLignesParTranche = 10000;   // replay rows per main-loop pass

// Live rows: written by the 5 ms tick, read by the main thread.
uint16_t FileXY[cFileXY][98];
// Equal indexes mean an empty queue, so one slot stays free and at most cFileXY - 1 rows wait.
// Each index has one writer: the tick moves FileEcr, the main thread FileLec.
std::atomic<int> FileEcr{0};
std::atomic<int> FileLec{0};
// Row of the tick (fast thread only).
uint16_t LigneTick[128];

// The visible area the plot is copied and presented over: left of the soft-key column, whose
// keys the plot's zone does not hold (unless the graph takes the whole screen).
tRectangle ZoneVisuXY() {
    tRectangle r = FenetreVisu;
    if (GraphiqueComplet == 0 && r.X + r.L > cDebToucheMenu)
        r.L = static_cast<short>(std::max(cDebToucheMenu - r.X, 0));
    return r;
}

int NbVoiesAnalogiques() {
    return std::min<int>(NombreVoieFictive + Entree_Maximum, NB_VOIE_ANALOGIQUE);
}

bool Memoire() { return ContexteGraphique.TypeGraphe == cGrapheMem; }

}  // namespace

// ---- Live points ----

void CALCUL_XY_TEMPS_REEL() {
    if (Config.ModeVisuLCD != cVisuXY || ContexteIHM.TypeIHM != cIHMGraphique || Memoire() ||
        DemandeTracerMem != 0)
        return;
    CALCUL_XY_DIRECT();
}

void CALCUL_XY_DIRECT() {
    // The conversion works in a private row, since TabLecEntree must keep the stream codes.
    // Function channels come last because they are computed from the converted codes.
    std::memcpy(LigneTick, TabLecEntree, sizeof LigneTick);
    const int n = NbVoiesAnalogiques();
    for (int ch = 0; ch < n; ++ch)
        LigneTick[ch] = CALC_CONS_DMODE(static_cast<char>(ch), LigneTick[ch], 0);
    CAL_VALFONC_ALL(LigneTick);
    Aff_Cyclique.store(0, std::memory_order_relaxed);
    const int e = FileEcr.load(std::memory_order_relaxed);
    const int suivant = (e + 1) % cFileXY;
    // With 8 slots, FileEcr at 7 and FileLec at 0, the next index is 0: the queue is full, and the
    // new row is dropped and counted so the tick never waits. The acquire pairs with the release
    // in VIDER_FILE_XY, so a slot is reused only after its row was copied out.
    if (suivant == FileLec.load(std::memory_order_acquire)) {
        PointsXYPerdus.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    std::memcpy(FileXY[e], LigneTick, sizeof FileXY[e]);
    // Published after the copy; stored earlier, the index could expose a half-written row.
    FileEcr.store(suivant, std::memory_order_release);
}

void VIDER_FILE_XY() {
    int l = FileLec.load(std::memory_order_relaxed);
    // The end is read once, so rows pushed during the drawing wait for the next pass and the loop
    // stays bounded.
    const int e = FileEcr.load(std::memory_order_acquire);
    while (l != e) {
        std::memcpy(TabEntGraphe, FileXY[l], sizeof FileXY[l]);
        AFFICH_GRAPH_XY_DIRECT();
        l = (l + 1) % cFileXY;
    }
    FileLec.store(l, std::memory_order_release);
}

void AFFICH_GRAPH_XY_DIRECT() {
    const tRectangle& f = FenetreScroll;
    if (OnCalculGraphe == 1 || f.L == 0 || f.Y == 0) return;
    // Replayed rows arrive with analogue codes only, so the function channels are filled here
    // before one can serve as X or Y.
    CAL_VALFONC_ALL(TabEntGraphe);
    const int voieX = std::clamp<int>(static_cast<uint8_t>(Config.EntreeX), 0, 95);
    int32_t cx = TabEntGraphe[voieX];
    if (Config.InversionGraphiqueX == 1) cx = 65536 - cx;
    // Code 32768 in a frame at X = 50, 600 wide, gives 50 + 300 = 350.
    const int colonne = f.X + cx * f.L / 65536;
    DefilementReticule = 1;
    // With the pen up nothing is drawn but the positions still advance, so the crosses follow and
    // the next segment starts at the current point.
    const bool plume = PenUpDown == 0 || Memoire();
    const char sauveVertic = VerticScroll;
    VerticScroll = 0;
    const int max = std::min(LA_VOIE_MAX(), NB_VOIE);
    for (int ch = 0; ch < max; ++ch) {
        if (ch == voieX || !TST_B_ONOFF(OnOffGraOk, ch)) continue;
        int32_t cy = TabEntGraphe[ch];
        // Screen rows grow downwards, so the normal direction subtracts the code: 16384 in a frame
        // at Y = 40, 400 high, gives 40 + 300 = 340.
        if (Config.InversionGraphiqueY != 1) cy = 65536 - cy;
        const int rangee = f.Y + cy * f.H / 65536;
        const uint32_t c = CCOUL(ch);
        if (plume) {
            if (Config.XYDotVecteur != 0) {
                // 65535 means no previous point: the first row after a restart only records its
                // position.
                if (AncPosXY_X < 65535)
                    Ligne_CAIRO(AncPosXY_X, AncPosXY_Y[ch], colonne, rangee, c, cCairo_ZONE_VECTEUR);
            } else {
                PixelScroll(colonne, rangee, c, cCairo_ZONE_VECTEUR);
            }
        }
        AncPosXY_Y[ch] = static_cast<uint16_t>(std::clamp(rangee, 0, 65534));
    }
    VerticScroll = sauveVertic;
    TRACE_XY();
    Aff_Cyclique.store(0, std::memory_order_relaxed);
    // Updated after the loop, as every channel's segment starts at the old X. The clamp to 65534
    // keeps 65535 free for the no-point mark.
    AncPosXY_X = static_cast<uint16_t>(std::clamp(colonne, 0, 65534));
}

// ---- Periodic display ----

void AFFICH_GRAPH_XY() {
    // While ArretEcranXY is 1 the queue is not emptied here; once it is full, further rows are
    // counted in PointsXYPerdus.
    if (ArretEcranXY == 1 || DemandeTracerMem != 0) return;
    if (Memoire() && ConfBase.AcquisTrans == cAcquisTransArret) {
        CALCUL_GRAPHE_XY_MEM();
        return;
    }
    // Points are plotted even while the help is shown, so the curve has no gap when it closes.
    VIDER_FILE_XY();
    if (ModeAide != 0) return;
    COPY_ZONE_GRAPHIQUE(FenetreTotal, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFFICHAGE_DES_CROIX();
    AFFICH_XY_TOTAL();
    CHANGE_CAIRO(cCairo_0);
    if (ContexteGraphique.PageGraphique == cPG_Sortie) return;
    // The panel is drawn at once when the counter is 0 or above 20, then on each 20th pass;
    // writing 0 therefore forces it on the next pass that gets here.
    if (RalentirTexteXY == 0 || RalentirTexteXY > 20) {
        RalentirTexteXY = 20;
        AFFICHE_DMM_XY();
    } else {
        --RalentirTexteXY;
        if (RalentirTexteXY == 0) {
            RalentirTexteXY = 20;
            AFFICHE_DMM_XY();
        }
    }
}

void AFFICHAGE_DES_CROIX() {
    if (FenetreInterne == 1 || AncPosXY_X == 65535) return;
    const tRectangle& f = FenetreScroll;
    const int voieX = std::clamp<int>(static_cast<uint8_t>(Config.EntreeX), 0, 95);
    CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
    CoulCar = CCOUL(voieX);
    LigneGrosse(3);
    const int max = std::min(LA_VOIE_MAX(), NB_VOIE);
    for (int ch = 0; ch < max; ++ch) {
        if (ch == voieX || !TST_B_ONOFF(OnOffXY, ch)) continue;
        int cx = AncPosXY_X, cy = AncPosXY_Y[ch];
        // In a frame at X = 50, 600 wide, the centre is held to 52..648 and the arms of 6 pixels
        // are cut to 53..648, off the border.
        if (cx <= f.X + 1) cx = f.X + 2;
        if (cx >= f.X + f.L - 1) cx = f.X + f.L - 2;
        if (cy <= f.Y + 1) cy = f.Y + 2;
        if (cy >= f.Y + f.H - 1) cy = f.Y + f.H - 2;
        int x0 = cx - 6, x1 = cx + 6, y0 = cy - 6, y1 = cy + 6;
        if (x0 <= f.X + 3) x0 = f.X + 3;
        if (x1 >= f.X + f.L - 1) x1 = f.X + f.L - 2;
        if (y0 <= f.Y + 3) y0 = f.Y + 3;
        if (y1 >= f.Y + f.H - 1) y1 = f.Y + f.H - 2;
        line(x0, cy, x1, cy);
        line(cx, y0, cx, y1);
    }
    LigneGrosse(1);
}

void AFFICH_XY_TOTAL() {
    if (ValiditeCurseur == 1) AFF_CURSEUR_VECTEUR();
    tRectangle r = ZoneVisuXY();
    AFFICH_IMAGE_ZONE(&r);
}

void AFFICH_XY_GLOBAL() {
    COPY_ZONE_GRAPHIQUE(ZoneVisuXY(), cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFFICH_XY_TOTAL();
}

// ---- Memory replay ----

void CALCUL_GRAPHE_XY_MEM() {
    // DemandeAffAuxilMem is 1 to ask for a replay, 4 while one is under way and 0 when it is done.
    // While TST_MEMOIRE fails the request stays at 1 and is tried again on the next pass.
    if (DemandeAffAuxilMem == 1) {
        if (!TST_MEMOIRE()) return;
        AncPosXY_X = 65535;
        DEBUT_DANS_MEMOIRE();
        // The total must be saved before the loop, which counts LongueurAcq down; the percentage
        // is taken from both.
        CptLCDGraphe = LongueurAcq;
        DemandeAffAuxilMem = 4;
    }
    if (DemandeAffAuxilMem < 4) return;
    const int n = NbVoiesAnalogiques();
    bool fin = LongueurAcq <= 0 || Nb_Voie_Enreg <= 0;
    for (int r = 0; r < kLignesParTranche && !fin; ++r) {
        // Wraps the read position and keeps the overshoot: with start 0 and end 1000, position
        // 1002 becomes 2.
        if (DepartTracer >= Adr_Fin_Acquisition && Adr_Fin_Acquisition > Adr_Debut_Acquisition)
            DepartTracer = Adr_Debut_Acquisition + (DepartTracer - Adr_Fin_Acquisition);
        int k = 0;
        for (int ch = 0; ch < n; ++ch) {
            // Only recorded channels occupy words, packed in order: with 0 and 5 recorded, channel
            // 5 is at offset 1. The others are set to 0 so that no code of an earlier row remains.
            if (TST_B_ONOFF(BlocCourant.OnOffREC, ch)) {
                TabEntGraphe[ch] = CALC_CONS_DMODE(static_cast<char>(ch), LEC_MEM(DepartTracer + k), 1);
                ++k;
            } else {
                TabEntGraphe[ch] = 0;
            }
        }
        AFFICH_GRAPH_XY_DIRECT();
        DepartTracer += Nb_Voie_Enreg;
        --LongueurAcq;
        fin = LongueurAcq <= 0 || DepartTracer == FinAcquisition;
    }
    if (fin) {
        DemandeAffAuxilMem = 0;
        TauxL = 101;
        AFFICH_XY_GLOBAL();
        // The area is measured on the plotted pixels, so it follows the last row, and the panel
        // comes after it to show the new figure.
        CALCUL_AIRE(0);
        AFFICHE_DMM_XY();
        CptLCDGraphe = 0;
        return;
    }
    AFFICH_XY_GLOBAL();
    if (CptLCDGraphe != 0) {
        // With 50000 rows in total and 40000 left this gives 20; it is redrawn only when the
        // hundredths differ from TauxEcriture.
        TauxL = (1.0 - static_cast<double>(LongueurAcq) / static_cast<double>(CptLCDGraphe)) * 100.0;
        if (static_cast<long>(TauxL * 100) != static_cast<long>(TauxEcriture * 100)) ECR_TAUX_LCD();
    }
}

// ---- Area ----

void CALCUL_ONOFF_XY() {
    // A copy, so removing the channels that are off on paper leaves the screen selection
    // untouched.
    OnOffXY = *ONOFF_LCD_COURANT();
    for (int ch = 0; ch < 95; ++ch)
        if (!TST_B_ONOFF(Config.OnOffPap, ch)) ENLEVE_ONOFF(&OnOffXY, ch);
}

bool VALID_AFF_AIRE() {
    // The area needs the points joined into an outline, and at most one Y channel, since the fill
    // handles a single curve.
    if (Config.AfficheAireXY == 0 || Config.XYDotVecteur == 0 || ContexteGraphique.PageGraphique != cPG_Sortie)
        return false;
    const int voieX = static_cast<uint8_t>(Config.EntreeX);
    int n = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch)
        if (ch != voieX && TST_B_ONOFF(OnOffXY, ch)) ++n;
    return n <= 1;
}

void CALCUL_AIRE(uint8_t) {
    const tRectangle& f = FenetreScroll;
    AireCalculer = 0;
    if (f.L <= 0 || f.H <= 0) return;
    const int voieX = static_cast<uint8_t>(Config.EntreeX);
    const int max = std::min(LA_VOIE_MAX(), NB_VOIE);
    int voie = -1;
    for (int ch = 0; ch < max && voie < 0; ++ch)
        if (ch != voieX && TST_B_ONOFF(OnOffXY, ch)) voie = ch;
    if (voie < 0) return;
    VoieAireTrouver = static_cast<char>(voie);
    const uint32_t c = CCOUL(voie) & 0xFFFFFFu;
    // Columns X..X+L and rows Y..Y+H, kept inside the screen.
    const int x0 = std::max<int>(f.X, 0), y0 = std::max<int>(f.Y, 0);
    const int x1 = std::min<int>(f.X + f.L, MaxEcranX - 1), y1 = std::min<int>(f.Y + f.H, MaxEcranY - 1);
    if (x1 < x0 || y1 < y0) return;
    const int l = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<uint32_t> plan(static_cast<size_t>(l) * h, 0);   // private scratch plane
    // cairo needs a surface flushed before its pixels are read directly, and marked dirty after
    // they are changed.
    FLUSH_ZONE(cCairo_ZONE_VECTEUR);
    uint32_t* z = ImageCairo[cCairo_ZONE_VECTEUR];
    const long mots = Stride / 4;
    auto pixel = [&](int x, int y) { return (z[y * mots + x] & 0xFFFFFFu) == c; };
    for (int x = x0; x <= x1; ++x) {
        int premier = -1, dernier = -1;
        for (int y = y0; y <= y1; ++y)
            if (pixel(x, y)) {
                if (premier < 0) premier = y;
                dernier = y;
            }
        // A column with matching pixels at rows 10 and 30 marks 10 to 29; with one pixel or none
        // it marks nothing. The row pass adds its own mark, so a 2 means enclosed in both
        // directions.
        for (int y = premier; premier >= 0 && y < dernier; ++y) plan[(y - y0) * l + (x - x0)] = 1;
    }
    for (int y = y0; y <= y1; ++y) {
        int premier = -1, dernier = -1;
        for (int x = x0; x <= x1; ++x)
            if (pixel(x, y)) {
                if (premier < 0) premier = x;
                dernier = x;
            }
        for (int x = premier; premier >= 0 && x < dernier; ++x) plan[(y - y0) * l + (x - x0)] += 1;
    }
    long compte = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (plan[(y - y0) * l + (x - x0)] == 2) {
                // The fill stays between ends already found, so measuring again gives the same
                // count.
                z[y * mots + x] = c;
                ++compte;
            }
    DIRTY_ZONE(cCairo_ZONE_VECTEUR, x0, y0, l, h);
    // 60000 filled pixels in a 600 by 400 frame give 25 %.
    AireCalculer = static_cast<float>(compte * 100.0 / (static_cast<double>(f.L) * f.H));
}

// ---- Panel and strip ----

void AFFICHE_DMM_XY() {
    const bool aire = VALID_AFF_AIRE();
    if (!aire && !(ContexteGraphique.PageGraphique != cPG_Sortie && Config.Aff_Numerique != 0)) return;
    const tRectangle& f = FenetreScroll;
    const int voieX = std::clamp<int>(static_cast<uint8_t>(Config.EntreeX), 0, 95);
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceCurseur);
    CHANGE_POLICE(ConfBase.PoliceNomReticule);
    const int c = HauteurCarac;
    int n = 0;
    for (int ch = 0; ch < NB_VOIE; ++ch) n += TST_B_ONOFF(OnOffXY, ch) ? 1 : 0;
    // One row for X, one for the Y mark and one per Y channel: X and two Y channels all on give 3
    // + 2 - 1 = 4.
    int lignes = n + 2 - (TST_B_ONOFF(OnOffXY, voieX) ? 1 : 0);
    if (aire) lignes += 3;
    RectTexteXY = {static_cast<short>(cDebToucheMenu - 1 - 10 * c), static_cast<short>(f.Y + 2 * c),
                   static_cast<short>(10 * c), static_cast<short>(lignes * c), 1,
                   static_cast<uint32_t>(Config.CoulFondLCD), static_cast<uint32_t>(Config.CoulReticule)};
    const tRectangle& r = RectTexteXY;
    AFF_RECTANGLE(r, 1);
    int y = r.Y;
    CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
    char t[160];
    if (aire) {
        CoulCar = static_cast<uint32_t>(Config.CoulReticule);
        std::snprintf(t, sizeof t, "%s=%3.1f %%", POS_MESS(&M_Aire), AireCalculer);
        CurseurX = static_cast<short>(r.X + 2);
        CurseurY = static_cast<short>(y);
        ECR_TEXTE(t);
        y += c;
        char ux[32], uy[32];
        VRAI_UNITE(ux, static_cast<char>(voieX));
        VRAI_UNITE(uy, VoieAireTrouver);
        // Both ranges times the fraction filled: ranges of 10 and 5 with 25 % give 12.5, shown
        // with the two units side by side.
        const float v = Config.RangVoie[voieX] * AireCalculer *
                        Config.RangVoie[static_cast<uint8_t>(VoieAireTrouver) % NB_VOIE] / 100;
        std::snprintf(t, sizeof t, "=%5.1f %s%s", v, ux, uy);
        CurseurX = static_cast<short>(r.X + 2);
        CurseurY = static_cast<short>(y);
        ECR_TEXTE(t);
        CoulCar = static_cast<uint32_t>(Config.CoulReticule);
        line(r.X, y + c * 3 / 2, r.X + r.L, y + c * 3 / 2);
        y += 2 * c;
    }
    if (ContexteGraphique.PageGraphique != cPG_Sortie && Config.Aff_Numerique != 0) {
        auto ligne = [&](int ch) {
            char nom[64], valeur[64];
            Mess_Voie(nom, static_cast<char>(ch));
            MESSAGE_ENTREE_APRES_ETAL_BORNER(valeur, static_cast<char>(ch), TabEntDMM[ch]);
            std::snprintf(t, sizeof t, "%s %s", nom, valeur);
            // The width left is taken from the cursor, so CurseurX must be set before the call;
            // the X row starts to the right of its mark.
            FORMAT_LONGUEUR_TEXTE(t, r.X + r.L - CurseurX - 2);
            CoulCar = CCOUL(ch);
            CoulFond = static_cast<uint32_t>(Config.CoulFondLCD);
            ECR_TEXTE(t);
        };
        CurseurX = static_cast<short>(r.X + 2);
        CurseurY = static_cast<short>(y);
        CoulCar = static_cast<uint32_t>(Config.CoulFondLCD);
        CoulFond = static_cast<uint32_t>(Config.CoulReticule);
        // Each axis mark is followed by a blank (the channel's name ran into it), and the line
        // between the X channel and the Y channels lies above the Y mark, not through it.
        ECR_TEXTE("X");
        CurseurX = static_cast<short>(CurseurX + LongMessX(" "));
        ligne(voieX);
        y += c;
        CoulCar = static_cast<uint32_t>(Config.CoulReticule);
        line(r.X, y, r.X + r.L, y);
        CurseurX = static_cast<short>(r.X + 2);
        CurseurY = static_cast<short>(y + 1);
        CoulCar = static_cast<uint32_t>(Config.CoulFondLCD);
        CoulFond = static_cast<uint32_t>(Config.CoulReticule);
        ECR_TEXTE("Y");
        for (int ch = 0; ch < NB_VOIE; ++ch) {
            if (ch == voieX || !TST_B_ONOFF(OnOffXY, ch)) continue;
            y += c;
            CurseurX = static_cast<short>(r.X + 2);
            CurseurY = static_cast<short>(y);
            ligne(ch);
        }
    }
    tRectangle copie = r;
    COPY_ZONE_GRAPHIQUE(copie, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFFICH_IMAGE_ZONE(&RectTexteXY);
    CHANGE_CAIRO(cCairo_0);
}

void AFF_BASEXY() {
    const tRectangle& f = FenetreScroll;
    const int voieX = std::clamp<int>(static_cast<uint8_t>(Config.EntreeX), 0, 95);
    CHANGE_CAIRO(cCairo_ZONE_VECTEUR);
    CHANGE_POLICE(cPoliceTimeBase);
    const int c = HauteurCarac;
    const char sauveSans = AffSansUnite, sauveExp = Aff_Exp_Vrai;
    AffSansUnite = 1;
    Aff_Exp_Vrai = 1;
    // The strip stops at the soft-key column, whose keys it would otherwise cut.
    const int droite = std::min<int>(FenetreVisu.X + FenetreVisu.L, cDebToucheMenu);
    tRectangle bande = {f.X, static_cast<short>(f.Y - c), static_cast<short>(std::max(droite - f.X, 0)),
                        static_cast<short>(c), 0, static_cast<uint32_t>(Config.CoulFondLCD), 0};
    PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(bande, cCairo_ZONE_VECTEUR, static_cast<uint32_t>(Config.CoulFondLCD));
    TexteSansFond = 1;
    CoulCar = CCOUL(voieX);
    int finDernier = -32768;
    RELEVE_ETIQUETTES_XY_RAZ();
    for (int k = 0; k <= 10; ++k) {
        // At k = 3 the code is 19660, or 45875 with X inverted, so the labels swap ends while the
        // positions stay.
        const int code = (Config.InversionGraphiqueX == 1 ? 10 - k : k) * 65536 / 10;
        char t[cLongTexteValeur + 8];
        MESSAGE_ENTREE_COMPRESSER_COMPLET(t, static_cast<char>(voieX), code);
        const int w = LongMessX(t);
        const int x = f.X + f.L * k / 10;
        const int debut = k == 0 ? x : (k == 10 ? x - w : x - w / 2);
        // A label that would start inside the previous one is left out; the initial -32768 lets
        // the first through.
        if (debut < finDernier) continue;
        RELEVE_ETIQUETTE_XY(x - f.X, t);
        CurseurX = static_cast<short>(debut);
        CurseurY = bande.Y;
        ECR_TEXTE(t);
        finDernier = debut + w;
    }
    char nom[96];
    CALCUL_NOM_TOTAL(nom, static_cast<char>(voieX));
    CurseurX = static_cast<short>(f.X + f.L + c);
    CurseurY = bande.Y;
    ECR_TEXTE(nom);
    TexteSansFond = 0;
    AffSansUnite = sauveSans;
    Aff_Exp_Vrai = sauveExp;
    COPY_ZONE_GRAPHIQUE(bande, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFFICH_IMAGE_ZONE(&bande);
    // Must precede AFFICHE_DMM_XY, which sizes and fills its panel from OnOffXY.
    CALCUL_ONOFF_XY();
    VRAI_AFF_BORNE();
    COPY_ZONE_GRAPHIQUE(bande, cCairo_ZONE_VECTEUR, cCairo_ZONE_GRAPHIQUE);
    AFFICHE_DMM_XY();
    CHANGE_CAIRO(cCairo_0);
}
