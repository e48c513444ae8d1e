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
char VitesseEPA_Rapide = 0;
char AvecHarmonique = 0;
char RearmementPossible = 1;
uint16_t TabLecEntree[cNbTabLecEntree] = {};
uint16_t* PtrLecLogique = nullptr;

void CHANGE_SPI_XILINX() { NoteCall("CHANGE_SPI_XILINX"); }
void CHANGE_SPI_XILINX_0() { NoteCall("CHANGE_SPI_XILINX_0"); }
void AFF_ERREUR_ENTREE() {}

void LIRE_DDRAM_EPA() {}
uint16_t TabEPA_Rapide[180000 + 100] = {};
std::atomic<int> LecTabEPA_Rapide{0};
std::atomic<int> EcrTabEPA_Rapide{0};
void INIT_EPA_RAPIDE() {
    NoteCall("INIT_EPA_RAPIDE");
    LecTabEPA_Rapide.store(0);
    EcrTabEPA_Rapide.store(0);
}
void OSCILLO_EPA_RAPIDE() {}
void LIRE_DDRAM_FFT() {}
void RECUP_DATA_SCOPE_XIL() {}

void ACQUISITION_FFT() {}
void IT_ACQUIS_GLITCH() {}


void AUXIL_CALCUL_FFT() {}
void ATTENTE_SCOPE_TRES_RAPIDE() {}
