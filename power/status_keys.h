// The power analysis's keys of the status file (app/status_file.h lists them). Main thread only.
#pragma once

#include "core/texte_status.h"

// With the analysis option: appends the harmonic view's frame and bars, the analysis page's
// views, the phasor's centre and arrow length, the parameter panel's grid and the parameter last
// opened, for screen tests to compute places; and, as "bar=-1,x,y,w,h" lines (the channels' bars'
// key, with no channel), the rectangles whose drawing follows the network on its own.
void STATUS_CLES_EPA(tTexteStatus& t);
