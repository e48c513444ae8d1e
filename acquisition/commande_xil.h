// FPGA acquisition command block (write registers 17-59 and the trigger filter, register 77):
// filled from the set-up at launch, the hardware trigger conditions, the channels whose values
// the program supplies every 5 ms, and the FPGA's trigger capability per channel. Main thread,
// except ENVOIE_VAL_XIL (5 ms tick).
#pragma once

#include <cstdint>

#include "acquisition/pci_registres.h"
#include "core/type.h"
#include "core/type_7381_1.h"

// Command block read back for diagnosis (read registers 16-58).
extern tCommandeAcquisition Sav_CommandeAcqu;
// Both thresholds of each channel as sent to its board (threshold 0 high half, 1 low half).
extern uint32_t ValeurTrigger_Envoyer[NB_VOIE];

// DefiniTrigger bits.
constexpr uint32_t cDefTrigArme = 1;     // armed
constexpr uint32_t cDefTrigOu = 2;       // any condition fires (else all must hold)
constexpr uint32_t cDefTrigLogique = 4;  // logic-input trigger
constexpr uint32_t cDefTrigNiveau = 8;   // level rather than edge
// ECR_Acquisition bits.
constexpr uint32_t cEcrAcqMarche = 1u << 0;
constexpr uint32_t cEcrAcqDeclenche = 1u << 1;
constexpr uint32_t cEcrAcqForce = 1u << 30;
constexpr uint32_t cEcrAcqReset = 1u << 31;
// Read registers of the acquisition beyond the register table.
constexpr int cRegLecMicroTrigger = 117;
constexpr int cRegLecLigneTrigger = 118;
// Samples below the real-time stream area of the DDR RAM (word 64,000,000).
constexpr int64_t cLongueurMaxXilinx = 128000000;

// Fills and starts the command block for the recorded channel set.
void COMMANDE_XIL_ACQUISITION(tOn_Off_7381_1 set);
// Clears registers 17-59 and the shadow.
void RESET_COMMANDE_ACQUISITION();
void RECUP_TEST_COMMANDE_ACQ();
// True when the FPGA can use the channel's own code (triggers, acquisition).
bool VALID_ENTREE_RAPIDEXIL(int ch);
// The channels the program supplies (ValidVoieCalcul), and their current codes sent.
void CAL_VOIE_CALCULER();
void TRANSFERT_VOIE_CALCULER();
// Load a trigger condition as hardware trigger t (0 start, 1 stop/second).
void CHARG_TRIGGER_MEM(const tTrigger_7381_1* trigger, int t);
void ENVXIL_TRIGGER(int threshold, int ch, uint16_t code);
// Trigger t left to the software (an OR over no channel).
void CHARG_TRIGGER_IMPOSSIBLE(int t);
// One shadow word of the block written to its register (bit 31 of Horloge with the 100 us base).
void ECR_COMMANDE(int reg, uint32_t value);
// Read-modify-write of ECR_Acquisition from its shadow.
void ECR_ACQUISITION_BITS(uint32_t set, uint32_t clear);
// Length of the FPGA ring for the engine, capped below the real-time stream area.
int64_t CALCUL_LONGUEUR_XILINX(int engine, int64_t longueur, int channels, int taille);
// Read register n of the FPGA.
uint32_t LEC_REG_ACQ(int n);

void ENVOIE_VAL_XIL();
