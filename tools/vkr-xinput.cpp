// vkr-xinput: injects pointer and key input into an X display through XTest.
//   vkr-xinput [--display :N] click|press|release|move X Y [button] | hold X Y MS [button]
//              | key KEYSYM | keycode N | sendkey WINDOW N | type TEXT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xharness/xinput.h"

namespace {

int Usage() {
  fprintf(stderr,
          "usage: vkr-xinput [--display :N] click|press|release|move X Y [button]\n"
          "       vkr-xinput [--display :N] hold X Y MS [button]\n"
          "       vkr-xinput [--display :N] key KEYSYM\n"
          "       vkr-xinput [--display :N] keycode N\n"
          "       vkr-xinput [--display :N] sendkey WINDOW N\n"
          "       vkr-xinput [--display :N] type TEXT\n");
  return 2;
}

bool ParseInt(const char* s, int* v) {
  char* end = nullptr;
  long n = strtol(s, &end, 10);
  if (end == s || *end != '\0' || n < -32768 || n > 32767) return false;
  *v = static_cast<int>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  const char* display = nullptr;
  if (i + 1 < argc && strcmp(argv[i], "--display") == 0) {
    display = argv[i + 1];
    i += 2;
  }
  if (i >= argc) return Usage();
  std::string cmd = argv[i++];
  int nargs = argc - i;

  // Check the arguments before touching the display.
  int x = 0, y = 0, button = 1, ms = 0, keycode = 0;
  KeySym sym = NoSymbol;
  bool pointer = cmd == "click" || cmd == "press" || cmd == "release" || cmd == "move";
  if (pointer) {
    if (nargs < 2 || nargs > 3 || (cmd == "move" && nargs != 2)) return Usage();
    if (!ParseInt(argv[i], &x) || !ParseInt(argv[i + 1], &y)) return Usage();
    if (nargs == 3 && (!ParseInt(argv[i + 2], &button) || button < 1 || button > 255))
      return Usage();
  } else if (cmd == "key") {
    if (nargs != 1) return Usage();
    sym = xh::ParseKeysym(argv[i]);
    if (sym == NoSymbol) {
      fprintf(stderr, "vkr-xinput: unknown keysym %s\n", argv[i]);
      return 2;
    }
  } else if (cmd == "hold") {
    if (nargs < 3 || nargs > 4) return Usage();
    if (!ParseInt(argv[i], &x) || !ParseInt(argv[i + 1], &y) || !ParseInt(argv[i + 2], &ms) ||
        ms < 0)
      return Usage();
    if (nargs == 4 && (!ParseInt(argv[i + 3], &button) || button < 1 || button > 255))
      return Usage();
  } else if (cmd == "keycode" || cmd == "sendkey") {
    const int k = cmd == "keycode" ? 0 : 1;
    if (nargs != k + 1) return Usage();
    if (!ParseInt(argv[i + k], &keycode) || keycode < 8 || keycode > 255) return Usage();
  } else if (cmd == "type") {
    if (nargs != 1) return Usage();
  } else {
    return Usage();
  }

  std::string err;
  Display* dpy = xh::OpenDisplay(display, &err);
  if (!dpy) {
    fprintf(stderr, "vkr-xinput: %s\n", err.c_str());
    return 1;
  }
  if (!xh::HasXTest(dpy)) {
    fprintf(stderr, "vkr-xinput: the display has no XTest extension\n");
    XCloseDisplay(dpy);
    return 1;
  }

  bool ok;
  if (cmd == "click") {
    ok = xh::Click(dpy, x, y, button);
  } else if (cmd == "press") {
    ok = xh::MovePointer(dpy, x, y) && xh::PressButton(dpy, button);
  } else if (cmd == "release") {
    ok = xh::MovePointer(dpy, x, y) && xh::ReleaseButton(dpy, button);
  } else if (cmd == "move") {
    ok = xh::MovePointer(dpy, x, y);
  } else if (cmd == "hold") {
    ok = xh::HoldButton(dpy, x, y, ms, button);
  } else if (cmd == "key") {
    ok = xh::TapKeysym(dpy, sym);
  } else if (cmd == "keycode") {
    ok = xh::TapKeycode(dpy, static_cast<unsigned>(keycode));
  } else if (cmd == "sendkey") {
    ok = xh::SendKeyPress(dpy, argv[i], static_cast<unsigned>(keycode));
  } else {
    ok = xh::TypeText(dpy, argv[i]);
  }
  if (xh::TakeXError() != 0) ok = false;
  XCloseDisplay(dpy);
  if (!ok) {
    fprintf(stderr, "vkr-xinput: %s failed\n", cmd.c_str());
    return 1;
  }
  return 0;
}
