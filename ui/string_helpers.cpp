// In-place helpers on 8-bit texts: append, pad, trim, centre, cut to a pixel width, trailing
// zeros. Growing helpers are bounded by the buffer size they are given.
#include "ui/string_helpers.h"

#include <cstdio>
#include <cstring>

#include "ui/message_text.h"

namespace {

// Current length, terminating an unterminated buffer at its last byte.
size_t Longueur(char* s, size_t size) {
  size_t n = strnlen(s, size);
  if (n >= size) {
    s[size - 1] = '\0';
    n = size - 1;
  }
  return n;
}

}  // namespace

void AJOUT_TEXTE(char* dst, size_t dstSize, const char* src, int offset) {
  if (!dst || dstSize == 0 || !src) return;
  const size_t len = Longueur(dst, dstSize);
  const size_t srcLen = strlen(src);
  if (offset < 0 || static_cast<size_t>(offset) > srcLen) return;
  size_t room = dstSize - len;  // bytes left, NUL included
  if (room > 100) room = 100;
  size_t n = srcLen - static_cast<size_t>(offset);
  if (n > room - 1) n = room - 1;
  memcpy(dst + len, src + offset, n);
  dst[len + n] = '\0';
}

void AJOUT_NIEME_TEXTE(char* dst, size_t dstSize, const tMessage* obj, int n) {
  AJOUT_TEXTE(dst, dstSize, POS_MESS_N(obj, n), 0);
}

void AJOUT_BLANC(char* s, size_t size, int n) {
  if (!s || size == 0) return;
  size_t len = Longueur(s, size);
  while (n-- > 0 && len + 1 < size) s[len++] = ' ';
  s[len] = '\0';
}

void AJOUT_CAR(char* s, size_t size, char c) {
  if (!s || size == 0) return;
  size_t len = Longueur(s, size);
  if (len + 1 < size) {
    s[len++] = c;
    s[len] = '\0';
  }
}

void AJOUT_BLANC_DEBUT(char* s, size_t size) {
  if (!s || size < 2) return;
  size_t len = Longueur(s, size);
  if (len + 1 >= size) len = size - 2;  // the last character makes room
  memmove(s + 1, s, len);
  s[0] = ' ';
  s[len + 1] = '\0';
}

void CAL_MESS_INT(char* dst, size_t dstSize, int width, int value) {
  if (!dst || dstSize == 0) return;
  if (width < 0) width = 0;
  if (width > 9) width = 9;
  char format[8];
  snprintf(format, sizeof format, "%%%dd", width);
  snprintf(dst, dstSize, format, value);
}

void CAL_MESS_BYTE_ZERO(char* dst, size_t dstSize, int value) {
  if (!dst || dstSize == 0) return;
  snprintf(dst, dstSize, "%02d", value);
}

void ELIM_CAR(char* s, char c) {
  if (!s) return;
  size_t n = strlen(s);
  while (n > 0 && s[n - 1] == c) s[--n] = '\0';
}

void ELIM_BLANC(char* s) { ELIM_CAR(s, ' '); }

void ELIM_DEBUT_BLANC(char* s) {
  if (!s) return;
  size_t k = 0;
  while (s[k] == ' ') k++;
  if (k) memmove(s, s + k, strlen(s + k) + 1);
}

void ELIM_BLANC_TOTAL(char* s) {
  ELIM_BLANC(s);
  ELIM_DEBUT_BLANC(s);
}

void JUSTIF_CENTRE(char* s, size_t size, int width) {
  if (!s || size == 0) return;
  Longueur(s, size);
  ELIM_BLANC_TOTAL(s);
  const int len = static_cast<int>(strlen(s));
  if (len < width) {
    const int diff = width - len;
    if (diff % 2) AJOUT_BLANC(s, size, 1);
    for (int i = 0; i < diff / 2; i++) {
      AJOUT_BLANC_DEBUT(s, size);
      AJOUT_BLANC(s, size, 1);
    }
  }
  if (width >= 0 && static_cast<size_t>(width) < size) s[width] = '\0';
}

void NORMER_MESSAGE(char* s, int w) {
  if (!s || w <= 0) return;
  size_t n = strlen(s);
  while (n > 0 && LongMessX(s) > w) {
    n = COUPE_TEXTE(s, n - 1);
    s[n] = '\0';
  }
}

void NORMER_MESSAGE_AVANT(char* s, int w) {
  if (!s || w <= 0) return;
  while (*s && LongMessX(s) > w) memmove(s, s + 1, strlen(s + 1) + 1);
}

void ENLEVE_LES_ZERO(char* s) {
  if (!s) return;
  char* point = strchr(s, '.');
  if (!point) return;
  size_t n = strlen(s);
  const size_t garde = static_cast<size_t>(point - s) + 2;  // the point and one digit
  while (n > garde && s[n - 1] == '0') s[--n] = '\0';
}

void ENLEVE_LES_ZERO_ET_POINT(char* s) {
  if (!s) return;
  char* point = strchr(s, '.');
  if (!point) return;
  size_t n = strlen(s);
  const size_t p = static_cast<size_t>(point - s);
  while (n > p + 1 && s[n - 1] == '0') s[--n] = '\0';
  if (n == p + 1) s[p] = '\0';
}
