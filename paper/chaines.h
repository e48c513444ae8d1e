// Paper strings and positions: the title and annotation texts the head prints, the speed texts,
// the paper-font character conversion, the channels traced on paper with their annotation
// positions, and the layout of the logic tracks.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type.h"
#include "core/type_7381_1.h"

// ---- Texts printed along the paper (rebuilt by the 5 ms tick, read by the head tick) ----

constexpr int cLongTitreTrace = 200;
constexpr int cLongAnnotation = 64;
// Speed texts are at most this long with their end (callers give at least this much room).
constexpr int cLongTexteVitesse = 40;

extern char TitreTrace[cLongTitreTrace];
extern char StrAnnotation[NB_VOIE][cLongAnnotation];
extern uint16_t LongueurMaxAnnot;

// ---- Channels on paper ----

// The channels traced on paper (Config.OnOffPap less what this trace cannot print).
extern tOn_Off_7381_1 OnOffPapier;
// Count of NoVoiesON (paper/vecteurs.h holds the list).
extern char NbVoiesON;
// Annotation position of each channel, 1/40 mm across the paper.
extern uint16_t VraiPosAnnotation[NB_VOIE];
// Logic track height in millimetres.
extern int TailleLog;

// ---- Character conversion and speeds ----

// (from, to) pairs ended by (255, 255): ISO 8859-1 letters and the program's symbols to the
// paper font.
extern const uint8_t ChangCaracDOS[44][2];
// 1: texts for the paper are converted.
extern char DosPossible;
// 5 ms ticks per millimetre of paper at speed codes 10..18.
extern const float NewtTab_VAVO[9];
// Symbols of the paper font: the clock opening the title and the annotations, the speed
// separator.
constexpr char cSymboleHorloge = static_cast<char>(138);
constexpr char cSymboleVitesse = static_cast<char>(131);

// Speed text of a code without the start and clock rules.
void CALCUL_VITESSE_FT(tVitessePapier code, char* text, char style);
// Texts of a new trace: title symbol, channel short names as annotations, positions.
void INIT_CHAINES_TETE();
void INIT_CHAINE_TITRE();
void INIT_CHAINE_ANNOT();
void INIT_CHAINE_GRADUATION();
// Set when a memory trace starts: its rows are analysis parameters (the analysis is on and the
// rows are not the real-time page's inputs).
extern std::atomic<bool> TraceParametresEPA;
// A memory of analysis parameters is traced: word k of a row is parameter k, named, scaled and
// banded as the memory view does it (its zoom, the analysis graticule), not as input k.
bool PARAMETRES_SUR_PAPIER();
// The graticule whose bands the paper uses: the analysis one for a parameter memory.
const tReticEcran_7381_1& RETIC_PAPIER();
// Band (0-based) of a traced channel, or of a parameter in a parameter memory; -1 none.
int BANDE_PAPIER(int channel);
// Builds OnOffPapier.
void INIT_ONOFF_PAPIER();
// Height of one logic track in 1/40 mm (sets NbVoiesLog).
float CALCUL_NB_VOIE_LOGIQUE();
// The channel's span per centimetre (or per division) with its unit; text of 64 bytes.
void CALCUL_ECHELLE_CM(char* text, char channel);
// Removes trailing blanks.
void ENLEVER_ZERO(char* text);
// True when the logic tracks are printed on paper.
bool VOIES_LOGIQUES_SUR_PAPIER();
