// Helpers shared by the remote command handlers: channel keyword conversions, the step tables of
// speeds and scales, and the reply-record naming. Main loop only.
#pragma once

#include <cstdint>

#include "core/type.h"

// ---- Channel keywords (index in MotCleVoie) ----

constexpr uint8_t cVoieToutes = 255;              // "ALL": no single channel
constexpr uint8_t cVoieInexistante = 254;         // names no channel of this recorder
constexpr uint8_t cVoieLogiqueItf = VOIE_LOGIQUE; // "LOG": the logic inputs

// Keyword index -> linear channel (0..71 inputs and external channels, 72..95 function
// channels); sets DecalNombreVoie for numbers (0) and board letters (72).
uint8_t INV_CAL_Mess_NumVoie(int index);
// Linear channel -> slot number: board x 12 + position for inputs, unchanged above 71.
int CALCUL_Mess_NumVoie(uint8_t ch);
// True when ch names a channel of this recorder: a fitted input or external channel, or a
// function channel.
bool VOIE_REMOTE_EXISTE(uint8_t ch);
// The keyword of a channel, in the form the last channel keyword was given (DecalNombreVoie):
// "3" or "A3" for inputs, "G1".. for external channels, "FA".. for function channels.
void MOT_VOIE_REMOTE(char* out, int size, uint8_t ch);

// ---- Recording ----

// Makes a RECord ON that came while an acquisition had ended but was not yet stopped, once it is
// (each pass of the remote handling, before new messages).
void DEPART_REMOTE_DIFFERE();

// ---- Step tables (a value outside the steps sets error 3 and gives 0) ----

// Paper scale and output sample: 1, 2, 5, 10, 20, 30 or 50, 100 ... 10000 -> 0..12.
int CASE_1_10000(int n);
// Chart speed value: 1, 2, 5, 10, 20, 25, 50, 100, 200 -> 0..8.
int CASE_1_200_PAP(int n);
// Speed value of index i (0 above 8).
int VITESSE_FCT_PAP(int i);
// Time value n and unit (0 MICro, 1 MILlisec, 2 Sec, 3 MIn, 4 HOurs) -> time-base index; 0 when
// an error is already set or the value has no index (error 3).
int RECUP_ECHANT(int n, int unit);
// Time-base index -> value in Argument_Itf[NumArg_Itf] and unit in the next argument, width 3.
void ENVOIE_ECHANTILLON(int index);

// ---- Replies ----

// The reply is the single record n.
void REPONSE_PAR(uint8_t n);
// Saves the set-up (both images) after a handler changed it.
void SAUVE_REMOTE();

// ---- Channel commands ----

// True when the current channel Entree_Courante is a fitted input; else error 3 and the
// arguments are reset.
bool VALID_ENTREE_REMOTE();
// Channel keyword index of a channel in the form of the last channel keyword (DecalNombreVoie):
// plain number ch + 1, board letter and position, G for external and F for function channels.
int INDEX_MOT_VOIE(uint8_t ch);

// Recorded-data output of OUTMem / RDUnit: channel 1..16, unit (0 ISO, 1 NORMe, 2 PAP), first
// sample and count of READMem.
extern int VoieOUTMem;
extern int UniteOUTMem;
extern float DebutOUTMem;
extern float LongOUTMem;

// ---- Cursor measurements ----

// MATHDEF measure (MIN ... RMS_CYC, 0..19) -> automatic-measurement function (0..17).
extern const char TabMesureMATHDEF[20];
