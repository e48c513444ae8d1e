// What the base menu bar uses of the script compile window: its continuation and the
// continuations of the bar's trace, memory-view and time-chart keys. The pending bodies
// (scripting/compilation_links_pending.cpp) note their calls until the script editor replaces
// them.
#pragma once

// Run when the compile window is left without error (set by whoever opens it).
extern void (*RET_COMPILATION)();
// Continuations after the compile: memory view, time chart, paper trace.
void RETOUR_COMP_SORTIE();
void RETOUR_COMP_FT();
void RETOUR_COMP_TRACE();
