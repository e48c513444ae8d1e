// PNG file wrappers over cairo, with the root mapping of platform/root.h.
#include "platform/png.h"

#include <string>

#include "platform/root.h"

cairo_surface_t* PngLoad(const char* path) {
  if (!path || !*path) return nullptr;
  std::string host = HostPath(path);
  cairo_surface_t* s = cairo_image_surface_create_from_png(host.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

cairo_status_t PngWrite(cairo_surface_t* surface, const char* path) {
  if (!surface || !path || !*path) return CAIRO_STATUS_NULL_POINTER;
  std::string host = HostPath(path);
  return cairo_surface_write_to_png(surface, host.c_str());
}
