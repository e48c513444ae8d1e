// Screen reads of the root window: through a shared-memory image kept per connection when the
// server offers MIT-SHM (a whole screen read is then one copy in the server, no 4 MB through the
// socket nor a fresh allocation), through XGetImage otherwise; pixels decoded with the visual's
// colour masks, regions written as PNG with cairo.
#include "xharness/xcapture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>
#include <errno.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "xharness/xinput.h"

// The close-display hook only (XESetCloseDisplay); its min/max macros would shadow the library's.
#include <X11/Xlibint.h>
#undef min
#undef max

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

// 0xRRGGBB of every pixel of an image, row after row, into rgb (resized to w * h).
void Decoder(XImage* img, Display* dpy, int w, int h, std::vector<uint32_t>* rgb) {
  Visual* vis = DefaultVisual(dpy, DefaultScreen(dpy));
  unsigned long rm = img->red_mask ? img->red_mask : vis->red_mask;
  unsigned long gm = img->green_mask ? img->green_mask : vis->green_mask;
  unsigned long bm = img->blue_mask ? img->blue_mask : vis->blue_mask;
  rgb->resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  uint32_t* out = rgb->data();
  if (img->bits_per_pixel == 32 && rm == 0xFF0000 && gm == 0xFF00 && bm == 0xFF &&
      img->byte_order == (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst)) {
    // The usual depth-24 visual: the words are the pixels, less their top byte.
    for (int j = 0; j < h; ++j) {
      const uint32_t* in = reinterpret_cast<const uint32_t*>(img->data + static_cast<long>(j) * img->bytes_per_line);
      uint32_t* o = out + static_cast<size_t>(j) * static_cast<size_t>(w);
      for (int i = 0; i < w; ++i) o[i] = in[i] & 0xFFFFFFu;
    }
    return;
  }
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      unsigned long p = XGetPixel(img, i, j);
      out[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)] =
          Channel(p, rm) << 16 | Channel(p, gm) << 8 | Channel(p, bm);
    }
  }
}

// A connection's shared-memory image, as large as the screen, set up at its first read and
// taken down when the connection closes.
struct Partage {
  Display* dpy = nullptr;
  int code = 0;   // the extension number under which the close hook is registered
  bool ok = false;
  XShmSegmentInfo info{};
  XImage* img = nullptr;
};
std::mutex PartagesVerrou;   // guards Partages() and each entry's image
std::vector<Partage*>& Partages() {
  static std::vector<Partage*> v;
  return v;
}

void Liberer(Partage* p) {
  if (p->ok) {
    XShmDetach(p->dpy, &p->info);
    XSync(p->dpy, False);
    TakeXError();
  }
  if (p->img != nullptr) {
    p->img->data = nullptr;
    XDestroyImage(p->img);
  }
  if (p->info.shmaddr != nullptr) shmdt(p->info.shmaddr);
}

int AFermeture(Display* dpy, XExtCodes* codes) {
  std::lock_guard<std::mutex> verrou(PartagesVerrou);
  std::vector<Partage*>& v = Partages();
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i]->dpy == dpy && v[i]->code == codes->extension) {
      // The server drops the connection's attachment with it: only the client side is let go.
      v[i]->ok = false;
      Liberer(v[i]);
      delete v[i];
      v.erase(v.begin() + static_cast<long>(i));
      break;
    }
  return 0;
}

// The connection's shared image, or null when the server offers none (or refuses the segment).
Partage* PartageDe(Display* dpy) {
  for (Partage* p : Partages())
    if (p->dpy == dpy) return p->ok ? p : nullptr;
  Partage* p = new Partage;
  p->dpy = dpy;
  Partages().push_back(p);
  XExtCodes* codes = XAddExtension(dpy);
  if (codes == nullptr) return nullptr;
  p->code = codes->extension;
  XESetCloseDisplay(dpy, codes->extension, AFermeture);
  if (!XShmQueryExtension(dpy)) return nullptr;
  const int scr = DefaultScreen(dpy);
  p->img = XShmCreateImage(dpy, DefaultVisual(dpy, scr), static_cast<unsigned>(DefaultDepth(dpy, scr)), ZPixmap,
                           nullptr, &p->info, static_cast<unsigned>(ScreenWidth(dpy)),
                           static_cast<unsigned>(ScreenHeight(dpy)));
  if (p->img == nullptr) return nullptr;
  p->info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(p->img->bytes_per_line) * static_cast<size_t>(p->img->height),
                         IPC_CREAT | 0600);
  if (p->info.shmid < 0) return nullptr;
  p->info.shmaddr = p->img->data = static_cast<char*>(shmat(p->info.shmid, nullptr, 0));
  // Removed at once: the segment lives until both sides let it go, and nothing is left behind.
  shmctl(p->info.shmid, IPC_RMID, nullptr);
  if (p->info.shmaddr == reinterpret_cast<char*>(-1)) {
    p->info.shmaddr = p->img->data = nullptr;
    return nullptr;
  }
  p->info.readOnly = False;
  TakeXError();
  const bool attache = XShmAttach(dpy, &p->info);
  XSync(dpy, False);
  p->ok = attache && TakeXError() == 0;   // a server in another IPC namespace refuses it
  return p->ok ? p : nullptr;
}

// A region read into the shared image (w x h at its top left); false when it cannot be.
bool LirePartage(Display* dpy, int x, int y, int w, int h, std::vector<uint32_t>* rgb) {
  std::lock_guard<std::mutex> verrou(PartagesVerrou);
  Partage* p = PartageDe(dpy);
  if (p == nullptr) return false;
  // The image is narrowed to the region: the server packs its rows at the region's own pitch.
  const int lw = p->img->width, lh = p->img->height, lb = p->img->bytes_per_line;
  const int pad = p->img->bitmap_pad > 0 ? p->img->bitmap_pad : 32;
  p->img->width = w;
  p->img->height = h;
  p->img->bytes_per_line = (w * p->img->bits_per_pixel + pad - 1) / pad * (pad / 8);
  TakeXError();
  const bool lu = XShmGetImage(dpy, DefaultRootWindow(dpy), p->img, x, y, AllPlanes);
  XSync(dpy, False);
  const bool ok = lu && TakeXError() == 0;
  if (ok) Decoder(p->img, dpy, w, h, rgb);
  p->img->width = lw;
  p->img->height = lh;
  p->img->bytes_per_line = lb;
  return ok;
}

}  // namespace

int ScreenWidth(Display* dpy) { return DisplayWidth(dpy, DefaultScreen(dpy)); }
int ScreenHeight(Display* dpy) { return DisplayHeight(dpy, DefaultScreen(dpy)); }

bool ReadRegion(Display* dpy, int x, int y, int w, int h, std::vector<uint32_t>* rgb) {
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > ScreenWidth(dpy) || y + h > ScreenHeight(dpy))
    return false;
  if (w * h > 64 && LirePartage(dpy, x, y, w, h, rgb)) return true;
  TakeXError();
  Window root = DefaultRootWindow(dpy);
  XImage* img = XGetImage(dpy, root, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                          AllPlanes, ZPixmap);
  XSync(dpy, False);
  if (!img || TakeXError() != 0) {
    if (img) XDestroyImage(img);
    return false;
  }
  Decoder(img, dpy, w, h, rgb);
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
