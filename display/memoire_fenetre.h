// Window over a finished record (a memory bank or a recording read back): the record limits,
// the first word and the length of the window the memory view, the saves and the annotations
// read, and the measurement-cursor positions they place annotations at. Main thread.
#pragma once

#include <cstdint>

// Window over the memory on the scale cMaxFenetre (1e9): origin and length.
constexpr double cMaxFenetre = 1e9;

// First and last row of the record (words of the acquisition memory, or of the recording read
// back).
extern int64_t DepartAcquisition;
extern int64_t FinAcquisition;
// First word of the window (advanced while a pass reads it) and the window start kept.
extern int64_t DepartTracer;
extern int64_t VraiDepartTracer;
// Samples per channel in the window (at least 1), those of them that exist, words in it.
extern int64_t LongueurAcq;
extern int64_t NombreEchAcq;
extern int64_t LongueurTracer;

// Cursor positions: entries 0-1 the time cursors (display column from the chart's left edge),
// 2-3 the value cursors; CurseurActif picks the one a drag moves.
extern uint16_t CursRetX[4];
extern char CurseurActif;
// Cursors shown; the time cursors are the valid pair.
extern char ValiditeCurseur;
extern char CurseurTempsValid;

// ---- Memory view entries used by the recordings read back and the saves ----

// Restores the channels' scaling and input kinds from the block (apply 1: re-applied).
void RECUP_SavTypeEntree(char apply);
// Record limits of the block in view: a memory bank (from SauveDepart, whole rows, the ring
// wrapped or not, or starting at the trigger) or the recording read back (0 .. PtrFicRECUP).
void LIMITES_ENREGISTREMENT();
// Window start from Origine_Fenetre and Duree_Fenetre: DepartTracer, LongueurAcq, NombreEchAcq
// (only the samples that exist in a bank that did not wrap), LongueurTracer.
void DEBUT_DANS_MEMOIRE();
// Window over the whole record (for a bank written once, over what was written).
void CALCUL_PLEINE_PAGE();
// The window (Origine_Fenetre, Duree_Fenetre) kept in the set-up's 16 spare bytes, saved on the
// next housekeeping pass, and read back from them after a load (a window out of range, as the
// zeros of an older set-up, leaves the whole record).
void SAUVE_FENETRE_MEMOIRE();
void RECUP_FENETRE_MEMOIRE();
// Longest window of the record, on the scale cMaxFenetre.
extern double Duree_Fenetre_Max;
// Computes the whole window of the memory view at once.
void CALCUL_GRAPHIQUE_MEM();
// Reports the script compilation of a set-up taken from a recording.
void RETOUR_RECUP_CONFIG();

extern double Origine_Fenetre;
extern double Duree_Fenetre;
