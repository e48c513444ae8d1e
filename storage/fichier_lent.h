// Slow-acquisition (supplementary) file: chosen channels logged beside the recording at their own
// period. SAUVER_FICHIER_LENT stores rows into a ring on the fast thread; WRITE_FICHIER_LENT
// writes them on the main thread. FichierLentOuvert, NomFichierLentAvecDrive and
// PositionFichierLent are declared in storage/enreg_direct.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"

extern int32_t HandleFichierLent;
extern char NomFichierLentSimple[32];
// Channel set of the file (Config.OnOffFicPlus when it was opened) and words per row.
extern tOn_Off_7381_1 OnOffRECLent;
extern int32_t NombreVoieLente;
// The ring, its length in words, write (fast thread) and read (main thread) positions.
extern uint16_t* TabFichierLent;
extern int32_t LongueurTabFichierLent;
extern std::atomic<int32_t> CptFichierLentEcr;
extern std::atomic<int32_t> CptFichierLentLec;
// Rows not stored because the writer had not freed room in the ring.
extern std::atomic<int32_t> LignesPerduesFichierLent;
// Base ticks left before the next row; last reload of the alternating period.
extern int32_t CompteurFichierLent;
extern int32_t AncienCompteurFichierLent;
// Time-code lock: ticks since the first accepted edge, last counter value, accumulated and last
// accepted counter totals, corrected ticks, pending correction, flags.
extern int64_t CompteurTempsFicLent;
extern uint16_t ancCompteurTempsFicLent;
extern int64_t CompteurSecondeIrigFicLent;
extern int64_t AncienCompteurSecondeIrigFicLent;
extern int64_t CompteurDepartIrigFicLent;
extern int64_t NombrePointsCorrigesFicLent;
extern int32_t CorrigePeriodeFicLent;
extern char PremiereSyncFicLent;
extern char ErreurFrontIrigFicLent;
extern char PremierFrontIrigFicLent;
extern char DemandeCorrectionFicLent;
// Last logic word (rising edges of bit 15 on the external clock).
extern int16_t AncienLog;

// Ring length for a row width.
int32_t LONGUEUR_ANNEAU_LENT(int32_t words_per_row);
// Slow-acquisition files opened with a trace.
void OUVRIR_FICHIER_LENT();
// Clears the time-code lock state.
void RAZ_IRIG_FICHIER_LENT();
