// Fonts and text at the text cursor: font sizes derived from the screen width, cairo text with
// its background box, vertical text, the X core-font path, the paper font file and the mouse
// pointer. Main loop thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/rectangle.h"

// ---- Text cursor ----

extern short CurseurX, CurseurY;
extern char TexteSansFond;  // 1: text without background box

// ---- Fonts ----

constexpr int cNbPolice = 50;
extern const char* FontDeBase;       // "Sans"
extern const char* fontTransponder;  // "Transponder AOE" (digital readouts)
extern int PoliceCourante;
extern short HauteurCarac;  // line height of the current font, at least 5
extern short CoteHaute;     // ascent
extern short CoteBasse;     // descent
extern short LongBlanc;     // width of " "
extern short LongCarMax;    // width of "m"
extern char GraphiqueCairo, OnEstEnCairo;
extern short HautPolice[cNbPolice];
extern short LongBlancPol[cNbPolice];
extern int cPoliceNormale, cPoliceTableauPetite, cPoliceTableau, cPoliceTimeBase,
    cPoliceCurseur, cPoliceBandeau, cPoliceBarreGraphe, cPoliceTest;

// Font indices (size + 3) for a screen width and the sibling-model flag.
struct tTaillesPolice {
  int Normale, TimeBase, Curseur, Bandeau, Test, Tableau, BarreGraphe;
};
tTaillesPolice CALCUL_TAILLES_POLICE(int maxEcranX, int appareil);

// Font index = point size + 3 on the current zone.
void CHANGE_POLICE(int index);
void ON_ENLEVE_CAIRO();
void FONT_COURIER();
void FONT_SELECT_DIGITAL();
void FONT_SELECT_ORIGINE();
short HauteurPolice(int index);
// Font sizes from the screen width (the per-index tables are left as they are).
void CALCUL_POLICES();
// Font sizes, then the line height and space width of every index; ends on cPoliceNormale.
void INIT_POLICE();
void ANTI_ALIAS();

// ---- Text ----

// 8-bit text of the current language at the cursor; advances CurseurX.
void ECR_TEXTE(const char* text);
// UTF-8 text at the cursor (invalid sequences are shown as '?').
void ECR_TEXTE_UTF(const char* utf8);
// X core-font text (Test_Preemptr).
void ECR_TEXTE_7383(const char* text);
void INIT_POLICE_7383();
void LIBERER_POLICE_X();
// Text rotated by angle about the cursor; CurseurY -= its width.
void AFF_VER_CAIRO(const char* text, double angle);
void AFF_VER(const char* text);
void CENTRE_MESSAGE(const tRectangle& rect, const char* text);
void AFF_RECTANGLE_MESSAGE(const tRectangle& rect, const char* text);
// Cuts an 8-bit text from its end until it is at most w pixels wide.
void FORMAT_LONGUEUR_TEXTE(char* text, int w);
// Greek capital delta.
void ECR_CARAC_DELTA();
// Pixel advance of UTF-8 text in the current zone's font (no rounding).
double LARGEUR_UTF(const char* utf8);
// Width of an 8-bit text in the X core font (0 when no core font is loaded).
int LARGEUR_POLICE_X(const char* text);

// ---- Paper font ----

// "/root/vkr7395/zudazi/police.bin": tables of 224 glyphs x 16 words from code 32, one per 8-bit
// set: 0 ISO 8859-1, 1 ISO 8859-2 (Polish), 2 ISO 8859-5 (Russian). PoliceFichier holds the whole
// file, zero-filled so that table 0 can be read up to code 255 even from a short file.
// PoliceVer points at the table of the current language (table 0 when the file lacks it); the
// paper thread reads it, so it is changed by one atomic store.
constexpr size_t cTaillePoliceVer = 224 * 16 * 4;
extern uint32_t* PoliceFichier;
extern size_t TaillePoliceFichier;  // bytes held in PoliceFichier
extern uint32_t* PoliceVer;
extern size_t TaillePoliceVer;  // bytes readable from PoliceVer
// Reads the paper font; true when the file cannot be opened (nothing changes then).
bool LEC_POLICE();
// Points PoliceVer at the table of the current language's set.
void CHOIX_TABLE_POLICE();

// ---- Pointer ----

extern char SourisExiste;
void INIT_CURSEUR();
void TEST_SOURIS();
void CHG_CURS();
void CURSEUR_VIDE();
