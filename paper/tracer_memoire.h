// Memory traces on paper: the housekeeping state machine that prepares a time plot (or an XY
// plot) of the acquisition memory, keeps a ring of pre-computed points ahead of the print head,
// shows the progress and closes the trace; the per-dot-line test of the head tick that reads
// the ring. Main thread, except TEST_ARRET_TRACE_MEM (head tick).
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"

constexpr int NB_POINTS_MEM = 4000;   // rows of the point ring
constexpr int NB_MOTS_POINT = 98;     // channels 0..95, logic word at 96, one spare

// State: 0 idle, 1 start requested, 2 running, 3 ending.
extern std::atomic<char> DemandeTracerMem;
// Ring of points (allocated on the first trace and kept): one row per dot line.
extern uint16_t (*TabEntMem)[NB_MOTS_POINT];
// Points written (main thread, release after the row) and dot lines read (head tick). Kind 1
// wraps both at 4000; kind 2 counts dot lines of the XY page without wrapping.
extern std::atomic<uint16_t> PtrEcrPointsMem;
extern std::atomic<uint16_t> PtrLecPointsMem;
// Next sample (per channel) of the section to read.
extern int64_t PointMemoire;
// Channels present in the traced block.
extern tOn_Off_7381_1 OnOffMem;
// Memory samples per point; 1 several samples per point, 0 several points per sample.
extern float NbPointExact;
extern char Compression;
extern uint32_t NbPointsMem;
extern float Reste_NbPointsMem;
extern uint32_t CptPointCompression;
extern uint32_t CptPointExpansion;
// Content line of the trigger mark (-1 none) and of the start of the trigger text.
extern int32_t PointPapierTrig;
extern int32_t PointPapierTexteTrig;
extern char AnnotTrig[180];
// Progress in percent and its last shown value.
extern uint8_t TauxEcrMem;
extern uint8_t AncienTauxEcrMem;
// A memory trace started from a running live trace, and what to restore afterwards.
extern char TraceMemDepuisDirect;
extern char SauveModeTracer;
extern char SauveEtatTracer;
extern tVitessePapier SauveVitMoteur;
extern uint8_t SauveTypeTracerEnCours;
// The section has no sample left to compute (set by the main thread, read by the head tick).
extern std::atomic<bool> SectionMemFinie;
// Printing window text ("Trace in progress" and the percentage).
extern char TexteTauxMem[64];

// The print key of the memory pages and the remote PLOTRec ON.
void DEMANDE_TRACER_MEM_MANUEL();
void LANCER_TRACER_MEMOIRE();
void SUITE_TRACER_MEMOIRE();
void FERMER_TRACER_MEMOIRE();
void INIT_FT_MEMOIRE();
// One point into the ring row PtrEcrPointsMem.
void CALC_VAL_ENTREE_MEM();
// Up to 50 points, never the last free row of the ring.
void CALC_FT_MEMOIRE();
// One point of the BMP page.
void CALC_FT_MEMOIRE_VKR58();
void CALC_POS_TRIG_MEM();
// The extremes of the next point start from the first sample of the section.
void INIT_MIN_MAX();
// Per dot line, from GESTION_TETE (head tick).
void TEST_ARRET_TRACE_MEM();
void ATTENDRE_AV_PAP();
void AFF_TAUX_MEM();
// Free rows of the ring for the writer (equal indexes: the reader has caught up, 3999 free).
int LIGNES_LIBRES_MEM();
