// PNG files: the only place that hands a path to cairo's PNG file functions. Paths are system
// paths ("/root/vkr7395/png/x.png") and go under the root like every other file.
#pragma once
#include <cairo.h>

// Loads a PNG file into a new image surface; nullptr when the file is missing or unreadable.
cairo_surface_t* PngLoad(const char* path);
// Writes a surface as PNG; the cairo status (CAIRO_STATUS_SUCCESS = written).
cairo_status_t PngWrite(cairo_surface_t* surface, const char* path);
