// XTest input injection: pointer moves, buttons and keys, each synchronised with XSync.
#include "xharness/xinput.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <time.h>

namespace xh {
namespace {

std::atomic<int> g_last_error{0};

int RecordError(Display*, XErrorEvent* ev) {
  g_last_error.store(ev->error_code, std::memory_order_relaxed);
  return 0;
}

// Keysyms this process bound to spare keycodes (the connection's own keymap cache may not
// see the change at once). Guarded by g_bound_mutex.
std::mutex g_bound_mutex;   // guards g_bound
std::vector<std::pair<KeySym, KeyCode>> g_bound;

// Keycode of a key with no symbols, to bind a keysym no key produces; 0 when none is free.
KeyCode SpareKeycode(Display* dpy) {
  int min_kc = 0, max_kc = 0, per = 0;
  XDisplayKeycodes(dpy, &min_kc, &max_kc);
  KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min_kc), max_kc - min_kc + 1, &per);
  if (!map) return 0;
  KeyCode found = 0;
  // From the top: low keycodes are the ordinary keys.
  for (int kc = max_kc; kc >= min_kc && !found; --kc) {
    bool empty = true;
    for (int i = 0; i < per; ++i) empty = empty && map[(kc - min_kc) * per + i] == NoSymbol;
    if (empty) {
      std::lock_guard<std::mutex> lock(g_bound_mutex);
      bool taken = false;
      for (auto& b : g_bound) taken = taken || b.second == kc;
      if (!taken) found = static_cast<KeyCode>(kc);
    }
  }
  XFree(map);
  return found;
}

// Keycode producing sym, and whether Shift is needed; false when no key can produce it.
bool Resolve(Display* dpy, KeySym sym, KeyCode* kc, bool* shift) {
  {
    std::lock_guard<std::mutex> lock(g_bound_mutex);
    for (auto& b : g_bound) {
      if (b.first == sym) {
        *kc = b.second;
        *shift = false;
        return true;
      }
    }
  }
  KeyCode code = XKeysymToKeycode(dpy, sym);
  if (code != 0) {
    if (XkbKeycodeToKeysym(dpy, code, 0, 0) == sym) {
      *kc = code;
      *shift = false;
      return true;
    }
    if (XkbKeycodeToKeysym(dpy, code, 0, 1) == sym) {
      *kc = code;
      *shift = true;
      return true;
    }
  }
  // Not reachable on level 0 or 1: bind it to a free keycode, both levels.
  KeyCode spare = SpareKeycode(dpy);
  if (spare == 0) return false;
  KeySym syms[2] = {sym, sym};
  XChangeKeyboardMapping(dpy, spare, 2, syms, 1);
  XSync(dpy, False);
  {
    std::lock_guard<std::mutex> lock(g_bound_mutex);
    g_bound.emplace_back(sym, spare);
  }
  *kc = spare;
  *shift = false;
  return true;
}

bool FakeKey(Display* dpy, KeyCode kc, bool down) {
  if (!XTestFakeKeyEvent(dpy, kc, down ? True : False, CurrentTime)) return false;
  XSync(dpy, False);
  return true;
}

}  // namespace

Display* OpenDisplay(const char* name, std::string* err) {
  XSetErrorHandler(RecordError);
  const char* shown = name ? name : getenv("DISPLAY");
  if (!shown || !*shown) {
    if (err) *err = "no display given and DISPLAY is not set";
    return nullptr;
  }
  Display* dpy = XOpenDisplay(shown);
  if (!dpy && err) *err = std::string("cannot open display ") + shown;
  return dpy;
}

bool HasXTest(Display* dpy) {
  int ev = 0, er = 0, major = 0, minor = 0;
  return XTestQueryExtension(dpy, &ev, &er, &major, &minor) == True;
}

int TakeXError() { return g_last_error.exchange(0, std::memory_order_relaxed); }

bool MovePointer(Display* dpy, int x, int y) {
  if (!XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime)) return false;
  XSync(dpy, False);
  return true;
}

bool PressButton(Display* dpy, int button) {
  if (button < 1 || button > 255) return false;
  if (!XTestFakeButtonEvent(dpy, static_cast<unsigned>(button), True, CurrentTime)) return false;
  XSync(dpy, False);
  return true;
}

bool ReleaseButton(Display* dpy, int button) {
  if (button < 1 || button > 255) return false;
  if (!XTestFakeButtonEvent(dpy, static_cast<unsigned>(button), False, CurrentTime)) return false;
  XSync(dpy, False);
  return true;
}

bool Click(Display* dpy, int x, int y, int button) {
  return MovePointer(dpy, x, y) && PressButton(dpy, button) && ReleaseButton(dpy, button);
}

bool KeyDown(Display* dpy, KeySym sym) {
  KeyCode kc;
  bool shift;
  if (!Resolve(dpy, sym, &kc, &shift)) return false;
  if (shift && !FakeKey(dpy, XKeysymToKeycode(dpy, XK_Shift_L), true)) return false;
  return FakeKey(dpy, kc, true);
}

bool KeyUp(Display* dpy, KeySym sym) {
  KeyCode kc;
  bool shift;
  if (!Resolve(dpy, sym, &kc, &shift)) return false;
  bool ok = FakeKey(dpy, kc, false);
  if (shift) ok = FakeKey(dpy, XKeysymToKeycode(dpy, XK_Shift_L), false) && ok;
  return ok;
}

bool TapKeysym(Display* dpy, KeySym sym) {
  KeyCode kc;
  bool shift;
  if (sym == NoSymbol || !Resolve(dpy, sym, &kc, &shift)) return false;
  KeyCode shift_kc = XKeysymToKeycode(dpy, XK_Shift_L);
  if (shift && (shift_kc == 0 || !FakeKey(dpy, shift_kc, true))) return false;
  bool ok = FakeKey(dpy, kc, true) && FakeKey(dpy, kc, false);
  if (shift) ok = FakeKey(dpy, shift_kc, false) && ok;
  return ok;
}

KeySym ParseKeysym(const char* name) {
  if (!name || !*name) return NoSymbol;
  KeySym sym = XStringToKeysym(name);
  if (sym != NoSymbol) return sym;
  if (name[0] == '0' && (name[1] == 'x' || name[1] == 'X') && name[2]) {
    char* end = nullptr;
    unsigned long v = strtoul(name + 2, &end, 16);
    if (*end == '\0' && v != 0 && v <= 0x1FFFFFFF) return static_cast<KeySym>(v);
    return NoSymbol;
  }
  // A single printable Latin-1 character stands for itself ("," has no short name).
  unsigned char c = static_cast<unsigned char>(name[0]);
  if (name[1] == '\0' && ((c >= 0x20 && c <= 0x7E) || c >= 0xA0)) return c;
  return NoSymbol;
}

bool TypeText(Display* dpy, const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    // Decode one UTF-8 sequence; malformed input is refused rather than typed as garbage.
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, len = 4;
    } else {
      return false;
    }
    if (i + len > text.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = cp << 6 | (cc & 0x3F);
    }
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;

    KeySym sym;
    if (cp == '\n') {
      sym = XK_Return;
    } else if (cp == '\t') {
      sym = XK_Tab;
    } else if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF)) {
      sym = cp;  // Latin-1 keysyms equal their character codes
    } else if (cp > 0xFF) {
      sym = 0x01000000 | cp;  // Unicode keysym
    } else {
      return false;  // other control characters
    }
    if (!TapKeysym(dpy, sym)) return false;
  }
  return true;
}

bool HoldButton(Display* dpy, int x, int y, int ms, int button) {
  if (!MovePointer(dpy, x, y) || !PressButton(dpy, button)) return false;
  struct timespec ts = {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
  return ReleaseButton(dpy, button);
}

bool TapKeycode(Display* dpy, unsigned keycode) {
  if (keycode < 8 || keycode > 255) return false;
  if (!XTestFakeKeyEvent(dpy, keycode, True, CurrentTime)) return false;
  if (!XTestFakeKeyEvent(dpy, keycode, False, CurrentTime)) return false;
  XSync(dpy, False);
  return true;
}

namespace {

Window FindNamed(Display* dpy, Window parent, const char* name) {
  Window root, par, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(dpy, parent, &root, &par, &children, &n)) return 0;
  for (unsigned k = 0; k < n && !found; ++k) {
    char* title = nullptr;
    if (XFetchName(dpy, children[k], &title) && title) {
      if (strcmp(title, name) == 0) found = children[k];
      XFree(title);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

bool SendKeyPress(Display* dpy, const char* name, unsigned keycode) {
  const Window w = FindNamed(dpy, DefaultRootWindow(dpy), name);
  if (!w) return false;
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xkey.type = KeyPress;
  ev.xkey.display = dpy;
  ev.xkey.window = w;
  ev.xkey.root = DefaultRootWindow(dpy);
  ev.xkey.keycode = keycode;
  ev.xkey.same_screen = True;
  if (!XSendEvent(dpy, w, False, KeyPressMask, &ev)) return false;
  XSync(dpy, False);
  return true;
}

}  // namespace xh
