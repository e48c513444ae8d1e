// vkr-xshot: saves an X display's screen as PNG, or prints one pixel as 0xRRGGBB.
//   vkr-xshot [--display :N] OUT.png [--region X Y W H] | --pixel X Y
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

int Usage() {
  fprintf(stderr,
          "usage: vkr-xshot [--display :N] OUT.png [--region X Y W H]\n"
          "       vkr-xshot [--display :N] --pixel X Y\n");
  return 2;
}

bool ParseInt(const char* s, int* v) {
  char* end = nullptr;
  long n = strtol(s, &end, 10);
  if (end == s || *end != '\0' || n < 0 || n > 32767) return false;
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
  int nargs = argc - i;
  bool pixel = nargs >= 1 && strcmp(argv[i], "--pixel") == 0;
  int v[4] = {0, 0, 0, 0};
  const char* out = nullptr;
  if (pixel) {
    if (nargs != 3 || !ParseInt(argv[i + 1], &v[0]) || !ParseInt(argv[i + 2], &v[1]))
      return Usage();
  } else {
    if (nargs != 1 && nargs != 6) return Usage();
    out = argv[i];
    if (out[0] == '-') return Usage();
    if (nargs == 6) {
      if (strcmp(argv[i + 1], "--region") != 0) return Usage();
      for (int k = 0; k < 4; ++k)
        if (!ParseInt(argv[i + 2 + k], &v[k])) return Usage();
      if (v[2] == 0 || v[3] == 0) return Usage();
    }
  }

  std::string err;
  Display* dpy = xh::OpenDisplay(display, &err);
  if (!dpy) {
    fprintf(stderr, "vkr-xshot: %s\n", err.c_str());
    return 1;
  }
  int rc = 0;
  if (pixel) {
    uint32_t rgb = 0;
    if (xh::ReadPixel(dpy, v[0], v[1], &rgb)) {
      printf("%s\n", xh::FormatRgb(rgb).c_str());
    } else {
      fprintf(stderr, "vkr-xshot: cannot read pixel (%d, %d) of a %dx%d screen\n", v[0], v[1],
              xh::ScreenWidth(dpy), xh::ScreenHeight(dpy));
      rc = 1;
    }
  } else if (!xh::SaveScreenPng(dpy, out, &err, v[0], v[1], v[2], v[3])) {
    fprintf(stderr, "vkr-xshot: %s\n", err.c_str());
    rc = 1;
  }
  XCloseDisplay(dpy);
  return rc;
}
