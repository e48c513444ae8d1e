// Channel colour rules of every chart drawing: the channel's own colour (or its power-analysis
// parameter colour), made visible against the chart background and the graticule. Main thread.
#pragma once

#include <cstdint>

// The chart shows power-analysis parameters in place of channels: a memory chart, or the
// scrolling chart of the acquisition page while an analysis recording runs.
bool GRAPHE_DE_PARAMETRES();
// The channel's colour as set.
uint32_t VRAI_COULEUR(int ch);
// VRAI_COULEUR, but the graticule colour with its lowest bit flipped when it equals the
// chart background or the graticule (24-bit comparison), so a trace never vanishes.
uint32_t CCOUL(int ch);
uint32_t CCOULONG(int ch);
// Colour of logic input `input` for a bit value: the error colour for a 1 when enabled, else the
// input's colour; the graticule colour when that equals the chart background.
uint32_t VRAI_CCOUL_LOG(uint8_t input, uint8_t bit);
