// Entry that the cold-junction reading calls: the battery housekeeping of the battery gauge.
#pragma once

// With a battery present: reads the gauge and follows the change to or from battery power.
void AUXIL_BATTERIE();
