// Pending bodies of the acquisition entries the start-up, ticks and main loop call: the
// per-sample and 5 ms entries are empty (they run thousands of times a second); the others note
// their call. FPGA discovery, the DMA reader and the FPGA stream have their own files.
#include "acquisition/board_tables.h"
#include "acquisition/loop_hooks.h"
#include "acquisition/temps_reel.h"
#include "platform/bus.h"
#include "platform/calllog.h"
#include "ui/zones.h"

std::atomic<char> Blocage_Lecture_DMA{0};
char ModeOscilloscope = 0;
char AvecHarmonique = 0;
char RearmementPossible = 1;
uint16_t TabLecEntree[cNbTabLecEntree] = {};
uint16_t* PtrLecLogique = nullptr;

void AFF_ERREUR_ENTREE() {}

