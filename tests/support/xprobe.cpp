// The probe X client: a full-screen window that draws rectangles and records input events.
#include "xprobe.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>

namespace {

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// Places an 8-bit channel value into a visual colour mask.
unsigned long Place(uint32_t v8, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int bits = 0;
  while ((mask >> (shift + bits)) & 1) ++bits;
  unsigned long v = bits >= 8 ? static_cast<unsigned long>(v8) << (bits - 8)
                              : static_cast<unsigned long>(v8) >> (8 - bits);
  return (v << shift) & mask;
}

}  // namespace

XProbe::~XProbe() { Close(); }

unsigned long XProbe::PixelOf(uint32_t rgb) const {
  Visual* vis = DefaultVisual(dpy_, DefaultScreen(dpy_));
  return Place((rgb >> 16) & 0xFF, vis->red_mask) | Place((rgb >> 8) & 0xFF, vis->green_mask) |
         Place(rgb & 0xFF, vis->blue_mask);
}

bool XProbe::Open(const char* display, std::string* err) {
  Close();
  dpy_ = XOpenDisplay(display);
  if (!dpy_) {
    if (err) *err = std::string("probe cannot open display ") + (display ? display : "");
    return false;
  }
  int scr = DefaultScreen(dpy_);
  XSetWindowAttributes attr{};
  attr.override_redirect = True;
  attr.background_pixel = PixelOf(kBackground);
  attr.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                    KeyPressMask | KeyReleaseMask;
  win_ = XCreateWindow(dpy_, RootWindow(dpy_, scr), 0, 0,
                       static_cast<unsigned>(DisplayWidth(dpy_, scr)),
                       static_cast<unsigned>(DisplayHeight(dpy_, scr)), 0, CopyFromParent,
                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
                       &attr);
  gc_ = XCreateGC(dpy_, win_, 0, nullptr);
  XMapRaised(dpy_, win_);
  // Wait for the map before taking the focus (a focus on an unmapped window is an error).
  long long end = NowMs() + 10000;
  bool mapped = false;
  while (!mapped && NowMs() < end) {
    while (XPending(dpy_)) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (ev.type == MapNotify && ev.xmap.window == win_) mapped = true;
    }
    if (!mapped) {
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&p, 1, 20);
    }
  }
  if (!mapped) {
    if (err) *err = "probe window was not mapped";
    Close();
    return false;
  }
  XSetInputFocus(dpy_, win_, RevertToParent, CurrentTime);
  XSync(dpy_, False);
  Pump();
  return true;
}

void XProbe::Close() {
  if (!dpy_) return;
  if (gc_) XFreeGC(dpy_, gc_);
  if (win_) XDestroyWindow(dpy_, win_);
  XCloseDisplay(dpy_);
  dpy_ = nullptr;
  win_ = 0;
  gc_ = nullptr;
  rects_.clear();
}

void XProbe::FillRect(int x, int y, int w, int h, uint32_t rgb) {
  if (!dpy_ || w <= 0 || h <= 0) return;
  rects_.push_back(Rect{x, y, w, h, PixelOf(rgb)});
  Redraw();
}

void XProbe::Redraw() {
  for (const Rect& r : rects_) {
    XSetForeground(dpy_, gc_, r.pixel);
    XFillRectangle(dpy_, win_, gc_, r.x, r.y, static_cast<unsigned>(r.w),
                   static_cast<unsigned>(r.h));
  }
  XSync(dpy_, False);
}

void XProbe::Pump() {
  if (!dpy_) return;
  bool exposed = false;
  while (XPending(dpy_)) {
    XEvent ev;
    XNextEvent(dpy_, &ev);
    ProbeEvent pe;
    switch (ev.type) {
      case Expose:
        exposed = true;
        continue;
      case ButtonPress:
      case ButtonRelease:
        pe.type = ev.type;
        pe.button = ev.xbutton.button;
        pe.x = ev.xbutton.x;
        pe.y = ev.xbutton.y;
        break;
      case KeyPress:
      case KeyRelease: {
        pe.type = ev.type;
        char buf[32];
        KeySym sym = NoSymbol;
        int n = XLookupString(&ev.xkey, buf, sizeof buf, &sym, nullptr);
        pe.sym = sym;
        if (n > 0) pe.text.assign(buf, static_cast<size_t>(n));
        pe.x = ev.xkey.x;
        pe.y = ev.xkey.y;
        break;
      }
      case MappingNotify:
        XRefreshKeyboardMapping(&ev.xmapping);
        continue;
      default:
        continue;
    }
    events_.push_back(pe);
  }
  if (exposed) Redraw();
}

std::vector<ProbeEvent> XProbe::Of(int type) const {
  std::vector<ProbeEvent> out;
  for (const ProbeEvent& e : events_)
    if (e.type == type) out.push_back(e);
  return out;
}

bool XProbe::WaitFor(int type, size_t count, int timeout_ms) {
  return WaitUntil([&] { return Of(type).size() >= count; }, timeout_ms);
}

bool XProbe::WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  long long end = NowMs() + timeout_ms;
  for (;;) {
    Pump();
    if (done()) return true;
    long long left = end - NowMs();
    if (left <= 0 || !dpy_) return false;
    pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&p, 1, left < 20 ? static_cast<int>(left) : 20);
  }
}
