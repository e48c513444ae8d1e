// Processor temperature governor: every 20 s while no acquisition runs, reads the temperature
// tool, slows the processor at 85 C, releases it at 70 C, powers off above 90 C. Main thread.
#pragma once

#include <atomic>

extern float TempCore;                             // last temperature read, C
extern std::atomic<char> GouvernanceTemperature;   // 1 while the processor is slowed for heat
// Reads the temperature; keeps the last value when the tool gives no usable number.
void LIRE_TEMPERATURE();
void TEST_TEMPERATURE();
