// Measurement cursors: two time cursors and two value cursors on the time chart (live or
// memory view) and the XY plot, their lines, the readout panel with the values of every shown
// channel under both cursors, the min/max searches, the pointer and step-key moves, and the
// cursor marks and labels on paper. The positions are the one array CursRetX
// (display/memoire_fenetre.h): entries 0-1 the time cursors, 2-3 the value cursors (CursRetY).
// Main thread, except CURSEUR_PAPIER (print-head tick), which reads the paper patterns built on
// the main thread without a lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/type_7381_1.h"
#include "display/memoire_fenetre.h"
#include "ui/rectangle.h"

// Value cursors: pixels from the top of the chart (or of the current channel's band).
inline uint16_t* const CursRetY = CursRetX + 2;

// 0 time cursors, 1 value cursors; cursor of the pair; CurseurActif = TypeCurseur x 2 + it.
extern char TypeCurseur;
extern char NumeroCurseur;
// cCurseur_Sans / cCurseur_Avec (ValiditeCurseur).
enum : char { cCurseur_Sans = 0, cCurseur_Avec = 1 };
// The value pair is drawn; the other pair is shown too; both pairs drawn.
extern char CurseurVoltValid;
extern char AvecCurseurSupplementaire;
extern char AffCurseurTotal;
// On the XY plot: the current channel is the X channel.
extern char ChangementCurseurXY;

// Readout panel: its rectangle, first listed row (0..200), rows possible and listed, column
// widths, the two values read back from the texts.
extern tRectangle RectCurseurV1_V2;
extern int PosPremEntree;
extern int NbLigneCurseurPossible;
extern int NbLigneCurseur;
// Channels the panel lists (all of them fit when at most NombreVoieCurseurMax).
extern int NbVoieCurseurListees;
extern int LongRectCNom, LongRectC1, LongRectC2, LongRectCDelta;
extern double Val1Curs, Val2Curs;
// With an external printer, the panel's channel rows as drawn last (name, cursor 1, cursor 2,
// difference), kept for the printout.
constexpr int cNbTexteCurseurImprimante = 16;
extern char TexteCurseurImprimante[cNbTexteCurseurImprimante][256];
extern int NbTexteCurseurImprimante;

// Paper: head word index and dot pattern of each value cursor, dot line of each time cursor.
extern int PosCurs1, PosCurs2;
extern uint16_t BitCurs1, BitCurs2;
extern int PosCursVer1, PosCursVer2;

// ---- Drawing ----

// Cursors of the chart when they are on (graph not full screen or value cursors current).
void AFF_CURSEUR_GRAPHE();
void AFF_CURS_GRA();
// Cursors and readout panel redrawn and presented.
void AFF_NEW_CURS();
// Draws the cursor lines into the cursor zone (`solid` the active one only).
void TRACE_CURSEUR_FT(char solid);
// Line of one cursor in the cursor zone.
void CURSEUR_ON(char cursor, char solid, char width);
// Screen position of a time cursor's line (x, or y on the vertical chart) and of a value
// cursor's line (y, or x on the vertical chart).
int C_C_V(int cursor);
int C_C_H(int cursor);
// Cursors are shown on this page now.
bool Valid_Aff_Curseur();
// XY plot: value cursors of the current channel.
void AFF_CURSEUR_VECTEUR();

// Values of the current channel under both time cursors next to their lines and the delta time
// between them (time cursors), and the value cursors' values and span (value cursors), drawn in
// `zone` (the cursor zone) and laid on the chart with the lines.
void AFFICHE_VALEUR_CURSEUR_X(char zone);
void AFFICHE_VALEUR_VOLT(char zone);

// ---- Readout panel ----

void INIT_RECTANGLE_DES_CURSEURS();
void AFF_RECTANGLE_V1_V2();
// One readout row's cursor columns from the two value texts (nullptr: missing, shown as `manque`):
// "| " + each text with blanks among its seven characters from the third made '0'; when both
// exist, delta = "| " + "%5.3f" of value 1 - value 2 (read from the fourth character, into
// Val1Curs and Val2Curs) and the unit that follows cursor 2's number; else delta is empty.
void COLONNES_CURSEUR(const char* t1, const char* t2, const char* manque, char* c1, char* c2, char* delta,
                      size_t n);
// Keeps an inner window inside the screen and 32 pixels left of the chart's right edge; the
// corrected corner is stored back.
void TEST_FENETRE_INTERNE(tRectangle* rect, tFenetreInterne* pos);

// ---- Values ----

// Values of the listed channels under time cursor `which` (1 or 2) as label entries; returns
// the number of entries and the set of channels listed.
int RECUP_VALEUR_MEM(tOn_Off_7381_1* set, char which, int* count, unsigned position);
// Text of value cursor i (0 or 1): "V1=value".
void AFF_CURS_TENSION(char* dst, char cursor);
// " V=" and the span between the value cursors as a full-scale text.
void AFF_ECART_V1V2(char* dst);

// ---- Searches and moves ----

void CALCUL_CURS_MIN();
void CALCUL_CURS_MAX();
// Clamps every cursor entry to the chart.
void BORNER_CURSEURS();

// ---- Paper ----

// Head dot of value cursor i: word index and pattern.
void CAL_CURS(int cursor, int* word, uint16_t* pattern);
void POSITION_CURSEUR();

// Pointer press on the chart: the nearest measurement cursor follows it.
void SOURIS_CURSEUR_GRAPHE();
// Increment or decrement key moving the active graph cursor.
void BOUGER_CURSEUR(uint16_t code);
void ECR_ZONE_CURSEUR();            // measurement cursors (zone 4)
