// XY plot of the memory on paper (see tracer_xy.h). The bitmap belongs to the scale-label code;
// while a kind-2 trace sends its rows (head tick, CALCUL_POINTS_XY) nothing draws into it: the
// live XY plot's TRACE_XY stands aside, and the bitmap is finished before LANCE_TRACER.
#include "paper/tracer_xy.h"

#include <algorithm>
#include <cstring>

#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "scripting/services.h"
#include "core/compteurs.h"
#include "core/varconf.h"
#include "display/bornes_papier.h"
#include "display/memoire_fenetre.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "display/texte_xy.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer_memoire.h"
#include "platform/calllog.h"
#include "storage/services.h"
#include "ui/contexte_graphique.h"

// Draws an XY plot into the label bitmap and then hands the finished page to the print head.
// INIT_XY_MEMOIRE sets the geometry and requests the drawing; each CALC_XY_MEMOIRE call then plots
// a batch of memory rows through CALC_VAL_XY_MEM and TRACE_XY. CALCUL_FIN_XY adds grid, title and
// scales over the curves, and the following call starts the paper. DemandeCalculMem carries this
// sequence from pass to pass. A plot from the real-time page goes directly from the set-up to
// CALCUL_FIN_XY.
uint16_t LargeurXY;
// 1 drawing requested, 2 rows being plotted, 3 page complete and waiting for the paper start, 0
// nothing left to prepare.
uint8_t DemandeCalculMem;
// 0 until a first sample has been plotted: there is no previous position yet, so vector mode draws
// a single dot.
char DebutCalXY;
int32_t AncienneValeurX;
int32_t AncienneValeurYTot[NB_VOIE];

namespace {

constexpr int kRangsParPasse = 10000;

bool PageTempsReel() { return ContexteGraphique.PageGraphique == cPG_TR; }

bool EnVoie(const tOn_Off_7381_1& set, int ch) { return VRAI_TST_B_ONOFF(set, ch); }

uint16_t Inverse(uint16_t v, char inverse) {
    // The cap matters for v = 0, where 65536 would wrap to 0 in 16 bits and throw the point to the
    // opposite edge.
    return inverse == 1 ? static_cast<uint16_t>(std::min(65535, 65536 - v)) : v;
}

// Words of the section still to draw and the first word of the next row.
int64_t MotsRestants;

int64_t DansZone(int64_t a) {
    const int64_t etendue = Adr_Fin_Acquisition - Adr_Debut_Acquisition;
    if (etendue > 0 && a >= Adr_Fin_Acquisition) a = Adr_Debut_Acquisition + (a - Adr_Fin_Acquisition) % etendue;
    return a;
}

}  // namespace

// Positions are in steps of 8 dots. The small plot starts at 50, dot 400, and its 1600 dots end at
// 2000; the large one starts at 0 and ends there too, so PosXYMax is 250 for both.
void CAL_HAUT_XY() {
    if (Config.TypeXY == 1) {
        HauteurXY = 2000;
        LargeurXY = 2000;
        PosXYMin = 0;
    } else {
        HauteurXY = 1600;
        LargeurXY = 1600;
        PosXYMin = 50;
    }
    PosXYMax = 250;
    DebutCalXY = 0;
}

void INIT_XY_MEMOIRE() {
    TypeTracerEnCours.store(2, std::memory_order_release);
    CAL_HAUT_XY();
    if (!PageTempsReel()) INIT_TAB_BORNE();
    SavPositionEntNumero = -1;
    INITIALISATION_DES_RETICULES();
    // One character per 16 dots, 100 for the small plot and 125 for the large one, and never more
    // than AnnotTrig can hold with its terminator.
    const int largeur = std::min<int>(LargeurXY / 16, static_cast<int>(sizeof AnnotTrig) - 1);
    CALCUL_TEXTE_XY(AnnotTrig, static_cast<uint8_t>(Config.EntreeX), static_cast<uint8_t>(largeur));
    LongueurMaxAnnot = static_cast<uint16_t>(std::strlen(AnnotTrig));
    PtrLecPointsMem.store(0, std::memory_order_relaxed);
    PtCarBorneBMP.store(0, std::memory_order_relaxed);
    DemandeCalculMem = 1;
    // A provisional end that keeps the two indexes apart while the page is drawn; CALCUL_FIN_XY
    // replaces it with the real length.
    PtrEcrPointsMem.store(static_cast<uint16_t>(2 * LargeurXY), std::memory_order_release);
    std::memset(Mot_Courbe, 0, sizeof Mot_Courbe);
    std::memset(Extremites, 0, sizeof Extremites);
    RESET_COMPTEUR();
}

void CALC_XY_MEMOIRE() {
    TauxEcrMem = static_cast<uint8_t>(std::min<int64_t>(
        100, LargeurXY > 1 ? static_cast<int64_t>(Compteur_Point.load(std::memory_order_relaxed)) * 100 / (LargeurXY - 1) : 100));
    // Handled a pass after the page was completed. The flag is cleared before the launch, and from
    // then on TRACE_XY stays out of the bitmap.
    if (DemandeCalculMem == 3) {
        DemandeCalculMem = 0;
        LANCE_TRACER();
        return;
    }
    if (DemandeCalculMem == 1) {
        DEBUT_DANS_MEMOIRE();
        PtCarBorneBMP.store(0, std::memory_order_relaxed);
        // Counted in words, to match the row width that CALC_VAL_XY_MEM subtracts for each sample.
        MotsRestants = static_cast<int64_t>(Nb_Voie_Enreg) * LongueurAcq;
        PointMemoire = 0;
        DemandeCalculMem = 2;
        DebutCalXY = 0;
    }
    if (DemandeCalculMem == 1 || DemandeCalculMem == 2) {
        CALC_VAL_XY_MEM();
        AppelAuxil.store(0);
    }
}

void CALC_VAL_XY_MEM() {
    const int largeur = Nb_Voie_Enreg > 0 ? Nb_Voie_Enreg : 1;
    // A long section is spread over several passes of 10000 rows, so the housekeeping is not
    // blocked; DepartTracer and MotsRestants keep the position in between.
    for (int i = 0; i < kRangsParPasse; ++i) {
        if (MotsRestants <= 0) {
            DemandeCalculMem = 3;
            CALCUL_FIN_XY();
            return;
        }
        int64_t a = DepartTracer;
        for (int ch = 0; ch < NB_VOIE_ANALOGIQUE; ++ch) {
            if (!TST_B_ONOFF(BlocCourant.OnOffREC, ch)) continue;
            // Memory holds only the recorded channels side by side, while TabEntGraphe is indexed
            // by channel number, so the address advances only for channels that are present.
            TabEntGraphe[ch] = CALC_CONS_DMODE(static_cast<char>(ch), LEC_MEM(DansZone(a++)), 1);
        }
        // Runs once all channels of the row are in place, and before TRACE_XY, which also plots
        // entries beyond the analogue channels.
        CAL_VALFONC_ALL(TabEntGraphe);
        TRACE_XY();
        DepartTracer = DansZone(DepartTracer + largeur);
        MotsRestants -= largeur;
    }
    if (LongueurAcq > 0) TauxEcrMem = static_cast<uint8_t>(std::min<int64_t>(100, PointMemoire * 100 / LongueurAcq));
    PointMemoire += kRangsParPasse;
}

void TRACE_XY() {
    VKR_PROBE("TRACE_XY");
    // The head is sending the page: nothing is drawn into it meanwhile.
    if (DemandeTracerMem.load(std::memory_order_acquire) != 0 && DemandeCalculMem == 0 &&
        TypeTracerEnCours.load(std::memory_order_acquire) == 2)
        return;
    // The unsigned cast turns a negative channel such as -1 into 255, so the single test below
    // rejects it as well.
    const int xc = static_cast<uint8_t>(Config.EntreeX);
    if (xc >= 98) return;
    const uint16_t X = Inverse(TabEntGraphe[xc], Config.InversionGraphiqueX);
    // X runs along the paper, after a margin of 16 rows: code 32768 on a 1600 plot gives 800 + 16
    // = 816.
    const int x = static_cast<int>(static_cast<int64_t>(X) * LargeurXY / 65536) + 16;
    for (int c = 0; c < NB_VOIE; ++c) {
        if (c == xc || !EnVoie(Config.OnOffPap, c)) continue;
        if (!PageTempsReel() && c < NB_VOIE_ANALOGIQUE && !TST_B_ONOFF(BlocCourant.OnOffREC, c))
            continue;
        const uint16_t Y = Inverse(TabEntGraphe[c], Config.InversionGraphiqueY);
        int y = static_cast<int>(static_cast<int64_t>(Y) * HauteurXY / 65536);
        if (y >= HauteurXY) y = HauteurXY - 1;
        y += 8 * PosXYMin;
        if (Config.XYDotVecteur == 1) {
            if (DebutCalXY == 0)
                line_bmp(x, y, x, y);
            else
                line_bmp(AncienneValeurX, AncienneValeurYTot[c], x, y);
        } else {
            Pixel_BMP(x, y);
        }
        AncienneValeurYTot[c] = y;
    }
    DebutCalXY = 1;
    // Updated after the loop, because every curve of this sample needs the same previous X for its
    // vector.
    AncienneValeurX = x;
}

void CALCUL_FIN_XY() {
    const int L = LargeurXY;
    // Grid along the plot.
    for (int r = 0; r < L && r + 16 < NB_LIGNES_BORNE_BMP; ++r) {
        const uint32_t* grille = PRENDRE_LIGNE_RETICULE((r + 1) % 80);
        for (int w = 0; w < NB_MOT_TETE; ++w) TabBorneBMP[r + 16][w] |= grille[w];
        LACHER_RETICULE();
    }
    // Millimetre marks at the start, the middle and the end of the plot.
    for (int k = 0; k < L / 8; ++k) {
        const int y = (PosXYMin + k) * 8;
        for (const int r : {16, 16 + L / 2, 16 + L})
            for (const int d : {0, 1, 4, 5}) Pixel_BMP(r, y + d);
    }
    if (!PageTempsReel()) {
        INIT_CHAINE_TITRE();
        ECR_TEXTE_BMP(16, 2015, TitreTrace);
    }
    // X scale: ten labels along the paper, and the X channel's name.
    const int xc = static_cast<uint8_t>(Config.EntreeX);
    // Labels sit 32 dots below the plot, at dot 368 for the small one; the large plot starts at 0,
    // so they stay at dot 0.
    const int dot = std::max(0, 8 * PosXYMin - 32);
    for (int i = 0; i < 10; ++i) {
        // Label i marks i tenths of full scale: i = 3 gives code 19660, or 45875 when X is
        // inverted, so the text agrees with the mirrored curve.
        const int code = Config.InversionGraphiqueX == 1 ? (655360 - i * 65536) / 10 : i * 65536 / 10;
        char texte[64] = {};
        MESSAGE_ENTREE_COMPRESSER(texte, static_cast<char>(xc), code);
        CALCUL_TEXTE_DOS(texte);
        // The label is centred on its tenth by moving back 8 rows per character, and held at row 0
        // if that would go negative.
        const int centre = HauteurXY * i / 10 + 16;
        ECR_TEXTE_BMP(std::max(0, centre - 8 * static_cast<int>(std::strlen(texte))), dot, texte);
    }
    char nom[cLongNomTotal] = {};
    CALCUL_NOM_TOTAL(nom, static_cast<char>(xc));
    CALCUL_TEXTE_DOS(nom);
    // The name goes one line further out than the labels, or inside them when the plot leaves no
    // margin.
    const int dotNom = PosXYMin != 0 ? std::max(0, dot - 32) : dot + 32;
    ECR_TEXTE_BMP(std::max(0, HauteurXY / 2 - 8 * static_cast<int>(std::strlen(nom))), dotNom, nom);
    const int rangs = AFF_BORNE_XY(HauteurXY + 16);
    // The final length, known only after the scale labels have been placed; it must be published
    // before the paper starts, because the head stops when its count reaches it.
    PtrEcrPointsMem.store(static_cast<uint16_t>(2 * (rangs + HauteurXY) + 48), std::memory_order_release);
    DemandeCalculMem = 3;
}
