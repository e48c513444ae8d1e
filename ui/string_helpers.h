// Small in-place helpers on 8-bit texts: append, pad, trim, centre, cut to a pixel width, and
// trailing zeros of decimal numbers. Every helper that grows a text takes its buffer size
// (array forms deduce it); a cut text is simply shorter.
#pragma once

#include <cstddef>

#include "ui/message_types.h"

// Appends src from byte offset: at most 100 bytes counting the NUL, and never past dstSize.
void AJOUT_TEXTE(char* dst, size_t dstSize, const char* src, int offset);
template <size_t N>
void AJOUT_TEXTE(char (&dst)[N], const char* src, int offset) {
  AJOUT_TEXTE(dst, N, src, offset);
}
// Appends item n of a message object.
void AJOUT_NIEME_TEXTE(char* dst, size_t dstSize, const tMessage* obj, int n);
template <size_t N>
void AJOUT_NIEME_TEXTE(char (&dst)[N], const tMessage* obj, int n) {
  AJOUT_NIEME_TEXTE(dst, N, obj, n);
}
void AJOUT_BLANC(char* s, size_t size, int n);
template <size_t N>
void AJOUT_BLANC(char (&s)[N], int n) {
  AJOUT_BLANC(s, N, n);
}
void AJOUT_CAR(char* s, size_t size, char c);
template <size_t N>
void AJOUT_CAR(char (&s)[N], char c) {
  AJOUT_CAR(s, N, c);
}
void AJOUT_BLANC_DEBUT(char* s, size_t size);
template <size_t N>
void AJOUT_BLANC_DEBUT(char (&s)[N]) {
  AJOUT_BLANC_DEBUT(s, N);
}
// "%<width>d" (one width digit) and "%02d".
void CAL_MESS_INT(char* dst, size_t dstSize, int width, int value);
template <size_t N>
void CAL_MESS_INT(char (&dst)[N], int width, int value) {
  CAL_MESS_INT(dst, N, width, value);
}
void CAL_MESS_BYTE_ZERO(char* dst, size_t dstSize, int value);
template <size_t N>
void CAL_MESS_BYTE_ZERO(char (&dst)[N], int value) {
  CAL_MESS_BYTE_ZERO(dst, N, value);
}

// Trims (texts only shrink).
void ELIM_CAR(char* s, char c);        // trailing characters c
void ELIM_BLANC(char* s);              // trailing spaces
void ELIM_DEBUT_BLANC(char* s);        // leading spaces
void ELIM_BLANC_TOTAL(char* s);        // both ends
// Trims, then centres in width characters with spaces (odd difference: extra space at the
// end), cut at width.
void JUSTIF_CENTRE(char* s, size_t size, int width);
template <size_t N>
void JUSTIF_CENTRE(char (&s)[N], int width) {
  JUSTIF_CENTRE(s, N, width);
}
// Removes characters from the end (from the front) until the pixel width is at most w.
void NORMER_MESSAGE(char* s, int w);
void NORMER_MESSAGE_AVANT(char* s, int w);
// 12.500 -> 12.5, 12.000 -> 12.0; texts without a point are unchanged.
void ENLEVE_LES_ZERO(char* s);
// 12.000 -> 12, 10.0 -> 10.
void ENLEVE_LES_ZERO_ET_POINT(char* s);
