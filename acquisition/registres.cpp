// FPGA addresses, the one-line register accessors and the dummy-read delays. Each accessor is
// one bus access at PCI_RegEcriture/PCI_RegLecture + the member's offset. Any thread; no lock
// (the hardware registers are not locked either).
#include <cstddef>

#include "acquisition/mapping.h"
#include "core/startup_vars.h"
#include "platform/bus.h"
#include "platform/fpga_regs.h"

uint32_t BAR0 = 0;
uint32_t PCI_BAR0 = 0;
uint32_t PCI_ENTREE = 0;
uint32_t PCI_RegEcriture = REGISTERS_OFFSET;
uint32_t PCI_RegLecture = REGISTERS_OFFSET;
uint32_t PCI_DDRAM = PCI_DDRAM_OFFSET;
uint32_t PCI_LEC_ENTREE = PCI_LEC_ENTREE_OFFSET;
uint32_t PCI__VoieCalculees = PCI_VOIES_CALCULEES_OFFSET;

namespace {

volatile uint32_t LecFictif = 0;    // sinks of the dummy reads, never read
volatile uint32_t LecFictif0 = 0;

}  // namespace

void ECR_REG(size_t offset, uint32_t value) {
    BusWrite32(PCI_RegEcriture + static_cast<uint32_t>(offset), value);
}

uint32_t LEC_REG_LEC(size_t offset) { return BusRead32(PCI_RegLecture + static_cast<uint32_t>(offset)); }

uint32_t LEC_VERS() { return LEC_REG_LEC(OFS_LEC(VersionXilinx)); }
uint32_t LEC_REG(int i) { return BusRead32(PCI_ENTREE + 4u * static_cast<uint32_t>(i)); }
void TEST_ALA_ON() { ECR_REG(OFS_ECR(Alarme), 255); }
void TEST_ALA_OFF() { ECR_REG(OFS_ECR(Alarme), 0); }
void TEST_VRAI_ERREUR() { ECR_REG(OFS_ECR(Alarme), 0); }
void TRANS_ALARME(char v) { ECR_REG(OFS_ECR(Alarme), static_cast<uint8_t>(v)); }
void TRANS_I2C(char v) { ECR_REG(OFS_ECR(EcrI2C), static_cast<uint8_t>(v)); }
void ENVOIE_DATA_SPI(int v) { ECR_REG(OFS_ECR(ECR_MISO), static_cast<uint32_t>(v)); }
void ENVOIE_DATA_OPTION(int v) { ECR_REG(OFS_ECR(sortie_memoire), static_cast<uint32_t>(v)); }
void TRANS_HORLOGE_FFT(int v) { ECR_REG(OFS_ECR(Horloge_FFT), static_cast<uint32_t>(v)); }
void TRANS_DDRAM(int i, int v) {
    BusWrite32(PCI_DDRAM + 4u * static_cast<uint32_t>(i), static_cast<uint32_t>(v));
}
uint32_t LEC_PCI_DDRAM(int i) { return BusRead32(PCI_DDRAM + 4u * static_cast<uint32_t>(i)); }
void LEC_PCI_DDRAM_SUITE(int i, uint32_t n, uint32_t* destination) {
    BusReadRepeat32(PCI_DDRAM + 4u * static_cast<uint32_t>(i), n, destination);
}
void TRANS_MEM(int v) { TRANS_DDRAM(4, v); }
void TR_BAR0(int i, int v) { BusWrite32(BAR0 + 4u * static_cast<uint32_t>(i), static_cast<uint32_t>(v)); }
uint32_t LEC_COMPTEUR_COURANT_UNE_FOIS() { return LEC_REG_LEC(OFS_LEC(Lec_CompteurCourant)); }
uint32_t LEC_COMPTEUR_COURANT_FFT_UNE_FOIS() { return LEC_REG_LEC(OFS_LEC(Lec_Adresse_Courant_fft)); }
uint32_t LEC_COMPTEUR_COURANT_TEMPS_REEL_UNE_FOIS() {
    return LEC_REG_LEC(OFS_LEC(Lec_Adresse_Courant_Temps_reel));
}

void ATTENTE_FICTIVE0() { LecFictif0 = LEC_REG_LEC(OFS_LEC(LectureXil)); }

void ATTENTE_FICTIVE() {
    LecFictif = LEC_REG_LEC(OFS_LEC(LectureXil));
    if (TypeMicro == 3) ATTENTE_FICTIVE0();
}

void ATTENTE_MICROSEC(short n) {
    for (short i = 0; i < n; ++i) ATTENTE_FICTIVE();
}

void ATTENTE_ZERO_MICRO() {}

void ATTENTE_1_MICRO() {
    const uint32_t registre = RegisterOffset(PCI_BAR0, REG_R_LectureXil);
    const int lectures = TypeMicro == 3 ? 4 : 2;
    for (int k = 0; k < lectures; ++k) (void)BusRead32(registre);
}
