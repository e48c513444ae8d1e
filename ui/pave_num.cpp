// Numeric keypad: the window and its keys drawn straight on the window over a saved area, the
// number text built key by key, and its seven-segment display. Main loop thread.
#include "ui/pave_num.h"

#include <algorithm>
#include <cstring>

#include "ui/souris.h"
#include "ui/boites.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/fenetres.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

// Runs a pop-up keypad that edits a single number text. DEFINI_CLAVIER_NUMERIQUE places the
// window, has AJOUT_CLAVIER_NUMERIQUE lay out the keys from this table and draws the whole. Each
// press then enters CLAVIER_NUMERIQUE, which recognises the key by the first byte of its label,
// updates M_Resul_Num and Digit_Resul_Num, and redraws the display. The two exponent keys must
// stay last in the table, since the short keypad takes just the first 12 entries.
const tKeypadNum KeypadNum[cNbToucheKeypad] = {
    {"7", 1, 1}, {"8", 1, 2}, {"9", 1, 3}, {"4", 2, 1}, {"5", 2, 2}, {"6", 2, 3},
    {"1", 3, 1}, {"2", 3, 2}, {"3", 3, 3}, {"0", 4, 1}, {".", 4, 2}, {"+-", 4, 3},
    {"E", 1, 4}, {"\xB6" "E\xC2\xB1", 1, 5},
};

char M_Resul_Num[cTailleResulNum] = "__";
uint8_t Digit_Resul_Num = 255;
int MaxDigit = 10;
tRectangle Numkey = {};

namespace {

int PositionX = 0, PositionY = 0;   // remembered place of the keypad

// A MaxDigit of 25 becomes 18, which keeps index 19 for the terminator; zero or less becomes 1.
int LimiteDigit() { return std::clamp(MaxDigit, 1, cMaxDigitPossible); }

// Starts at 1 to skip the sign, and stops at the last typed character, the end of the array or a
// NUL.
bool Contient(char c) {
  for (int i = 1; i <= Digit_Resul_Num && i < cTailleResulNum && M_Resul_Num[i]; ++i)
    if (M_Resul_Num[i] == c) return true;
  return false;
}

// Appends characters; past MaxDigit each one overwrites the last place.
void Ajouter(const char* s) {
  const int max = LimiteDigit();
  int idx = Digit_Resul_Num;
  for (; *s; ++s) {
    int pos = idx + 1;
    // With a limit of 10 and ten characters typed, a 7 replaces the tenth and the index stays at
    // 10.
    if (pos > max) pos = max;
    M_Resul_Num[pos] = *s;
    idx = pos;
  }
  // No terminator is written here; CLAVIER_NUMERIQUE adds it once the key is handled.
  Digit_Resul_Num = static_cast<uint8_t>(idx);
}

// Draws in the given zone, then returns to the zone that was current, so callers keep their
// drawing target.
void DessinerAffichage(int zone) {
  const int sav = Cairo_Courant;
  CHANGE_CAIRO(zone);
  AFF_RECTANGLE(Numkey);
  FONT_SELECT_DIGITAL();
  // A display 40 high gives 40 * 3 / 4 + 3 = 33. The font is set before the cursor because the
  // vertical centring uses HauteurCarac.
  CHANGE_POLICE(std::max(Numkey.H * 3 / 4, 6) + 3);
  const char* t = M_Resul_Num;
  CoulCar = Numkey.CouleurLigne;
  TexteSansFond = 1;
  CurseurX = static_cast<short>(Numkey.X + LongBlanc);
  CurseurY = static_cast<short>(Numkey.Y + (Numkey.H - HauteurCarac) / 2);
  if (Digit_Resul_Num == 255) {
    ECR_TEXTE(t);
  } else {
    // The width of the minus is reserved even when it is absent, so the digits do not shift when
    // the sign changes.
    const int signe = LongMessX("-");
    if (t[0] == '-') ECR_TEXTE("-");
    else CurseurX = static_cast<short>(CurseurX + signe);
    ECR_TEXTE(t + 1);
  }
  TexteSansFond = 0;
  FONT_SELECT_ORIGINE();
  Presentateur.Flush();
  CHANGE_CAIRO(sav);
}

}  // namespace

// FenetreGlobal must already have its width and height. The remembered place is the raw pointer
// position, before the limits are applied.
void POSITIONNE_FENETRE_AVEC_SOURIS(char at_pointer) {
  if (at_pointer == 1) {
    PositionX = PositionSourisX;
    PositionY = PositionSourisY;
  }
  int x = PositionX, y = PositionY;
  if (x + FenetreGlobal.L > MaxEcranX - 10) x = MaxEcranX - 10 - FenetreGlobal.L;
  if (y + FenetreGlobal.H > MaxEcranY - 10) y = MaxEcranY - 10 - FenetreGlobal.H;
  // Tested after the right and bottom limits, so the left and top edges win when the window is too
  // large for the screen.
  if (x < 0) x = 0;
  if (y < 2 * FinStatusY) y = 2 * FinStatusY;
  FenetreGlobal.X = static_cast<short>(x);
  FenetreGlobal.Y = static_cast<short>(y);
}

void DEFINI_CLAVIER_NUMERIQUE(char new_entry, char with_exponent) {
  INIT_CONTROLE_IHM(&TAB_CONTROLE);
  CHANGE_CAIRO(cCairo_0);
  CHANGE_POLICE(cPoliceNormale);
  const int H = HauteurCarac;
  INIT_RECTANGLE_IHM_MESSAGE(&FenetreGlobal);
  FenetreGlobal.L = static_cast<short>(2 * LongCarMax + 325);
  FenetreGlobal.H = static_cast<short>(4 * H + 232);
  POSITIONNE_FENETRE_AVEC_SOURIS(new_entry == 1 ? 1 : 0);
  Numkey = {static_cast<short>(FenetreGlobal.X + LongCarMax),
            static_cast<short>(FenetreGlobal.Y + LongCarMax), 298, static_cast<short>(2 * H), 3,
            0xFFFFFF, BLACK};
  const int x0 = Numkey.X;
  const int y0 = Numkey.Y + 3 * H;
  // The keys must go into TAB_CONTROLE whatever table the caller was filling; its pointer is put
  // back afterwards.
  tTABControle* cible = Ptr_TAB_CONTROLE;
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  AJOUT_CLAVIER_NUMERIQUE(x0, y0, cCoteToucheKeypad, cCoteToucheKeypad,
                          cPasToucheKeypad - cCoteToucheKeypad, with_exponent);
  // Lies on the fourth row (3 * 58 = 174) and ends at 178 + 120 = 298, flush with the right edge
  // of the display.
  AJOUT_BUTTON(x0 + 178, y0 + 174, 120, cCoteToucheKeypad, POS_MESS(&M_Annuler), ANNULER_TEXTE);
  Ptr_TAB_CONTROLE = cible;
  ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
  if (new_entry == 1) {
    Strncpy(M_Resul_Num, "__", sizeof M_Resul_Num);
    Digit_Resul_Num = 255;
  }
  // Must come before the window is drawn, otherwise the saved area would contain the keypad
  // itself.
  SAUVER_ECRAN_AIDE(FenetreGlobal);
  AFF_RECTANGLE(FenetreGlobal);
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  AFFICH_RESUL_NUM();
  Presentateur.Flush();
}

void AJOUT_CLAVIER_NUMERIQUE(int x, int y, int w, int h, int gap, char with_exponent) {
  const int n = with_exponent == 1 ? cNbToucheKeypad : 12;
  for (int i = 0; i < n; ++i) {
    const tKeypadNum& k = KeypadNum[i];
    // Ranks and columns count from 1: "5", at rank 2 and column 2, lands 58 pixels right and down
    // with keys of 54 and a gap of 4.
    AJOUT_BUTTON(x + (k.Colonne - 1) * (w + gap), y + (k.Rang - 1) * (h + gap), w, h, k.Label,
                 CLAVIER_NUMERIQUE);
    CONTROLE_COURANT()->Rect.Couleur = 0xFFFFFF;
  }
}

void CLAVIER_NUMERIQUE() {
  if (!ControleAppuyer) return;
  // Unsigned, because 0xB6 in a signed char would be negative and never match the test below.
  const unsigned char c = static_cast<unsigned char>(ControleAppuyer->Message1[0]);
  // The first key replaces the "__" text: blank sign, nothing typed, index 0.
  if (Digit_Resul_Num == 255) {
    memset(M_Resul_Num, 0, sizeof M_Resul_Num);
    M_Resul_Num[0] = ' ';
    Digit_Resul_Num = 0;
  }
  // MaxDigit can be lowered between two presses; the index is brought back within it first.
  if (Digit_Resul_Num > LimiteDigit()) Digit_Resul_Num = static_cast<uint8_t>(LimiteDigit());
  if (c == '+') {
    M_Resul_Num[0] = M_Resul_Num[0] == '-' ? ' ' : '-';
  } else if (c == '.') {
    // One point at most, and none after E, so the exponent stays a whole number.
    if (!Contient('.') && !Contient('E')) Ajouter(".");
  } else if (c == 'E') {
    if (!Contient('E')) Ajouter("E+");
  } else if (c == 0xB6) {
    // Without an exponent this key starts a negative one; afterwards it flips the sign, turning
    // 12E-3 into 12E+3.
    if (!Contient('E')) {
      Ajouter("E-");
    } else {
      for (int i = 1; i + 1 <= Digit_Resul_Num; ++i)
        if (M_Resul_Num[i] == 'E') {
          char& s = M_Resul_Num[i + 1];
          if (s == '+') s = '-';
          else if (s == '-') s = '+';
          break;
        }
    }
  } else if (c >= '0' && c <= '9') {
    const char s[2] = {static_cast<char>(c), 0};
    Ajouter(s);
  }
  // The index is at most 18 here, so the terminator falls at 19 at the latest, the last byte of
  // the array.
  M_Resul_Num[Digit_Resul_Num + 1] = 0;
  AFFICH_RESUL_NUM();
  DessinerAffichage(cCairo_ZONE_FORME);
}

void AFFICH_RESUL_NUM() { DessinerAffichage(cCairo_0); }
