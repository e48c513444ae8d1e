// Battery gauge: a serial converter read through two FPGA output bits (write register 14: bit 0
// chip select, bit 1 clock) and one input bit (read register 11, bit 1). It decides whether a
// battery is fitted and whether the recorder runs on it. Main thread (start-up and housekeeping).
#pragma once

#include <cstdint>

// Battery presence, measured at start (7 V < voltage < 17 V).
extern char PresenceBatterie;
// Last voltage read (10-bit code x 15 mV).
extern float Valeur_Batterie;
// Fill level of the gauge, 0.1 .. 1.0 (set when the gauge is drawn).
extern float PourcentBatt;
// Shadow of write register 14, so that each line can change alone.
extern uint32_t BufferEcrBatterie;

void CS_BATTERIE(char level);
void CLK_BATTERIE(char level);
char LIRE_BIT_BATTERIE();
// Reads the converter into Valeur_Batterie.
void LECTURE_BATTERIE();
// Start-up: reads the gauge and decides presence, then follows the power source.
void INIT_BATTERIE();
// With a battery present: below 13.5 V the recorder runs on battery; a change of source turns
// the backlight to full and re-arms its timers.
void TEST_CHG_BATTERIE();
// Fill level for a voltage: (v - 9.5) / 2.5, limited to 0.1 .. 1.0.
float NIVEAU_BATTERIE(float volts);

// With a battery present: reads the gauge and follows the change to or from battery power.
void AUXIL_BATTERIE();
