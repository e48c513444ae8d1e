// Printer picture: a screen rectangle of a drawing zone written to "/root/PNG.png". The picture
// has a buffer of its own, so a capture never touches the area saved under a notice box. A zone's
// rectangle can also be painted into the print drawing context crScript. Main thread.
#include <cairo.h>

#include "paper/services.h"
#include "platform/png.h"
#include "ui/zones.h"

void CREATION_FICHIER_PRINTER_RECT(tRectangle r, tCairo_ zone) {
  if (r.L <= 0 || r.H <= 0 || zone < 0 || zone >= cNbZoneCairo || !surface[zone]) {
    CImprimante = CAIRO_STATUS_INVALID_SIZE;
    return;
  }
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.L, r.H);
  cairo_t* cr = cairo_create(image);
  cairo_surface_flush(surface[zone]);
  cairo_set_source_surface(cr, surface[zone], -r.X, -r.Y);
  cairo_rectangle(cr, 0, 0, r.L, r.H);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, 1.0);
  cairo_destroy(cr);
  cairo_surface_flush(image);
  CImprimante = PngWrite(image, "/root/PNG.png");
  cairo_surface_destroy(image);
}

cairo_t* crScript = nullptr;

void COPY_ZONE_POST(tRectangle r, tCairo_ zone) {
  if (crScript == nullptr || r.L <= 0 || r.H <= 0 || zone < 0 || zone >= cNbZoneCairo || !surface[zone]) return;
  cairo_surface_flush(surface[zone]);
  cairo_save(crScript);
  cairo_rectangle(crScript, r.X, r.Y, r.L, r.H);
  cairo_set_source_surface(crScript, surface[zone], 0, 0);
  cairo_clip(crScript);
  cairo_paint_with_alpha(crScript, 1.0);
  cairo_restore(crScript);
}
