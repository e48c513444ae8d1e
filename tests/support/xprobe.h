// A small X client for tests of the harness and of screens: one window over the whole screen,
// painted 0x202020, that draws filled rectangles on request and records the button and key
// events it receives. It has its own connection, so it is a separate client from the injector.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ProbeEvent {
  int type = 0;          // ButtonPress, ButtonRelease, KeyPress or KeyRelease
  unsigned button = 0;   // button events
  KeySym sym = 0;        // key events, as XLookupString gives it (Shift applied)
  std::string text;      // key events: the characters the key produced
  int x = 0, y = 0;      // in the window, which sits at (0, 0): equal to screen coordinates
};

class XProbe {
 public:
  static constexpr uint32_t kBackground = 0x202020;

  XProbe() = default;
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;
  ~XProbe();

  // Connects, maps the window, takes the keyboard focus and waits until it is shown.
  bool Open(const char* display, std::string* err);
  void Close();

  // Fills a rectangle with 0xRRGGBB; kept and redrawn on exposure. Synchronous.
  void FillRect(int x, int y, int w, int h, uint32_t rgb);

  // Handles the events already received.
  void Pump();
  // Pumps until `count` events of `type` were recorded or timeout_ms passes.
  bool WaitFor(int type, size_t count, int timeout_ms);
  // Pumps until done() holds or timeout_ms passes; true when it held.
  bool WaitUntil(const std::function<bool()>& done, int timeout_ms);

  const std::vector<ProbeEvent>& Events() const { return events_; }
  std::vector<ProbeEvent> Of(int type) const;
  void ClearEvents() { events_.clear(); }

  Display* display() const { return dpy_; }
  Window window() const { return win_; }

 private:
  struct Rect {
    int x, y, w, h;
    unsigned long pixel;
  };
  unsigned long PixelOf(uint32_t rgb) const;
  void Redraw();

  Display* dpy_ = nullptr;
  Window win_ = 0;
  GC gc_ = nullptr;
  std::vector<Rect> rects_;
  std::vector<ProbeEvent> events_;
};
