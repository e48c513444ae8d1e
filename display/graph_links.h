// Graph-page entries the set-up repair and the channel sets call: the graticule recompute, the
// memory-window repair, the Vezezivo zero lines, and the graph kinds of ContexteGraphique
// (ui/display_links.h). Pending bodies (display/graph_links_pending.cpp) stand until the chart
// code replaces them.
#pragma once

// ContexteGraphique.TypeGraphe: live chart or memory chart.
enum : char { cGrapheNormal = 0, cGrapheMem = 1 };

// Repairs the memory display window (origin and duration).
void COHER_FENETRE();
// Zero lines of the Vezezivo option in the paper graticule.
void RETIC_VEZEZIVO();
