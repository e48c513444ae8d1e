// Launch of a memory acquisition: the sample-speed code taken from the set-up, the memory layout
// (banks, bank limits, FPGA block size), the recorded row and the engine choice.
#pragma once

#include <cstdint>

#include "acquisition/etat_partage.h"
#include "core/type_7381_1.h"

// Effective sample-speed code of the acquisition from the set-up.
void CALCUL_ECHANTILLON();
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
// Adds the first analogue channel (0..71) that is not in the set; its number, 255 when every
// channel is already in.
uint8_t AJOUT_UNE_VOIE_ACQ_RAPIDE(tOn_Off_7381_1* set);
