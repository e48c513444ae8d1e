// State of the acquisition shared between threads, grouped by the thread that writes it. The
// fast thread runs the per-sample chain and the 5 ms tick; the main thread runs the main loop,
// the pages and the remote handlers; the TCP/IP thread runs the start-up. No lock guards any of
// these: flags handed over while both threads run are atomics (relaxed), the rest is written
// when the reader is known not to look (before the threads start, or at a launch before the
// engine is armed) or tolerates a value one pass old.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"
#include "storage/defbloc.h"

struct tMalloc_IT;

// Engine of the running acquisition.
enum tTypeAcquis : char {
    cAcqLente = 0,         // software: every stored point taken by the per-sample chain
    cAcqXilinx = 1,        // FPGA: it writes its DDR RAM, the program copies as it goes
    cAcqXilinxRapide = 2,  // FPGA fast: the acquisition stays in DDR RAM until the end
};

// Current 16-bit code of every channel (logic word at 96), and the logic-word reader's target.
constexpr int cNbTabLecEntree = 128;
// Description of every bank (the current one is BlocCourant, storage/services.h).
constexpr int cNbBanqueMax = 128;

// ---- Start-up (TCP/IP thread, before the fast and main threads use them); read-only after ----

// The shared sample block (acquisition/temps_reel.h), null until DEMARRAGE_IT allocates it; the
// fast thread fills its ring, the per-sample chain and the pages read it (ring indices are
// atomics, release/acquire).
extern tMalloc_IT* Mal_IT200;
// Position of the logic inputs in the stream record: 54 in CAN/LIN mode, else 72
// (INIT_LEC_TEMPS_REEL); read by the FPGA command block and the oscilloscope.
extern int positionVoiesLogiques;
extern uint16_t* PtrLecLogique;
// 16-bit words of memory available to one acquisition (128,000,000), set at FPGA discovery.
extern int64_t Total_Acquisition_IHM;
// Logic words in a recorded row when the logic inputs are recorded (1; 2 with 32 lines); set
// when the board EEPROMs are read.
extern char cNombreLogInt;

// ---- Fast thread (per-sample chain and 5 ms tick); read by the main thread without a lock ----

// Written by the per-sample chain (filters, frequency, temperature, power analysis); the pages,
// the remote handlers and the recordings read them as they are.
extern uint16_t TabLecEntree[cNbTabLecEntree];
// Memory acquisition write index (its start is Adr_Debut_Acquisition) and rows left after the
// trigger; reset by the launch on the main thread before the engine is armed, read by the
// status line.
extern std::atomic<int64_t> Ptr_Acquisition;
extern std::atomic<int64_t> NombreApresTrigger;
// 1 while the start trigger is not tested (pre-trigger still filling, or no start trigger).
extern std::atomic<char> VraiInhibTrigger;
// Rows of the software engine: samples per stored point, and the countdown to the next one
// (the countdown; the launch sets both).
extern int32_t CompteurMem;
extern int32_t CompteurMemMax;
// 1 once the trigger of the running acquisition came (also cleared by the launch, the end of
// acquisition and the trace).
extern char OnAEuLeTrigger;
// Second trigger of a double-trigger acquisition: asked (DemDeuxiemeTrigger, by the launch)
// then searched (ChercheDeuxTrigger, by the triggers).
extern char DemDeuxiemeTrigger;
extern char ChercheDeuxTrigger;
// 1 once the template test saw the block leave the template (the template test sets and clears
// it); until then a live template test goes back to waiting at the end of its post-trigger.
extern char TriggerGabarit;

// ---- Hand-overs between the main thread and the fast thread (atomics, relaxed) ----

// Follow-on state of the end of acquisition: 0 idle, 1..11 steps (main thread); the 5 ms tick
// only sets 1.
extern std::atomic<uint8_t> SuiteAcquisition;
// 1 when the record key or a remote command asked for the trigger; taken by the next test.
extern std::atomic<char> LancementTriggerManuel;
// Set by the main thread during bulk DDR copies (and by the fast thread's own FPGA copies of a
// direct recording): the fast thread skips its FPGA reads.
extern std::atomic<char> Blocage_Lecture_DMA;

// ---- Main thread, at a launch and in the follow-on; the fast thread reads them while acquiring ----

extern std::atomic<tTypeAcquis> TypeAcquisition;
// 1 while rows may be stored (0 before the second trigger of a double-trigger acquisition).
extern std::atomic<char> OnAutoriseAcquisition;
// Pre-trigger share in per cent of the running acquisition.
extern char VraiDeclench;
// Envelope mode of the software engine: 0 plain, 2 min/max (slow speeds with ModeEnveloppe 1).
extern char SavModeEnveloppe;
// Words in a memory block of the FPGA (multiple of the row).
extern int32_t TailleBloc;
// Acquisitions started since the program started, a template test's relaunch of the same bank
// included: shown by the status file, where a relaunch's passing states go unseen.
extern int LancementsAcquisition;
// 1 when the FPGA evaluates the start (0) or stop/second (1) trigger itself.
extern char TriggerHard[2];
// Start trigger tested per sample rather than every 5 ms.
extern char Valid_Decl_200_micro;
extern char DecalTrigger;
extern char EchantZuDazi;
// Template test running as a trigger.
extern char TestGabarit;
// The acquisition was stopped by the user or a limit, not by its own end.
extern char ForceDeclench;
extern char SaveForceDeclench;
// Aborted before the trigger in file mode; the file holds no data.
extern char ForceAbortAvecDeclen;
extern char fichiervide;
// Automatic relaunch by the follow-on (the UI is not reset).
extern char Relancer_Automatique;
// FPGA ring length in samples (multiple of the row), and the copy position of engine 1.
extern int64_t LongueurAcquisitionXilinx;
extern int64_t Sav_Pointeur_Mem_Xil;
// 0 forbids re-arming the acquisition (paper error; the trace sets it too).
extern char RearmementPossible;
// Oscilloscope mode on (the display pages switch it too).
extern char ModeOscilloscope;
// Default harmonics of the power-network test generator wanted.
extern char AvecHarmonique;

// ---- Main thread: memory layout and banks; the recordings, the pages and the remote handlers
// ---- read them, the fast thread only while acquiring ----

// Effective speed code of the acquisition (Config.EchantREC, or EchantREC_EPA in power analysis,
// raised to the engine's minimum).
extern tTemps VraiEchantRec;
// Samples per channel of the acquisition in memory.
extern int64_t Longueur_Acquisition;
// Limits of the memory bank in use, in 16-bit words of the acquisition memory.
extern int64_t Adr_Debut_Acquisition;
extern int64_t Adr_Fin_Acquisition;
// Words per recorded row (channels plus logic words), at least 1.
extern int Nb_Voie_Enreg;
extern uint8_t BanqueEnCours;        // bank being written (255 before the first)
extern uint8_t DerniereBanque;       // highest bank of the cycle
extern char NbBanqueAcqui;           // Config.NbBanque of the running cycle
extern int NbBanqueSortie;           // bank shown
extern char TourCompletDesBanques;   // every bank of the cycle has been used once
extern uint8_t BanqueSort;           // bank whose description the acquisition fills
extern int ValidMem;                 // 1234 normal, 4321 power analysis, 0 nothing acquired
// 1 when the memory holds a valid block.
extern char Valid_Bloc;
// The bank last acquired, as the remote commands number it.
extern char NumeroBlocAcqui;
extern char BlocRef;                 // countdown of the reference-bank request
extern uint8_t VraiBlocRef;          // reference bank kept out of the cycle
extern tSauveDefBloc SauveDefbloc[cNbBanqueMax];

// A trace or an acquisition runs.
bool ERREUR_ACQUIS();
