// Screen graticule and bands: the bands in chart pixels from the paper-graticule settings, the
// band of each channel, the per-row graticule patterns of the four line kinds, the line kind at
// each pixel line of the time axis, the trigger marks, and the laying of the graticule into a
// zone. Main thread.
#pragma once

#include <cstdint>

#include "core/type.h"
#include "core/type_7381_1.h"

// Settings in use: Config.ReticEcran, or the power-analysis ones.
extern tReticEcran_7381_1* ConfRetic;

// ---- Bands (pixels, relative to the chart top) ----

extern uint8_t NbEcranLCD;
extern uint16_t TabEcranLCD[NB_VOIE];
extern uint16_t HautEcranLCD[NB_VOIE];
extern uint8_t EcranLCD[NB_VOIE];          // band of each channel (0-based)
extern uint8_t NombreIntervalle[NB_VOIE];  // divisions of each band as drawn
extern uint8_t Reticule_TypeEcranLogarithme[NB_VOIE];
extern char ReticuleLCDDiri;          // customer marking-mode graticule

// Grey graticule colour: per component (graticule + 2 x background) / 3.
extern uint32_t CoulReticuleGrise;

// Trigger levels as a fraction of the range x 65536, and as a chart pixel row; 65535 = none.
extern uint16_t ValTriggerNormer[NB_VOIE][2];
extern uint16_t ValTriggerLCD[NB_VOIE][2];

// Line kinds of TableauReticuleLCD and of AJOUT_LIGNE_RETICULE.
enum : uint8_t {
    cRetAucune = 0,
    cRetExtremite = 1,
    cRetLigne = 2,
    cRetSousDivision = 3,
    cRetDivision = 4,
};

// Bands, patterns and the line-kind table.
void CALCUL_RETICULE();
// Bands and channel assignment, then the trigger marks of all channels.
void CALCUL_NB_ECRAN();
// Trigger marks of one channel, of all 96.
void CALCUL_TRIG_LCD(char ch);
void INIT_CALCUL_TRIG_LCD();
// A trigger level as a fraction of the channel's displayed range.
float RECUP_VRAI_VALEUR_TRIG(int ch, float level);
// Divisions of a band of height h (setting 0 = automatic).
int NOMBRE_DIVISIONS(int h, int setting, bool logarithmic);
// Lays the whole graticule into the chart.
void AJOUT_RETICULE();
// One graticule line of a kind at an offset from the far edge, into a zone; the logarithmic
// rows are added when `logarithme` is set.
void AJOUT_LIGNE_RETICULE(int offset, int kind, int zone, bool logarithme = false);
// Trigger dots of every shown channel on the line at `offset`.
void AJOUT_TRIGGER_LIGNE(int offset, int zone);
// Graph parameters and bands; mode 2 clears the graph area first; modes 1 and 2 draw the time
// strip, labels and numeric panel.
void RECALCUL_RETICULE_LCD(char mode);
void RETICULE_LCD();
// Customer lines from "/var/ftp/HD/lignedefoi.lst" (Vuziduzo option).
void CALCUL_RET_VUZIDUZO();
// Pattern rows set for a line kind (1..4), and the logarithmic rows with their kind (1 or 2).
int NB_RANGS_MOTIF(int kind);
const uint16_t* RANGS_MOTIF(int kind);

// Channels shown on the chart (taken from the paper set at start-up).
extern tOn_Off_7381_1 OnOffGraOk;
