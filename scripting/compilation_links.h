// What the base menu bar uses of the script compile window: its continuation and the
// continuations of the bar's trace, memory-view and time-chart keys (scripting/diagnostics.cpp).
#pragma once

// Run when the compile window is left without error (set by whoever opens it).
extern void (*RET_COMPILATION)();
// Continuations after the compile: memory view, time chart, paper trace.
void RETOUR_COMP_SORTIE();
void RETOUR_COMP_FT();
void RETOUR_COMP_TRACE();
