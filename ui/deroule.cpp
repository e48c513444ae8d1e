// Scroll bars: drawing of the track, the thumb and the arrow buttons on the current zone, and
// the press on a bar (arrows, or a position read from the pointer). Main loop thread.
#include "ui/deroule.h"

#include <X11/Xlib.h>

#include <algorithm>

#include "ui/souris.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/icones.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

tRectangle RectDerouleVER = {}, RectDerouleVERMOINS = {}, RectDerouleVERPLUS = {};
tRectangle RectDerouleHOR = {}, RectDerouleHORMOINS = {}, RectDerouleHORPLUS = {};
char AvecToucheVer = 0, AvecToucheHor = 0;
float Resul_Deroul_Ver = 0.0f, Resul_Deroul_Hor = 0.0f;
void (*ProcDEROUL_VER)() = nullptr;
void (*ProcDEROUL_HOR)() = nullptr;
char FocusVer = 0, FocusHor = 0;

namespace {

constexpr uint32_t cFondPiste = 0xF0F0F0;     // 240, 240, 240
constexpr uint32_t cBordPiste = 0x787878;     // 120, 120, 120
constexpr uint32_t cCurseurClair = 0xC8C8C8;  // thumb gradient

tRectangle Piste(int x, int y, int l, int h) {
  tRectangle r;
  INIT_RECTANGLE(&r);
  r.X = static_cast<short>(x);
  r.Y = static_cast<short>(y);
  r.L = static_cast<short>(l);
  r.H = static_cast<short>(h);
  r.Rondeur = 3;
  r.Couleur = cFondPiste;
  r.CouleurLigne = cBordPiste;
  return r;
}

void Bouton(tPNG* picture, int x, int y, int w) {
  RECTANGLE_BORD_ROND(x, y, w, w, 3, cFondPiste, cBordPiste);
  CHARGER_ICONE(picture);
  if (picture->L <= 0) return;
  CurseurX = static_cast<short>(x + 1);
  CurseurY = static_cast<short>(y + 1);
  AFF_PNG_ZOOM(picture, std::max(w - 2, 1), std::max(w - 2, 1), 1);
}

// Closed test: the edges belong to the zone, so the track's first and last rows report 0 and 1.
bool Dans(const tRectangle& r, int x, int y) {
  return r.L > 0 && r.H > 0 && x >= r.X && x <= r.X + r.L && y >= r.Y && y <= r.Y + r.H;
}

// Current pointer position from the window system (a held press may have moved), else the
// press position.
void Pointeur(int* x, int* y) {
  *x = PositionSourisX;
  *y = PositionSourisY;
  if (!DisplayX11) return;
  Window racine, enfant;
  int rx, ry, wx, wy;
  unsigned int masque;
  if (XQueryPointer(DisplayX11, FenetreX11, &racine, &enfant, &rx, &ry, &wx, &wy, &masque)) {
    *x = wx;
    *y = wy;
  }
}

void Apres(float* resultat, float v, void (*proc)()) {
  *resultat = v;
  if (proc) proc();
  ContexteIHM.Auto_Repeat = 1;
}

void Elargir(tRectangle& r, int hit, int hitL, bool enX) {
  if (r.L <= 0) return;   // an absent arrow stays absent
  if (enX) {
    r.X = static_cast<short>(hit);
    r.L = static_cast<short>(hitL);
  } else {
    r.Y = static_cast<short>(hit);
    r.H = static_cast<short>(hitL);
  }
}

}  // namespace

void AFF_DEROULE_VER_(int x, int y, int h, int w, float position, float size, char arrows) {
  AvecToucheVer = arrows;
  ContexteIHM.ControleDerouleVER = 1;
  RectDerouleVERMOINS = {};
  RectDerouleVERPLUS = {};
  int yPiste = y, hPiste = h;
  if (arrows == 1) {
    Bouton(&PNG_gohaut, x, y, w);
    Bouton(&PNG_gobas, x, y + h - w, w);
    RectDerouleVERMOINS = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(w),
                           static_cast<short>(w), 0, 0, 0};
    RectDerouleVERPLUS = {static_cast<short>(x), static_cast<short>(y + h - w),
                          static_cast<short>(w), static_cast<short>(w), 0, 0, 0};
    yPiste = y + w;
    hPiste = h - 2 * w;
  }
  RectDerouleVER = Piste(x, yPiste, w, hPiste);
  AFF_RECTANGLE(RectDerouleVER);
  const float p = std::clamp(position, 0.0f, 1.0f);
  const int hPouce = std::max(1, static_cast<int>(hPiste * std::max(0.01f, size)));
  RECTANGLE_DEGRADE(x + 1, yPiste + static_cast<int>(p * hPiste), w - 1, hPouce, 3,
                    cCurseurClair, cBordPiste, 0);
}

void AFF_DEROULE_VER(int x, int y, int h, int w, int hitX, int hitW, float position, float size,
                     char arrows) {
  AFF_DEROULE_VER_(x, y, h, w, position, size, arrows);
  Elargir(RectDerouleVER, hitX, hitW, true);
  Elargir(RectDerouleVERMOINS, hitX, hitW, true);
  Elargir(RectDerouleVERPLUS, hitX, hitW, true);
}

void INIT_DEROULE_VER() {
  ContexteIHM.ControleDerouleVER = 0;
  FocusVer = 0;
}

void AFF_DEROULE_HOR_(int x, int y, int w, int h, float position, float size, char arrows) {
  AvecToucheHor = arrows;
  ContexteIHM.ControleDerouleHOR = 1;
  RectDerouleHORMOINS = {};
  RectDerouleHORPLUS = {};
  int xPiste = x, lPiste = w;
  if (arrows == 1) {
    Bouton(&PNG_gogauche, x, y, h);
    Bouton(&PNG_godroite, x + w - h, y, h);
    RectDerouleHORMOINS = {static_cast<short>(x), static_cast<short>(y), static_cast<short>(h),
                           static_cast<short>(h), 0, 0, 0};
    RectDerouleHORPLUS = {static_cast<short>(x + w - h), static_cast<short>(y),
                          static_cast<short>(h), static_cast<short>(h), 0, 0, 0};
    xPiste = x + h;
    lPiste = w - 2 * h;
  }
  RectDerouleHOR = Piste(xPiste, y, lPiste, h);
  const float p = std::clamp(position, 0.0f, 1.0f);
  if (p < 0.01f || size < 0.05f) {
    AFF_RECTANGLE(RectDerouleHOR);
  } else {
    // Two pieces around the thumb, each at least 20 pixels wide.
    const int gauche = std::max(20, static_cast<int>(p * lPiste) + 3);
    tRectangle a = Piste(xPiste, y, gauche, h);
    AFF_RECTANGLE(a);
    int debut = xPiste + static_cast<int>(p * lPiste + size * lPiste) - 3;
    int fin = xPiste + lPiste;
    if (fin - debut < 20) debut = fin - 20;
    tRectangle b = Piste(debut, y, fin - debut, h);
    AFF_RECTANGLE(b);
  }
  const int lPouce = std::max(1, static_cast<int>(lPiste * std::max(0.0f, size)));
  RECTANGLE_DEGRADE(xPiste + static_cast<int>(p * lPiste), y + 1, lPouce, h - 1, 3,
                    cCurseurClair, cBordPiste, 1);
}

void AFF_DEROULE_HOR(int x, int y, int w, int h, int hitY, int hitH, float position, float size,
                     char arrows) {
  AFF_DEROULE_HOR_(x, y, w, h, position, size, arrows);
  Elargir(RectDerouleHOR, hitY, hitH, false);
  Elargir(RectDerouleHORMOINS, hitY, hitH, false);
  Elargir(RectDerouleHORPLUS, hitY, hitH, false);
}

void INIT_DEROULE_HOR() {
  ContexteIHM.ControleDerouleHOR = 0;
  FocusHor = 0;
}

void TESTER_DEROULE_VER() {
  const int x = PositionSourisX, y = PositionSourisY;
  if (Dans(RectDerouleVERMOINS, x, y)) {
    Apres(&Resul_Deroul_Ver, 2.0f, ProcDEROUL_VER);
  } else if (Dans(RectDerouleVERPLUS, x, y)) {
    Apres(&Resul_Deroul_Ver, 3.0f, ProcDEROUL_VER);
  } else if (Dans(RectDerouleVER, x, y)) {
    FocusVer = 1;
    int px, py;
    Pointeur(&px, &py);
    const tRectangle& t = RectDerouleVER;
    const float v = t.H > 0 ? static_cast<float>(py - t.Y) / t.H : 0.0f;
    Apres(&Resul_Deroul_Ver, std::clamp(v, 0.0f, 1.0f), ProcDEROUL_VER);
  } else {
    FocusVer = 0;
  }
}

void TESTER_DEROULE_HOR() {
  const int x = PositionSourisX, y = PositionSourisY;
  if (Dans(RectDerouleHORMOINS, x, y)) {
    Apres(&Resul_Deroul_Hor, 2.0f, ProcDEROUL_HOR);
  } else if (Dans(RectDerouleHORPLUS, x, y)) {
    Apres(&Resul_Deroul_Hor, 3.0f, ProcDEROUL_HOR);
  } else if (Dans(RectDerouleHOR, x, y)) {
    FocusHor = 1;
    int px, py;
    Pointeur(&px, &py);
    const tRectangle& t = RectDerouleHOR;
    const float v = t.L > 0 ? static_cast<float>(px - t.X) / t.L : 0.0f;
    Apres(&Resul_Deroul_Hor, std::clamp(v, 0.0f, 1.0f), ProcDEROUL_HOR);
  } else {
    FocusHor = 0;
  }
}
