// Test fixture giving each test a fresh sandbox root (VKR_KEEP_TEST_ROOT=1 keeps it), with the
// emulation bus installed and the fault rules, call log, msync record and manual clock reset.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

class TempRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& root() const { return root_; }
  // Host path of a system path under this test's root.
  std::string host(const char* systemPath) const;

 private:
  std::string root_;
};

// Whole-file helpers over host paths (tests only).
bool WriteHostFile(const std::string& hostPath, const std::string& data);
std::string ReadHostFile(const std::string& hostPath);
// The texts the program drew, in order: the third column of the root's drawn-text log.
std::vector<std::string> DrawnTexts(const std::string& root);

// One drawing of the box log beside the drawn-text log (VKR_TEXT_BOXES=1): kind 'T' a text, 'I' a picture, 'F' an
// opaque fill, 'E' the top layer's window taken off, 'S' a start of the program; zone is the drawing zone, the
// box in screen pixels.
struct DrawnBox {
  char kind = 0;
  int zone = 0, x = 0, y = 0, w = 0, h = 0;
  std::string text;
  // Where it was drawn, when a fill has since left only part of it on show (`px` >= 0): a drawing
  // at that place still replaces it.
  int px = -1, py = 0, ph = 0;
  bool Meets(const DrawnBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool Inside(const DrawnBox& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
};
// The drawings of the root's box log from its line `from` on.
std::vector<DrawnBox> DrawnBoxes(const std::string& root, size_t from = 0);
// The whole lines of the root's box log so far: where DrawnBoxes starts to read what follows.
size_t DrawnBoxLines(const std::string& root);
// What of `drawn` is still on show at its end, drawn since the program's last start: each text and
// picture not since covered whole by a
// fill of its zone, by a fill of the form zone (a window hides what is under it) or by a drawing
// at its own place (redrawn over itself).
std::vector<DrawnBox> BoxesOnShow(const std::vector<DrawnBox>& drawn);
// Pairs of texts on show whose boxes meet, one line each ("a" [x,y,w,h] over "b" [...]); empty
// when none. The form zone is shown only inside the open form `forme` (none when its w is 0),
// which hides the other zones' drawings it meets. The top layer's window (zone 10, the remote error
// window, until its E line) hides every drawing it meets, whenever drawn. A text under the spectrum
// window (its zone's last fill) is reported too.
std::vector<std::string> OverlappingTexts(const std::vector<DrawnBox>& drawn, const DrawnBox& forme = {});
// The same fold, one drawing at a time (a walk reading its box log as it grows): what is on show,
// the top layer's window (w 0 when none) and the spectrum window's last fill (w 0 when none).
struct DrawnLayers {
  std::vector<DrawnBox> vus;
  DrawnBox haut, spectre;
  DrawnBox precedent;   // the drawing added last
  void Add(const DrawnBox& d);
};
// `marge`: rows two boxes may share and not count as met (a table whose line pitch is a few rows
// under its font's box).
std::vector<std::string> OverlappingTexts(const DrawnLayers& couches, const DrawnBox& forme = {}, int marge = 0);
bool HostFileExists(const std::string& hostPath);
