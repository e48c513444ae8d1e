// Setters of the user settings: one owner per set-up field an operator or a remote client
// changes. The screen, the remote command and the coherence pass call these; nothing else
// writes the fields but the set-up's import, defaults and repair. Each setter checks the value
// and stores it; the caller saves and redraws as its page does. Main thread.
#pragma once

#include <cstdint>

#include "core/type_7381_1.h"

// Non-finite -> 1.0; a magnitude above 1e15 -> +-999999986991104.
float COHER_FLOAT(float value);
// Acquisition mode: 0 direct, anything else memory (file and go/no-go are memory modes).
void MODE_ACQUI(char acqui);
// Post-trigger position of a memory recording, in % of the block, kept within -100..100.
void PRE_TRIGGER_MEM(int pourcent);
// Pre-trigger (post = false) or post-trigger length of a file recording, in tenths of the
// length unit, at most 3000.
void TRIGGER_FICHIER(bool post, uint32_t dixiemes);
// The scope's trigger: channel (0..95; another value keeps the channel), level in % of the
// range (-100..100), edge (0 rising, 1 falling) and pre-trigger in tenths of the screen (0..10).
void TRIGGER_SCOPE(int voie, int niveau, int front, int pre);
// Kind of a start or stop condition (0 manual, 1 trigger, 2 wait/date, 3 auto or length);
// another value is ignored.
void TYPE_DECLENCHEMENT(tTrig_7381_1& condition, char type);
// Threshold s (0 or 1) of channel ch; a value that is not finite or beyond 1e15 is brought back
// as the set-up's repair does.
void SEUIL_VOIE(int ch, int s, float valeur);
// Main paper speed code; a code above VitesseMaxPossible is taken as that maximum (the speed
// list stores -1 beside VitessePapierExt for the external speed).
void VITESSE_PRINC(int code);
// What the screen shows: chart, XY, text or spectrum; another value shows the chart.
void MODE_VISU(tModeVisuLCD mode);
// Input type of channel ch (0..71); another channel is ignored.
void TYPE_ENTREE(int ch, char type);
// Range and zero of channel ch as chosen (0..95; another channel is ignored). COPIER_RANGE
// derives the values in force (VraiRangeVoie, VraiZeroVoie) within the channel's limits, and
// SAUVER_RANGE brings them back here.
void RANGE_VOIE(int ch, float range);
void ZERO_VOIE(int ch, float zero);
