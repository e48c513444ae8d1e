// Drawing primitives on the current zone (Cr_ptr): lines, pixels, bars, circles, rounded and
// gradient rectangles, framed windows, and raw pixel lines written straight into zone buffers.
#pragma once

#include <cstdint>

#include "ui/rectangle.h"

// ---- Line state ----

extern int EpaissLigne;     // line thickness
extern double dashes[2];    // dash pattern (on, off)

// ---- Lines and pixels (cairo on the current zone, X on the window) ----

void line(int x0, int y0, int x1, int y1);
void linefloat(double x0, double y0, double x1, double y1);
// Move the text cursor; lineto and linerel draw from the old position.
void moveto(int x, int y);
void lineto(int x, int y);
void linerel(int dx, int dy);
void LigneGrosse(int w);
void LignePointillee(int dash, int w);
// kind 0 dotted, 1 thick.
void setlinestyle(int kind, int dash, int w);
void setpixel(int x, int y);
void putpixel(int x, int y, uint32_t c);
void SetPixel(int x, int y);
// Fills the rectangle between two corners, both included, in CoulCar.
void bar(int x0, int y0, int x1, int y1);
void circle(int x, int y, int r);
void circlePlein(int x, int y, int r);

// ---- Raw pixels into a zone buffer (no cairo), clipped to the screen ----

void PixelScroll(int x, int y, uint32_t c, int zone);
// Vertical run, ends in either order.
void LineScrollVER(int x, int y0, int y1, uint32_t c, int zone);
// Gap-free line, drawn column by column; zone 0 draws an X line. Sets LigneScroll.
void Ligne_CAIRO(int x0, int y0, int x1, int y1, uint32_t c, int zone);
// Four Ligne_CAIRO edges in CoulCar on the current zone.
void ECR_rectangle(int x0, int y0, int x1, int y1);
// A segment of the chart's current write line.
void LineScroll(int y0, int y1, uint32_t c);

// ---- Rectangles ----

// Rounded rectangle: corner arcs of radius r, filled in fill, stroked 1 pixel in line.
void RECTANGLE_BORD_ROND(int x, int y, int l, int h, int r, uint32_t fill, uint32_t line);
// Per-corner radii (top-left, top-right, bottom-right, bottom-left), colours of the rectangle.
void RECTANGLE_BORD_ROND(const tRectangle& rect, int tl, int tr, int br, int bl);
// Outline only, in CouleurLigne.
void RECTANGLE_VIDE(const tRectangle& rect, int tl, int tr, int br, int bl);
// r = 0: flat raw fill in Couleur; otherwise a rounded rectangle. CoulCar = CouleurLigne after.
void AFF_RECTANGLE(const tRectangle& rect, int r);
void AFF_RECTANGLE(const tRectangle& rect);
// Outline on an almost invisible fill: rect.Couleur gets top byte 255.
void AFF_RECTANGLE_VIDE(tRectangle& rect, int r);
// Rounded path filled and stroked with a linear gradient from c0 to c1.
void RECTANGLE_DEGRADE(int x, int y, int l, int h, int r, uint32_t c0, uint32_t c1,
                       int horizontal);
void AFF_RECTANGLE_DEGRADE(const tRectangle& rect, int horizontal);
void AFF_RECTANGLE_DEGRADE(const tRectangle& rect, int horizontal, int tl, int tr, int br,
                           int bl);
// Horizontal lines from 50 % to 100 % of white.
void DegradeRect(int x0, int y0, int x1, int y1, uint32_t c);
void RectRayon(int x0, int y0, int x1, int y1, int r);
void RectRayonPlein(int x0, int y0, int x1, int y1, int r);
// 30 x 10 gradient at the text cursor between the graticule and chart colours.
void AFF_BORD_INTERNE();
void AFF_BORD_INTERNE0();

// ---- Framed windows ----

// Window with a title band of `lines` text lines (gradient from top to body).
void FENETRE_AVEC_BANDEAU(tRectangle& rect, int lines, uint32_t top, uint32_t body);
void FENETRE_AVEC_BANDEAU(tRectangle& rect, int lines);
void FENETRE_AVEC_BANDEAU(int lines);
// Rounded rectangle with a name tab across its top edge.
void FENETRE_AVEC_NOM(const tRectangle& rect, int r, const char* name);

// Fixed colours of the pop-up window look.
uint32_t COULEUR_HAUT_FENETRE_AVEC_BANDEAU();
uint32_t COULEUR_FOND_FENETRE_AVEC_BANDEAU();

// ---- Small helpers ----

bool VALID_FLOAT(float f);
bool VALID_FLOAT(double f);
void setmem(void* p, int n, int c);
// Empty operations kept for their callers.
void CHANGER_CURSEUR();
void SOURIS_OK();
void pieslice(int x, int y, int a0, int a1, int r);
int gety();
