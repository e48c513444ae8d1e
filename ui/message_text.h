// Message objects at run time: item lookup with the language fall-backs, conversion between
// the languages' 8-bit sets and UTF-8, pixel widths, and writing/placing texts at the cursor.
// Main loop thread (Cairo_outbuf is shared by every text drawn).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iconv.h>

#include "ui/message_types.h"

// ---- Language and conversion state ----

extern iconv_t ICONV_T;    // language set -> "UTF-8"
extern iconv_t ICONV_ISO;  // "UTF-8" -> language set
extern const char* const ISO_BASE;      // "ISO8859-1"
extern const char* const ISO_POLONAIS;  // "ISO8859-2"
extern const char* const ISO_RUSSE;     // "ISO8859-5"
constexpr size_t cTailleCairoOutbuf = 2000;
extern char Cairo_outbuf[cTailleCairoOutbuf];

// Current language slot 0..7 (ConfBase.Langue, out-of-range values read as English).
int LANGUE();
// Opens both conversions for the current language.
void INIT_GLOBAL_UTF_8();

// ---- Lookup (a null object gives null, offset 0, length 0) ----

// Item n by the walk: absent items (0 or '^') give the last present item before them. An item
// past the object's end gives "" (offset = size, length 0).
const char* CAL_MESS_NT(const tMessage* obj, int n, int* offset, short* length);
const char* POS_MESS_N(const tMessage* obj, int n);
// Current language with the "?" fall-back to English, then French.
const char* POS_MESS(const tMessage* obj);
const char* POS_MESS_C(const tMessage* obj, int line);
void POINTEUR_MESSAGE(const tMessage* obj, int n, int* offset, short* length);
void POINT_TABMESS_LANGUE(const tMessage* obj, int line, int* offset, short* length);

// ---- Conversion and width ----

// Converts an 8-bit text of the current language into Cairo_outbuf (bounded, terminated).
char* CONVERT_MESS_UTF_8(const char* text);
// The same into out of size bytes (bounded, terminated), leaving Cairo_outbuf as it is.
void TEXTE_UTF_8(const char* text, char* out, size_t size);
// A text holds runs in the language's set and UTF-8 runs, each opened by the byte 0xB6: at the
// text's start whenever a byte follows it; further on (a text composed after a prefix) in the
// Latin-1 languages likewise, and in Polish and Russian, where 0xB6 is a letter, only when the
// bytes behind it hold a multi-byte UTF-8 character. A run ends at the text's end or at the first
// byte that does not continue UTF-8.
bool MARQUE_UTF8(const char* text, size_t pos);
// The longest cut of text at most n bytes long that splits no character of a UTF-8 run and
// leaves no marker without its run.
size_t COUPE_TEXTE(const char* text, size_t n);
// End of the UTF-8 run that starts at text[pos] (the byte after the marker).
size_t FIN_SUITE_UTF8(const char* text, size_t pos);
// Byte count of the multi-byte UTF-8 character at s (0 when s holds none), its code point in *u.
int Utf8MultiOctet(const unsigned char* s, uint32_t* u);
// True when the bytes from s up to the first one that does not continue UTF-8 hold a multi-byte
// character.
bool SuiteUtf8(const unsigned char* s);
// Converts UTF-8 text into the language's set, into dst of dstSize bytes (terminated).
void CONVERT_ISO(char* dst, size_t dstSize, const char* text);
template <size_t N>
void CONVERT_ISO(char (&dst)[N], const char* text) {
  CONVERT_ISO(dst, N, text);
}
// Pixel width of an 8-bit text (0 for null or empty).
int LongMessX(const char* text);

// ---- Writing and placing at the cursor ----

void ECR_TEXTELANGUE(const tMessage* obj);
void AFF_NIEME_MESS_LANGUE(const tMessage* obj, int line);
void AFF_NIEME_MESS(const tMessage* obj, int n);
void ECR_TEXTE_FIN(const char* text, int offset);
void CENTRER_MESSAGE(const char* text, int right);
void CENTRER_MESSAGE_SANS_FOND(const char* text, int right, int clear);
// Clears from CurseurX to x over one line in CoulFond; nothing beyond MaxEcranX.
void Efface_Longueur(int x);
void EcrJusqua(int x);
void ECRIRE_GROS_BLANC(int n);
void Ecrire_Caractere(char c);
void Ecrire_N_Caractere(char c, int n);

// ---- Message boxes ----

extern const tTabMessage* TabMessage;  // box currently shown, null when none
void AFFICH_MESSAGE(const tTabMessage* box, int x);
void EFFACE_MESSAGE_CENTRE();
