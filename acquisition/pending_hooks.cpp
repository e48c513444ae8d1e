// Pending bodies of the acquisition entries the start-up, ticks and main loop call. Until the
// FPGA code lands, XILINX gives the emulation outcome; the per-sample and 5 ms entries are empty
// (they run thousands of times a second); the others note their call.
#include "acquisition/board_tables.h"
#include "acquisition/loop_hooks.h"
#include "acquisition/temps_reel.h"
#include "platform/bus.h"
#include "platform/calllog.h"
#include "ui/zones.h"

char Simul_Voie = 0;
char PresenceXilinx = 0;
uint32_t BAR0 = 0;
uint32_t PCI_BAR0 = 0;
char ErreurXilinx = 0;
char ErreurEeprom[6] = {};
std::atomic<char> Blocage_Lecture_DMA{0};
std::atomic<char> LecDMA{0};
char ModeOscilloscope = 0;
char Calcul_TempsReel_Fonction_Rapide = 0;
char VitesseEPA_Rapide = 0;
char AvecHarmonique = 0;
char RearmementPossible = 1;
uint16_t TabLecEntree[cNbTabLecEntree] = {};
uint16_t* PtrLecLogique = nullptr;

// No FPGA: the emulation block backs the bus, both bases are its start, one fast six-channel
// board sits in slot 0.
void XILINX() {
    NoteCall("XILINX");
    Emulation = 1;
    Simul_Voie = 1;
    PresenceXilinx = 0;
    SetRegisterBus(nullptr);
    BAR0 = 0;
    PCI_BAR0 = 0;
    for (int s = 0; s < 6; ++s) PresenceCarte[s] = cPasDeCarte;
    PresenceCarte[0] = cCarteRapide;
    Entree_Maximum = 6;
}
void GESTION_DMA_RAPIDE(char) { NoteCall("GESTION_DMA_RAPIDE"); }
void LIRE_COEFF_JAUGE() { NoteCall("LIRE_COEFF_JAUGE"); }
void INIT_FREQ() { NoteCall("INIT_FREQ"); }
void INIT_SOUDURE_FROIDE() { NoteCall("INIT_SOUDURE_FROIDE"); }
void CHANGE_SPI_XILINX() { NoteCall("CHANGE_SPI_XILINX"); }
void AFF_ERREUR_ENTREE() {}

void LIRE_DDRAM_EPA() {}
void LIRE_DDRAM_FFT() {}
void RECUP_DATA_SCOPE_XIL() {}

void FILTRAGE() {}
void CALCUL_THERMOCOUPLE_DIRECT() {}
void CAL_FREQUENCE() {}
void CAL_RMS() {}
void ACQUISITION_FFT() {}
void IT_ACQUIS_200() {}
void IT_ACQUIS_GLITCH() {}
void ACQUIS_FIC() {}

void CALC_ALARME() {}
void DECLENCH_5msec() {}
void ENVOIE_VAL_XIL() {}
void CAL_PENTE() {}
void CALCUL_TEMPS_REEL() {}
void IT_ACQUIS_5ms() {}

void SUITE_ACQUISITION_AUXIL() {}
void LANCE_TRIGGER_AUXIL() {}
void AUXIL_CALCUL_FFT() {}
void LEC_SOUDURE() {}
void LEC_3Fils() {}
void ATTENTE_SCOPE_TRES_RAPIDE() {}

// FPGA stream path: programmed and read by the FPGA code.
int32_t DepartAddrTempsReel = cDepartAddrTempsReel;
uint8_t TailleBloc_TempsReel = 0;
uint32_t LongueurXilTempsReel = 0;
int32_t AncienneValeurLectureAdresseTempsReel = cDepartAddrTempsReel;
int32_t LectureAdresseTempsReel = cDepartAddrTempsReel;
int positionVoiesLogiques = 72;
void INIT_LEC_TEMPS_REEL() { NoteCall("INIT_LEC_TEMPS_REEL"); }
void LEC_ENT_PCI_NEW() { LEC_TEMPS_REEL(); }
void LEC_TEMPS_REEL() {}
void RECUP_RAM_XIL_Z0(uint32_t, uint32_t, uint32_t*) {}
