// Scroll bars: one vertical and one horizontal bar at a time, drawn by a page over a long list
// or a wide picture; a press on an arrow or the track reports a step (2.0 minus, 3.0 plus) or
// a position (0 to 1) to the page's function and makes a held press repeat. Main loop thread.
#pragma once

#include "ui/rectangle.h"

// Track, minus-arrow and plus-arrow hit zones; an arrow zone of width 0 does not exist.
extern tRectangle RectDerouleVER, RectDerouleVERMOINS, RectDerouleVERPLUS;
extern tRectangle RectDerouleHOR, RectDerouleHORMOINS, RectDerouleHORPLUS;
extern char AvecToucheVer, AvecToucheHor;        // the bar has arrow buttons
extern float Resul_Deroul_Ver, Resul_Deroul_Hor;  // result of the last press
extern void (*ProcDEROUL_VER)();                  // called after each press
extern void (*ProcDEROUL_HOR)();
extern char FocusVer, FocusHor;                   // 1 when the last press was on the track

// Draws the vertical bar (x, y, w wide, h high) with the thumb at `position` (0..1 of the
// track) and of `size` (fraction of the track), with arrow buttons when arrows is 1; then
// widens the three hit zones to start at hitX with width hitW.
void AFF_DEROULE_VER(int x, int y, int h, int w, int hitX, int hitW, float position, float size,
                     char arrows);
void AFF_DEROULE_VER_(int x, int y, int h, int w, float position, float size, char arrows);
void INIT_DEROULE_VER();
// Horizontal twins: x, y, w long, h thick; hit zones widened in y.
void AFF_DEROULE_HOR(int x, int y, int w, int h, int hitY, int hitH, float position, float size,
                     char arrows);
void AFF_DEROULE_HOR_(int x, int y, int w, int h, float position, float size, char arrows);
void INIT_DEROULE_HOR();
// TESTER_DEROULE_VER / TESTER_DEROULE_HOR take the press.

void TESTER_DEROULE_VER();
void TESTER_DEROULE_HOR();
