// Drawing zones and screen composition: the X11 window, the ten full-screen cairo zones, copies
// and fills between zones, and the presentation of a rectangle of the composed image on the
// window (keeping a saved help or message box intact). Main loop thread only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "ui/rectangle.h"

struct _XDisplay;
struct _XImage;
struct _XGC;

// ---- Zones ----

enum tCairo_ : int {
  cCairo_0 = 0,                // the window itself
  cCairo_ZONE_GRAPHIQUE = 1,   // composed screen image (image_scroll), the only zone presented
  cCairo_ZONE_VECTEUR = 2,     // chart columns, soft-key menus, base menu bar
  cCairo_ZONE_FORME = 3,       // pop-up windows and forms
  cCairo_ZONE_CURSEUR = 4,     // measurement cursors
  cCairo_ZONE_TEXTE = 5,       // numeric text panel over the chart
  cCairo_ZONE_FENETRE = 6,     // math-measurement panel (RectMath)
  cCairo_ZONE_PNG = 7,         // background picture
  cCairo_ZONE_SAUVEGARDE = 8,  // area saved under a help or message box
  cCairo_ZONE_FFT = 9,         // spectrum plot
};
typedef tCairo_ tCairo;
constexpr int cNbZoneCairo = 10;

extern cairo_t* Cr_BASE[cNbZoneCairo];          // drawing context of each zone
extern cairo_surface_t* surface[cNbZoneCairo];  // cairo surface of each zone
extern uint32_t* ImageCairo[cNbZoneCairo];      // pixel buffer (zones 0 and 1: image_scroll)
extern _XImage* XImageCairo[cNbZoneCairo];      // X image over the same memory (null headless)
extern cairo_t* Cr_BASE_Base;                   // zone 0's context
extern int Cairo_Courant;                       // current zone
extern cairo_t** Cr_ptr;                        // context of the current zone

// ---- Turned columns of the vector zone ----

// The scrolling chart moves its columns by turning an origin instead of moving the pixels:
// inside R, pixel line j along the time axis (from R's left edge, or its top edge when Vertical)
// is stored at line (j + Origine) mod the rectangle's length. Only the chart's own column writes
// and its copy of R to zone 1 read the turned layout; every other access to zone 2 (FLUSH_ZONE,
// CR() on zone 2, cairo copies) first puts the pixels back in place.
struct tAnneauVecteur {
  tRectangle R;
  char Vertical;
  int Origine;  // 0: zone 2 is in place
};
extern tAnneauVecteur AnneauVecteur;
// Puts zone 2's pixels back in place (Origine 0).
void REDRESSER_ZONE_VECTEUR();
// Turns the columns of r in zone 2 by k toward the older end (to the left, or down when
// vertical) and clears the k newest lines (k + 1 when vertical, as the pixel shift did) to
// `fond`. r must lie inside the screen.
void TOURNER_ZONE_VECTEUR(const tRectangle& r, char vertical, int k, uint32_t fond);
// Stored place of screen column x (horizontal) or screen row y (vertical) of zone 2.
inline int COLONNE_VECTEUR(int x) {
  const tAnneauVecteur& a = AnneauVecteur;
  if (a.Origine == 0 || a.Vertical || x < a.R.X || x >= a.R.X + a.R.L) return x;
  return a.R.X + (x - a.R.X + a.Origine) % a.R.L;
}
inline int LIGNE_VECTEUR(int y) {
  const tAnneauVecteur& a = AnneauVecteur;
  if (a.Origine == 0 || !a.Vertical || y < a.R.Y || y >= a.R.Y + a.R.H) return y;
  return a.R.Y + (y - a.R.Y + a.Origine) % a.R.H;
}

extern cairo_t* Cr_BASE[cNbZoneCairo];
inline cairo_t* CR() {
  if (AnneauVecteur.Origine != 0 && Cr_ptr == &Cr_BASE[cCairo_ZONE_VECTEUR]) REDRESSER_ZONE_VECTEUR();
  return *Cr_ptr;
}
// The current zone's context for drawing that stays inside the rectangle (x, y, l, h), in the
// context's user space: zone 2's turned columns are put back in place only when the rectangle
// reaches them (the status line and the keys drawn while the chart scrolls leave them turned).
cairo_t* CR_DANS(double x, double y, double l, double h);

extern cairo_format_t format;   // CAIRO_FORMAT_ARGB32
extern int Stride;              // row stride of every zone buffer, bytes
extern long LongTabScroll;      // bytes of one zone buffer
extern int SizePixel;           // 4
extern uint32_t* image_scroll;  // zone 1 buffer (composed image)
extern uint32_t* vecteur_scroll;  // zone 2 buffer (chart columns)
extern _XImage* XImageScrolling;  // X image over image_scroll
// Graticule line tables of FenetreXMax bytes, filled by the graticule code.
extern unsigned char* ReticuleExtremite;
extern unsigned char* ReticuleLigne;
extern unsigned char* ReticuleLigne_PixH;
extern unsigned char* ReticuleLigne_PixH_PixV;
extern unsigned char* ReticuleLigneLogarithme;
extern unsigned char* TableauReticuleLCD;

// ---- Screen geometry ----

extern short FenetreXMax, FenetreYMax;  // zone size
extern short MaxEcranX, MaxEcranY;      // usable screen (= zone size)
extern short HautTouche;                // height of the status band and soft-key origin
extern short InterTouche;               // gap between soft keys
extern short FinStatusY;                // = HautTouche
extern short cDebToucheMenu;            // left edge of the soft-key column = MaxEcranX - 220
extern short ZoneGrisMenu;              // shading depth of menu gradients (10)

// Screen size chosen from the screen type, the sibling-model flag and the processor family.
struct tTailleEcran {
  short L, H;
  short HautTouche, InterTouche;
  const char* FondEcran;  // wallpaper stem to use instead of the record's, or nullptr
};
tTailleEcran CALCUL_TAILLE_ECRAN(int typeEcr, int appareil, int typeMicro);
// Applies CALCUL_TAILLE_ECRAN to the globals (steps 1-3 and 6 of INIT_ECRAN, no X call).
void INIT_GEOMETRIE_ECRAN();

// ---- Shared rectangles and flags ----

extern tRectangle FenetreTotal;   // whole screen
extern tRectangle FenetreVisu;    // whole screen at start-up
extern tRectangle FenetreScroll;  // chart area
extern tRectangle FenetreGlobal;  // the open pop-up or form
extern tRectangle RectAide;       // area saved under a help or message box
extern tRectangle RectMath;       // math-measurement panel
extern char FenetreInterne;             // 1 while an area is saved in zone 8
extern char ValiditeFenetreGlobal;      // a form is open over the chart
extern float TransparenceFormeInterne;  // alpha of that form (1.0 by default)
extern char Emulation;                  // 1: each primitive flushes the X output
extern char AntiAlias;                  // 0: no antialiasing on new zones
extern double BDT_Curseur;
extern int NbAttenteX11;

// ---- X11 ----

extern _XDisplay* DisplayX11;    // null when headless
extern unsigned long FenetreX11; // the window "VKR7395"
extern int EcranX11;             // default screen
extern _XGC* gcourant;           // default graphics context
extern int minkc, maxkc, nbrekc; // keycode range
extern int nplanes;              // screen depth

// Opens $DISPLAY and builds the window, the zones and the fonts. Exits with status 1 and a
// message when the display cannot be opened or is not 24-bit TrueColor. With fondDiffere the
// background picture is not painted into its zone yet: PEINDRE_FOND_PNG_A_COTE does it later.
void INIT_ECRAN(bool fondDiffere = false);
// Builds the same zones without X: zone 0 is an image standing for the window and every put
// goes to the recording presenter. Frees a previous set-up first.
void INIT_ECRAN_SANS_X();
// Frees the zones, buffers and the X connection (tests; the recorder never frees them).
void LIBERER_ECRAN();
void INIT_CAIRO(bool fondDiffere = false);
// The start-up paints the background picture into its zone on a side thread while the
// initialisation runs: the start page does not show that zone. Nothing else may use the zone
// or the picture until ATTENDRE_FOND_PNG (main thread) has joined it; LIBERER_ECRAN joins too.
void PEINDRE_FOND_PNG_A_COTE();
void ATTENDRE_FOND_PNG();
void INIT_CR_ZONE(int zone);
void INIT_DEM_SCROLL();
// Makes a zone current (font "Sans", line width 1, text with background).
void CHANGE_CAIRO(int zone);
// Reads and discards pending X events; a discarded button release still ends the press.
void ATTENTE_X11();

// ---- Putting pixels on the window (one seam) ----

// Every put on the window goes through Presentateur: the X one uses XPutImage of the zone's X
// image; the headless one copies into ImageFenetre and records the rectangle.
struct tPresentateur {
  void (*Put)(int zone, int srcX, int srcY, int dstX, int dstY, int L, int H);
  void (*Flush)();
};
extern tPresentateur Presentateur;
// The periodic chart pass's puts (set while it puts) do not wait for the server: the put asks for
// its completion event and the pass goes on. ATTENDRE_PUTS_X11 waits for a put still out: before the
// zones are drawn on again (the next chart pass, the loop's next pass) and before a status write,
// so what a reader of the status finds on the screen is what was put.
extern bool PutsSansAttente;
void ATTENDRE_PUTS_X11();
// True for a put's completion event: it only ends the wait above and is no input.
bool FIN_PUT_X11(int typeEvenement);
struct tPutEnregistre {
  int Zone, SrcX, SrcY, DstX, DstY, L, H;
};
// Headless window image (width MaxEcranX + 200 x EmulPapier) and the puts recorded so far.
extern uint32_t* ImageFenetre;
extern int LargeurFenetre, HauteurFenetre;
std::vector<tPutEnregistre>& PutsEnregistres();

// XPutImage of zone 1 (XImageScrolling) on the window, clipped to the screen.
void XPUT(int srcX, int srcY, int dstX, int dstY, int L, int H);
// XPUT of the rectangle at the same place, without overlays.
void AFF_ZONE_LCD(const tRectangle& rect);

// ---- Copies and fills ----

// Memory copy of a rectangle between zone buffers; to = 0 puts zone from on the window. The
// rectangle is normalised to the screen and written back.
void COPY_ZONE_GRAPHIQUE(tRectangle& rect, int from, int to);
void COPY_ZONE_GRAPHIQUE(const tRectangle& rect, int from, int to);
// cairo composition of zone from onto zone to inside the rectangle.
void COPY_ZONE_CAIRO(const tRectangle& rect, int from, int to);
void COPY_ZONE_CAIRO_TRANSPARENCE(const tRectangle& rect, int from, int to, float alpha);
// Copies only the pixels whose word is not 0.
void COPY_ZONE_PAR_PIXEL(const tRectangle& rect, int from, int to);
// COPY_ZONE_GRAPHIQUE(FenetreScroll, 2, 1).
void COPY_ZONE_VECTEUR();
// The composed image's pixels (zone 1) inside a rectangle already inside the screen, read into a
// buffer and written back from it (dirtied for the next put).
void LIRE_IMAGE_ZONE(const tRectangle& rect, std::vector<uint32_t>* pixels);
void ECRIRE_IMAGE_ZONE(const tRectangle& rect, const std::vector<uint32_t>& pixels);
// Fills a rectangle: zone 0 through bar on the current zone; others raw, clipped to the screen.
void PEINDRE_ZONE_ECRAN(const tRectangle& rect, int zone, uint32_t colour);
void PEINDRE_ZONE_ECRAN_SANS_TRANSPARENCE(const tRectangle& rect, int zone, uint32_t colour);

// Raw access helpers: the surface owning a zone's buffer (zone 0 -> zone 1's), flushed before
// raw reads and marked dirty after raw writes.
cairo_surface_t* SURFACE_BUFFER(int zone);
void FLUSH_ZONE(int zone);
// Flushes cairo's pending drawing of a zone without putting turned columns back in place (the
// chart's own column writes).
void FLUSH_SURFACE(int zone);
void DIRTY_ZONE(int zone, int x, int y, int l, int h);

// ---- Presentation ----

// Lays the overlays on zone 1 and puts the rectangle on the window, around RectAide when an
// area is saved. H = 0 does nothing.
void AFFICH_IMAGE_ZONE(int X, int Y, int L, int H);
void AFFICH_IMAGE_ZONE(const tRectangle* rect);
// Presents FenetreScroll.
void REAFFICH_FENETRE_SCROLL();
// Clears the chart in zones 1 and 2.
void RESET_VECTEUR_ECRAN();
// Blends zone 3 onto zone 1 inside FenetreGlobal when a form is open.
void ECR_FORM_INTERNE();
// Puts the open pop-up (FenetreGlobal grown by 2) from zone 3 on the window.
void AFFICHER_FENETRE_BANDEAU();
// Centres FenetreGlobal in the working area.
void CENTRE_FENETRE();
