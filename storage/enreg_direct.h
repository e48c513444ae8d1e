// State of the recording written while the acquisition runs: the file's channel set and row
// width, the ring of 16-bit words the acquisition engine fills (fast thread) and the main
// thread empties into the file, the words acquired and the length limit, the trigger position
// and date, the recording step.
//
// Sharing without a lock: the fast thread owns the ring's words ahead of PointFlopLec and
// publishes PointFlopEcr with a release store after them; the main thread reads it with an
// acquire load, writes the words up to it, and publishes PointFlopLec the same way. The counters
// the fast thread changes are atomics.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/date_heure.h"
#include "core/type_7381_1.h"

// Channel set of the file (inputs 0..71 written per row) and its logic names / bit fields.
extern tOn_Off_7381_1 OnOffFichier;
extern char VarVoieSupFichier;
// 1 when the logic words are recorded in the file.
extern char LogValid;
// Words per row of the file, at least 1.
extern uint8_t NombreVoieFloppy;
// Words acquired for the file so far; the file's length limit in words.
extern std::atomic<int64_t> NombreDisqueSauverTotal;
extern int64_t MaxNombreDisqueSauverTotal;
// 0 no recording, 1 file created, 2 recording, 3 post-trigger count exhausted.
extern std::atomic<char> SauvegardeFloppyEnCours;
// Trigger row of the file (written into the header at the trigger).
extern int32_t PositionTriggerFichier;
// Date of the start of the recording, later of its trigger.
extern tHorloge DateTrigDecl;
// Set to 1 by the acquisition engine when it catches up with the file writer (overrun); 255
// after a creation.
extern std::atomic<char> ErreurFloppy;
// 1 when a slow-acquisition file is open (the slow file sets it).
extern char FichierLentOuvert;

// Path of the slow-acquisition file and its words written (the slow file sets them).
extern char NomFichierLentAvecDrive[1024];
extern int32_t PositionFichierLent;

// ---- The ring of a direct recording ----

// 1 while the acquisition engine must feed the ring (per-sample path); 1 when the rows come
// from the FPGA's memory.
extern std::atomic<char> ValiditeAcquDirectDisque;
extern char EnregFichierRapide;
// 1 while a file acquisition runs with its ring.
extern std::atomic<char> AcquFichierEnCours;
// Half the ring length in words (the ring holds 2 x MaxTabMemFichier words); a value above 0 in
// MaxTabMemFichierImpose replaces the size of a ring the FPGA does not feed (tests, benchmarks):
// a ring fed from the FPGA mirrors the FPGA area.
extern int32_t MaxTabMemFichier;
extern int32_t MaxTabMemFichierImpose;
// Next word the acquisition engine writes; next word the writer sends to the file.
extern std::atomic<int32_t> PointFlopEcr;
extern std::atomic<int32_t> PointFlopLec;
// The engine's write index has wrapped.
extern std::atomic<char> UnTourMemFichier;
// Words acquired since the last step; at TransfertMax the engine asks for a step.
extern std::atomic<int32_t> NombreFlopASauver;
extern int32_t TransfertMax;
extern std::atomic<char> DemandeSauvegardeDataFichier;
// Words in half a second of recording: fewer than that before the limit asks for a step at once.
extern int32_t NombreMaxFinFichier;
extern std::atomic<char> OnEstPresDelafin;
// Bytes handed to the file so far (the header excluded).
extern int64_t CeQuonAenvoyerSurLeFichier;
// Rows the engine could not store because the writer had not freed their place (overrun).
extern std::atomic<int64_t> NombreLignesPerdues;
// Ring positions computed at the trigger (words).
extern int32_t PositionDepartFichier;
extern int32_t PositionPtrAcq;
extern int32_t PositionDepAcqFichier;
extern int32_t SavPointFlopEcr;
extern int32_t SavPointFlopEcrTrig;
// Words still in the FPGA at the trigger.
extern int32_t ErreurTrigXil;
// The trigger position is known: the file-mode writer may start.
extern std::atomic<char> AttenteTriggerFichier;
// Steps seen since the length limit was reached.
extern uint8_t NombreDeTestMaxFic;
// Post-trigger rows still to store after the stop trigger (state 4).
extern std::atomic<int32_t> NombrePosTrigger;
// 0: closing and reopening the file between steps is not allowed (fast speeds).
extern char AutorisationFermerOuvrir;
// 1 on the fast processor kind.
extern char MicroRapide;
// Last recording file created (its full path).
extern char DernierFichierREC[1024];
