// What a direct recording asks of the acquisition engine: the words of a recorded row, the
// engine kind, the software engine's stored-point counter, the FPGA file-mode start, and the
// end of a file-mode acquisition. The engine's side is in acquisition/ (lancement_liens.cpp,
// acquis_memoire_liens.cpp); the FPGA file-mode start in storage/lancement_xil_fichier.cpp.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Words per recorded row of the set (channels plus logic words), the set completed as the
// acquisition engine records it (an empty set records channel 0).
int MOTS_LIGNE_ENREG(tOn_Off_7381_1* set);
// 0 the software engine, else the FPGA engine in use.
char MOTEUR_ACQUISITION();
// Samples of the FPGA acquisition area.
int64_t LONGUEUR_ACQUISITION_XILINX();
// What the two answer until the acquisition engine gives them (its launch sets them).
extern char MoteurAcquisitionFichier;
extern int64_t LongueurXilinxFichier;
// Arms the software engine's stored-point counter: the first point after 2 samples, then one
// every `ratio` samples.
void ARMER_COMPTEUR_MEM(int32_t ratio);
// The trigger inhibit of the acquisition during the file pre-trigger.
void INHIBER_TRIGGER(char inhibit);
// The FPGA acquisition commanded for the recording set, in file mode: Nb_Voie_Enreg, the
// acquisition length, engine 2 and the command block; the engine and the FPGA area length are
// handed to the ring set-up (MoteurAcquisitionFichier, LongueurXilinxFichier).
void LANCER_XIL_FICHIER();
// Ends a file-mode acquisition (follow-on state 1, acquisition state stopped).
void ARRETER_ACQUISITION_FICHIER();
// The software engine's stored-point countdown (samples until the next stored point) and its
// reload value.
int32_t* COMPTEUR_MEM();
int32_t* COMPTEUR_MEM_MAX();
// The envelope of the current sample (min/max of every channel since the last stored point).
void ENVELOPPE_ECHANTILLON();
// Computes the row of a stored point from the envelope (which restarts), and the row last
// computed (channels 0..95, the logic word at 96).
void CALCUL_LIGNE_ACQUISE();
const uint16_t* LIGNE_ACQUISE();
// Rows may be stored (0 before the second trigger of a double-trigger acquisition).
bool ACQUISITION_AUTORISEE();
// Next FPGA sample position to copy, 0 .. the FPGA acquisition area.
int64_t* POSITION_XIL();
// Word n of the acquisition memory (or of the recording read back).
uint16_t LIRE_MEMOIRE_ACQ(int64_t n);
// Words n .. n + count - 1 into dst, each as LIRE_MEMOIRE_ACQ gives it.
void LIRE_TRANCHE_ACQ(int64_t n, int64_t count, uint16_t* dst);
// A save the follow-on waits for has ended (its state 4 becomes 5).
void SAUVEGARDE_SUIVANTE();
// The stop key of a save: the forced-trigger flag of the acquisition.
void FORCER_DECLENCHEMENT_SAUVE();
