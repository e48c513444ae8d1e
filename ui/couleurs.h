// Colour words (0xTTRRGGBB), the screen's channel masks, the named and role palette, the
// current drawing colours and the colour arithmetic used by every page.
#pragma once

#include <cstdint>

// ---- Screen channel decomposition (CALCUL_COULEUR) ----

extern uint32_t BitCoul;  // 0xFFFFFF on a 24-bit screen, 0xFFFF otherwise
extern unsigned long red_mask, green_mask, blue_mask;
extern int red_shift, green_shift, blue_shift;  // lowest set bit of each mask
extern int red_bits, green_bits, blue_bits;     // run of set bits
extern uint32_t cMaxRouge, cMaxVert, cMaxBleu;  // 2^bits - 1
extern uint32_t cPosRouge, cPosVert, cPosBleu;  // 2^shift

// Derives the channel globals from a visual's depth and masks.
void CALCUL_COULEUR_MASQUES(int depth, unsigned long rmask, unsigned long gmask,
                            unsigned long bmask);
// From the default visual of the open display (24-bit masks when headless).
void CALCUL_COULEUR();

// ---- Named and role colours (DEFINI_COULEUR) ----

extern uint32_t BLACK, WHITE, BLUE, BLUE_SOMBRE, GREEN, CYAN, RED, MAGENTA, YELLOW, BROWN,
    ORANGE, LIGHTGRAY, DARKGRAY, GRISTRESCLAIR, GRISVRAIMENTTRESCLAIR, LIGHTBLUE, LIGHTGREEN,
    LIGHTCYAN, LIGHTMAGENTA, LIGHTRED;

extern uint32_t cCoulPageGardeContour, cCoulPageGardeRect, cCoulPageGardeCar1,
    cCoulPageGardeCar2, cCoulMode, cCoulMode1, cCoulFondStatus, cCoulFondCentre,
    cCoulFondCentreOFF, cCoulNomFond, cCoulFondCentreON, cCoulCentreTxt, cCoulCentreTxtLigne,
    cCoulCentreTxtHors, cCoulMenuDigitOn, cCoulClavierTxt, cCoul3DOmbre, cCoulLum3DBase,
    cCoulCursOFF_1, cCoulCursOFF_2, CoulTrig, cCoulTexteStatus, cCoulMessageEntree,
    cCoulTextMessage, cCoulRectTxt, cCoulOmbre2, cCoulMenuOffTxtOn, cCoulMenuOnTxtOn,
    cCoulCarCursTxt, cCoulBufferNomTxt, cCoulTempsCar, cCoulCursTxtCar, cCoulVoieON,
    cCoulMessageEntreeFond, cCoulNomPage, cCoulFondMessageOFF, cCoulRectTxtOff, cCoulOmbre1,
    cCoulTempsFond, cCoulCursTxtFond, cCoulFondCentre1, cCoulCentreTxtVarLigne,
    cCoulCentreTxtVarHors, cCoulRectTxtOn, cCoulLigneCentreSepare, cCoulCarCursFond, cCoulNomOn,
    cCoulLogique, cCoulCursON_1, cCoulRectOn, cCoulToucheVide, cCoulFondTchMenuOn,
    cCoulFondTchMenuOff, cCoulBufferNomFond, cCoulMenuOffTxtOff, cCoulMenuOnTxtOff,
    cCoulClavierFond, cCoulBufferNomAutour, cCoulVoieOFF, cCoul3DOmbre2, cCoulFond3DBase,
    cCoulALARME, cCoulCursON_2;

// Colour of the base menu bar (the status band background takes it).
uint32_t COULEUR_MENU_BASE();

// Default channel colours (24-bit values).
extern const uint32_t InitColor[16];

// Defines the named and role colours from the channel masks.
void DEFINI_COULEUR();

// ---- Current colours ----

extern uint32_t CoulCar;        // text and line colour
extern uint32_t CoulFond;       // text background
extern uint32_t SavColorText;   // last colours given to the X graphics context
extern uint32_t SavColorFond;
extern int Warning;             // last fill style

// cairo source: red = RR/256, green = GG/256, blue = BB/256, alpha = 1 - TT/256.
void SET_COULEUR(uint32_t c);
void ChangeCouleur(uint32_t c);
void TESTCOLOR();
void setcolor(uint32_t c);
void setfillstyle(int style, uint32_t c);
void InverseCouleur();

// ---- Colour arithmetic ----

uint32_t DEFINI_COULEUR_RGB(uint32_t r, uint32_t g, uint32_t b, uint32_t t);
uint32_t CHANGER_TRANS(uint32_t c, uint32_t t);
void CHANGER_TRANSPARENCE(uint32_t* c, uint32_t t);
uint32_t INVERSE_Couleur(uint32_t c);
double REC_COUL_RED(uint32_t c);
double REC_COUL_GREEN(uint32_t c);
double REC_COUL_BLUE(uint32_t c);
double REC_COUL_TRANS(uint32_t c);
uint32_t RECUP_COULEUR_ROUGE(uint32_t c);
uint32_t RECUP_COULEUR_VERT(uint32_t c);
uint32_t RECUP_COULEUR_BLEU(uint32_t c);
void CHANGE_ROUGE(uint32_t* c, uint32_t level);
void CHANGE_VERT(uint32_t* c, uint32_t level);
void CHANGE_BLEU(uint32_t* c, uint32_t level);
// Each channel x permille / 1000, clamped to its maximum.
uint32_t CHANGE_COULEUR(uint32_t c, int permille);
// Each channel a x channel + (1 - a) x the chart background, clamped.
uint32_t CHANGE_COULEUR_OPAQUE(uint32_t c, float a);
// CoulCar = WHITE scaled by permille / 1000, set as the X foreground.
void DegradeCouleur(int permille);
// Colour of power-analysis parameter p.
uint32_t COUL_PARAM(int p);
