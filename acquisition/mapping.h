// Measurement FPGA access: discovery on the PCI bus, the mapping and the addresses derived from
// it, the one-line register accessors, the dummy-read delays, and the loading of the board and
// print-head bitstreams. Every access goes through the register bus (platform/bus.h) at a byte
// offset from the mapping start BAR0; nothing does pointer arithmetic on the mapping.
// Set once at start-up on the TCP/IP thread (XILINX); read by every thread afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "acquisition/pci_registres.h"

// ---- State set by discovery ----

extern char PresenceXilinx;        // a device answered lspci
extern char Simul_Voie;            // channels simulated
extern char PresenceDMAExterne;
extern uint32_t VersionXilinx;     // design version (read register 0)
extern uint32_t VersionXilinxOld;  // design version found at the mapping
extern char VielleVersionXilinx;   // design and program of different generations
extern char ErreurXilinx;          // sum of the bitstream load results
extern int ErreurXil;              // error counter (AJOUT_ERR_XIL)
extern uint32_t XIL_BAR[6];        // memory region addresses from lspci
extern char MessSetPci[16];        // device selector, "10ee:aaaa" until found
extern uint32_t VersionXilinxOK;   // design version this program expects (41)
constexpr uint32_t cVersionXilinxOK = 41;
constexpr uint32_t cVersionXilinxOKCANLIN = 41;
extern char NumeroCarte;           // bitstream image being read, then 0
extern uint16_t* TabMemoireRAM;    // acquisition memory: 128,000,000 16-bit samples
constexpr size_t cTailleMemoireRAM = 256000000;
// A block of cTailleMemoireRAM bytes, zero, taken as a private mapping: its pages are committed
// as the engine first writes them, and no allocator fills anything for it beforehand (a sanitized
// heap poisons the whole block's shadow, 32 MB, at each start). Null when refused.
uint16_t* NOUVELLE_MEMOIRE_RAM();
// Gives back a block of NOUVELLE_MEMOIRE_RAM and nulls the pointer (a null one is left).
void RENDRE_MEMOIRE_RAM(uint16_t*& bloc);
// Last value written to each word of the acquisition command block (registers 17-59).
extern tCommandeAcquisition CommandeAcqu_Save;

// ---- Addresses, as byte offsets on the register bus ----

extern uint32_t BAR0;                 // mapping start
extern uint32_t PCI_BAR0;             // base of the blocks below
extern uint32_t PCI_ENTREE;           // PCI_BAR0: board command area, word reads of LEC_REG
extern uint32_t PCI_RegEcriture;      // PCI_BAR0 + 0x2000 (write registers)
extern uint32_t PCI_RegLecture;       // the same address (read registers)
extern uint32_t PCI_DDRAM;            // PCI_BAR0 + 0x10000: DDR windows
extern uint32_t PCI_LEC_ENTREE;       // PCI_BAR0 + 0x20000
extern uint32_t PCI__VoieCalculees;   // PCI_BAR0 + 0x23000

// Write register at a byte offset of tPCI_RegECRITURE (use offsetof), read register likewise.
void ECR_REG(size_t offset, uint32_t value);
uint32_t LEC_REG_LEC(size_t offset);
#define OFS_ECR(member) offsetof(tPCI_RegECRITURE, member)
#define OFS_LEC(member) offsetof(tPCI_RegLECTURE, member)

// ---- Accessors ----

uint32_t LEC_VERS();
uint32_t LEC_REG(int i);                 // word i of PCI_ENTREE
void TEST_ALA_ON();
void TEST_ALA_OFF();
void TEST_VRAI_ERREUR();
void TRANS_ALARME(char v);
void TRANS_I2C(char v);
void ENVOIE_DATA_SPI(int v);
void ENVOIE_DATA_OPTION(int v);
void TRANS_HORLOGE_FFT(int v);
void TRANS_DDRAM(int i, int v);          // word i of PCI_DDRAM
uint32_t LEC_PCI_DDRAM(int i);
void LEC_PCI_DDRAM_SUITE(int i, uint32_t n, uint32_t* destination);   // n reads of word i
void TRANS_MEM(int v);                   // word 4 of PCI_DDRAM
void TR_BAR0(int i, int v);              // word i of the mapping start
uint32_t LEC_COMPTEUR_COURANT_UNE_FOIS();
uint32_t LEC_COMPTEUR_COURANT_FFT_UNE_FOIS();
uint32_t LEC_COMPTEUR_COURANT_TEMPS_REEL_UNE_FOIS();

// ---- Delays: counts of dummy reads of LectureXil, not timed waits ----

void ATTENTE_FICTIVE();
void ATTENTE_FICTIVE0();
void ATTENTE_MICROSEC(short n);
void ATTENTE_ZERO_MICRO();
// About one microsecond: two dummy reads (four on processor family 3).
void ATTENTE_1_MICRO();

// ---- Discovery and bitstreams ----

// FPGA discovery and bitstreams; without an FPGA, the emulation outcome.
void XILINX();
void RECUP_ADR_XILINX();
void RECUP_BAR();
// 0 loaded, 1 a board bitstream file is missing, 2 the boards did not leave reset.
char TR_XILINX();
// 0 loaded, 1 file missing or paper emulation, 5 DONE already high, 6 DONE stayed low.
char XIL_TETE();
// Build stamp of bitstream `which` (1 mesure, 2 mesuremux, 3 mesurejauge, 4 tete) into text
// (at least 9 bytes): "" when it has none, "WWWWWWW" when the file is missing.
void RECUP_DATE_FICHIER(char* text, char which);
void POSITIONNER_CS_CARTE(char slot);   // EcritureXil 7 for slots 0-2, 15 for 3-5
void POSITION_BLOCAGE_CARTE();          // EcritureXil 39
void AJOUT_ERR_XIL();
