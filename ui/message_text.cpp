// Message objects at run time: the item walk with its fall-backs, conversion to and from UTF-8,
// pixel widths, and writing texts at the cursor. Main loop thread.
//
// Every walk is bounded by the object's Taille and every conversion by its buffer's size; a
// text that does not fit is cut at a character boundary and always terminated.
#include "ui/message_text.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/varconfbase.h"
#include "ui/couleurs.h"
#include "ui/primitives.h"
#include "ui/string_helpers.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

iconv_t ICONV_T = reinterpret_cast<iconv_t>(-1);
iconv_t ICONV_ISO = reinterpret_cast<iconv_t>(-1);
const char* const ISO_BASE = "ISO8859-1";
const char* const ISO_POLONAIS = "ISO8859-2";
const char* const ISO_RUSSE = "ISO8859-5";
char Cairo_outbuf[cTailleCairoOutbuf];
const tTabMessage* TabMessage = nullptr;

namespace {

const iconv_t kIconvFerme = reinterpret_cast<iconv_t>(-1);

// Length of the valid UTF-8 prefix of s[0..n): a cut never leaves half a character.
size_t PrefixeUtf8(const char* s, size_t n) {
  size_t i = 0, ok = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t k = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (k == 0 || i + k > n) break;
    bool bon = true;
    for (size_t j = 1; j < k; j++)
      if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) bon = false;
    if (!bon) break;
    i += k;
    ok = i;
  }
  return ok;
}

// Converts n bytes of text by cd into out (room bytes, terminated); returns the bytes written.
// Errors (EILSEQ, EINVAL, E2BIG) leave what was converted up to them.
size_t Convertir(iconv_t cd, const char* text, size_t n, char* out, size_t room) {
  if (room == 0) return 0;
  out[0] = '\0';
  if (!text || n == 0 || cd == kIconvFerme) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text);
  size_t inLeft = n;
  char* o = out;
  size_t outLeft = room - 1;
  iconv(cd, &in, &inLeft, &o, &outLeft);
  *o = '\0';
  return static_cast<size_t>(o - out);
}

// 8-bit text of the current language -> UTF-8 in out (bounded, terminated): its runs in the set
// go through ICONV_T, its marked runs are copied (see MARQUE_UTF8).
void VersUtf8(const char* text, char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  if (!text || !*text) return;
  if (ICONV_T == kIconvFerme) INIT_GLOBAL_UTF_8();
  size_t i = 0, o = 0;
  while (text[i] && o + 1 < size) {
    size_t j = i;
    while (text[j] && !MARQUE_UTF8(text, j)) j++;
    if (j > i) {
      o += Convertir(ICONV_T, text + i, j - i, out + o, size - o);
      if (!text[j] || o + 1 >= size) break;
    }
    const size_t fin = FIN_SUITE_UTF8(text, j + 1);
    const size_t n = PrefixeUtf8(text + j + 1, std::min(fin - (j + 1), size - 1 - o));
    memcpy(out + o, text + j + 1, n);
    o += n;
    if (n < fin - (j + 1)) break;  // no room left for the rest
    i = fin;
  }
  out[o] = '\0';
}

bool Absent(const char* b, uint32_t p) { return b[p] == '\0' || b[p] == '^'; }

}  // namespace

int LANGUE() {
  const int l = static_cast<unsigned char>(ConfBase.Langue);
  return l < cNbLangue ? l : 1;
}

void INIT_GLOBAL_UTF_8() {
  if (ICONV_T != kIconvFerme) iconv_close(ICONV_T);
  if (ICONV_ISO != kIconvFerme) iconv_close(ICONV_ISO);
  const int l = static_cast<unsigned char>(ConfBase.Langue);
  const char* set = l == 6 ? ISO_POLONAIS : l == 7 ? ISO_RUSSE : ISO_BASE;
  ICONV_T = iconv_open("UTF-8", set);
  ICONV_ISO = iconv_open(set, "UTF-8");
  CHOIX_TABLE_POLICE();  // paper texts print in the same set
}

int Utf8MultiOctet(const unsigned char* s, uint32_t* u) {
  const unsigned char c = s[0];
  const int n = c >= 0xC2 && c <= 0xDF ? 2 : (c & 0xF0) == 0xE0 ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0) return 0;
  uint32_t v = c & (0x3Fu >> (n - 1));
  for (int i = 1; i < n; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (s[i] & 0x3Fu);
  }
  if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF))) return 0;
  *u = v;
  return n;
}

bool SuiteUtf8(const unsigned char* s) {
  uint32_t u = 0;
  while (*s != 0) {
    if (*s < 0x80) {
      ++s;
      continue;
    }
    return Utf8MultiOctet(s, &u) != 0;
  }
  return false;
}

bool MARQUE_UTF8(const char* text, size_t pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  if (s[pos] != 0xB6 || s[pos + 1] == 0) return false;
  const int l = LANGUE();
  return pos == 0 || (l != 6 && l != 7) || SuiteUtf8(s + pos + 1);
}

size_t FIN_SUITE_UTF8(const char* text, size_t pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  uint32_t u = 0;
  while (s[pos] != 0) {
    if (s[pos] < 0x80) {
      pos++;
      continue;
    }
    const int n = Utf8MultiOctet(s + pos, &u);
    if (n == 0) break;
    pos += static_cast<size_t>(n);
  }
  return pos;
}

size_t COUPE_TEXTE(const char* text, size_t n) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  uint32_t u = 0;
  size_t i = 0;
  while (i < n && s[i]) {
    if (!MARQUE_UTF8(text, i)) {
      i++;
      continue;
    }
    // A run cut before its first multi-byte character would no longer be marked after a prefix.
    const size_t marque = i++;
    bool multi = false;
    while (s[i]) {
      const int k = s[i] < 0x80 ? 1 : Utf8MultiOctet(s + i, &u);
      if (k == 0) break;
      if (i + static_cast<size_t>(k) > n) return (multi || marque == 0) && i > marque + 1 ? i : marque;
      multi |= k > 1;
      i += static_cast<size_t>(k);
    }
  }
  return std::min(i, n);
}

const char* CAL_MESS_NT(const tMessage* obj, int n, int* offset, short* length) {
  int off = 0;
  short len = 0;
  const char* r = nullptr;
  if (obj && obj->Octets) {
    const char* b = obj->Octets;
    const uint32_t size = obj->Taille;
    uint32_t pos = 0, last = 0;
    for (int i = 0; i < n && pos < size; i++) {
      if (Absent(b, pos)) {
        pos++;
      } else {
        last = pos;
        pos += static_cast<uint32_t>(strnlen(b + pos, size - pos)) + 1;
      }
    }
    if (pos >= size) {
      off = static_cast<int>(size);
      r = "";
    } else {
      const uint32_t at = Absent(b, pos) ? last : pos;
      off = static_cast<int>(at);
      if (b[at] == '^') {
        r = "";
      } else {
        r = b + at;
        len = static_cast<short>(strnlen(r, size - at));
      }
    }
  }
  if (len > 0) VERIF_TEXTE_LU(obj, n, r);
  if (offset) *offset = off;
  if (length) *length = len;
  return r;
}

const char* POS_MESS_N(const tMessage* obj, int n) { return CAL_MESS_NT(obj, n, nullptr, nullptr); }

const char* POS_MESS_C(const tMessage* obj, int line) {
  const char* t = POS_MESS_N(obj, line * cNbLangue + LANGUE());
  if (t && t[0] == '?') {
    t = POS_MESS_N(obj, line * cNbLangue + 1);
    if (t && t[0] == '?') t = POS_MESS_N(obj, line * cNbLangue);
  }
  return t;
}

const char* POS_MESS(const tMessage* obj) { return POS_MESS_C(obj, 0); }

void POINTEUR_MESSAGE(const tMessage* obj, int n, int* offset, short* length) {
  CAL_MESS_NT(obj, n, offset, length);
}

void POINT_TABMESS_LANGUE(const tMessage* obj, int line, int* offset, short* length) {
  CAL_MESS_NT(obj, line * cNbLangue + LANGUE(), offset, length);
}

char* CONVERT_MESS_UTF_8(const char* text) {
  VersUtf8(text, Cairo_outbuf, sizeof Cairo_outbuf);
  return Cairo_outbuf;
}

void TEXTE_UTF_8(const char* text, char* out, size_t size) { VersUtf8(text, out, size); }

void CONVERT_ISO(char* dst, size_t dstSize, const char* text) {
  if (!dst || dstSize == 0) return;
  dst[0] = '\0';
  if (!text) return;
  if (ICONV_ISO == kIconvFerme) INIT_GLOBAL_UTF_8();
  Convertir(ICONV_ISO, text, strlen(text), dst, dstSize);
}

int LongMessX(const char* text) {
  if (!text || !*text) return 0;
  if (OnEstEnCairo || !DisplayX11) {
    char utf[cTailleCairoOutbuf];
    VersUtf8(text, utf, sizeof utf);
    return static_cast<int>(std::lround(LARGEUR_UTF(utf)));
  }
  return LARGEUR_POLICE_X(text);
}

void ECR_TEXTELANGUE(const tMessage* obj) { ECR_TEXTE(POS_MESS(obj)); }

void AFF_NIEME_MESS_LANGUE(const tMessage* obj, int line) {
  ECR_TEXTE(POS_MESS_N(obj, line * cNbLangue + LANGUE()));
}

void AFF_NIEME_MESS(const tMessage* obj, int n) { ECR_TEXTE(POS_MESS_N(obj, n)); }

void ECR_TEXTE_FIN(const char* text, int offset) {
  if (!text || offset < 0) return;
  const size_t n = strlen(text);
  if (static_cast<size_t>(offset) >= n) return;
  ECR_TEXTE(text + offset);
}

void CENTRER_MESSAGE(const char* text, int right) {
  CurseurX = static_cast<short>(CurseurX + (right - CurseurX - LongMessX(text)) / 2);
  ECR_TEXTE(text);
}

void CENTRER_MESSAGE_SANS_FOND(const char* text, int right, int clear) {
  if (clear == 0) {
    CENTRER_MESSAGE(text, right);
    return;
  }
  char copie[256];
  snprintf(copie, sizeof copie, "%s", text ? text : "");
  NORMER_MESSAGE(copie, right - CurseurX);
  const int debut = CurseurX + (right - CurseurX - LongMessX(copie)) / 2;
  Efface_Longueur(debut);
  ECR_TEXTE(copie);
  Efface_Longueur(right);
}

void Efface_Longueur(int x) {
  if (x > MaxEcranX || x <= CurseurX) return;
  const uint32_t sav = CoulCar;
  CoulCar = CoulFond;
  bar(CurseurX, CurseurY, x - 1, CurseurY + HauteurCarac - 1);
  CoulCar = sav;
  CurseurX = static_cast<short>(x);
}

void EcrJusqua(int x) { Efface_Longueur(x); }

void ECRIRE_GROS_BLANC(int n) { Efface_Longueur(CurseurX + n * LongCarMax); }

void Ecrire_Caractere(char c) {
  const char s[2] = {c, '\0'};
  ECR_TEXTE(s);
}

void Ecrire_N_Caractere(char c, int n) {
  char s[256];
  if (n <= 0) return;
  if (n > 255) n = 255;
  memset(s, c, static_cast<size_t>(n));
  s[n] = '\0';
  ECR_TEXTE(s);
}

void AFFICH_MESSAGE(const tTabMessage* box, int x) {
  if (!box) return;
  for (int i = 0; i < box->NombreDeLigne; i++) {
    CurseurX = static_cast<short>(x);
    ECR_TEXTE(POS_MESS_C(box->Message, i));
    CurseurY = static_cast<short>(CurseurY + HauteurCarac);
  }
}

void EFFACE_MESSAGE_CENTRE() {
  if (!TabMessage) return;
  CoulCar = cCoulCentreTxt;
  CoulFond = cCoulFondCentreOFF;
  CurseurY = static_cast<short>(TabMessage->LigneDepart * HauteurCarac + HautTouche);
  for (int i = 0; i < TabMessage->NombreDeLigne + 2; i++) {
    CurseurX = static_cast<short>(MaxEcranX / 4);
    Ecrire_N_Caractere(' ', 46);
    CurseurY = static_cast<short>(CurseurY + HauteurCarac);
  }
  TabMessage = nullptr;
}
