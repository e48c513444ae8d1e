// XY plot of the graph page: one channel on the horizontal axis, every other displayed channel
// against it, live (points converted on the 5 ms tick and plotted by the main thread) or from a
// finished acquisition replayed in slices, with the crosses on the last points, the X-axis
// strip, the value panel and, on the output page, the area enclosed by a single curve.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type.h"
#include "core/type_7381_1.h"
#include "ui/rectangle.h"

// Pixel rows of each channel's last point (AncPosXY_X in display/graphe_page.h).
extern uint16_t AncPosXY_Y[NB_VOIE];
// Channels plotted: the screen set less the channels 0..94 not in OnOffPap.
extern tOn_Off_7381_1 OnOffXY;
extern tRectangle RectTexteXY;
// Last area in per cent of the chart area, and the channel measured.
extern float AireCalculer;
extern char VoieAireTrouver;
// Pacing of the value panel (starts at 0: drawn on the first pass).
extern uint8_t RalentirTexteXY;
// Live rows the queue had no room for.
extern std::atomic<long> PointsXYPerdus;
// Rows the live queue holds.
constexpr int cFileXY = 512;

// 5 ms tick: live XY points.
void CALCUL_XY_TEMPS_REEL();
void CALCUL_XY_DIRECT();
// Plots the point of TabEntGraphe.
void AFFICH_GRAPH_XY_DIRECT();
// Plots the live rows queued by the 5 ms tick (main thread).
void VIDER_FILE_XY();
void AFFICH_GRAPH_XY();
void CALCUL_GRAPHE_XY_MEM();
void AFFICHAGE_DES_CROIX();
void AFFICH_XY_TOTAL();
void AFFICH_XY_GLOBAL();
void AFF_BASEXY();
void AFFICHE_DMM_XY();
bool VALID_AFF_AIRE();
void CALCUL_AIRE(uint8_t unused);
// CALCUL_TEXTE_XY: display/texte_xy.h.
// OnOffXY from the screen set and OnOffPap.
void CALCUL_ONOFF_XY();
