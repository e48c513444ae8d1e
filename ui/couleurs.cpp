// Colour words, channel masks of the screen, the named and role palette and colour arithmetic.
// Main loop thread.
#include "ui/couleurs.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "core/varconf.h"
#include "power/epa_tables.h"
#include "ui/zones.h"

uint32_t BitCoul = 0xFFFFFF;
unsigned long red_mask = 0xFF0000, green_mask = 0xFF00, blue_mask = 0xFF;
int red_shift = 16, green_shift = 8, blue_shift = 0;
int red_bits = 8, green_bits = 8, blue_bits = 8;
uint32_t cMaxRouge = 255, cMaxVert = 255, cMaxBleu = 255;
uint32_t cPosRouge = 0x10000, cPosVert = 0x100, cPosBleu = 1;

uint32_t BLACK, WHITE, BLUE, BLUE_SOMBRE, GREEN, CYAN, RED, MAGENTA, YELLOW, BROWN, ORANGE,
    LIGHTGRAY, DARKGRAY, GRISTRESCLAIR, GRISVRAIMENTTRESCLAIR, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN,
    LIGHTMAGENTA, LIGHTRED;

uint32_t cCoulPageGardeContour, cCoulPageGardeRect, cCoulPageGardeCar1, cCoulPageGardeCar2,
    cCoulMode, cCoulMode1, cCoulFondStatus, cCoulFondCentre, cCoulFondCentreOFF, cCoulNomFond,
    cCoulFondCentreON, cCoulCentreTxt, cCoulCentreTxtLigne, cCoulCentreTxtHors,
    cCoulMenuDigitOn, cCoulClavierTxt, cCoul3DOmbre, cCoulLum3DBase, cCoulCursOFF_1,
    cCoulCursOFF_2, CoulTrig, cCoulTexteStatus, cCoulMessageEntree, cCoulTextMessage,
    cCoulRectTxt, cCoulOmbre2, cCoulMenuOffTxtOn, cCoulMenuOnTxtOn, cCoulCarCursTxt,
    cCoulBufferNomTxt, cCoulTempsCar, cCoulCursTxtCar, cCoulVoieON, cCoulMessageEntreeFond,
    cCoulNomPage, cCoulFondMessageOFF, cCoulRectTxtOff, cCoulOmbre1, cCoulTempsFond,
    cCoulCursTxtFond, cCoulFondCentre1, cCoulCentreTxtVarLigne, cCoulCentreTxtVarHors,
    cCoulRectTxtOn, cCoulLigneCentreSepare, cCoulCarCursFond, cCoulNomOn, cCoulLogique,
    cCoulCursON_1, cCoulRectOn, cCoulToucheVide, cCoulFondTchMenuOn, cCoulFondTchMenuOff,
    cCoulBufferNomFond, cCoulMenuOffTxtOff, cCoulMenuOnTxtOff, cCoulClavierFond,
    cCoulBufferNomAutour, cCoulVoieOFF, cCoul3DOmbre2, cCoulFond3DBase, cCoulALARME,
    cCoulCursON_2;

const uint32_t InitColor[16] = {0xFFFFFF, 0xFFFF00, 0x7FFF7F, 0xFFAA00, 0xFF0000, 0xFF00FF,
                                0xFFFF7F, 0x7F7F7F, 0xFFAA00, 0x7F7FFF, 0x7FFF7F, 0x7FFFFF,
                                0xFF7F7F, 0xFF7FFF, 0xFFAA00, 0x7F7F7F};

uint32_t CoulCar = 0xFFFFFF;
uint32_t CoulFond = 0;
uint32_t SavColorText = 0;
uint32_t SavColorFond = 0;
int Warning = 0;

namespace {

int LowestBit(unsigned long m) {
  if (m == 0) return 0;
  int s = 0;
  while (!(m & 1ul)) { m >>= 1; s++; }
  return s;
}

int RunOfBits(unsigned long m) {
  m >>= LowestBit(m);
  int n = 0;
  while (m & 1ul) { m >>= 1; n++; }
  return n;
}

// A level made of channel maxima: num/den of each maximum.
uint32_t Compose(uint32_t rn, uint32_t rd, uint32_t gn, uint32_t gd, uint32_t bn, uint32_t bd) {
  return (cMaxRouge * rn / rd) * cPosRouge + (cMaxVert * gn / gd) * cPosVert +
         (cMaxBleu * bn / bd) * cPosBleu;
}

}  // namespace

void CALCUL_COULEUR_MASQUES(int depth, unsigned long rmask, unsigned long gmask,
                            unsigned long bmask) {
  nplanes = depth;
  BitCoul = depth == 24 ? 0xFFFFFF : 0xFFFF;
  red_mask = rmask;
  green_mask = gmask;
  blue_mask = bmask;
  red_shift = LowestBit(rmask);
  green_shift = LowestBit(gmask);
  blue_shift = LowestBit(bmask);
  red_bits = RunOfBits(rmask);
  green_bits = RunOfBits(gmask);
  blue_bits = RunOfBits(bmask);
  cMaxRouge = (1u << red_bits) - 1;
  cMaxVert = (1u << green_bits) - 1;
  cMaxBleu = (1u << blue_bits) - 1;
  cPosBleu = 1;
  cPosVert = 1u << green_shift;
  cPosRouge = 1u << red_shift;
}

void CALCUL_COULEUR() {
  if (!DisplayX11) {
    CALCUL_COULEUR_MASQUES(24, 0xFF0000, 0xFF00, 0xFF);
    return;
  }
  Visual* v = DefaultVisual(DisplayX11, EcranX11);
  CALCUL_COULEUR_MASQUES(DefaultDepth(DisplayX11, EcranX11), v->red_mask, v->green_mask,
                         v->blue_mask);
}

uint32_t COULEUR_MENU_BASE() { return 0xFFFFF0; }

void DEFINI_COULEUR() {
  BLACK = 0;
  WHITE = Compose(1, 1, 1, 1, 1, 1);
  BLUE = Compose(0, 1, 0, 1, 1, 1);
  BLUE_SOMBRE = Compose(0, 1, 0, 1, 2, 3);
  GREEN = Compose(0, 1, 1, 1, 0, 1);
  CYAN = Compose(0, 1, 1, 1, 1, 1);
  RED = Compose(1, 1, 0, 1, 0, 1);
  MAGENTA = Compose(1, 1, 0, 1, 1, 1);
  YELLOW = Compose(1, 1, 1, 1, 0, 1);
  BROWN = Compose(1, 1, 1, 1, 1, 2);
  ORANGE = Compose(1, 1, 2, 3, 0, 1);
  LIGHTGRAY = Compose(1, 2, 1, 2, 1, 2);
  DARKGRAY = Compose(1, 4, 1, 4, 1, 4);
  GRISTRESCLAIR = Compose(2, 3, 2, 3, 2, 3);
  GRISVRAIMENTTRESCLAIR = Compose(8, 10, 8, 10, 8, 10);
  LIGHTBLUE = Compose(1, 2, 1, 2, 1, 1);
  LIGHTGREEN = Compose(1, 2, 1, 1, 1, 2);
  LIGHTCYAN = Compose(1, 2, 1, 1, 1, 1);
  LIGHTMAGENTA = Compose(1, 1, 1, 2, 1, 1);
  LIGHTRED = Compose(1, 1, 1, 2, 1, 2);

  const uint32_t f0 = Compose(240, 255, 240, 255, 240, 255);  // 0xF0F0F0 on 24 bits

  cCoulPageGardeContour = RED;
  cCoulPageGardeRect = BLUE;
  cCoulPageGardeCar1 = WHITE;
  cCoulPageGardeCar2 = cCoulMode = GRISTRESCLAIR;
  cCoulMode1 = BLACK;
  cCoulFondStatus = COULEUR_MENU_BASE();
  cCoulFondCentre = cCoulFondCentreOFF = cCoulNomFond = LIGHTBLUE;
  cCoulFondCentreON = BLUE_SOMBRE;
  cCoulCentreTxt = cCoulCentreTxtLigne = cCoulCentreTxtHors = cCoulMenuDigitOn =
      cCoulClavierTxt = cCoul3DOmbre = cCoulLum3DBase = cCoulCursOFF_1 = cCoulCursOFF_2 =
          CoulTrig = WHITE;
  cCoulTexteStatus = cCoulMessageEntree = cCoulTextMessage = cCoulRectTxt = cCoulOmbre2 =
      cCoulMenuOffTxtOn = cCoulMenuOnTxtOn = cCoulCarCursTxt = cCoulBufferNomTxt =
          cCoulTempsCar = cCoulCursTxtCar = cCoulVoieON = BLACK;
  cCoulMessageEntreeFond = cCoulNomPage = cCoulFondMessageOFF = cCoulRectTxtOff = cCoulOmbre1 =
      cCoulTempsFond = cCoulCursTxtFond = GRISTRESCLAIR;
  cCoulFondCentre1 = cCoulCentreTxtVarLigne = cCoulCentreTxtVarHors = cCoulRectTxtOn =
      cCoulLigneCentreSepare = cCoulCarCursFond = cCoulNomOn = cCoulLogique = cCoulCursON_1 =
          YELLOW;
  cCoulRectOn = GREEN;
  cCoulToucheVide = cCoulFondTchMenuOn = cCoulFondTchMenuOff = f0;
  cCoulBufferNomFond = GRISVRAIMENTTRESCLAIR;
  cCoulMenuOffTxtOff = cCoulMenuOnTxtOff = cCoulClavierFond = cCoulBufferNomAutour =
      cCoulVoieOFF = LIGHTGRAY;
  cCoul3DOmbre2 = cCoulFond3DBase = DARKGRAY;
  cCoulALARME = BLUE;
  cCoulCursON_2 = BROWN;
}

void SET_COULEUR(uint32_t c) {
  // A source colour touches no pixel: zone 2's turned columns stay turned.
  cairo_set_source_rgba(*Cr_ptr, REC_COUL_RED(c), REC_COUL_GREEN(c), REC_COUL_BLUE(c),
                        REC_COUL_TRANS(c));
}

void ChangeCouleur(uint32_t c) {
  if (DisplayX11 && gcourant) {
    XSetForeground(DisplayX11, gcourant, c & BitCoul);
    XSetBackground(DisplayX11, gcourant, CoulFond & BitCoul);
  }
  SavColorText = c;
  SavColorFond = CoulFond;
  CoulCar = c;
  SET_COULEUR(c);
}

void TESTCOLOR() {
  if (CoulCar != SavColorText || CoulFond != SavColorFond) ChangeCouleur(CoulCar);
}

void setcolor(uint32_t c) {
  CoulCar = c;
  ChangeCouleur(c);
}

void setfillstyle(int style, uint32_t c) {
  Warning = style;
  setcolor(c);
}

void InverseCouleur() {
  uint32_t t = CoulCar;
  CoulCar = CoulFond;
  CoulFond = t;
}

uint32_t DEFINI_COULEUR_RGB(uint32_t r, uint32_t g, uint32_t b, uint32_t t) {
  return (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF) | (t & 0xFF) << 24;
}

uint32_t CHANGER_TRANS(uint32_t c, uint32_t t) { return (c & 0xFFFFFF) | (t & 0xFF) << 24; }

void CHANGER_TRANSPARENCE(uint32_t* c, uint32_t t) { *c = CHANGER_TRANS(*c, t); }

uint32_t INVERSE_Couleur(uint32_t c) { return (c & 0xFF000000u) | (~c & 0xFFFFFFu); }

double REC_COUL_RED(uint32_t c) { return ((c >> 16) & 0xFF) / 256.0; }
double REC_COUL_GREEN(uint32_t c) { return ((c >> 8) & 0xFF) / 256.0; }
double REC_COUL_BLUE(uint32_t c) { return (c & 0xFF) / 256.0; }
double REC_COUL_TRANS(uint32_t c) { return 1.0 - ((c >> 24) & 0xFF) / 256.0; }

uint32_t RECUP_COULEUR_ROUGE(uint32_t c) { return (c & red_mask) >> red_shift; }
uint32_t RECUP_COULEUR_VERT(uint32_t c) { return (c & green_mask) >> green_shift; }
uint32_t RECUP_COULEUR_BLEU(uint32_t c) { return (c & blue_mask) >> blue_shift; }

void CHANGE_ROUGE(uint32_t* c, uint32_t level) {
  *c = (*c & ~static_cast<uint32_t>(red_mask)) | ((level << red_shift) & red_mask);
}
void CHANGE_VERT(uint32_t* c, uint32_t level) {
  *c = (*c & ~static_cast<uint32_t>(green_mask)) | ((level << green_shift) & green_mask);
}
void CHANGE_BLEU(uint32_t* c, uint32_t level) {
  *c = (*c & ~static_cast<uint32_t>(blue_mask)) | ((level << blue_shift) & blue_mask);
}

uint32_t CHANGE_COULEUR(uint32_t c, int permille) {
  auto scale = [permille](uint32_t v, uint32_t max) {
    long r = static_cast<long>(v) * permille / 1000;
    if (r < 0) r = 0;
    return static_cast<uint32_t>(r > static_cast<long>(max) ? max : r);
  };
  return scale(RECUP_COULEUR_ROUGE(c), cMaxRouge) * cPosRouge +
         scale(RECUP_COULEUR_VERT(c), cMaxVert) * cPosVert +
         scale(RECUP_COULEUR_BLEU(c), cMaxBleu) * cPosBleu;
}

uint32_t CHANGE_COULEUR_OPAQUE(uint32_t c, float a) {
  const uint32_t fond = static_cast<uint32_t>(Config.CoulFondLCD);
  auto mix = [a](uint32_t v, uint32_t f, uint32_t max) {
    double r = a * v + (1.0 - a) * f;
    if (r < 0) r = 0;
    return static_cast<uint32_t>(r > max ? max : r);
  };
  return mix(RECUP_COULEUR_ROUGE(c), RECUP_COULEUR_ROUGE(fond), cMaxRouge) * cPosRouge +
         mix(RECUP_COULEUR_VERT(c), RECUP_COULEUR_VERT(fond), cMaxVert) * cPosVert +
         mix(RECUP_COULEUR_BLEU(c), RECUP_COULEUR_BLEU(fond), cMaxBleu) * cPosBleu;
}

void DegradeCouleur(int permille) {
  CoulCar = CHANGE_COULEUR(WHITE, permille);
  if (DisplayX11 && gcourant) XSetForeground(DisplayX11, gcourant, CoulCar & BitCoul);
  SavColorText = CoulCar;
}

uint32_t COUL_PARAM(int p) {
  if (p < 0 || p >= NB_PARAM_EPA) return WHITE;
  const t_ParamEPA bits = BitValeur[p];
  if ((bits.Mot & 0xF) == 7) {
    uint32_t ch = (bits.Mot >> 10) & 0x7F;
    if (ch < sizeof Config.CouleurVoie / sizeof Config.CouleurVoie[0])
      return static_cast<uint32_t>(Config.CouleurVoie[ch]);
    return WHITE;
  }
  if (static_cast<size_t>(p) < sizeof Config.CouleurParam / sizeof Config.CouleurParam[0])
    return static_cast<uint32_t>(Config.CouleurParam[p]);
  return WHITE;
}
