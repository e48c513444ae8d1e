// Live curve vectors: per-channel extremes gathered on every head tick, turned on every dot
// line of an F(t) trace into one vertical segment per traced channel, and the logic tracks.
// Fast thread (head tick); INIT_DATA_TETE is asked for by the main thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type.h"

constexpr int NB_VOIES_IMPRIMANTE = NB_VOIE_ANALOGIQUE;   // analogue and external channels
constexpr int NB_LIGNES_EPAISSEUR = 16;
constexpr int NB_VALEURS_LIGNE = 98;

extern uint16_t TabMinImprimante[NB_VOIES_IMPRIMANTE];
extern uint16_t TabMaxImprimante[NB_VOIES_IMPRIMANTE];
extern char DernPenteImprimante[NB_VOIES_IMPRIMANTE];
extern uint16_t BufferValeurImprimante[NB_LIGNES_EPAISSEUR][NB_VALEURS_LIGNE];
extern char CptEpaisseur;
// Traced channels in drawing order, ended by 255.
extern char NoVoiesON[97];
extern std::atomic<int8_t> EntNumero;
extern int16_t PositionEntNumero;
extern uint16_t ValGraLogDebImprimante, ValGraLogOrImprimante;
extern uint16_t ValeurVoieLogiqueImprimante, AncienLogImprimante;
// Logic tracks on paper (laid out by INIT_POS_VOIES_LOG): count, byte (millimetre, counted
// from 1) of each track's bottom and top, first track's offset in millimetres, computed flag.
constexpr int NB_MAX_VOIES_LOG = 96;
extern int NbVoiesLog;
extern uint8_t PosVoieLogMin[NB_MAX_VOIES_LOG];
extern uint8_t PosVoieLogMax[NB_MAX_VOIES_LOG];
extern int DepVoiLog;
extern char ValidAnnotLog;
// Set by the main thread: the next head tick prepares the trace data before gathering.
extern std::atomic<bool> DemandeInitDataTete;

void INIT_DATA_TETE();
void INIT_VOIE_LOGIQUE();
void MIN_MAX_Imprimante();
void CAL_VECTEURS_MIN_MAX();
void CALCUL_VECTEURS();
void VOIES_LOGIQUES_FT();
// One segment of display values lo..hi (0..65535) with a thickness into a band (millimetres),
// as CALCUL_VECTEURS draws it; returns the top dot.
int TRACE_SEGMENT(int base, int span, uint16_t lo, uint16_t hi, int thickness);
