// Screen reads through XGetImage of the root window: pixels decoded with the visual's colour
// masks, regions written as PNG with cairo.
#include "xharness/xcapture.h"

#include <X11/Xutil.h>
#include <cairo.h>
#include <errno.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "xharness/xinput.h"

namespace xh {
namespace {

// One colour channel of a pixel scaled to 0..255.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  unsigned long m = mask >> shift;
  int bits = 0;
  while ((m >> bits) & 1) ++bits;
  unsigned long v = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<uint32_t>(v >> (bits - 8));
  unsigned long max = (1UL << bits) - 1;
  return static_cast<uint32_t>((v * 255 + max / 2) / max);
}

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// mkdir -p of the folder holding path.
void MakeParents(const char* path) {
  std::string dir(path);
  size_t slash = dir.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  dir.resize(slash);
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      std::string part = dir.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return;
    }
  }
}

}  // namespace

int ScreenWidth(Display* dpy) { return DisplayWidth(dpy, DefaultScreen(dpy)); }
int ScreenHeight(Display* dpy) { return DisplayHeight(dpy, DefaultScreen(dpy)); }

bool ReadRegion(Display* dpy, int x, int y, int w, int h, std::vector<uint32_t>* rgb) {
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > ScreenWidth(dpy) || y + h > ScreenHeight(dpy))
    return false;
  TakeXError();
  Window root = DefaultRootWindow(dpy);
  XImage* img = XGetImage(dpy, root, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                          AllPlanes, ZPixmap);
  XSync(dpy, False);
  if (!img || TakeXError() != 0) {
    if (img) XDestroyImage(img);
    return false;
  }
  Visual* vis = DefaultVisual(dpy, DefaultScreen(dpy));
  unsigned long rm = img->red_mask ? img->red_mask : vis->red_mask;
  unsigned long gm = img->green_mask ? img->green_mask : vis->green_mask;
  unsigned long bm = img->blue_mask ? img->blue_mask : vis->blue_mask;
  rgb->resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      unsigned long p = XGetPixel(img, i, j);
      (*rgb)[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)] =
          Channel(p, rm) << 16 | Channel(p, gm) << 8 | Channel(p, bm);
    }
  }
  XDestroyImage(img);
  return true;
}

bool ReadPixel(Display* dpy, int x, int y, uint32_t* rgb) {
  std::vector<uint32_t> one;
  if (!ReadRegion(dpy, x, y, 1, 1, &one)) return false;
  *rgb = one[0];
  return true;
}

bool SaveScreenPng(Display* dpy, const char* path, std::string* err, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) {
    x = y = 0;
    w = ScreenWidth(dpy);
    h = ScreenHeight(dpy);
  }
  std::vector<uint32_t> rgb;
  if (!ReadRegion(dpy, x, y, w, h, &rgb)) {
    if (err) *err = "cannot read the screen region";
    return false;
  }
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) {
    if (err) *err = "cannot create an image surface";
    cairo_surface_destroy(surf);
    return false;
  }
  cairo_surface_flush(surf);
  unsigned char* data = cairo_image_surface_get_data(surf);
  int stride = cairo_image_surface_get_stride(surf);
  for (int j = 0; j < h; ++j) {
    // RGB24 keeps each pixel as a native-endian 32-bit word 0x00RRGGBB.
    memcpy(data + static_cast<size_t>(j) * static_cast<size_t>(stride),
           &rgb[static_cast<size_t>(j) * static_cast<size_t>(w)], static_cast<size_t>(w) * 4);
  }
  cairo_surface_mark_dirty(surf);
  MakeParents(path);
  cairo_status_t st = cairo_surface_write_to_png(surf, path);
  cairo_surface_destroy(surf);
  if (st != CAIRO_STATUS_SUCCESS) {
    if (err) *err = std::string("cannot write ") + path + ": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

bool WaitForPixel(Display* dpy, int x, int y, uint32_t rgb, int timeout_ms) {
  long long end = NowMs() + timeout_ms;
  for (;;) {
    uint32_t v;
    if (ReadPixel(dpy, x, y, &v) && v == rgb) return true;
    if (NowMs() >= end) return false;
    usleep(10000);
  }
}

int CountMappedTopLevels(Display* dpy) {
  Window root_ret, parent;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent, &children, &n)) return 0;
  int mapped = 0;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes attr;
    if (XGetWindowAttributes(dpy, children[i], &attr) && attr.map_state == IsViewable) ++mapped;
  }
  if (children) XFree(children);
  TakeXError();  // a window may vanish between the query and its attributes
  return mapped;
}

bool WaitForTopLevels(Display* dpy, int count, int timeout_ms) {
  long long end = NowMs() + timeout_ms;
  for (;;) {
    if (CountMappedTopLevels(dpy) >= count) return true;
    if (NowMs() >= end) return false;
    usleep(10000);
  }
}

std::string FormatRgb(uint32_t rgb) {
  char buf[16];
  snprintf(buf, sizeof buf, "0x%06X", rgb & 0xFFFFFF);
  return buf;
}

}  // namespace xh
