// Paper graticule: the dot patterns the head prints as the grid, in two banks so that the main
// thread rebuilds one while the head tick prints from the other, and the row selector of each.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type.h"

// Patterns: kinds 0 ret_10mm, 1 ret_5mm, 2 ret_1mm, 3 ret_05mm, 4 ret_0mm; kind + 5 is its
// companion (ret_10mm_d ...). Byte m of a pattern is millimetre m across the paper, bit k its
// dot k + 1; 256 bytes and 4 spare.
constexpr int NB_MOTIFS_RETICULE = 10;
constexpr int OCTETS_MOTIF_RETICULE = 260;
constexpr int OCTETS_LIGNE_RETICULE = 256;
constexpr int LIGNES_SELECTEUR_RETICULE = 80;

struct tBanqueReticule {
    alignas(4) uint8_t motif[NB_MOTIFS_RETICULE][OCTETS_MOTIF_RETICULE];
    // Pattern of each content line of a centimetre.
    uint8_t TableauReticulePapier[LIGNES_SELECTEUR_RETICULE];
};
static_assert(OCTETS_MOTIF_RETICULE % 4 == 0, "patterns are read as words");

extern tBanqueReticule BanquesReticule[2];
// Bank the head prints from (published with release); bank the head tick is composing from, -1
// for none (seq_cst, checked by the rebuild).
extern std::atomic<int> BanqueReticuleActive;
extern std::atomic<int> BanqueReticuleEnService;

// Band limits in millimetres across the head, divisions of each band, half-millimetre shift of
// an odd band, two-dot lines.
extern uint8_t PosEcrMin[NB_VOIE];
extern uint8_t PosEcrMax[NB_VOIE];
extern uint8_t NombreInter[NB_VOIE];
extern char CentrePaire;
extern char DoubleTrait;

// 1 keeps the logic tracks out of the bands: the automatic layout leaves them their strip.
extern char InitRetAvecVoieLogique;

// VALID_INIT_RET (display/bandes_papier.h) lays the bands out automatically.

// Rebuilds the inactive bank from the graticule settings and makes it the active one (main
// thread).
void INITIALISATION_DES_RETICULES();
void INIT_RET_ECRAN(char band, int low, int high);
void CALC_DIV_LOG(char band, int low, int high);
void CALC_DIV(char* divisions, int* steps, int width, char band);
// Sets dot 1..8 of a millimetre in a pattern kind 0..4 of the bank being built; bytes outside
// the line are not written.
void CAL_RET(char kind, int millimetre, char dot);

// Repeat of the paper annotation: countdown of content lines (main thread arms it, the head tick
// counts it down on the first dot line of each content line of a live F(t) trace).
extern std::atomic<uint32_t> DecompteAnnot;
void INIT_ANNOT();
void TEST_DECL_ANNOT();
// RETIC_VEZEZIVO: the Vezezivo zero lines, through a rebuild.

// Head tick: takes the active bank (marks it in service), copies nothing; returns the grid row
// of a selector line. LACHER_RETICULE ends the use.
const uint32_t* PRENDRE_LIGNE_RETICULE(int row);
void LACHER_RETICULE();

// Zero lines of the Vezezivo option in the paper graticule.
void RETIC_VEZEZIVO();
