// Backlight: the state, its levels on the FPGA backlight register, and the timers that dim or
// darken the screen after a period without activity. Main thread (timers decremented by the
// 5 ms tick).
#pragma once

#include <cstdint>

// 0 shut down, 1 dark, 2 hot, 3 dimmed, 4 full.
extern uint8_t BufferLumiere;
// Level written for a state: 0, 5, 30, 55, 64; 5 for any state of 5 or more.
uint32_t NIVEAU_LUMIERE(uint8_t state);
// User activity: full light, timers re-armed; 0 when the screen was dark, else 1.
uint8_t INIT_LUMIERE();
// Housekeeping: applies the timers that have run out.
void APPEL_LUMIERE();
// Sets the state and writes its level.
void CHANGE_LUMIERE(uint8_t state);
// End of the initialisation: dark, then full light and timers.
void INIT_LUMIERE_DEPART();
