// Fast-thread side of a direct recording: rows stored into the ring (from the per-sample chain,
// the memory acquisition's stored points, or the FPGA's memory), the overrun and length-limit
// bookkeeping, the file pre-trigger, and the step requests to the main-thread writer.
#pragma once

#include <cstdint>

// Stores one row: the words of the inputs 0..71 of OnOffFichier taken from row[channel], then
// the logic word(s) row[96] (row[97]) when the file records them. Before the trigger of a
// file-mode recording the ring only keeps the pre-trigger; afterwards every row is counted,
// and a row that has no room left before PointFlopLec is dropped (ErreurFloppy = 1) so that
// no unread word is ever overwritten. Nothing once the length limit is reached.
void STOCKE_LIGNE_FICHIER(const uint16_t* row);
// Stores a block of `n` words (whole rows, the FPGA's memory copied) at PointFlopEcr, split at
// the ring's end, with the same bookkeeping as rows; a block beyond the length limit is cut
// to it. A block that has no room before PointFlopLec is dropped as an overrun (false).
bool STOCKE_BLOC_FICHIER(const uint16_t* words, int32_t n);
// Words the engine may still store before reaching PointFlopLec (one row kept free).
int32_t PLACE_ANNEAU_FICHIER();
// The file pre-trigger is full (start trigger of type 1: more than PreTriggerFile x 100 rows
// written; else as soon as anything is).
bool TESTER_FIN_PRE_TRIGGER();
// Main thread: stops the engine's access to the ring (waiting for a row being stored) and
// frees it.
void LIBERER_ANNEAU_FICHIER();
