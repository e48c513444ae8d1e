// Drawing primitives on the current zone: lines, pixels, bars, circles, rounded and gradient
// rectangles, framed windows, and raw pixel lines into zone buffers. Main loop thread.
//
// Raw writers clip to [0, MaxEcranX) x [0, MaxEcranY) before touching a buffer and mark the
// zone's surface dirty afterwards, so cairo and raw access can share the buffers.
#include "display/scroll.h"
#include "ui/primitives.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/varconf.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/verif_texte.h"
#include "ui/zones.h"

int EpaissLigne = 1;
double dashes[2] = {4, 4};

namespace {

// True when the current zone is the X window itself (Xlib paths).
bool SurFenetreX() { return DisplayX11 && Cairo_Courant == cCairo_0; }

void Flush() {
  if (Emulation && DisplayX11) XFlush(DisplayX11);
}

bool DansEcran(int x, int y) { return x >= 0 && y >= 0 && x < MaxEcranX && y < MaxEcranY; }

uint32_t* Buffer(int zone) {
  if (zone < 0 || zone >= cNbZoneCairo) return nullptr;
  return ImageCairo[zone];
}

int Mots() { return Stride / 4; }

// Path of four corner arcs with their own radii.
void CheminRond(cairo_t* cr, double x, double y, double l, double h, double tl, double tr,
                double br, double bl) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + l - tr, y + tr, tr, -M_PI / 2, 0);
  cairo_arc(cr, x + l - br, y + h - br, br, 0, M_PI / 2);
  cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
  cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Source(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgba(cr, REC_COUL_RED(c), REC_COUL_GREEN(c), REC_COUL_BLUE(c),
                        REC_COUL_TRANS(c));
}

}  // namespace

// Through cairo on every zone, the window too: dashes and transparency hold there as well.
void line(int x0, int y0, int x1, int y1) { linefloat(x0, y0, x1, y1); }

void linefloat(double x0, double y0, double x1, double y1) {
  cairo_t* cr = CR();
  SET_COULEUR(CoulCar);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  Flush();
}

void moveto(int x, int y) {
  CurseurX = static_cast<short>(x);
  CurseurY = static_cast<short>(y);
}

void lineto(int x, int y) {
  line(CurseurX, CurseurY, x, y);
  moveto(x, y);
}

void linerel(int dx, int dy) { lineto(CurseurX + dx, CurseurY + dy); }

void LigneGrosse(int w) {
  EpaissLigne = w;
  if (SurFenetreX()) XSetLineAttributes(DisplayX11, gcourant, w, LineSolid, CapRound, JoinRound);
  cairo_set_line_width(*Cr_ptr, w);   // line state: no pixel is touched
  cairo_set_line_cap(*Cr_ptr, CAIRO_LINE_CAP_ROUND);
  cairo_set_dash(*Cr_ptr, nullptr, 0, 0);
}

void LignePointillee(int dash, int w) {
  EpaissLigne = w;
  dashes[0] = dashes[1] = dash;
  cairo_set_line_width(*Cr_ptr, w);
  cairo_set_dash(*Cr_ptr, dashes, 2, 0);
}

void setlinestyle(int kind, int dash, int w) {
  if (kind == 0) LignePointillee(dash, w);
  else LigneGrosse(w);
}

void setpixel(int x, int y) {
  if (OnEstEnCairo || !DisplayX11) {
    cairo_t* cr = CR();
    SET_COULEUR(CoulCar);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 1, y);
    cairo_stroke(cr);
  } else {
    SetPixel(x, y);
  }
}

void putpixel(int x, int y, uint32_t c) {
  CoulCar = c;
  setpixel(x, y);
}

void SetPixel(int x, int y) {
  if (!DisplayX11) return;
  TESTCOLOR();
  XDrawPoint(DisplayX11, FenetreX11, gcourant, x, y);
}

void bar(int x0, int y0, int x1, int y1) {
  int xa = std::min(x0, x1), xb = std::max(x0, x1);
  int ya = std::min(y0, y1), yb = std::max(y0, y1);
  if (SurFenetreX()) {
    cairo_surface_flush(surface[cCairo_0]);
    TESTCOLOR();
    XFillRectangle(DisplayX11, FenetreX11, gcourant, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    Flush();
    return;
  }
  cairo_t* cr = CR();
  SET_COULEUR(CoulCar);
  cairo_rectangle(cr, xa, ya, xb - xa + 1, yb - ya + 1);
  cairo_fill(cr);
  if ((CoulCar >> 24) == 0) VERIF_BOITE('F', xa, ya, xb - xa + 1, yb - ya + 1);
  Flush();
}

namespace {

// A circle outlined or filled, by X11 on the window or by cairo on a surface.
void Cercle(int x, int y, int r, bool plein) {
  if (SurFenetreX() && !OnEstEnCairo) {
    TESTCOLOR();
    if (plein)
      XFillArc(DisplayX11, FenetreX11, gcourant, x - r, y - r, 2 * r, 2 * r, 0, 360 * 64);
    else
      XDrawArc(DisplayX11, FenetreX11, gcourant, x - r, y - r, 2 * r, 2 * r, 0, 360 * 64);
    return;
  }
  cairo_t* cr = CR();
  SET_COULEUR(CoulCar);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  if (plein)
    cairo_fill(cr);
  else
    cairo_stroke(cr);
  Flush();
}

}  // namespace

void circle(int x, int y, int r) { Cercle(x, y, r, false); }

void circlePlein(int x, int y, int r) { Cercle(x, y, r, true); }

// ---- Raw pixels ----

void PixelScroll(int x, int y, uint32_t c, int zone) {
  uint32_t* b = Buffer(zone);
  if (!b || !DansEcran(x, y)) return;
  FLUSH_ZONE(zone);
  b[static_cast<long>(y) * Mots() + x] = c;
  DIRTY_ZONE(zone, x, y, 1, 1);
}

void LineScrollVER(int x, int y0, int y1, uint32_t c, int zone) {
  uint32_t* b = Buffer(zone);
  if (!b || x < 0 || x >= MaxEcranX) return;
  if (y0 > y1) std::swap(y0, y1);
  y0 = std::max(y0, 0);
  y1 = std::min(y1, MaxEcranY - 1);
  if (y0 > y1) return;
  FLUSH_ZONE(zone);
  for (int y = y0; y <= y1; y++) b[static_cast<long>(y) * Mots() + x] = c;
  DIRTY_ZONE(zone, x, y0, 1, y1 - y0 + 1);
}

void Ligne_CAIRO(int x0, int y0, int x1, int y1, uint32_t c, int zone) {
  if (zone == cCairo_0 && DisplayX11) {
    uint32_t sav = CoulCar;
    CoulCar = c;
    TESTCOLOR();
    cairo_surface_flush(surface[cCairo_0]);
    XDrawLine(DisplayX11, FenetreX11, gcourant, x0, y0, x1, y1);
    CoulCar = sav;
    LigneScroll = FenetreScroll.L - std::max(x0, x1);
    return;
  }
  // Both ends inside the buffer.
  auto clampX = [](int v) { return std::clamp(v, 0, std::max(MaxEcranX - 1, 0)); };
  auto clampY = [](int v) { return std::clamp(v, 0, std::max(MaxEcranY - 1, 0)); };
  x0 = clampX(x0);
  x1 = clampX(x1);
  y0 = clampY(y0);
  y1 = clampY(y1);
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (x0 == x1) {
    LineScrollVER(x0, y0, y1, c, zone);
  } else {
    const double pente = static_cast<double>(y1 - y0) / (x1 - x0);
    int prev = y0;
    for (int x = x0; x <= x1; x++) {
      int y = y0 + static_cast<int>(std::lround((x - x0) * pente));
      LineScrollVER(x, prev, y, c, zone);
      prev = y;
    }
  }
  LigneScroll = FenetreScroll.L - x1;
}

void ECR_rectangle(int x0, int y0, int x1, int y1) {
  Ligne_CAIRO(x0, y0, x1, y0, CoulCar, Cairo_Courant);
  Ligne_CAIRO(x1, y0, x1, y1, CoulCar, Cairo_Courant);
  Ligne_CAIRO(x1, y1, x0, y1, CoulCar, Cairo_Courant);
  Ligne_CAIRO(x0, y1, x0, y0, CoulCar, Cairo_Courant);
}

void LineScroll(int y0, int y1, uint32_t c) {
  const int zone = DefilementReticule == 1 ? cCairo_ZONE_GRAPHIQUE : cCairo_ZONE_VECTEUR;
  y1 = std::min(y1, static_cast<int>(HauteurGraphTot));
  if (VerticScroll == 1) {
    const int y = FenetreScroll.Y + LigneScroll;
    if (y < 0 || y >= MaxEcranY) return;
    uint32_t* b = Buffer(zone);
    if (!b) return;
    int a = std::max(std::min(y0, y1), 0), z = std::min(std::max(y0, y1), MaxEcranX - 1);
    if (a > z) return;
    FLUSH_ZONE(zone);
    for (int x = a; x <= z; x++) b[static_cast<long>(y) * Mots() + x] = c;
    DIRTY_ZONE(zone, a, y, z - a + 1, 1);
  } else {
    const int x = std::max(FenetreScroll.X + FenetreScroll.L - 1 - LigneScroll, 0);
    LineScrollVER(x, y0, y1, c, zone);
  }
}

// ---- Rectangles ----

void RECTANGLE_BORD_ROND(int x, int y, int l, int h, int r, uint32_t fill, uint32_t lineColour) {
  cairo_t* cr = CR();
  CheminRond(cr, x, y, l, h, r, r, r, r);
  Source(cr, fill);
  cairo_fill_preserve(cr);
  if ((fill >> 24) == 0) VERIF_BOITE('F', x, y, l, h);
  Source(cr, lineColour);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Flush();
}

void RECTANGLE_BORD_ROND(const tRectangle& rect, int tl, int tr, int br, int bl) {
  cairo_t* cr = CR();
  CheminRond(cr, rect.X, rect.Y, rect.L, rect.H, tl, tr, br, bl);
  Source(cr, rect.Couleur);
  cairo_fill_preserve(cr);
  if ((rect.Couleur >> 24) == 0) VERIF_BOITE('F', rect.X, rect.Y, rect.L, rect.H);
  Source(cr, rect.CouleurLigne);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Flush();
}

void RECTANGLE_VIDE(const tRectangle& rect, int tl, int tr, int br, int bl) {
  cairo_t* cr = CR();
  CheminRond(cr, rect.X, rect.Y, rect.L, rect.H, tl, tr, br, bl);
  Source(cr, rect.CouleurLigne);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Flush();
}

void AFF_RECTANGLE(const tRectangle& rect, int r) {
  if (r == 0) {
    PEINDRE_ZONE_ECRAN(rect, Cairo_Courant, rect.Couleur);
  } else {
    moveto(rect.X, rect.Y);
    RECTANGLE_BORD_ROND(rect.X, rect.Y, rect.L, rect.H, r, rect.Couleur, rect.CouleurLigne);
  }
  CoulCar = rect.CouleurLigne;
}

void AFF_RECTANGLE(const tRectangle& rect) { AFF_RECTANGLE(rect, rect.Rondeur); }

void AFF_RECTANGLE_VIDE(tRectangle& rect, int r) {
  rect.Couleur = CHANGER_TRANS(rect.Couleur, 255);
  AFF_RECTANGLE(rect, r);
}

void RECTANGLE_DEGRADE(int x, int y, int l, int h, int r, uint32_t c0, uint32_t c1,
                       int horizontal) {
  cairo_t* cr = CR();
  cairo_pattern_t* p = horizontal == 1 ? cairo_pattern_create_linear(x, y, x + l, y)
                                       : cairo_pattern_create_linear(x, y, x, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, REC_COUL_RED(c0), REC_COUL_GREEN(c0),
                                    REC_COUL_BLUE(c0), REC_COUL_TRANS(c0));
  cairo_pattern_add_color_stop_rgba(p, 1, REC_COUL_RED(c1), REC_COUL_GREEN(c1),
                                    REC_COUL_BLUE(c1), REC_COUL_TRANS(c1));
  CheminRond(cr, x, y, l, h, r, r, r, r);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // Opaque at both ends, the shade covers what was under it (a window's band over a page's text).
  if ((c0 >> 24) == 0 && (c1 >> 24) == 0) VERIF_BOITE('F', x, y, l, h);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  Flush();
}

void AFF_RECTANGLE_DEGRADE(const tRectangle& rect, int horizontal) {
  RECTANGLE_DEGRADE(rect.X, rect.Y, rect.L, rect.H, rect.Rondeur, rect.Couleur,
                    rect.CouleurLigne, horizontal);
}

void AFF_RECTANGLE_DEGRADE(const tRectangle& rect, int horizontal, int tl, int tr, int br,
                           int bl) {
  cairo_t* cr = CR();
  const uint32_t c0 = rect.Couleur, c1 = rect.CouleurLigne;
  cairo_pattern_t* p =
      horizontal == 1 ? cairo_pattern_create_linear(rect.X, rect.Y, rect.X + rect.L, rect.Y)
                      : cairo_pattern_create_linear(rect.X, rect.Y, rect.X, rect.Y + rect.H);
  cairo_pattern_add_color_stop_rgba(p, 0, REC_COUL_RED(c0), REC_COUL_GREEN(c0),
                                    REC_COUL_BLUE(c0), REC_COUL_TRANS(c0));
  cairo_pattern_add_color_stop_rgba(p, 1, REC_COUL_RED(c1), REC_COUL_GREEN(c1),
                                    REC_COUL_BLUE(c1), REC_COUL_TRANS(c1));
  CheminRond(cr, rect.X, rect.Y, rect.L, rect.H, tl, tr, br, bl);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  if ((c0 >> 24) == 0 && (c1 >> 24) == 0) VERIF_BOITE('F', rect.X, rect.Y, rect.L, rect.H);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  Flush();
}

void DegradeRect(int x0, int y0, int x1, int y1, uint32_t) {
  const int n = y1 - y0;
  if (n <= 0) return;
  const uint32_t sav = CoulCar;
  for (int i = 0; i < n; i++) {
    DegradeCouleur(500 + 500 * i / n);
    line(x0, y0 + i, x1, y0 + i);
  }
  CoulCar = sav;
}

void RectRayon(int x0, int y0, int x1, int y1, int r) {
  for (int k = 0; k < 2; k++) {
    const int a = x0 + k, b = y0 + k, c = x1 - k, d = y1 - k;
    line(a + r, b, c - r, b);
    line(a + r, d, c - r, d);
    line(a, b + r, a, d - r);
    line(c, b + r, c, d - r);
    if (SurFenetreX()) {
      XDrawArc(DisplayX11, FenetreX11, gcourant, a, b, 2 * r, 2 * r, 90 * 64, 90 * 64);
      XDrawArc(DisplayX11, FenetreX11, gcourant, c - 2 * r, b, 2 * r, 2 * r, 0, 90 * 64);
      XDrawArc(DisplayX11, FenetreX11, gcourant, c - 2 * r, d - 2 * r, 2 * r, 2 * r, 270 * 64,
               90 * 64);
      XDrawArc(DisplayX11, FenetreX11, gcourant, a, d - 2 * r, 2 * r, 2 * r, 180 * 64, 90 * 64);
    } else {
      cairo_t* cr = CR();
      SET_COULEUR(CoulCar);
      cairo_new_sub_path(cr);
      cairo_arc(cr, a + r, b + r, r, M_PI, 3 * M_PI / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, c - r, b + r, r, -M_PI / 2, 0);
      cairo_new_sub_path(cr);
      cairo_arc(cr, c - r, d - r, r, 0, M_PI / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, a + r, d - r, r, M_PI / 2, M_PI);
      cairo_stroke(cr);
    }
  }
  Flush();
}

void RectRayonPlein(int x0, int y0, int x1, int y1, int r) {
  DegradeRect(x0, y0, x1, y1, CoulCar);
  for (int k = 0; k < r; k++) {
    DegradeCouleur(500 + (r > 0 ? 500 * k / r : 0));
    RectRayon(x0 + k, y0 + k, x1 - k, y1 - k, r - k);
  }
}

namespace {

// Gradient 30 x 10 at the text cursor between the graticule colour (opaque) and the chart
// background (transparent). Channel bytes are given to cairo as they are (saturated look).
void BordInterne(bool haut) {
  cairo_t* cr = CR();
  const uint32_t g = static_cast<uint32_t>(Config.CoulReticule);
  const uint32_t f = static_cast<uint32_t>(Config.CoulFondLCD);
  cairo_pattern_t* p = cairo_pattern_create_linear(CurseurX, CurseurY, CurseurX, CurseurY + 10);
  const double s0 = haut ? 0 : 1, s1 = haut ? 1 : 0;
  cairo_pattern_add_color_stop_rgba(p, s0, (g >> 16) & 0xFF, (g >> 8) & 0xFF, g & 0xFF, 1);
  cairo_pattern_add_color_stop_rgba(p, s1, (f >> 16) & 0xFF, (f >> 8) & 0xFF, f & 0xFF, 0);
  cairo_rectangle(cr, CurseurX, CurseurY, 30, 10);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Flush();
}

}  // namespace

void AFF_BORD_INTERNE() { BordInterne(true); }
void AFF_BORD_INTERNE0() { BordInterne(false); }

// ---- Framed windows ----

uint32_t COULEUR_HAUT_FENETRE_AVEC_BANDEAU() { return DEFINI_COULEUR_RGB(120, 120, 255, 0); }
uint32_t COULEUR_FOND_FENETRE_AVEC_BANDEAU() { return DEFINI_COULEUR_RGB(200, 200, 200, 0); }

void FENETRE_AVEC_BANDEAU(tRectangle& rect, int lines, uint32_t top, uint32_t body) {
  if (rect.X < 2) rect.X = 2;
  if (rect.Y < 2) rect.Y = 2;
  if (rect.X + rect.L >= MaxEcranX - 1) rect.L = static_cast<short>(MaxEcranX - 2 - rect.X);
  if (rect.Y + rect.H >= MaxEcranY - 1) rect.H = static_cast<short>(MaxEcranY - 2 - rect.Y);
  const int band = lines * HauteurCarac;
  tRectangle corps = rect;
  corps.Y = static_cast<short>(rect.Y + band);
  corps.H = static_cast<short>(rect.H - band);
  corps.Couleur = body;
  corps.CouleurLigne = CHANGER_TRANS(body, 0xFA);
  RECTANGLE_BORD_ROND(corps, 1, 1, 10, 10);
  tRectangle bandeau = rect;
  bandeau.H = static_cast<short>(band + 2);
  bandeau.Couleur = top;
  bandeau.CouleurLigne = body;
  AFF_RECTANGLE_DEGRADE(bandeau, 0, 10, 10, 1, 1);
  RECTANGLE_VIDE(rect, 10, 10, 10, 10);
}

void FENETRE_AVEC_BANDEAU(tRectangle& rect, int lines) {
  FENETRE_AVEC_BANDEAU(rect, lines, COULEUR_HAUT_FENETRE_AVEC_BANDEAU(),
                       COULEUR_FOND_FENETRE_AVEC_BANDEAU());
}

void FENETRE_AVEC_BANDEAU(int lines) { FENETRE_AVEC_BANDEAU(FenetreGlobal, lines); }

void FENETRE_AVEC_NOM(const tRectangle& rect, int r, const char* name) {
  RECTANGLE_BORD_ROND(rect.X, rect.Y, rect.L, rect.H, r, rect.Couleur, rect.CouleurLigne);
  tRectangle onglet = rect;
  onglet.X = static_cast<short>(rect.X + HauteurCarac);
  onglet.Y = static_cast<short>(rect.Y - HauteurCarac / 2);
  onglet.L = static_cast<short>(LongMessX(name) + 2 * HauteurCarac);
  onglet.H = HauteurCarac;
  RECTANGLE_BORD_ROND(onglet.X, onglet.Y, onglet.L, onglet.H, r > onglet.H / 2 ? onglet.H / 2 : r,
                      onglet.Couleur, onglet.CouleurLigne);
  const char sav = TexteSansFond;
  TexteSansFond = 1;
  CoulCar = rect.CouleurLigne;
  moveto(onglet.X + HauteurCarac, onglet.Y);
  ECR_TEXTE(name);
  TexteSansFond = sav;
}

// ---- Small helpers ----

bool VALID_FLOAT(float f) { return std::isfinite(f); }
bool VALID_FLOAT(double f) { return std::isfinite(f); }
void setmem(void* p, int n, int c) {
  if (p && n > 0) memset(p, c, static_cast<size_t>(n));
}
void CHANGER_CURSEUR() {}
void SOURIS_OK() {}
void pieslice(int, int, int, int, int) {}
int gety() { return 0; }
