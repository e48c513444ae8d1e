// Value texts of the channels: a physical value becomes a sign slot, a fixed number of
// characters, an SI prefix or an exponent, and the channel's unit. Also the numeric helpers the
// whole program uses: float comparisons, bits of 64-bit words and zero-padded integers.
// Main thread (drawing and command replies); the flags below are plain globals that callers set
// around a call (ScopeFormatTexte) and results they read after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/type.h"

// Every value text is written into a caller's buffer of at least this many bytes (NUL
// included); nothing writes beyond it.
constexpr size_t cLongTexteValeur = 24;

// Prefix characters by exponent + 4 (pico .. tera), ISO 8859-1, not NUL-terminated.
extern const char TabFormat[9];
// Temperature unit letters by Config.TypeTemperature.
extern const char M_FoncThermo[4];

// ---- Flags set around a call, results read after it ----

extern char AffSansUnite;          // no prefix and no unit
extern char SansUnite;             // prefix but no unit
extern char NombreDigit6;          // one more digit
extern char Aff_Exp_Vrai;          // exponent text ("E+3") in place of every prefix character
extern int ExpoReel;               // exponent chosen by the last CALCUL_MESS_BASE
extern float ValeurFloatReglage;   // 10 to the decade of the last value (editor step)
extern unsigned short ConsPap;     // last display code of MESSAGE_MEMOIRE
// Text-page value of each channel (display codes).
extern uint16_t TabEntDMM[NB_VOIE];

// Sets the three text flags for the life of the object and restores them afterwards.
class ScopeFormatTexte {
public:
    ScopeFormatTexte(char affSansUnite, char sansUnite, char nombreDigit6);
    ~ScopeFormatTexte();
    ScopeFormatTexte(const ScopeFormatTexte&) = delete;
    ScopeFormatTexte& operator=(const ScopeFormatTexte&) = delete;

private:
    char savAffSansUnite_, savSansUnite_, savNombreDigit6_;
};

// ---- Formatters (text: at least cLongTexteValeur bytes) ----

// Main formatter: mode 0 normal, 1 trailing zeros removed, 2 zero-padded.
void CALCUL_MESSAGE(char* text, float value, char ch, char mode);
// Engineering form on the channel Entree_Courante: mode 0 prefix and base unit, 1 prefix and
// channel unit, 2 exponent text.
void CALCUL_MESS_BASE(char* text, float value, char mode);
// Logarithmic-sensor channels through MESSAGE_LOGARITHME, others through CALCUL_MESSAGE.
void CALCUL_MESSAGE_OU_LOG(char* text, float value, char ch, char mode);
// "%5.2E" with a one-digit exponent when it has a leading zero, then the user unit.
void MESSAGE_LOGARITHME(char* text, float value, char ch);
// Removes a '0' at index 3 (and at 2 too) of a logarithmic channel's text.
void ENLEVE_ZERO_LOGARITHME(char* text, char ch);

// ---- Display-code front ends (code 0..65536 over the channel's limits) ----

float RECUP_FLOAT(float code, char ch);
void MESSAGE_ENTREE_APRES_ETAL(char* text, char ch, int code);
// '=' then the value; '>' at 65535 and above (value of 65536), '<' below 1.
void MESSAGE_ENTREE_APRES_ETAL_BORNER(char* text, char ch, int code);
void MESSAGE_ENTREE_COMPRESSER(char* text, char ch, int code);
void MESSAGE_ENTREE_COMPRESSER_FLOAT(char* text, char ch, float code);
void MESSAGE_ENTREE_COMPRESSER_COMPLET(char* text, char ch, int code);
// Physical size of a span of display codes.
void MESSAGE_CALIBRE(char* text, char ch, float codes);
void AFF_FS(char* text, char ch, float codes);

// ---- Stream-code front ends ----

void MESS_ENT_NORMAL(char ch, unsigned short code, char* text);
void MESSAGE_MEMOIRE(char ch, unsigned short code, char* text);
void MESSAGE_VALEUR_ENTREE(char* text, char ch, unsigned short code, char memory);
void MESSAGE_ENTREE(char ch, char* text);

// ---- Power-analysis front ends (p: parameter, or channel when the analysis is off) ----

void CAL_VAL_TR_EPA(char* text, char p, int code);
void AFF_FS_EPA(char* text, char p, float codes);
// Text of the difference between two stream codes of a channel (or parameter).
void AFF_FS_CURS(char* text, char ch, int code1, int code2, char mode);

// ---- Units ----

void UNITE_BASE(char ch, char* text);
void CALCUL_UNIT_VOIE(char* text, char ch);
void VRAI_UNITE(char* text, char ch);
// Appends the prefix (or exponent) and the unit of exponent e to text.
void AJOUTER_UNITE(char* text, char ch, int e);
// TabFormat[i] with the micro sign written 'u' in languages 6 and 7 (a blank outside 0..8).
char CalTab_Format(int i);
char RET_MICRO_LANGUE();
// 2 temperature kinds, 3 frequency, 4 gauge, 5 counter, 6 PWM, 0 others.
char TEST_TYPENTREE(char ch);

// ---- Numeric helpers ----

bool FLOAT_EGAL(float a, float b);
bool F1_EGAL_F2(float a, float b);
bool DOUBLE_EGAL(double a, double b);
bool F1_DIFF_F2(float a, float b);
bool F1_INF_F2(float a, float b);
bool F1_INFEGAL_F2(float a, float b);
bool F1_SUP_F2(float a, float b);
bool F1_SUPEGAL_F2(float a, float b);
// Bit 0..63 of a 64-bit word (other bit numbers: no change / false).
void SET_Bitlonglong(long long* word, char bit, char on);
bool TestBitlonglong(long long word, char bit);
// Sign slot, then the value in width - 1 digits with leading zeros (low digits kept).
void MES_INTEGER(long value, char width, char* text);
