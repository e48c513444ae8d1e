// Per-test sandbox root: created under $TMPDIR (or /tmp), prepared like the program's root,
// removed after the test unless VKR_KEEP_TEST_ROOT=1.
#include "support/temproot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/bus.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/root.h"
#include "platform/sysio.h"

void TempRootTest::SetUp() {
  const char* tmp = getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vkr-test-XXXXXX";
  char* made = mkdtemp(&tmpl[0]);
  ASSERT_NE(made, nullptr) << "mkdtemp failed for " << tmpl;
  root_ = std::filesystem::canonical(made).string();
  SetRootDir(root_);
  ASSERT_TRUE(PrepareRoot());
  SetRegisterBus(nullptr);
  ResetEmulationBus();
  ClearFaultRules();
  ClearCalls();
  ClearLastMsync();
  InstallRealClock();
  SetSyncEnabled(true);
}

void TempRootTest::TearDown() {
  ClearFaultRules();
  InstallRealClock();
  if (root_.empty()) return;
  const char* keep = getenv("VKR_KEEP_TEST_ROOT");
  if (keep && std::string(keep) == "1") {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fprintf(stderr, "test root of %s.%s kept: %s\n", info ? info->test_suite_name() : "?",
            info ? info->name() : "?", root_.c_str());
    return;
  }
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::string TempRootTest::host(const char* systemPath) const { return HostPath(systemPath); }

bool WriteHostFile(const std::string& hostPath, const std::string& data) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path(), ec);
  std::ofstream f(hostPath, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(f);
}

std::string ReadHostFile(const std::string& hostPath) {
  std::ifstream f(hostPath, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool HostFileExists(const std::string& hostPath) {
  struct stat st;
  return lstat(hostPath.c_str(), &st) == 0;
}

std::vector<std::string> DrawnTexts(const std::string& root) {
  std::vector<std::string> v;
  std::istringstream f(ReadHostFile(root + "/var/log/textes.log"));
  std::string l;
  while (std::getline(f, l)) {
    std::istringstream c(l);
    std::string objet, langue, texte;
    std::getline(c, objet, '\t');
    std::getline(c, langue, '\t');
    std::getline(c, texte, '\t');
    v.push_back(texte);
  }
  return v;
}

size_t DrawnBoxLines(const std::string& root) {
  const std::string t = ReadHostFile(root + "/var/log/textes.log.boxes");
  return static_cast<size_t>(std::count(t.begin(), t.end(), '\n'));
}

std::vector<DrawnBox> DrawnBoxes(const std::string& root, size_t from) {
  std::vector<DrawnBox> v;
  std::istringstream f(ReadHostFile(root + "/var/log/textes.log.boxes"));
  std::string l;
  for (size_t n = 0; std::getline(f, l); ++n) {
    if (n < from) continue;
    std::istringstream c(l);
    std::string kind, zone, x, y, w, h, text;
    if (!std::getline(c, kind, '\t') || !std::getline(c, zone, '\t') || !std::getline(c, x, '\t') ||
        !std::getline(c, y, '\t') || !std::getline(c, w, '\t') || !std::getline(c, h, '\t'))
      continue;  // a line being written
    std::getline(c, text);
    v.push_back({kind.empty() ? '?' : kind[0], std::atoi(zone.c_str()), std::atoi(x.c_str()), std::atoi(y.c_str()),
                 std::atoi(w.c_str()), std::atoi(h.c_str()), text});
  }
  return v;
}

namespace {
constexpr int kZoneFenetre = 0;  // the window's own image: what is drawn there is on the screen
constexpr int kZoneForme = 3;  // the zone of windows and forms, shown over every other
constexpr int kZoneSpectre = 9;  // the spectrum window's zone
constexpr int kZoneHaut = 10;    // the top layer (the remote error window), over every zone

// The largest band of `v` outside `d` (which meets it without holding it whole).
DrawnBox PartHors(const DrawnBox& v, const DrawnBox& d) {
  DrawnBox g = v, dr = v, h = v, b = v;
  if (v.px < 0) {
    for (DrawnBox* c : {&g, &dr, &h, &b}) {
      c->px = v.x;
      c->py = v.y;
      c->ph = v.h;
    }
  }
  g.w = d.x - v.x;                       // left of d
  dr.x = d.x + d.w;                      // right of d
  dr.w = v.x + v.w - dr.x;
  h.h = d.y - v.y;                       // above d
  b.y = d.y + d.h;                       // below d
  b.h = v.y + v.h - b.y;
  DrawnBox mieux = v;
  long aire = -1;
  for (const DrawnBox& c : {g, dr, h, b})
    if (c.w > 0 && c.h > 0 && static_cast<long>(c.w) * c.h > aire) {
      aire = static_cast<long>(c.w) * c.h;
      mieux = c;
    }
  return mieux;
}

}  // namespace

void DrawnLayers::Add(const DrawnBox& d) {
  const DrawnBox avant = precedent;
  precedent = d;
  if (d.kind == 'S') {   // a new run of the program
    vus.clear();
    haut = {};
    spectre = {};
    return;
  }
  // A window's title drawn on its band, just above the body's fill it follows: the band (a
  // gradient the log does not list) hides what was under it too.
  if (d.kind == 'T' && d.zone == kZoneForme && avant.kind == 'F' && avant.zone == kZoneForme && d.y < avant.y &&
      d.y + d.h >= avant.y && avant.y - d.y <= 30 && d.x >= avant.x && d.x < avant.x + avant.w) {
    Add({'F', kZoneForme, avant.x, d.y, avant.w, avant.y - d.y, ""});
    precedent = d;
  }
  if (d.zone == kZoneHaut && d.kind == 'F') haut = d;
  else if (d.zone == kZoneHaut && d.kind == 'E' && haut.w > 0 && haut.Inside(d)) haut = {};
  if (d.kind == 'F' && d.zone == kZoneSpectre) spectre = d;
  // Each fold is made in place: a walk adds hundreds of thousands of drawings.
  if (d.kind == 'E') {
    // The top layer's window taken off: its drawings are gone.
    vus.erase(std::remove_if(vus.begin(), vus.end(), [&](const DrawnBox& v) { return v.zone == d.zone && v.Inside(d); }),
              vus.end());
    return;
  }
  if (d.kind == 'F') {
    size_t k = 0;
    for (size_t i = 0; i < vus.size(); ++i) {
      DrawnBox& v = vus[i];
      const bool dessous = v.zone != kZoneHaut;   // the top layer stays over forms
      const bool couvert = (v.zone == d.zone || (d.zone == kZoneForme && dessous)) && v.Inside(d);
      // A window over the page hides the page's drawings it meets, whole or in part; so does a
      // fill of the window's own zone (a pop-up list), drawn over every zone composed before it.
      const bool sousFenetre = (d.zone == kZoneForme || d.zone == kZoneFenetre) && v.zone != d.zone && dessous &&
                               v.Meets(d);
      if (couvert || sousFenetre) continue;
      // A fill of its own zone over part of a drawing leaves the part outside it on show.
      if (v.zone == d.zone && v.Meets(d)) v = PartHors(v, d);
      if (k != i) vus[k] = std::move(v);
      ++k;
    }
    vus.resize(k);
    return;
  }
  // A drawing at the place of an earlier one of its zone replaces it (a field redrawn).
  vus.erase(std::remove_if(vus.begin(), vus.end(),
                           [&](const DrawnBox& v) {
                             return (v.zone == d.zone && (v.px >= 0 ? v.px : v.x) == d.x &&
                                     (v.px >= 0 ? v.py : v.y) == d.y && (v.px >= 0 ? v.ph : v.h) == d.h &&
                                     v.kind == d.kind) ||
                                    (v.zone == d.zone && v.Inside(d) && d.kind == 'T' && v.kind == 'T' &&
                                     v.text == d.text);
                           }),
            vus.end());
  vus.push_back(d);
}

std::vector<DrawnBox> BoxesOnShow(const std::vector<DrawnBox>& drawn) {
  DrawnLayers c;
  for (const DrawnBox& d : drawn) c.Add(d);
  return c.vus;
}

std::vector<std::string> OverlappingTexts(const std::vector<DrawnBox>& drawn, const DrawnBox& forme) {
  DrawnLayers c;
  for (const DrawnBox& d : drawn) c.Add(d);
  return OverlappingTexts(c, forme);
}

std::vector<std::string> OverlappingTexts(const DrawnLayers& couches, const DrawnBox& forme, int marge) {
  std::vector<DrawnBox> vus;
  const DrawnBox& haut = couches.haut;
  for (const DrawnBox& b : couches.vus) {
    // The top layer hides whatever it meets, drawn before or after it.
    if (b.zone == kZoneHaut) {
      if (haut.w > 0) vus.push_back(b);
      continue;
    }
    if (haut.w > 0 && b.Meets(haut)) continue;
    const bool dansForme = forme.w > 0 && b.Meets(forme);
    if (b.zone == kZoneForme ? dansForme : !dansForme) vus.push_back(b);
  }
  auto nom = [](const DrawnBox& b) {
    return "\"" + b.text + "\" [" + std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.w) + "," +
           std::to_string(b.h) + " z" + std::to_string(b.zone) + "]";
  };
  std::vector<std::string> out;
  // The spectrum window, blended over the page at its last drawing, garbles the texts under it.
  const DrawnBox& spectre = couches.spectre;
  if (spectre.w > 0)
    for (const DrawnBox& v : vus)
      if (v.kind == 'T' && v.zone != kZoneSpectre && v.zone != kZoneForme && v.zone != kZoneHaut && v.Meets(spectre))
        out.push_back("the spectrum window [" + std::to_string(spectre.x) + "," + std::to_string(spectre.y) + "," +
                      std::to_string(spectre.w) + "," + std::to_string(spectre.h) + "] over " + nom(v));
  for (size_t j = 0; j < vus.size(); ++j)
    for (size_t i = 0; i < j; ++i)
      if (vus[i].kind == 'T' && vus[j].kind == 'T' && vus[i].Meets(vus[j]) &&
          std::min(vus[i].y + vus[i].h, vus[j].y + vus[j].h) - std::max(vus[i].y, vus[j].y) > marge)
        out.push_back(nom(vus[j]) + " over " + nom(vus[i]));
  return out;
}
