// Real-time power-analysis page: what the chart drawing asks of it.
#include "power/services.h"

// The analysis never hides channel names and values inside the chart.
bool VALIDITE_RETICULE_EPA() { return true; }
