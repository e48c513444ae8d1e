// Board EEPROMs and the instrument record: the bit-banged I2C bus of the six slots, the reading
// of every slot at start-up (board kinds, channel tables, calibration records), the writing back
// after a calibration, the repair of out-of-range coefficients, the coefficient access of the
// scaling, and the instrument record "recappnew". Runs on the TCP/IP thread at start-up and on
// the main thread after a calibration; the bus has no lock of its own.
#pragma once

#include <cstdint>

#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/coef_ent.h"
#include "acquisition/inputs.h"
#include "core/type.h"

// ---- Tables filled per slot ----

extern tCoefEnt CoefEnt[NB_VOIE_ANALOGIQUE];          // calibration record of every physical channel
extern int16_t Coeff_PT200[NB_VOIE_ANALOGIQUE * 4];   // platinum-probe coefficients of twelve-channel boards
extern char CarteHauteImpedance[8];
extern uint16_t NumSerieCarte[6];
extern char ErreurEeprom[6];            // 1 = the slot's EEPROM failed (read, write or checksum)
extern uint16_t ChecksumLectureCarte[6];
extern uint16_t ChecksumEcritureCarte[6];
extern uint32_t DateEeprom[6];
extern char NombreDeCarte;                           // slots holding a board (+3 bus-interface slots)
extern uint8_t PositionCarte[14];                    // 0, 6, 12 ... 78
extern uint8_t EtatErreurEntree[NB_VOIE_ANALOGIQUE]; // repair flags per channel (COHERENCE_EEPROM)
extern char erreurcartez2etalpt1003fil;              // three-wire calibration out of range
extern char NbAlarmeVisu;                            // alarms shown (3)
extern char SauvegardeUsine;                         // write the factory copy (bank 1) at the next store

// ---- Bus state ----

extern char BufI2C;                     // shadow of EcrI2C
extern char Carte_EEPROM;               // slot addressed
extern char ErreurAckEepr;              // a byte was not acknowledged
extern char ErreurEcritEepr;            // a word write was not acknowledged
extern uint16_t AdresseEeprom;          // next word-write address

// ---- Bit and byte level ----

void SERCLOCK_EEP_1();
void SERCLOCK_EEP_0();
void SERDAT_1();
void SERDAT_0();
char LecI2CDataIn();
void START_EEPROM();
void STOP_EEPROM();
void ECR_EEPR_BYTE(unsigned char b);
unsigned char LEC_EEPR_BYTE();
uint16_t LEC_EEPR_INT();
// Writes v at AdresseEeprom (acknowledge polling of the previous write cycle first), then
// advances the address by 2.
void ECR_EEPR_INT(uint16_t v);

// ---- Records ----

// Reads bank 0 or 1 of every slot and derives the board and channel tables.
void LEC_EEPROM(char bank);
// Reads the record of slot Carte_EEPROM (the device already addressed for reading).
void LECTURE_EEPROM();
// Writes the record of slot Carte_EEPROM into bank 0 or 1.
void ECRITURE_EEPROM(char bank);
// Writes every board, reads them back and compares the checksums.
void ECRIT_EEPROM_BANQUE(char bank);
// Stores the coefficients after a calibration (bank 0, and bank 1 when SauvegardeUsine).
void ECRIT_EEPROM_AJUST_ELEC();
// Checks every coefficient; with fix = 1 replaces those out of range.
void COHERENCE_EEPROM(char fix);
// Simulated boards (emulation): kinds from "/root/presence", probe flags from "presence1".
void LEC_PRESENCE();
// Every element outside [min, max] is replaced by def unless keep != 0 and force != 1; 1 when
// any was outside (0 for count 0).
char COHER_MINMAX(int16_t min, int16_t max, int16_t def, int16_t* array, int count, char keep,
                  char force);
char COHER_MINMAX_UNSIGNED(uint16_t min, uint16_t max, uint16_t def, uint16_t* array, int count,
                           char keep, char force);

// ---- Coefficient access for the scaling (range = hardware caliber index, 0-based) ----

// range - 2 (0 below 2) on a 1000 V board, else range; kept inside the 19 table entries.
int VRAICALIBRE(int ch, int range);
// Gain[VRAICALIBRE]; a gain of 0 (an unchecked entry) reads as the nominal 52428.
float COEFF_GAIN_SANS_MODIF(int ch, int range);
// The same, x 1.25 for range 20 on a 1000 V board.
float COEFF_GAIN(int ch, int range);
float COEFF_OFFSET(int ch, int range);

// ---- Instrument record ----

// Recorder adjustment file.
void RECUP_CONF_APPAREIL();
void SAUVE_CONF_APPAREIL();
void COHER_COEFF_MECA();
// True when the largest integer among the lines of "/root/ficcal" exceeds the time in seconds.
bool TEST_DATE_MAX_FICCAL();
