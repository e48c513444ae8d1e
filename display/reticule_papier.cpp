// Paper graticule patterns: built on the main thread into the bank the head tick is not using,
// then published with one release store; the head tick (fast thread) reads the active bank.
#include "display/reticule_papier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes_papier.h"
#include "display/reticule.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/vecteurs.h"
#include "platform/calllog.h"

// Turns the band limits and graticule settings into patterns of one byte per millimetre, plus an
// 80-row selector naming the pattern of a content line. INITIALISATION_DES_RETICULES computes the
// limits, fills the selector, then has INIT_RET_ECRAN draw linear bands and CALC_DIV_LOG
// logarithmic ones. Their dots pass through CAL_RET to PoserPoint, which writes into the bank
// Construction points to. CentrePaire and DoubleTrait are shared flags that alter what CAL_RET
// writes, so drawing code must restore them. On the head side PRENDRE_LIGNE_RETICULE must be
// paired with LACHER_RETICULE, because a rebuild waits while its target bank is in service.
tBanqueReticule BanquesReticule[2];
std::atomic<int> BanqueReticuleActive{0};
std::atomic<int> BanqueReticuleEnService{-1};
uint8_t PosEcrMin[NB_VOIE];
uint8_t PosEcrMax[NB_VOIE];
uint8_t NombreInter[NB_VOIE];
char CentrePaire;
char DoubleTrait;
char InitRetAvecVoieLogique = 1;
std::atomic<uint32_t> DecompteAnnot{0};

namespace {

tBanqueReticule* Construction = &BanquesReticule[1];   // bank being rebuilt (main thread)

void PoserPoint(int kind, int mm, int dot) {
    if (kind < 0 || kind >= NB_MOTIFS_RETICULE) return;
    if (mm < 0 || mm >= OCTETS_LIGNE_RETICULE || dot < 1 || dot > 8) return;
    // Dots are ORed in, so overlapping lines add up and nothing is erased here; millimetre 3, dot
    // 5 sets bit 4 of byte 3.
    Construction->motif[kind][mm] = static_cast<uint8_t>(Construction->motif[kind][mm] | (1u << (dot - 1)));
}

// A point given as a dot count from the bottom of the paper.
void CalRetPoint(int kind, int point) {
    // Negative points go before the division, which truncates towards zero: -3 would give
    // millimetre 0 instead of falling off the paper.
    if (point < 0) return;
    // Point 83 is millimetre 10, dot 4.
    CAL_RET(static_cast<char>(kind), point / 8, static_cast<char>(point % 8 + 1));
}

// Clamps to 0..255 so that the later cast to uint8_t cannot wrap: 300 becomes 255, not 44.
int ValeurBorne(long v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); }

// Vezezivo zero lines into the bank being built: the dot of value 0 of every analogue channel
// of the paper set, in its band. A channel without a span, or whose zero lies off the paper,
// gets no dot.
void ZerosVezezivo() {
    // With graticule type 0 this wipes what the rebuild has drawn so far, leaving the zero lines
    // alone.
    if (Config.TypeReticule == 0) std::memset(Construction->motif, 0, sizeof Construction->motif);
    for (int c = 0; c < NB_VOIE_ANALOGIQUE; ++c) {
        if (!TST_B_ONOFF(Config.OnOffPap, c)) continue;
        // Bands are numbered from 1 in the settings; 0 becomes -1 and the channel is skipped.
        const int b = Config.ReticEcran.VoieSpecEcran[c] - 1;
        if (b < 0 || b >= NB_VOIE) continue;
        const double mini = MinVoie[c];
        const double maxi = MaxVoie[c];
        // Rejects equal bounds, which would divide by zero, and NaN, while a reversed range (maxi
        // below mini) stays valid.
        if (!(maxi > mini) && !(maxi < mini)) continue;
        const double hauteur = static_cast<double>(PosEcrMax[b]) - PosEcrMin[b];
        // The 0.125 converts millimetres to dots, 8 to each. A band of 20..100 mm scaled -5..5
        // gives 160 + 80 * 5 / 1.25 = 480, the dot at 60 mm, mid-band.
        const double point = PosEcrMin[b] * 8.0 - hauteur * mini / ((maxi - mini) * 0.125);
        if (!(point >= 0 && point < 2048)) continue;
        for (int kind : {2, 1, 0}) CalRetPoint(kind, static_cast<int>(point));
    }
}

}  // namespace

// With CentrePaire the dot moves up by 4: dot 1 becomes dot 5, and dot 5 becomes dot 1 of the next
// millimetre. With DoubleTrait the following dot is set too, and both are repeated in the
// companion pattern kind + 5, which the selector puts on the next row, making the line two dots
// thick both ways.
void CAL_RET(char kind, int millimetre, char dot) {
    int mm = millimetre;
    int d = dot;
    if (CentrePaire) {
        d += 4;
        if (d > 8) {
            d -= 8;
            ++mm;
        }
    }
    PoserPoint(kind, mm, d);
    if (DoubleTrait) {
        PoserPoint(kind + 5, mm, d);
        int mm2 = mm;
        int d2 = d + 1;
        if (d2 > 8) {
            d2 = 1;
            ++mm2;
        }
        PoserPoint(kind, mm2, d2);
        PoserPoint(kind + 5, mm2, d2);
    }
}

// Uses the band's division setting, or picks 4, 10 or 20 by width when it is not positive. The
// finer steps depend on the division width: 100 mm on automatic gives 10 divisions of 10 mm, 20
// steps in each, so 200 steps of 4 dots.
void CALC_DIV(char* divisions, int* steps, int width, char band) {
    int n = 0;
    if (band >= 0 && band < NB_VOIE) n = RETIC_PAPIER().NombreDivision[static_cast<int>(band)];
    if (n <= 0) n = width < 60 ? 4 : width < 125 ? 10 : 20;
    const int largeurDiv = width / n;
    const int s = largeurDiv > 5 ? 20 : largeurDiv == 5 ? 10 : largeurDiv == 4 ? 6 : 4;
    *divisions = static_cast<char>(n);
    *steps = n * s;
}

void INIT_RET_ECRAN(char band, int low, int high) {
    const int largeur = high - low;
    const int type = Config.TypeReticule;
    const bool coarse = Config.ReticuleFinCoarse != 0;
    // An odd width has its centre on a half millimetre: 10..25 gives c = 17 for a true centre of
    // 17.5, and the 4-dot shift makes up the difference.
    CentrePaire = static_cast<char>(largeur > 0 && (largeur & 1) != 0);
    int divisions = largeur / 10;
    const int c = (low + high) / 2;
    if (type == 1 || type == 2) {
        const int pas = type == 1 ? 5 : 10;
        for (int m = low; m < high; ++m) {
            // Counted from the centre, not from the lower edge, so the stronger lines fall
            // symmetrically about mid-band.
            const bool multiple = std::abs(m - c) % pas == 0;
            if (type == 1) {
                CAL_RET(0, m, 1);
                CAL_RET(1, m, 1);
                if (!coarse) {
                    CAL_RET(0, m, 5);
                    CAL_RET(1, m, 5);
                    CAL_RET(2, m, 1);
                    if (multiple) CAL_RET(3, m, 1);
                } else if (multiple) {
                    CAL_RET(2, m, 1);
                }
            } else {
                CAL_RET(0, m, 1);
                if (!coarse) {
                    CAL_RET(0, m, 5);
                    CAL_RET(1, m, 1);
                    CAL_RET(2, m, 1);
                    if (multiple) CAL_RET(3, m, 1);
                } else if (multiple) {
                    CAL_RET(1, m, 1);
                    CAL_RET(2, m, 1);
                }
            }
        }
    } else if (type == 3 && largeur > 0) {
        char n = 0;
        int steps = 0;
        CALC_DIV(&n, &steps, largeur, band);
        divisions = n;
        const int points = largeur * 8;
        for (int k = 0; k < n; ++k) {
            // Multiplying before dividing keeps rounding from building up: 400 points in 3
            // divisions start at 0, 133 and 266.
            const int p = low * 8 + k * points / n;
            for (int kind = 0; kind < 4; ++kind)
                if (kind < 3 || !coarse) CalRetPoint(kind, p);
        }
        for (int j = 0; j < steps; ++j) {
            const int p = low * 8 + j * points / steps;
            CalRetPoint(0, p);
            if (!coarse && j % 2 == 0) {
                CalRetPoint(1, p);
                CalRetPoint(2, p);
            }
        }
    }
    if (type >= 1 && type <= 3) {
        // The border must lie on the exact limits; with the shift still on, dot 8 of the last
        // millimetre would move to dot 4 of the next.
        CentrePaire = 0;
        for (int kind = 0; kind < 4; ++kind) {
            CAL_RET(static_cast<char>(kind), high - 1, 8);
            CAL_RET(static_cast<char>(kind), low, 1);
        }
        if (band >= 0 && band < NB_VOIE)
            NombreInter[static_cast<int>(band)] = static_cast<uint8_t>(divisions);
    }
    // Also covers the types that draw nothing, so the shift does not leak into later CAL_RET
    // calls.
    CentrePaire = 0;
}

void CALC_DIV_LOG(char band, int low, int high) {
    int n =
        band >= 0 && band < NB_VOIE ? RETIC_PAPIER().NombreDivision[static_cast<int>(band)] : 0;
    if (n <= 0) n = 5;
    CentrePaire = 0;
    const double h = static_cast<double>(high - low) / n;
    const char ancienDouble = DoubleTrait;
    for (int i = 0; i < n; ++i) {
        const int base = low + i * (high - low) / n;
        if (DoubleTrait)
            for (int kind = 0; kind < 4; ++kind) CAL_RET(static_cast<char>(kind), base, 1);
        for (int k = 2; k <= 9; ++k) {
            // Positions 2 to 9 within a decade; a 20 mm decade is 160 dots, so k = 2 lies 48 dots
            // above the base, or 111 when the axis is inverted.
            const double f = Config.InversionGraphiqueY ? 1.0 - std::log10(k) : std::log10(k);
            const int p = base * 8 + static_cast<int>(f * h * 8);
            for (int kind = 0; kind < 4; ++kind) CalRetPoint(kind, p);
        }
    }
    // Forces a two-dot closing line at the top whatever the current setting, which is put back
    // before the millimetre dots are drawn.
    DoubleTrait = 1;
    for (int kind = 0; kind < 4; ++kind) CAL_RET(static_cast<char>(kind), high - 1, 8);
    DoubleTrait = ancienDouble;
    for (int m = low; m < high; ++m) CAL_RET(0, m, 1);
    if (band >= 0 && band < NB_VOIE) NombreInter[static_cast<int>(band)] = static_cast<uint8_t>(n);
}

void INITIALISATION_DES_RETICULES() {
    // The bank to rebuild is the inactive one; wait while a head tick still composes from it.
    const int cible = 1 - BanqueReticuleActive.load(std::memory_order_acquire);
    while (BanqueReticuleEnService.load(std::memory_order_seq_cst) == cible) std::this_thread::yield();
    Construction = &BanquesReticule[cible];

    const tReticEcran_7381_1& r = RETIC_PAPIER();   // the analysis graticule for a parameter memory
    // A zero ratio would divide by zero below.
    const long rapport = RapportPapiermm != 0 ? RapportPapiermm : 40;
    const long total = HautReticPapierTotalmm;
    int bandes = r.NombreDEcran;
    if (bandes < 1) bandes = 1;
    if (bandes > NB_VOIE) bandes = NB_VOIE;
    for (int b = 0; b < bandes; ++b) {
        // Millimetres in both orientations; the mirrored pair from the original limits.
        const long mini = r.PosEcranMin[b];
        const long maxi = r.PosEcranMax[b];
        if (Config.DeHautEnBas) {
            PosEcrMin[b] = static_cast<uint8_t>(ValeurBorne(mini / rapport));
            PosEcrMax[b] = static_cast<uint8_t>(ValeurBorne(maxi / rapport));
        } else {
            // Mirroring swaps the limits so the minimum stays below the maximum: total 10000,
            // ratio 40 and limits 2000..6000 give 100..200, against 50..150 unmirrored.
            PosEcrMin[b] = static_cast<uint8_t>(ValeurBorne((total - maxi) / rapport));
            PosEcrMax[b] = static_cast<uint8_t>(ValeurBorne((total - mini) / rapport));
        }
    }

    // The logic tracks and the annotation positions are laid out by the callers beforehand
    // (INIT_POS_VOIES_LOG, INIT_POSITION_ANNOT); the annotation repeat restarts here.
    INIT_ANNOT();

    // Must precede all drawing, since dots are only ever added and the bank still holds an older
    // graticule.
    std::memset(Construction->motif, 0, sizeof Construction->motif);
    const bool xy = TypeTracerEnCours.load(std::memory_order_relaxed) == 2;
    for (int row = 0; row < LIGNES_SELECTEUR_RETICULE; ++row) {
        // Kind 4 is the plain row between lines. Rows 0, 40, 8 and 4 take kinds 0, 1, 2 and 3, and
        // the row after each takes the companion: 5, 6, 7 and 8.
        int kind = 4;
        const int phase = row % 8;
        if (row == 0 || row == 1) kind = 0;
        else if (row == 40 || row == 41) kind = 1;
        else if (phase == 0 || phase == 1) kind = 2;
        else if (phase == 4 || phase == 5) kind = 3;
        if (kind != 4 && (phase == 1 || phase == 5)) kind += 5;
        Construction->TableauReticulePapier[row] = static_cast<uint8_t>(kind);
    }
    if (ConfBase.ModeTracer == 1 && Config.Papier_A4 && !xy) {
        // Replaces the only rows that select kinds 0 and 5, so the centimetre line prints with the
        // 5 mm pattern.
        Construction->TableauReticulePapier[0] = 1;
        Construction->TableauReticulePapier[1] = 6;
    }
    if (xy) {
        // An XY plot has one band of its own.
        INIT_RET_ECRAN(0, PosXYMin, std::max<int>(PosXYMin, PosXYMax));
        // Published here because the XY plot skips the ruler marks, logic strip and zero lines
        // below.
        BanqueReticuleActive.store(cible, std::memory_order_release);
        return;
    }

    const int regle = PosTraceImp + 1;
    if (regle >= 0 && regle < OCTETS_LIGNE_RETICULE) {
        // Ruler marks shortening with the row kind: 7 dots, 5, 3, then 1 for the last two.
        // Companion rows get none.
        const uint8_t octets[5] = {254, 248, 224, 128, 128};
        for (int kind = 0; kind < 5; ++kind) Construction->motif[kind][regle] |= octets[kind];
    }
    for (int b = 0; b < bandes; ++b) {
        if (r.TypeEcranLogarithme[b])
            CALC_DIV_LOG(static_cast<char>(b), PosEcrMin[b], PosEcrMax[b]);
        else
            INIT_RET_ECRAN(static_cast<char>(b), PosEcrMin[b], PosEcrMax[b]);
    }
    // The logic strip: dot 2 of each of its millimetres in the centimetre pattern.
    if (VOIES_LOGIQUES_SUR_PAPIER() && NbVoiesLog > 0) {
        // Starts as an empty range that the tracks widen to their lowest and highest millimetre.
        int bas = 255, haut = 0;
        for (int k = 0; k < std::min(NbVoiesLog, NB_MAX_VOIES_LOG); ++k) {
            bas = std::min<int>(bas, PosVoieLogMin[k]);
            haut = std::max<int>(haut, PosVoieLogMax[k]);
        }
        CentrePaire = 0;
        for (int m = bas; m <= haut; ++m) CAL_RET(0, m - 1, 2);   // tracks count millimetres from 1
    }
    // Comes last, as it may clear the patterns before adding its lines.
    if (Vezezivo) ZerosVezezivo();
    BanqueReticuleActive.store(cible, std::memory_order_release);
}

void RETIC_VEZEZIVO() {
    VKR_PROBE("RETIC_VEZEZIVO");
    // The patterns change only through a rebuild of the bank the head is not printing from.
    if (Vezezivo) INITIALISATION_DES_RETICULES();
}

// 80 content lines for each unit of length: 5 arms 400.
void INIT_ANNOT() { DecompteAnnot.store(static_cast<uint32_t>(Config.VarAnnotLongueur) * 80, std::memory_order_relaxed); }

void TEST_DECL_ANNOT() {
    if (Config.VarAnnotPapierLongueur == 0 || !Inc_Point) return;
    const uint32_t reste = DecompteAnnot.load(std::memory_order_relaxed);
    // The call that finds 1 left fires, so 400 gives 399 countdowns and then the annotation; 0
    // fires at once.
    if (reste > 1) {
        DecompteAnnot.store(reste - 1, std::memory_order_relaxed);
        return;
    }
    LongueurTotalPapierEcrit.fetch_add(Config.VarAnnotLongueur, std::memory_order_relaxed);
    INIT_VAR_TETE();
    CalculAnnot.store(2, std::memory_order_relaxed);
    CalculTitre.store(1, std::memory_order_relaxed);
    INIT_ANNOT();
}

const uint32_t* PRENDRE_LIGNE_RETICULE(int row) {
    int b = BanqueReticuleActive.load(std::memory_order_acquire);
    for (;;) {
        BanqueReticuleEnService.store(b, std::memory_order_seq_cst);
        // The active bank may have changed before the mark was set, making the marked bank a
        // rebuild target; the index is read again and the mark moved until both agree.
        const int encore = BanqueReticuleActive.load(std::memory_order_seq_cst);
        if (encore == b) break;
        b = encore;
    }
    const tBanqueReticule& banque = BanquesReticule[b];
    // Rows wrap at 80, so row 165 uses entry 5, kind 8.
    const int kind = banque.TableauReticulePapier[static_cast<unsigned>(row) % LIGNES_SELECTEUR_RETICULE] % NB_MOTIFS_RETICULE;
    // Points into the bank itself, so it must not be used after LACHER_RETICULE.
    return reinterpret_cast<const uint32_t*>(banque.motif[kind]);
}

// Until this runs, a rebuild aimed at the marked bank keeps the main thread waiting.
void LACHER_RETICULE() { BanqueReticuleEnService.store(-1, std::memory_order_release); }
