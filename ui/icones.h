// Icons and pictures: PNG files loaded on first use into cairo surfaces and painted on the
// current zone, and the graticule picture of the chart. Main loop thread.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "ui/rectangle.h"

// A picture: surface (null until loaded), size (L = 0: not loaded or missing), file stem.
struct tPNG {
  cairo_surface_t* ximage;
  short L, H;
  const char* NomFichier;
};

#define ICONE(record, stem) extern tPNG record;
#include "ui/icones_liste.h"
#undef ICONE

// Graticule picture of the chart (path from ConfBase, not an icon stem).
extern tPNG PNGReticulePNG;
// Every icon record (for checks over the whole set).
extern tPNG* const TabIcones[];
extern const int NbIcones;

// Alpha used when painting pictures.
extern double AlphaPaint;

// "/root/vkr7395/" + FolderPNG + stem + ".png" into out.
void CHEMIN_ICONE(const tPNG* icon, char* out, unsigned size);
// Loads the icon file when L is 0 and the file exists.
void CHARGER_ICONE(tPNG* icon);
// Loads the icon file when no surface exists yet.
void INIT_PNG(tPNG* icon);
// Loads a picture file when no surface exists yet; a load error or a picture of 2 x 2 pixels or
// less leaves the record empty.
void INIT_FICHIER_PNG(tPNG* icon, const char* path);
void DETRUIRE_PNG(tPNG* icon);
void EFFACER_ICONE(tPNG* icon);
// Empties every record (the zones are being rebuilt).
void EFFACER_TOUTES_LES_ICONES();

// Paints the icon at (x, y), clipped to its own size, with alpha AlphaPaint.
void AFFICH_ICONE(uint32_t colour, tPNG* icon, int x, int y);
// At the text cursor; with an alpha (1.0 restored after).
void APPEL_ICONE(uint32_t colour, tPNG* icon);
void APPEL_ICONE(uint32_t colour, tPNG* icon, double alpha);
// At the text cursor, then CurseurX += L.
void ECR_PNG(tPNG* icon);
// Fills (CurseurX, CurseurY, l, h) in colour and paints the icon centred in it (at the corner
// when it is larger).
void CENTRE_APPEL_ICONE(uint32_t colour, tPNG* icon, int l, int h);
void CENTRE_PNG(const tRectangle& rect, tPNG* icon);
// At the text cursor: zoom 1 scales to l x h, zoom 0 keeps the picture's size; clipped.
void AFF_PNG_ZOOM(tPNG* icon, int l, int h, int zoom);
void AFF_PNG(tPNG* icon);
void AFF_PNG(tPNG* icon, double alpha);
// A flat rectangle of the icon's size in colour (radius 1), then the icon.
void AFF_PNG(tPNG* icon, uint32_t colour);
// At the rectangle's corner, clipped to it.
void AFF_PNG_ZONE(tPNG* icon, const tRectangle& rect);
// Scaled to the whole screen at (0, 0) on the current zone.
void AFF_PNG_ECRAN(tPNG* icon);
// The same in the given context, for a thread that must not touch the current zone: the icon is
// loaded already, and nothing else uses it or the context meanwhile.
void AFF_PNG_ECRAN_DANS(tPNG* icon, cairo_t* cr);

// Reloads the graticule picture from ConfBase when ReticulePNG is on.
void CHARGER_RETICULE_XY();
// Paints the chart area in the chart background and the graticule picture over it.
void CHARGER_RETICULE_PNG(int zone);
