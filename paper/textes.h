// Paper texts and marks of a time plot: title, centimetre numbers, annotations, logic-track
// names, boxed channel labels, message bitmaps and trigger-threshold lines, written glyph
// column by glyph column into the text layer Mot_Texte (fast thread, head tick).
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type.h"
#include "paper/dot_line.h"

// Title being printed: character and column.
extern uint8_t PtCarTitre, PtColTitre;
// Centimetre number: its text, character and column, content lines since the last centimetre.
extern char Graduation[6];
extern uint8_t PtCarGrad, PtColGrad;
extern uint8_t Decompte_cm;
// Annotations (all channels in step).
extern uint8_t PtCarAnnot, PtColAnnot;
// Channel label being printed.
extern uint8_t PtCarNum, PtColNum;
extern char StrNumeros[8];
// Prepared message bitmap printed from its last line down; lines still to print.
extern const uint32_t (*Mot_Message)[NB_MOT_TETE];
extern std::atomic<uint8_t> PtLigneMess;
// Byte and bit of each channel's thresholds across the paper; dotted-line phase.
extern int16_t PosTriggerImprimante[NB_VOIE][2];
extern uint8_t BitTriggerImprimante[NB_VOIE][2];
extern uint8_t GrisTrig;
// Digits 0..9, 4 columns of 8 dots each (entry digit x 4 + column, bit b = dot b).
extern const uint8_t MiniPoliceVer[40];

// Column k (0..15) of character c of the paper font; 0 without a font or below code 32.
uint32_t COLONNE_POLICE(uint8_t c, int k);

void TEXTES_FT();
void TEXTES_XY();
void TITRE();
void ANNOTATION();
void AFF_NUMERO();
void AJOUT_MESSAGE_FT();
void AFF_TRIGGER_IMP();
void RESET_AFF_NUMERO();
void ARRET_AFF_NUMERO();
// Name of channel ch's filter ("Without", " 1kHz", the digital cut-off "0.50Hz" / "12.5Hz"), or
// "" where the channel has no filter; text holds at least 24 bytes. Reads Config only.
void RECUP_FILTRE(char* text, char ch);
