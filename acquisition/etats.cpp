// State the acquisition entries share with the start-up, ticks and main loop: the DMA read
// lock, the oscilloscope and harmonic flags, rearming, the channel values sent to the FPGA and
// the logic-channel read pointer.
#include "acquisition/board_tables.h"
#include "acquisition/etats.h"
#include "acquisition/temps_reel.h"
#include "platform/bus.h"
#include "ui/zones.h"

std::atomic<char> Blocage_Lecture_DMA{0};
char ModeOscilloscope = 0;
char AvecHarmonique = 0;
char RearmementPossible = 1;
uint16_t TabLecEntree[cNbTabLecEntree] = {};
uint16_t* PtrLecLogique = nullptr;


