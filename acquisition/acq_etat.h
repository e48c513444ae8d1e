// State of the acquisition to memory shared by the launch, the per-sample engine, the triggers,
// the end of acquisition and the follow-on: the engine in use, the flags the 5 ms tick and the
// per-sample chain read without a lock (atomics, relaxed), the bank counters and the bank
// descriptions. The memory layout itself (Adr_Debut_Acquisition, Longueur_Acquisition...) is in
// acquisition/acquisition_vars.h; the write index Ptr_Acquisition and NombreApresTrigger are
// below.
#pragma once

#include <atomic>
#include <cstdint>

#include "acquisition/acquisition_vars.h"
#include "core/type_7381_1.h"
#include "storage/defbloc.h"

// Engine of the running acquisition.
enum tTypeAcquis : char {
    cAcqLente = 0,         // software: every stored point taken by the per-sample chain
    cAcqXilinx = 1,        // FPGA: it writes its DDR RAM, the program copies as it goes
    cAcqXilinxRapide = 2,  // FPGA fast: the acquisition stays in DDR RAM until the end
};

// ---- Flags shared with the fast thread and the 5 ms tick (relaxed atomics) ----

// Follow-on state of the end of acquisition: 0 idle, 1..11 steps (main thread); the 5 ms tick
// only sets 1.
extern std::atomic<uint8_t> SuiteAcquisition;
// 1 when the record key or a remote command asked for the trigger; taken by the next test.
extern std::atomic<char> LancementTriggerManuel;
extern std::atomic<tTypeAcquis> TypeAcquisition;
// 1 while rows may be stored (0 before the second trigger of a double-trigger acquisition).
extern std::atomic<char> OnAutoriseAcquisition;
// 1 while the start trigger is not tested (pre-trigger still filling, or no start trigger).
extern std::atomic<char> VraiInhibTrigger;

// ---- Launch decisions read by the per-sample engine and the triggers ----

// Rows of the software engine: samples per stored point, and the countdown to the next one.
extern int32_t CompteurMem;
extern int32_t CompteurMemMax;
// Envelope mode of the software engine: 0 plain, 2 min/max (slow speeds with ModeEnveloppe 1).
extern char SavModeEnveloppe;
// Words in a memory block of the FPGA (multiple of the row).
extern int32_t TailleBloc;
// 1 when the FPGA evaluates the start (0) or stop/second (1) trigger itself.
extern char TriggerHard[2];
// Start trigger tested per sample rather than every 5 ms.
extern char Valid_Decl_200_micro;
extern char DecalTrigger;
// 1 once the trigger of the running acquisition came.
extern char OnAEuLeTrigger;
// Second trigger of a double-trigger acquisition: asked (DemDeuxiemeTrigger) then searched.
extern char DemDeuxiemeTrigger;
extern char ChercheDeuxTrigger;
extern char EchantZuDazi;
// Template test running as a trigger.
extern char TestGabarit;
// 1 once the template test saw the block leave the template (the template test sets and clears
// it); until then a live template test goes back to waiting at the end of its post-trigger.
extern char TriggerGabarit;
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

// ---- Banks ----

extern uint8_t BanqueEnCours;        // bank being written (255 before the first)
extern uint8_t DerniereBanque;       // highest bank of the cycle
extern char NbBanqueAcqui;           // Config.NbBanque of the running cycle
extern char TourCompletDesBanques;   // every bank of the cycle has been used once
extern uint8_t BanqueSort;           // bank whose description the acquisition fills
extern int ValidMem;                 // 1234 normal, 4321 power analysis, 0 nothing acquired
// Valid_Bloc (the memory holds a bank) is declared below; the bank last
// acquired, as the remote commands number it.
extern char NumeroBlocAcqui;
extern char BlocRef;                 // countdown of the reference-bank request
extern uint8_t VraiBlocRef;          // reference bank kept out of the cycle
// Description of every bank (the current one is BlocCourant, storage/services.h).
constexpr int cNbBanqueMax = 128;
extern tSauveDefBloc SauveDefbloc[cNbBanqueMax];

// ---- Layout and engine choice (acquisition/lancement_memoire.cpp) ----

// Samples per channel of a bank of bankSamples with `channels` words a row; sets TailleBloc.
int64_t CALCUL_TAILLE_BLOC(int64_t bankSamples, int channels);
// Start, end and length of `bank` when the memory is split into 1 << nbBanque banks.
void CALCUL_PT_MEMOIRE(int bank, int nbBanque);
// Words a row of the set (which is completed: power parameters, function-channel inputs, an
// even count above 63 channels, channel 0 when empty).
int CALCUL_NOMBRE_DE_VOIE_ENREG(tOn_Off_7381_1* set);
// True when the period of `code` over Nb_Voie_Enreg words exceeds 6,000 samples per ms.
bool CALCUL_SI_XILINX_RAPIDE(tTemps code);
// Engine for the current VraiEchantRec and Nb_Voie_Enreg.
tTypeAcquis CHOIX_MOTEUR();
// Next bank of the cycle.
void INCREMENT_BANQUE_EN_COURS();
// Bank cycle at a launch (restarts when Config.NbBanque changed), then the next bank.
void SAVCONFMEM();

// 1 when the memory holds a valid block; index of the current block.
extern char Valid_Bloc;

// Memory acquisition write index (its start is Adr_Debut_Acquisition, acquisition/
// acquisition_vars.h), rows left after the trigger, pre-trigger share in per cent, bank shown,
// and whether the memory holds a valid block.
extern std::atomic<int64_t> Ptr_Acquisition;
extern std::atomic<int64_t> NombreApresTrigger;
extern char VraiDeclench;
extern int NbBanqueSortie;
// A trace or an acquisition runs.
bool ERREUR_ACQUIS();
