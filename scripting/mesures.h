// Automatic waveform measurements over the points of the chart's cyclic display table: levels
// from a histogram, centre crossings, frequency, widths, rise and fall, overshoot, mean, RMS,
// and the 13-character result texts. Main thread (the chart, the measurement window, the log,
// the remote measurement query).
#pragma once

#include <cstdint>

constexpr int cNbPointsMath = 1024;

// ---- Working state of the last measurement ----

extern int32_t ValeurCyclique[cNbPointsMath];   // the channel's points, oldest first
extern int Abscisse_Dep, Abscisse_Fin;           // span used: Dep .. Fin - 1
extern int Classif[512];                         // histogram, classes of 128 codes
extern int32_t Math_Min, Math_Max, Math_Low, Math_High, Math_Centre;
extern int32_t Ord_10P, Ord_90P;                 // 10 % and 90 % levels (15/85 % with RISE_15_85)
extern char Recherche[2];                        // low (0) and high (1) level found
extern int32_t Classe_Max[2];
extern uint16_t Abscisse_Centre_M[cNbPointsMath];  // rising centre crossings
extern uint16_t Abscisse_Centre_D[cNbPointsMath];  // falling centre crossings
extern int IncrM, IncrD;
extern int Abscisse_10P_D, Abscisse_90P_D;
// Results; -1 marks no result.
extern float Math_Freq, Math_Periode, Math_T_Mont, Math_T_Desc, P_Width, N_Width, P_Dutty_Cycle,
    N_Dutty_Cycle, P_Oversh, N_Oversh, Math_Moy, Math_Moy_Cycle, Math_Rms, Math_Rms_Cycle;
// Result texts and values of the six lines.
extern char MessMath[6][20];
// Physical RMS of the last CYCLE_RMS (the text is formatted from it).
extern double Math_Rms_Physique;

// ---- Entries ----

// ---- Steps ----

void DECALAGE_TABCYCL(int ch);
void CAL_CLASSE();
void PASSAGE_CENTRE();
void MATH_FREQ();
void T_MONTEE(char mode);
void MATH_MOY(int from, int to, char mode);
void CYCLE_MOY();
void MATH_RMS(int ch, int from, int to, char mode);
void CYCLE_RMS(int ch);
void OVERSHOOT(char mode);

// ---- Texts ----

// Leading characters below '-', ':' and '=' removed, padded and cut to exactly 13 characters.
void CALIBRE_MESS(char* s);
// Rise or fall time text: below 0 no result, 0 " 0.00", else a duration.
void AFF_MONT(float t, char* out);
void MES_VALEUR_PARA(char* out, int ch, int32_t code, char mode);
bool INVERSE_MATH(int ch);
