// The running recorder in CAN/LIN mode on the simulated FPGA, with a frame log on all four
// buses: the CAN/LIN page opened from the main page's key, its table at its computed place, the
// identifier filter typed on the keypad key by key, and the stored settings kept by the mode's
// start.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>
#include <thread>

#include "buses/confcanlin.h"
#include "core/type_7381_1.h"
#include "core/varconf.h"
#include "support/client_tcp.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// 1,200 frames over two seconds on the four buses; five LIN 1 error frames of identifier 21 and
// no other frame with that identifier.
std::string JournalTrames() {
    std::string t;
    char l[96];
    for (int i = 0; i < 1195; ++i) {
        const double s = 0.01 + i * 2.0 / 1200;
        switch (i % 4) {
            case 0: std::snprintf(l, sizeof l, "(%.6f) can1 %03X#01020304\n", s, 0x100 + i % 50); break;
            case 1: std::snprintf(l, sizeof l, "(%.6f) can2 %03X#0506\n", s, 0x200 + i % 50); break;
            case 2: std::snprintf(l, sizeof l, "(%.6f) lin1 %02X#0102\n", s, i % 0x20); break;
            default: std::snprintf(l, sizeof l, "(%.6f) lin2 %02X#0304\n", s, i % 0x20); break;
        }
        t += l;
    }
    for (int k = 1; k <= 5; ++k) {
        std::snprintf(l, sizeof l, "(%.6f) lin1 21#0A0B E\n", 0.1 + 0.3 * k);
        t += l;
    }
    return t;
}

std::string Reglages() {
    tConfig_7395_CANLIN c;
    std::memset(&c, 0, sizeof c);
    c.ValiditeVoie1Can = c.ValiditeVoie2Can = c.ValiditeVoie1Lin = c.ValiditeVoie2Lin = 1;
    c.VitesseCanVoie1 = c.VitesseCanVoie2 = c.VitesseCanFDVoie1 = c.VitesseCanFDVoie2 = 500000;
    c.SAMPLINGPTCAN1 = c.SAMPLINGPTCAN2 = 0.8;
    c.TensionCAN1 = c.TensionCAN2 = 5;
    c.VitesseLinVoie1 = c.VitesseLinVoie2 = 19200;
    c.NVoieVisu = 18;
    for (int i = 0; i < 64; ++i) c.paramlinentree.datalengthvoie1[i] = c.paramlinentree.datalengthvoie2[i] = 2;
    std::snprintf(c.cheminfichiercsvcanlin, sizeof c.cheminfichiercsvcanlin, "/var/ftp/HD/");
    std::snprintf(c.canlinnomfichier, sizeof c.canlinnomfichier, "trames");
    return std::string(reinterpret_cast<const char*>(&c), sizeof c);
}

class CanLinE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-canlin"; }
  // The frame log the device plays and the buses' record the recorder starts with.
  virtual std::string Journal() const { return JournalTrames(); }
  virtual std::string Depart() const { return Reglages(); }
  // The processor the machine reports (its /proc/cpuinfo under the root); none when empty.
  virtual std::string Processeur() const { return ""; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveOwnPort(root_, "CANLIN\n"));
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(WriteHostFile(root_ + "/platform/canlin/frames.log", Journal()));
    if (!Processeur().empty()) {
      ASSERT_TRUE(WriteHostFile(root_ + "/proc/cpuinfo", "processor\t: 0\nmodel name\t: " + Processeur() + "\n"));
    }
    // The set-up of a first start is written first (a start without one resets every setting,
    // the buses' too), then the buses' record, then the recorder starts.
    ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart([](ReglageImage&) {}, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin", Depart()));
    prog_.LogTextBoxes();
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW",
                            {"VKR_FPGA=sim", "VKR_CANLIN_LOG=" + root_ + "/var/log/canlin.log"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  // Every test's last screen: no text on show over another.
  void TearDown() override {
    TextesSeparesALaFin({});
    RecorderScreenTest::TearDown();
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb & 0xFFFFFF;
  }
  static bool Proche(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 6) return false;
    return true;
  }
  // Runs of at least 4 pixels of `couleur` along a key's middle row, where its picture is
  // centred: the pause picture gives two (its bars), the start picture one (its triangle).
  int Traits(const RecorderProcess::Place& c, uint32_t couleur) {
    std::vector<uint32_t> v;
    if (!xh::ReadRegion(Injector(), c.x, c.cy(), c.l, 1, &v)) return -1;
    int traits = 0, suite = 0;
    for (size_t i = 0; i <= v.size(); ++i) {
      bool pareil = i < v.size();
      for (int s = 0; pareil && s < 24; s += 8)
        pareil = std::abs(static_cast<int>((v[i] >> s) & 0xFF) - static_cast<int>((couleur >> s) & 0xFF)) <= 16;
      if (pareil) {
        ++suite;
        continue;
      }
      if (suite >= 4) ++traits;
      suite = 0;
    }
    return traits;
  }
  void Geometrie() {
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    fin_ = static_cast<int>(prog_.StatusNumber("fin_status_y"));
    X_ = 1280 / 4 - 5;
    Y_ = fin_;
    W_ = 1280 - X_;
    H_ = 800 - fin_;
  }
  int PX(double k) const { return X_ + static_cast<int>(k * W_); }
  int PY(double k) const { return Y_ + static_cast<int>(k * H_); }
  // Colour of the first cell of table row r, in its top margin.
  uint32_t Cellule(int r, double bord) { return Ecran(PX(bord) + h_ / 2, PY(0.139) + r * static_cast<int>(0.056 * H_) + 3); }

  // The main page, then its vehicle-bus key in the settings panel's cell (0, 2).
  void OuvrirPage() {
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }, 180000))
        << prog_.Stderr();
    Geometrie();
    ASSERT_GT(h_, 4);
    const int l = W_ * 3 / 4 - 2 * h_, hp = H_ / 2, bh = 7 * h_ / 2;
    const int gx = (l - 27 * h_) / 4, gy = (hp - 3 * bh) / 4;
    const int cx = X_ + h_ + gx + 9 * h_ / 2, cy = Y_ + h_ + gy + 2 * (bh + gy) + bh / 2;
    // A press that came while the page was still being drawn is made again.
    ASSERT_TRUE(ClickUntil(cx, cy, [&] { return prog_.StatusNumber("type_ihm") == cIHM_CANAFF; }, 180000))
        << prog_.Stderr();
  }

  // Every control of the status file whose text is `texte` (or starts with it), in table order.
  std::vector<RecorderProcess::Place> Controles(const std::string& texte, bool prefixe = false) {
    std::vector<RecorderProcess::Place> v;
    for (const std::string& l : prog_.StatusLines("ctl")) {
      int k = 0, n = 0;
      RecorderProcess::Place p;
      if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &p.x, &p.y, &p.l, &p.h, &n) != 5) continue;
      const std::string t = l.substr(static_cast<size_t>(n));
      if (prefixe ? t.compare(0, texte.size(), texte) == 0 : t == texte) v.push_back(p);
    }
    return v;
  }
  // Presses a place once, then again until `fait` holds: each press read by the program, and
  // made again only after a long wait (many touches toggle).
  bool Presser(const std::function<bool(RecorderProcess::Place*)>& ou, const std::function<bool()>& fait) {
    return ClickUntilTaken(
        prog_, Injector(),
        [&](int* x, int* y) {
          RecorderProcess::Place p;
          if (!ou(&p)) return false;
          *x = p.cx(), *y = p.cy();
          return true;
        },
        fait, 120000, 30000, true);
  }
  // A touch at (x, y), then again until `fait` holds: each touch read by the program, and made
  // again only after a long wait (many touches toggle).
  bool Toucher(int x, int y, const std::function<bool()>& fait) { return ClickThenUntil(x, y, fait, 120000, 30000); }
  // The last "Retour" of the open window, for ClickUntil.
  std::function<bool(int*, int*)> RetourBas() {
    return [this](int* x, int* y) {
      const auto r = Controles("Retour");
      if (r.empty()) return false;
      *x = r.back().cx(), *y = r.back().cy();
      return true;
    };
  }
  bool PresserTexte(const std::string& texte, const std::function<bool()>& fait, size_t rang = 0) {
    return Presser([&](RecorderProcess::Place* p) {
      const auto v = Controles(texte, true);
      if (v.size() <= rang) return false;
      *p = v[rang];
      return true;
    }, fait);
  }
  // Keys of an open CAN/LIN keypad, one at a time: each once the keypad's display field (the wide
  // control) shows the text typed so far; `champ` gives the text expected after each key.
  bool Clavier(const std::string& touches, const std::function<std::string(size_t)>& champ) {
    for (size_t i = 0; i < touches.size(); ++i) {
      const std::string attendu = champ(i);
      const bool ok = Presser(
          [&](RecorderProcess::Place* p) {
            for (const auto& c : Controles(std::string(1, touches[i])))
              if (c.l < 4 * h_) {
                *p = c;
                return true;
              }
            return false;
          },
          [&] {
            for (const auto& c : Controles(attendu))
              if (c.l > 10 * h_) return true;
            return false;
          });
      if (!ok) return false;
    }
    return true;
  }
  // The configuration record as written.
  tConfig_7395_CANLIN Reglage() {
    tConfig_7395_CANLIN c;
    std::memset(&c, 0xEE, sizeof c);
    const std::string t = ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin");
    if (t.size() == sizeof c) std::memcpy(&c, t.data(), sizeof c);
    return c;
  }
  // The words of the last packet with this tag in the device log (empty when none).
  std::vector<uint32_t> DernierPaquet(uint32_t tag) {
    std::vector<uint32_t> dernier;
    const std::string log = ReadHostFile(root_ + "/var/log/canlin.log");
    size_t debut = 0;
    while (debut < log.size()) {
      size_t fin = log.find('\n', debut);
      if (fin == std::string::npos) fin = log.size();
      const std::string l = log.substr(debut, fin - debut);
      debut = fin + 1;
      if (l.rfind("packet ", 0) != 0) continue;
      std::vector<uint32_t> w;
      for (size_t p = 7; p + 8 <= l.size(); p += 9) w.push_back(static_cast<uint32_t>(std::stoul(l.substr(p, 8), nullptr, 16)));
      if (w.size() == 64 && w[0] == tag) dernier = w;
    }
    return dernier;
  }
  // A place in row `rangee` of the cells under the header `entete` (same column, one row below
  // the other).
  std::function<bool(RecorderProcess::Place*)> SousEntete(const std::string& entete, int rangee = 0) {
    return [this, entete, rangee](RecorderProcess::Place* p) {
      const auto e = Controles(entete);
      if (e.size() != 1) return false;
      for (const std::string& l : prog_.StatusLines("ctl")) {
        RecorderProcess::Place c;
        int k = 0;
        if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d", &k, &c.x, &c.y, &c.l, &c.h) == 5 && c.x == e[0].x &&
            c.l == e[0].l && c.y == e[0].y + e[0].h + rangee * c.h) {
          *p = c;
          return true;
        }
      }
      return false;
    };
  }
  // The text of that cell ("?" when there is none).
  std::string TexteSousEntete(const std::string& entete, int rangee = 0) {
    RecorderProcess::Place c;
    if (!SousEntete(entete, rangee)(&c)) return "?";
    for (const std::string& l : prog_.StatusLines("ctl")) {
      int k = 0, n = 0;
      RecorderProcess::Place p;
      if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &p.x, &p.y, &p.l, &p.h, &n) == 5 && p.x == c.x &&
          p.y == c.y && p.l == c.l)
        return l.substr(static_cast<size_t>(n));
    }
    return "?";
  }
  // The texts of the cells below the header `entete` (same left edge and width), top to bottom.
  std::vector<std::string> Colonne(const std::string& entete) {
    std::vector<std::pair<int, std::string>> v;
    const auto e = Controles(entete);
    if (e.size() != 1) return {};
    for (const std::string& l : prog_.StatusLines("ctl")) {
      int k = 0, n = 0;
      RecorderProcess::Place p;
      if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &p.x, &p.y, &p.l, &p.h, &n) == 5 && p.x == e[0].x &&
          p.l == e[0].l && p.y > e[0].y)
        v.emplace_back(p.y, l.substr(static_cast<size_t>(n)));
    }
    std::sort(v.begin(), v.end());
    std::vector<std::string> t;
    for (const auto& r : v) t.push_back(r.second);
    return t;
  }
  // From the DBC window, a database loaded through the file page: the list's rows touched one by
  // one (one touch selects) until the load key is offered, which only a database file gives.
  void ChargerDbc() {
    auto existe = [&](const std::string& t) { return !Controles(t).empty(); };
    ASSERT_TRUE(PresserTexte("Charger un fichier CAN DataBase", [&] {
      for (const auto& c : Controles(""))
        if (c.x == X_ + h_ && c.h >= 10 * h_) return true;
      return false;
    })) << "no file page";
    RecorderProcess::Place liste;
    for (const auto& c : Controles(""))
      if (c.x == X_ + h_ && c.h >= 10 * h_) liste = c;
    bool offert = false;
    for (int r = 0; r < 4 && !offert; ++r) {
      xh::Click(Injector(), liste.x + 6 * h_, liste.y + r * h_ + h_ / 2);
      offert = WaitUntil([&] { return existe("Charger"); }, 8000);
    }
    ASSERT_TRUE(offert) << "no database file in the list";
    ASSERT_TRUE(PresserTexte("Charger", [&] { return !existe("Charger"); })) << "not loaded";
  }
  // A guarded control touched while a recording runs: the 13.5 x 4 h refusal window at the touch
  // point, ConfCANLIN.bin byte-identical and no packet sent; a touch low in the area brings back
  // the window whose control `retour` (a text prefix) shows.
  void Refuse(const std::function<bool(RecorderProcess::Place*)>& ou, const std::string& retour) {
    const std::string chemin = root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin";
    const std::string journal = root_ + "/var/log/canlin.log";
    const std::string conf = ReadHostFile(chemin), paquets = ReadHostFile(journal);
    std::vector<int> f;
    RecorderProcess::Place p;
    auto refus = [&] {
      f = prog_.StatusNumbers("form");
      return f.size() == 5 && f[3] == 27 * h_ / 2 && f[4] == 4 * h_;
    };
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* q) {
      if (!ou(q)) return false;
      p = *q;
      return true;
    }, refus)) << "no refusal window " << ::testing::PrintToString(f) << " at " << p.cx() << "," << p.cy() << " "
               << prog_.StatusNumber("acquis_trans");
    EXPECT_LE(f[1], p.cx());
    EXPECT_LE(std::abs(f[2] - p.cy()), 4 * h_);
    EXPECT_EQ(ReadHostFile(chemin), conf);
    ASSERT_TRUE(Toucher(PX(0.5), Y_ + H_ - 2, [&] { return !Controles(retour, true).empty() && !refus(); }))
        << "the window did not come back";
    EXPECT_EQ(ReadHostFile(chemin), conf);
    EXPECT_EQ(ReadHostFile(journal).size(), paquets.size()) << "a packet was sent";
  }
  // A file recording (it runs until stopped) started over the remote interface.
  void Enregistrer(ClientTcp* c) {
    ASSERT_TRUE(c->Connect(PortOfRoot(root_), 20000));
    ASSERT_TRUE(c->Send("MODe FILE"));
    ASSERT_TRUE(c->Send("RECord ON"));
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") > 0; }, 60000)) << "no acquisition";
  }
  // Opens the CAN settings window from the page's right column.
  void OuvrirReglagesCan() {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    ASSERT_TRUE(PresserTexte("Configuration CAN", [&] { return !Controles("Filtre :").empty(); }))
        << "the CAN settings window did not open";
  }

  int h_ = 0, fin_ = 0, X_ = 0, Y_ = 0, W_ = 0, H_ = 0;
};

constexpr uint32_t cVertClair = 0x80FF80;
constexpr uint32_t cRouge = 0xFF0000;
constexpr uint32_t cBlanc = 0xFFFFFF;
// The colours of the start and pause pictures.
constexpr uint32_t cVertDepart = 0x20A040;
constexpr uint32_t cBleuPause = 0x3070D0;

TEST_F(CanLinE2E, PageFromTheMainKeyAndIdentifierFilterOnTheKeypad) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    // Light-green headers at their computed place.
    EXPECT_TRUE(WaitUntil([&] { return Proche(Ecran(PX(0.021) + h_ / 2, PY(0.139) - 3), cVertClair); }, 5000));
    // Identifier filter: the "ID" header opens the keypad at the touch point; "2", "1", "Valider".
    const int tx = PX(0.021) + static_cast<int>(0.124 * W_) / 2, ty = PY(0.028) + static_cast<int>(0.111 * H_) / 2;
    // One press (the keypad opens at the touch point, where a second press would fall on its edge);
    // a loaded program may take long to act on it.
    ASSERT_TRUE(xh::Click(Injector(), tx, ty));
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHM_CAN, 90000)) << prog_.Stderr();
    const int k = 5 * h_ / 4;
    // Each key once the keypad's display field shows the previous one (it redraws per key).
    auto champ = [&] {
      std::string s;
      for (int x = tx + 2 * h_; x < tx + 14 * h_; x += 2) s += std::to_string(Ecran(x, ty + h_ + 3 * h_ / 2)) + ",";
      return s;
    };
    // A press read without a change for long (missed) is made again.
    auto touche = [&](int x, int y) {
      const std::string avant = champ();
      return Toucher(x, y, [&] { return champ() != avant; });
    };
    ASSERT_TRUE(touche(tx + 8 * h_ / 2 + k, ty + 10 * h_ / 2 + k));    // "2"
    ASSERT_TRUE(touche(tx + 2 * h_ / 2 + k, ty + 10 * h_ / 2 + k));    // "1"
    ASSERT_TRUE(xh::Click(Injector(), tx + 24 * h_ / 2 + 7 * h_ / 4, ty + 28 * h_ / 2 + k));   // "Valider"
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHM_CANAFF, 90000)) << prog_.Stderr();
    // The page is back with the filter in force: the five error frames of identifier 21, red in
    // all four cells, then ten empty white rows.
    const double bords[4] = {0.021, 0.021 + 0.124, 0.021 + 0.124 + 0.093, 0.021 + 0.124 + 0.093 + 0.381};
    auto rangee = [&](int r, uint32_t c) {
      for (double b : bords)
        if (!Proche(Cellule(r, b), c)) return false;
      return true;
    };
    auto tableau = [&] {
      for (int r = 0; r < 15; ++r)
        if (!rangee(r, r < 5 ? cRouge : cBlanc)) return false;
      return true;
    };
    EXPECT_TRUE(WaitUntil(tableau, 10000)) << prog_.Stderr();
    // The settings kept from the file the test gave (buses in use), the filter not in the file.
    const std::string conf = ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin");
    ASSERT_EQ(conf.size(), sizeof(tConfig_7395_CANLIN));
    EXPECT_EQ(conf[offsetof(tConfig_7395_CANLIN, ValiditeVoie1Can)], 1);
    EXPECT_EQ(conf[offsetof(tConfig_7395_CANLIN, ValiditeVoie1Lin)], 1);
}

// The CAN settings window from the page's right column: each touch (bus box, termination, the
// rate pop-up's row) reaches ConfCANLIN.bin and sends the device a packet; while an acquisition runs, a touch on "Alimentation" shows the
// refusal window at the touch point and changes nothing, and a touch in the area brings the
// window back.
TEST_F(CanLinE2E, CanSettingsTouchesAreStoredAndSentAndRefusedDuringAnAcquisition) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    const std::string chemin = root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin";
    const std::string journal = root_ + "/var/log/canlin.log";
    auto octet = [&](size_t o) {
      const std::string c = ReadHostFile(chemin);
      return o < c.size() ? static_cast<int>(c[o]) : -1;
    };
    // Presses a control by its text until `fait` holds; a press the loaded program dropped is
    // made again only after a long wait (most of these touches toggle).
    auto presser = [&](const std::string& texte, const std::function<bool()>& fait) {
      return Presser([&](RecorderProcess::Place* p) {
        if (!prog_.Control("ctl", texte, p)) return false;
        p->x -= p->l / 2 - h_ / 2;   // h_ / 2 right of its left edge
        return true;
      }, fait);
    };
    ASSERT_TRUE(presser("Configuration CAN", [&] {
      RecorderProcess::Place p;
      return prog_.Control("ctl", "CAN voie 1", &p);
    })) << "the CAN settings window did not open";
    const size_t bus1 = offsetof(tConfig_7395_CANLIN, ValiditeVoie1Can);
    const size_t term1 = offsetof(tConfig_7395_CANLIN, Term120Voie1Can);
    ASSERT_EQ(octet(bus1), 1);
    for (int attendu : {0, 1}) {
      const std::string avant = ReadHostFile(journal);
      ASSERT_TRUE(presser("CAN voie 1", [&] { return octet(bus1) == attendu; })) << attendu;
      EXPECT_TRUE(WaitUntil([&] { return ReadHostFile(journal).size() > avant.size(); }, 10000)) << "no packet";
    }
    const int term = octet(term1);
    ASSERT_TRUE(presser("Terminaison 120", [&] { return octet(term1) == (term == 1 ? 0 : 1); }));
    // Bus 1's rate key opens the rate pop-up; its "250 kHz" row stores 250000 at bytes 8-11 and
    // sends the settings.
    auto vitesse = [&] {
      const std::string c = ReadHostFile(chemin);
      int32_t v = -1;
      if (c.size() >= 12) std::memcpy(&v, c.data() + offsetof(tConfig_7395_CANLIN, VitesseCanVoie1), 4);
      return v;
    };
    ASSERT_EQ(offsetof(tConfig_7395_CANLIN, VitesseCanVoie1), 8u);
    ASSERT_EQ(vitesse(), 500000);
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) { return prog_.Control("ctl", "500kHz", p); }, [&] {
      RecorderProcess::Place r;
      return prog_.Control("ctl", "250 kHz", &r);
    })) << "no rate pop-up";
    const std::string avantRate = ReadHostFile(journal);
    ASSERT_TRUE(presser("250 kHz", [&] { return vitesse() == 250000; })) << vitesse();
    EXPECT_TRUE(WaitUntil([&] { return ReadHostFile(journal).size() > avantRate.size(); }, 10000)) << "no packet";
    // A touch outside the pop-up: the settings window again.
    ASSERT_TRUE(Toucher(PX(0.5), Y_ + H_ - 4, [&] {
      RecorderProcess::Place p;
      return !prog_.Control("ctl", "250 kHz", &p) && prog_.Control("ctl", "Alimentation", &p);
    })) << "the pop-up did not close";

    ClientTcp c;
    ASSERT_NO_FATAL_FAILURE(Enregistrer(&c));
    // The start shows the graph page: back to the settings window.
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    ASSERT_TRUE(presser("Configuration CAN", [&] {
      RecorderProcess::Place p;
      return prog_.Control("ctl", "Alimentation", &p);
    })) << "the CAN settings window did not open again";
    const std::string conf = ReadHostFile(chemin);
    RecorderProcess::Place alim;
    ASSERT_TRUE(prog_.Control("ctl", "Alimentation", &alim));
    const int tx = alim.x + h_ / 2, ty = alim.cy();
    std::vector<int> f;
    ASSERT_TRUE(Toucher(tx, ty, [&] {
      f = prog_.StatusNumbers("form");
      return f.size() == 5 && f[3] == 27 * h_ / 2 && f[4] == 4 * h_;
    })) << "no refusal window";
    // At the touch point (moved left only near the right edge), its body below the text line.
    EXPECT_LE(f[1], tx);
    EXPECT_LE(std::abs(f[2] - ty), 4 * h_);
    EXPECT_TRUE(WaitUntil([&] { return Proche(Ecran(f[1] + f[3] / 2, f[2] + 7 * h_ / 2), 0xC8C8C8); }, 10000))
        << std::hex << Ecran(f[1] + f[3] / 2, f[2] + 7 * h_ / 2);
    const std::string apres = ReadHostFile(journal);
    auto zone = [&] {
      std::vector<uint32_t> v;
      xh::ReadRegion(Injector(), f[1], f[2], f[3], f[4], &v);
      return v;
    };
    const std::vector<uint32_t> refus = zone();
    // A touch elsewhere in the area: the settings window again, unchanged.
    ASSERT_TRUE(Toucher(PX(0.5), Y_ + H_ - 4, [&] {
      RecorderProcess::Place p;
      return prog_.Control("ctl", "Alimentation", &p) && zone() != refus;
    })) << "the window did not come back";
    EXPECT_EQ(ReadHostFile(chemin), conf);
    EXPECT_EQ(ReadHostFile(journal).size(), apres.size()) << "a packet was sent";
    ASSERT_TRUE(c.Send("RECord OFF"));
}

// The CSV recording from the page: started without its box, a message at the touch point and
// nothing starts; the settings pop-up at its place, its box stored at once; then a start (the
// key grey with the pause picture, the file made) and a stop of the recording (the start picture back).
TEST_F(CanLinE2E, CsvRecordingFromThePage) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    const std::string chemin = root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin";
    auto octet = [&](size_t o) {
      const std::string c = ReadHostFile(chemin);
      return o < c.size() ? static_cast<int>(c[o]) : -1;
    };
    const size_t choisi = offsetof(tConfig_7395_CANLIN, CANLINSAVECSV);
    ASSERT_EQ(choisi, 52u);
    ASSERT_EQ(octet(choisi), 0);
    RecorderProcess::Place depart;
    ASSERT_TRUE(WaitUntil([&] { return prog_.Control("ctl", "Enregistrement CSV", &depart); }, 60000));
    const int tx = depart.cx(), ty = depart.cy();
    std::vector<int> f;
    ASSERT_TRUE(Toucher(tx, ty, [&] {
      f = prog_.StatusNumbers("form");
      return f.size() == 5 && f[4] == 3 * h_ && std::abs(f[2] - ty) <= 3 * h_;
    })) << "no message at the touch point";
    EXPECT_LE(f[1], tx);
    // Back to the page, then the settings pop-up: 22 x 10 character heights at the right.
    ASSERT_TRUE(Toucher(PX(0.5), Y_ + H_ - 4, [&] { return prog_.StatusNumber("type_ihm") == cIHM_CANAFF; }));
    RecorderProcess::Place boite;
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          RecorderProcess::Place b;
          if (!prog_.Control("ctl", "Configuration sauvegarde", &b)) return false;
          *x = b.cx(), *y = b.cy();
          return true;
        },
        [&] { return prog_.Control("ctl", "Sauvegarde les trames", &boite); }))
        << "no settings pop-up";
    EXPECT_EQ(boite.x, 1280 - 33 * h_ + h_);
    EXPECT_EQ(boite.y, 800 - 23 * h_ + 2 * h_);
    ASSERT_TRUE(Toucher(boite.x + h_ / 2, boite.cy(), [&] { return octet(choisi) == 1; })) << "box not stored";
    // Out of the pop-up, then start and stop.
    ASSERT_TRUE(Toucher(PX(0.05), Y_ + H_ - 4, [&] {
      RecorderProcess::Place p;
      return prog_.StatusNumber("type_ihm") == cIHM_CANAFF && prog_.Control("ctl", "Enregistrement CSV", &p) &&
             !prog_.Control("ctl", "Sauvegarde les trames", &p);
    })) << "the pop-up did not close";
    // The start key's face (below its text) turns grey while the recording runs, and the CSV
    // file is there; the second press stops it.
    RecorderProcess::Place cle;
    ASSERT_TRUE(prog_.Control("ctl", "Enregistrement CSV", &cle));
    const int fx = cle.x + cle.l - h_, fy = cle.y + cle.h - h_ / 3;
    const uint32_t repos = Ecran(fx, fy);
    auto csv = [&] {
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(root_ + "/var/ftp/HD", ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("trames", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".csv") == 0) return true;
      }
      return false;
    };
    ASSERT_FALSE(csv());
    // At rest the key carries the start picture (a green triangle), while recording the pause
    // picture (two blue bars).
    auto repose = [&] { return Traits(cle, cVertDepart) == 1 && Traits(cle, cBleuPause) == 0; };
    auto pause = [&] { return Traits(cle, cBleuPause) == 2 && Traits(cle, cVertDepart) == 0; };
    EXPECT_TRUE(repose()) << Traits(cle, cVertDepart) << " " << Traits(cle, cBleuPause);
    ASSERT_TRUE(Toucher(cle.cx(), cle.cy(), [&] { return !Proche(Ecran(fx, fy), repos); }))
        << "the recording did not start";
    EXPECT_TRUE(Proche(Ecran(fx, fy), 0x7F7F7F)) << std::hex << Ecran(fx, fy);
    EXPECT_TRUE(WaitUntil(pause, 30000)) << Traits(cle, cVertDepart) << " " << Traits(cle, cBleuPause);
    EXPECT_TRUE(WaitUntil(csv, 10000)) << "no CSV file";
    ASSERT_TRUE(Toucher(cle.cx(), cle.cy(), [&] { return Proche(Ecran(fx, fy), repos); }))
        << "the recording did not stop";
    EXPECT_TRUE(WaitUntil(repose, 30000)) << Traits(cle, cVertDepart) << " " << Traits(cle, cBleuPause);
}

// The decoded-channel window opened from the LIN window: 18 channels on two pages, rows 0.0748
// of the window's height apart; a name typed on the keyboard as "  Moteur" is stored as "Moteur"
// in ConfCANLIN.bin and as the channel's name in the set-up; "Retour" goes back to the LIN
// window.
TEST_F(CanLinE2E, DecodedChannelWindowFromTheLinWindow) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    auto existe = [&](const char* texte) {
      RecorderProcess::Place p;
      return prog_.Control("ctl", texte, &p);
    };
    auto presser = [&](const char* texte, const std::function<bool()>& fait) {
      return Presser([&](RecorderProcess::Place* p) { return prog_.Control("ctl", texte, p); }, fait);
    };
    ASSERT_TRUE(presser("Configuration LIN", [&] { return existe("Trame "); })) << "no LIN window";
    ASSERT_TRUE(presser("Trame ", [&] { return existe("Nom de la voie"); })) << "no decoded-channel window";
    auto seul = [&](const std::string& texte) {
      for (const std::string& l : prog_.StatusLines("ctl")) {
        const size_t v = l.find(',', l.find(',', l.find(',', l.find(',', l.find(',') + 1) + 1) + 1) + 1);
        if (v != std::string::npos && l.substr(v + 1) == texte) return true;
      }
      return false;
    };
    EXPECT_TRUE(seul("1") && seul("2")) << "no page keys";
    // The cells of the first two columns under their headers, top to bottom.
    RecorderProcess::Place numero, nom;
    ASSERT_TRUE(prog_.Control("ctl", "N\xB0voie", &numero));
    ASSERT_TRUE(prog_.Control("ctl", "Nom de la voie", &nom));
    std::vector<RecorderProcess::Place> rangees, noms;
    for (const std::string& l : prog_.StatusLines("ctl")) {
      int k = 0;
      RecorderProcess::Place p;
      if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d", &k, &p.x, &p.y, &p.l, &p.h) != 5 || p.y <= numero.y) continue;
      if (p.x == numero.x && p.l == numero.l) rangees.push_back(p);
      if (p.x == nom.x && p.l == nom.l) noms.push_back(p);
    }
    ASSERT_EQ(rangees.size(), 9u);
    ASSERT_FALSE(noms.empty());
    // The window's height (the status file's window frame).
    const std::vector<int> f = prog_.StatusNumbers("form");
    ASSERT_EQ(f.size(), 5u);
    for (size_t k = 1; k < rangees.size(); ++k)
      EXPECT_LE(std::abs(rangees[k].y - rangees[k - 1].y - 0.0748 * f[4]), 1.0)
          << "row " << k << ": " << rangees[k - 1].y << " " << rangees[k].y << ", window height " << f[4];
    // The first channel's name, typed at once (the keys queue up).
    ASSERT_TRUE(Toucher(noms[0].cx(), noms[0].cy(), [&] { return !existe("Nom de la voie"); })) << "no keyboard";
    ASSERT_TRUE(xh::TypeText(Injector(), "  Moteur" + std::string(18, ' ')));
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    const size_t champ = offsetof(tConfig_7395_CANLIN, VisuVoieCan) + offsetof(voieavisualiser, namevoie);
    auto nomStocke = [&] {
      const std::string c = ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin");
      return c.size() > champ + 64 ? std::string(c.c_str() + champ) : std::string("?");
    };
    EXPECT_TRUE(WaitUntil([&] { return nomStocke() == "Moteur"; }, 60000)) << nomStocke();
    // The decoded channels follow the two fast boards' 12 channels.
    const size_t voie = offsetof(tConfig_7381_1, NomVoie) + 12 * sizeof Config.NomVoie[0];
    EXPECT_TRUE(WaitUntil([&] {
      const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
      return c.size() > voie + sizeof Config.NomVoie[0] && std::string(c.c_str() + voie) == "Moteur";
    }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return existe("Nom de la voie"); }, 60000));
    ASSERT_TRUE(presser("Retour", [&] { return !existe("Nom de la voie") && existe("Trame "); }));
    EXPECT_FALSE(existe("CAN voie 1")) << "back in the CAN window";
}

}  // namespace

namespace {

// The acceptance filter window of bus 2 from the CAN settings window's second "Filtre :": filter
// 1 switched on, its whole value typed "FFFFFFFF" stored as 0x1FFFFFFF and carried by the bus 2
// packet; the top digit "0" then "7" clears then sets bit 28 alone; the bit-24 button toggles
// that bit alone; the page key shows filters 3 and 4.
TEST_F(CanLinE2E, FilterWindowOfBus2TypedWholeByDigitAndByBit) {
    ASSERT_NO_FATAL_FAILURE(OuvrirReglagesCan());
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      const auto v = Controles("Filtre :");
      if (v.size() != 2) return false;
      *p = v[0].x > v[1].x ? v[0] : v[1];
      return true;
    }, [&] { return !Controles("Filtre  1/2").empty(); })) << "no filter window";
    auto filtre = [&] { return Reglage().Filtrecan.filtre[1][0]; };
    ASSERT_EQ(Reglage().Filtrecan.activationfiltre[1][0], 0);
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      const auto v = Controles("Filtre  1");
      if (v.size() != 1) return false;
      *p = v[0];
      p->l = h_;   // the box, at the left of its text
      return true;
    }, [&] { return Reglage().Filtrecan.activationfiltre[1][0] == 1; }));
    // Not bus 1's filter.
    EXPECT_EQ(Reglage().Filtrecan.activationfiltre[0][0], 0);
    // The whole value on the hexadecimal keypad.
    ASSERT_TRUE(PresserTexte("Filtre  1 Voie 2", [&] { return !Controles("Valider").empty(); })) << "no keypad";
    ASSERT_TRUE(Clavier("ffffffff", [](size_t i) { return std::string(i + 1, 'f'); }));
    ASSERT_TRUE(PresserTexte("Valider", [&] { return filtre() == 0x1FFFFFFFu; })) << std::hex << filtre();
    // The bus 2 packet carries the filter (word 37) with the filter switched on.
    EXPECT_TRUE(WaitUntil([&] {
      const auto w = DernierPaquet(0x33333333u);
      return w.size() == 64 && w[37] == 0x1FFFFFFFu;
    }, 60000));
    // The top digit of filter 1's value row (the first of the eight digit keys after its name).
    auto chiffreHaut = [&](RecorderProcess::Place* p) {
      const auto nom = Controles("Filtre  1 Voie 2");
      if (nom.empty()) return false;
      for (const auto& c : Controles("1"))
        if (c.y > nom[0].y && c.y < nom[0].y + 3 * h_ && c.x < nom[0].x + 3 * h_) {
          *p = c;
          return true;
        }
      for (const auto& c : Controles("0"))
        if (c.y > nom[0].y && c.y < nom[0].y + 3 * h_ && c.x < nom[0].x + 3 * h_) {
          *p = c;
          return true;
        }
      return false;
    };
    for (const char* d : {"0", "7"}) {
      SCOPED_TRACE(d);
      ASSERT_TRUE(Presser(chiffreHaut, [&] { return !Controles("Valider").empty(); })) << "no digit keypad";
      ASSERT_TRUE(Clavier(d, [&](size_t) { return std::string(d); }));
      const uint32_t attendu = d[0] == '0' ? 0x0FFFFFFFu : 0x1FFFFFFFu;
      ASSERT_TRUE(PresserTexte("Valider", [&] { return filtre() == attendu; })) << std::hex << filtre();
    }
    // Bit 24: the fifth of the 29 bit keys (narrow, below the digit row).
    auto bit24 = [&](RecorderProcess::Place* p) {
      const auto nom = Controles("Filtre  1 Voie 2");
      if (nom.empty()) return false;
      std::vector<RecorderProcess::Place> bits;
      for (const std::string t : {"0", "1"})
        for (const auto& c : Controles(t))
          if (c.y > nom[0].y + 3 * h_ && c.y < nom[0].y + 5 * h_) bits.push_back(c);
      if (bits.size() != 29) return false;
      std::sort(bits.begin(), bits.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
      *p = bits[4];
      return true;
    };
    ASSERT_TRUE(Presser(bit24, [&] { return filtre() == 0x1EFFFFFFu; })) << std::hex << filtre();
    EXPECT_EQ(Reglage().Filtrecan.masque[1][0], 0u);
    // Page 2: filters 3 and 4.
    ASSERT_TRUE(PresserTexte("Filtre  3/4", [&] { return !Controles("Filtre  3 Voie 2").empty(); }));
    EXPECT_FALSE(Controles("Filtre  4 Voie 2").empty());
    EXPECT_TRUE(Controles("Filtre  1 Voie 2").empty());
}

// The output page: the identifier typed "7", "f", "f"; the data typed on the keyboard, 24 digits
// giving 12 bytes (DLC 9 in the bus 1 packet), then 20 digits refused in a window centred in the
// area with the record unchanged, and a touch bringing the editor back.
TEST_F(CanLinE2E, OutputPageIdentifierAndDataEditor) {
    ASSERT_NO_FATAL_FAILURE(OuvrirReglagesCan());
    ASSERT_TRUE(PresserTexte("Sortie", [&] { return !Controles("ID CAN").empty(); })) << "no output page";
    auto cellule = [&](const std::string& entete) { return SousEntete(entete); };
    ASSERT_TRUE(Presser(cellule("ID CAN"), [&] { return !Controles("Valider").empty(); })) << "no keypad";
    ASSERT_TRUE(Clavier("7ff", [](size_t i) { return std::string("7ff").substr(0, i + 1); }));
    ASSERT_TRUE(PresserTexte("Valider", [&] { return Reglage().voiecansortie[0].ID_CAN == 0x7FFu; }));
    // The data editor (the keyboard window): 24 digits.
    auto editeur = [&] { return prog_.StatusNumber("contexte_touche") == cToucheNom; };
    ASSERT_TRUE(Presser(cellule("Data"), editeur)) << "no data editor";
    ASSERT_TRUE(xh::TypeText(Injector(), "112233445566778899aabbcc"));
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    ASSERT_TRUE(WaitUntil([&] { return Reglage().voiecansortie[0].longtrame == 12; }, 60000))
        << Reglage().voiecansortie[0].longtrame;
    const tConfig_7395_CANLIN c12 = Reglage();
    const uint8_t attendu[12] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(std::memcmp(c12.voiecansortie[0].trame, attendu, 12), 0);
    // DLC 9 at bits 551-554 of the first output image (bytes 4-75 of the bus 1 packet).
    EXPECT_TRUE(WaitUntil([&] {
      const auto w = DernierPaquet(0x22222222u);
      if (w.size() != 64) return false;
      uint8_t b[256];
      std::memcpy(b, w.data(), sizeof b);
      int dlc = 0;
      for (int i = 0; i < 4; ++i) dlc |= ((b[4 + (551 + i) / 8] >> ((551 + i) % 8)) & 1) << i;
      return dlc == 9;
    }, 60000));
    // 20 digits: refused in an 18 x 4 h window centred in the area; the record unchanged.
    ASSERT_TRUE(WaitUntil([&] { return !Controles("ID CAN").empty(); }, 60000));
    ASSERT_TRUE(Presser(cellule("Data"), editeur)) << "no data editor";
    ASSERT_TRUE(xh::TypeText(Injector(), "0102030405060708090a" + std::string(4, ' ')));
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    std::vector<int> f;
    ASSERT_TRUE(WaitUntil([&] {
      f = prog_.StatusNumbers("form");
      return f.size() == 5 && f[3] == 18 * h_ && f[4] == 4 * h_;
    }, 60000)) << "no refusal window";
    EXPECT_EQ(f[1] + f[3] / 2, X_ + W_ / 2);
    EXPECT_EQ(f[2], Y_ + H_ / 2);
    const std::string apres = ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin");
    EXPECT_EQ(Reglage().voiecansortie[0].longtrame, 12);
    // A touch in the area: the editor again (the settings window's controls gone).
    ASSERT_TRUE(Toucher(PX(0.5), Y_ + H_ - 4, [&] {
      return editeur();
    })) << "the editor did not come back";
    // Its text is the stored frame: validated as it is, the record stays the same.
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    EXPECT_TRUE(WaitUntil([&] { return !Controles("ID CAN").empty(); }, 60000));
    EXPECT_EQ(ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin"), apres);
}

}  // namespace

namespace {

// The LIN window from the page's right column: bus 1's list scrolled by a touch low on its bar
// to 0.95 shows identifiers 36 to 3f; a data length validated at 0 on the decimal keypad is
// stored as 8; the CRC pop-up's lower box stores "enhanced" for the row touched.
TEST_F(CanLinE2E, LinWindowListScrolledToItsEndAndARowEdited) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    ASSERT_TRUE(PresserTexte("Configuration LIN", [&] { return !Controles("Trame ", true).empty(); }))
        << "no LIN window";
    // The first row's identifier cell of bus 1 (the leftmost "0").
    auto premiereCellule = [&](const std::string& id, RecorderProcess::Place* p) {
      const auto v = Controles(id);
      if (v.empty()) return false;
      *p = *std::min_element(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
      return true;
    };
    RecorderProcess::Place id0;
    ASSERT_TRUE(WaitUntil([&] { return premiereCellule("0", &id0); }, 60000));
    // The bar: right of the list, from the header (8 h below the window's top); a touch 28.25 h
    // below the top sets the position to its end.
    const int xBarre = id0.x + 27 * h_ / 2 + h_, yBarre = Y_ + 113 * h_ / 4;
    ASSERT_TRUE(Toucher(xBarre, yBarre, [&] {
      RecorderProcess::Place p;
      return premiereCellule("36", &p) && p.y == id0.y;
    })) << "the list did not reach its end";
    for (const char* id : {"37", "38", "39", "3a", "3b", "3c", "3d", "3e", "3f"}) {
      RecorderProcess::Place p;
      EXPECT_TRUE(premiereCellule(id, &p)) << id;
    }
    // Identifier 36's data length: the keypad validated without a digit (0) stores 8.
    auto longueur = [&] { return Reglage().paramlinentree.datalengthvoie1[0x36]; };
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      *p = id0;
      p->x = id0.x + id0.l + h_;
      return true;
    }, [&] { return !Controles("Valider").empty(); })) << "no keypad";
    auto chiffres = [&] {
      for (const auto& c : Controles("0 (Max=8)"))
        if (c.l > 5 * h_) return true;
      return false;
    };
    ASSERT_TRUE(chiffres());
    ASSERT_TRUE(PresserTexte("Valider", [&] { return Controles("Valider").empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return longueur() == 8; }, 60000)) << longueur();
    // Its CRC: the pop-up's lower box ("enhanced").
    auto crc = [&] { return static_cast<int>(Reglage().paramlinentree.typeCRCvoie1[0x36]); };
    const int avant = crc();
    ASSERT_EQ(avant, 0);
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      *p = id0;
      p->x = id0.x + 9 * h_ + h_;
      p->l = 2;
      return true;
    }, [&] { return !Controles("normal").empty(); })) << "no CRC pop-up";
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      const auto n = Controles("normal");
      if (n.size() != 1) return false;
      *p = n[0];
      p->y += 5 * h_ / 2;   // the second box, 2.5 h below the first
      p->l = h_;
      return true;
    }, [&] { return crc() == 1; })) << crc();
}

}  // namespace

namespace {

// The LIN window follows the device's supply bits: bus 1's supply picture (left of its "supply
// connected" text) turns from the grey "off" disc to the green "on" disc when the device sets
// its LIN 1 bit, and back; bus 2's stays off.
TEST_F(CanLinE2E, LinSupplyPictureFollowsTheDeviceBits) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    ASSERT_TRUE(PresserTexte("Configuration LIN", [&] { return !Controles("Trame ", true).empty(); }))
        << "no LIN window";
    // The pictures: 6 h below the window's top, at each bus column's left (bus 2's from the
    // centre plus 6 h).
    auto disque = [&](int x, uint32_t c) {
      std::vector<uint32_t> v;
      if (!xh::ReadRegion(Injector(), x, Y_ + 6 * h_, 2 * h_, 2 * h_, &v)) return false;
      return std::any_of(v.begin(), v.end(), [&](uint32_t p) { return Proche(p & 0xFFFFFF, c); });
    };
    const int x1 = X_ + h_, x2 = X_ + W_ / 2 + 6 * h_;
    constexpr uint32_t cMarche = 0x20A040, cArret = 0x808080;
    const std::string fichier = root_ + "/platform/canlin/lin_supply";
    EXPECT_TRUE(WaitUntil([&] { return disque(x1, cArret) && !disque(x1, cMarche); }, 60000));
    ASSERT_TRUE(WriteHostFile(fichier, "1 0\n"));
    EXPECT_TRUE(WaitUntil([&] { return disque(x1, cMarche); }, 60000)) << "LIN 1 not on";
    EXPECT_TRUE(disque(x2, cArret) && !disque(x2, cMarche)) << "LIN 2 changed";
    ASSERT_TRUE(WriteHostFile(fichier, "0 0\n"));
    EXPECT_TRUE(WaitUntil([&] { return disque(x1, cArret) && !disque(x1, cMarche); }, 60000)) << "LIN 1 not off";
    // A keypad open (bus 1's first data length, below the picture): the bit set again does not
    // redraw the window under it; once the keypad is cancelled the window shows the supply on.
    // The still picture is watched for a few seconds, time enough for many device reads.
    const auto longueurs = Controles("2 octet");
    ASSERT_FALSE(longueurs.empty());
    const auto premiere = *std::min_element(longueurs.begin(), longueurs.end(), [](const auto& a, const auto& b) {
      return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      *p = premiere;
      return true;
    }, [&] { return !Controles("Annuler").empty(); })) << "no keypad";
    ASSERT_TRUE(WriteHostFile(fichier, "1 0\n"));
    EXPECT_FALSE(WaitUntil([&] { return disque(x1, cMarche); }, 4000)) << "redrawn under the keypad";
    ASSERT_TRUE(PresserTexte("Annuler", [&] { return Controles("Annuler").empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return disque(x1, cMarche); }, 60000)) << "LIN 1 not on after the keypad";
}

}  // namespace

namespace {

// The DBC window from the CAN settings window, its database loaded through the file page: the
// rows of the vehicle fixture; one message's signals share one message-name cell and one
// identifier cell; the 32-bit and the multiplexed signals refused with the centred message
// window; a signal given bus 1 and then channel 13 (third column, second row of the channel
// pop-up) turns light green and reaches both records; the message-name filter typed on the
// keyboard, blanked again, and the assigned-only filter; then a malformed file shows the load
// report and leaves the list as it was; the decoded-channel window opened from there returns there.
TEST_F(CanLinE2E, DbcWindowLoadedThroughTheFilePage) {
    const std::string hd = root_ + "/var/ftp/HD/";
    ASSERT_TRUE(WriteHostFile(hd + "vehicle.dbc", ReadHostFile(VKR_SOURCE_DIR "/tests/buses/dbc/vehicle.dbc")));
    ASSERT_NO_FATAL_FAILURE(OuvrirReglagesCan());
    auto existe = [&](const std::string& t) { return !Controles(t).empty(); };
    ASSERT_TRUE(PresserTexte("Ouvrir un fichier CANdb", [&] { return existe("Charger un fichier CAN DataBase"); }))
        << "no DBC window";
    ASSERT_NO_FATAL_FAILURE(ChargerDbc());
    ASSERT_TRUE(WaitUntil([&] { return existe("EngineSpeed (16b)"); }, 60000)) << "no rows";
    for (const char* t : {"CoolantTemp (8b)", "WheelSpeedFL (16b)", "Gear (4b)"}) EXPECT_TRUE(existe(t)) << t;
    // EngineData's five signals under one message cell and one identifier cell, five rows high,
    // with no separator line inside. A row is two character heights at most, less when the
    // fourteen rows would otherwise run under the window's bottom buttons.
    const auto signal = Controles("EngineSpeed (16b)");
    ASSERT_EQ(signal.size(), 1u);
    const int hr = signal[0].h;
    EXPECT_LE(hr, 2 * h_);
    EXPECT_GE(hr, 2 * h_ * 9 / 10);
    const auto message = Controles("EngineData");
    const auto id = Controles("100");
    ASSERT_EQ(message.size(), 1u);
    ASSERT_EQ(id.size(), 1u);
    EXPECT_EQ(message[0].h, 5 * hr);
    EXPECT_EQ(id[0].h, 5 * hr);
    EXPECT_EQ(id[0].y, message[0].y);
    EXPECT_TRUE(Proche(Ecran(message[0].x + h_ / 2, message[0].y + hr), cBlanc));
    // A rows's signal cell, in its top margin.
    auto fond = [&](const std::string& signal) {
      const auto c = Controles(signal);
      return c.size() == 1 ? Ecran(c[0].x + h_ / 2, c[0].y + 3) : 0u;
    };
    EXPECT_TRUE(Proche(fond("EngineSpeed (16b)"), cBlanc));
    // A place near the left of the cell `decalage` right of the row's signal cell.
    auto cellule = [&](const std::string& signal, int decalage) {
      return [&, signal, decalage](RecorderProcess::Place* p) {
        const auto c = Controles(signal);
        if (c.size() != 1) return false;
        *p = c[0];
        p->x += decalage;
        p->l = 2 * h_;
        return true;
      };
    };
    // The text of the row's bus cell.
    auto busDe = [&](const std::string& signal) {
      const auto c = Controles(signal);
      if (c.size() != 1) return std::string();
      for (const std::string& l : prog_.StatusLines("ctl")) {
        int k = 0, n = 0;
        RecorderProcess::Place p;
        if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d,%n", &k, &p.x, &p.y, &p.l, &p.h, &n) == 5 &&
            p.x == c[0].x + 22 * h_ && p.y == c[0].y)
          return l.substr(static_cast<size_t>(n));
      }
      return std::string();
    };
    const int bus = 15 * h_ + 7 * h_, voie = 15 * h_;   // from the signal column
    std::vector<int> f;
    auto refus = [&] {
      f = prog_.StatusNumbers("form");
      return f.size() == 5 && f[3] == 20 * h_ && f[4] == 4 * h_;
    };
    auto retourListe = [&] {
      return Toucher(PX(0.5), Y_ + H_ - 2, [&] { return existe("Charger un fichier CAN DataBase") && !refus(); });
    };
    // EngineSpeed on bus 1 (the bus pop-up's top box), then on channel 13.
    auto popup = [&](int l, int hh) {
      return [&, l, hh] {
        f = prog_.StatusNumbers("form");
        return f.size() == 5 && f[3] == l * h_ && f[4] == hh * h_;
      };
    };
    ASSERT_EQ(busDe("EngineSpeed (16b)"), "NON AFFECTE");
    ASSERT_TRUE(WaitUntil([&] {
      if (!Presser(cellule("EngineSpeed (16b)", bus), popup(10, 11))) return false;
      xh::Click(Injector(), f[1] + 3 * h_ / 2, f[2] + 2 * h_);
      return retourListe() && busDe("EngineSpeed (16b)") == "CAN voie 1";
    }, 120000)) << busDe("EngineSpeed (16b)");
    ASSERT_TRUE(Presser(cellule("EngineSpeed (16b)", voie), popup(17, 16))) << "no channel pop-up";
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      *p = {f[1] + 14 * h_, f[2] + 7 * h_ / 2, h_, h_};
      return true;
    }, [&] { return Reglage().VisuVoieCan.ID_Can[13] == 0x100u; })) << "channel 13 not assigned";
    ASSERT_TRUE(retourListe());
    EXPECT_TRUE(WaitUntil([&] { return Proche(fond("EngineSpeed (16b)"), cVertClair); }, 30000))
        << std::hex << fond("EngineSpeed (16b)");
    EXPECT_EQ(Reglage().VisuVoieCan.Datalength[13], 16);
    // Channel 13 of the bus board is instrument channel 25: the signal's name and scale.
    const size_t nom = offsetof(tConfig_7381_1, NomVoie) + 25 * sizeof Config.NomVoie[0];
    const size_t coef = offsetof(tConfig_7381_1, CoeffFoncA) + 25 * sizeof(float);
    EXPECT_TRUE(WaitUntil([&] {
      const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
      if (c.size() < coef + 4 || std::string(c.c_str() + nom) != "EngineSpeed") return false;
      float a = 0;
      std::memcpy(&a, c.data() + coef, 4);
      return a == 0.25f;
    }, 60000));
    // The list's scroll bar (right of the bus column, from the headers): a touch low on it shows
    // the last rows, high on it the first.
    auto defiler = [&](bool fin) {
      return Presser([&](RecorderProcess::Place* p) {
        const auto c = Controles(fin ? "EngineSpeed (16b)" : "Odometer (32b)");
        if (c.size() != 1) return false;
        *p = {c[0].x + 28 * h_, Y_ + (fin ? 27 : 6) * h_, 0, 0};
        return true;
      }, [&] { return existe(fin ? "Odometer (32b)" : "EngineSpeed (16b)"); });
    };
    ASSERT_TRUE(defiler(true)) << "the list did not scroll";
    EXPECT_TRUE(existe("Voltage (16b)"));
    EXPECT_TRUE(Proche(fond("Odometer (32b)"), 0xFF8080)) << std::hex << fond("Odometer (32b)");
    const std::string conf = ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin");
    struct Refus {
      std::string signal;
      int decalage;
      std::string message;
    };
    for (const Refus& r : {Refus{"Odometer (32b)", bus, "Data CAN trop longue pour etre convertie"},
                           Refus{"Voltage (16b)", voie, "Data CAN non convertible"}}) {
      SCOPED_TRACE(r.signal);
      ASSERT_TRUE(Presser(cellule(r.signal, r.decalage), refus)) << "no refusal window";
      EXPECT_EQ(f[1], (1280 - 20 * h_) / 2);
      EXPECT_EQ(f[2], (800 - 4 * h_) / 2);
      EXPECT_EQ(prog_.Statut()["message"], r.message);
      ASSERT_TRUE(retourListe());
    }
    EXPECT_EQ(ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin"), conf);
    ASSERT_TRUE(defiler(false)) << "the list did not scroll back";
    // The message-name filter typed on the keyboard, then blanked.
    auto filtre = [&](const std::string& texte) {
      ASSERT_TRUE(PresserTexte("Node name", [&] { return prog_.StatusNumber("contexte_touche") == cToucheNom; }))
          << "no keyboard";
      ASSERT_TRUE(xh::TypeText(Injector(), texte));
      ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    };
    ASSERT_NO_FATAL_FAILURE(filtre("Brake"));
    EXPECT_TRUE(WaitUntil([&] { return existe("WheelSpeedFL (16b)") && !existe("EngineSpeed (16b)"); }, 60000));
    ASSERT_NO_FATAL_FAILURE(filtre("     "));
    EXPECT_TRUE(WaitUntil([&] { return existe("WheelSpeedFL (16b)") && existe("EngineSpeed (16b)"); }, 60000));
    // The assigned-only filter: EngineSpeed alone.
    ASSERT_TRUE(PresserTexte("Voie analogique", [&] { return !existe("CoolantTemp (8b)"); }));
    EXPECT_TRUE(existe("EngineSpeed (16b)"));
    ASSERT_TRUE(PresserTexte("Voie analogique", [&] { return existe("CoolantTemp (8b)"); }));
    // A malformed file in place of the good one: the report window in the middle, then the list
    // as it was.
    std::remove((hd + "vehicle.dbc").c_str());
    ASSERT_TRUE(WriteHostFile(hd + "casse.dbc", "VERSION \"1\"\nBU_: A\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|1 \"\" A\n"));
    ASSERT_NO_FATAL_FAILURE(ChargerDbc());
    ASSERT_TRUE(WaitUntil(refus, 60000)) << "no load report";
    EXPECT_EQ(f[1], (1280 - 20 * h_) / 2);
    EXPECT_EQ(f[2], (800 - 4 * h_) / 2);
    ASSERT_TRUE(retourListe());
    EXPECT_TRUE(existe("EngineSpeed (16b)"));
    EXPECT_TRUE(existe("EngineData"));
    // The decoded-channel window opened from here returns here.
    ASSERT_TRUE(PresserTexte("Trame \xE0 visualiser", [&] { return existe("Nom de la voie"); }))
        << "no decoded-channel window";
    ASSERT_TRUE(PresserTexte("Retour", [&] {
      return !existe("Nom de la voie") && existe("EngineSpeed (16b)");
    })) << "not back in the DBC window";
}

}  // namespace

namespace {

// The bus filter beside the identifier filter: identifier 21 typed on the keypad keeps LIN 1's
// five frames; bus "LIN voie 2" from the header's pop-up filters on both (no frame left); the
// identifier keypad cancelled then keeps filtering by bus only (fifteen LIN 2 rows).
TEST_F(CanLinE2E, BusFilterWithTheIdentifierFilterThenTheIdentifierCancelled) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    auto existe = [&](const std::string& t) { return !Controles(t).empty(); };
    auto page = [&] { return prog_.StatusNumber("type_ihm") == cIHM_CANAFF; };
    // The bus cells of the table, top to bottom.
    auto bus = [&] { return Colonne("Voies "); };
    auto table = [&](const std::string& premiers, size_t n) {
      const auto t = bus();
      if (t.size() != 15) return false;
      for (size_t r = 0; r < 15; ++r)
        if (t[r] != (r < n ? premiers : std::string())) return false;
      return true;
    };
    ASSERT_TRUE(PresserTexte("ID", [&] { return existe("Valider"); })) << "no keypad";
    ASSERT_TRUE(Clavier("21", [](size_t i) { return std::string("21").substr(0, i + 1); }));
    ASSERT_TRUE(PresserTexte("Valider", page));
    EXPECT_TRUE(WaitUntil([&] { return table("LIN voie 1", 5); }, 30000));
    // "LIN voie 2" in the bus pop-up (it stays open), then back.
    ASSERT_TRUE(WaitUntil([&] {
      if (!PresserTexte("Voies ", [&] { return existe("Toutes les voies"); })) return false;
      const auto c = Controles("LIN voie 2");
      if (c.size() != 1) return false;
      xh::Click(Injector(), c[0].x + h_ / 2, c[0].cy());
      return PresserTexte("Retour", page) && WaitUntil([&] { return table("", 0); }, 8000);
    }, 120000)) << "the bus filter did not join the identifier filter";
    // The identifier keypad cancelled: LIN 2's frames, all of them.
    ASSERT_TRUE(PresserTexte("ID", [&] { return existe("Valider"); })) << "no keypad";
    ASSERT_TRUE(PresserTexte("Annuler", page));
    EXPECT_TRUE(WaitUntil([&] { return table("LIN voie 2", 15); }, 30000));
    // The headers' small filter keys keep to their squares (0.0139 H, as far inside the corner):
    // right of each, the header's light green, not the picture.
    const int petit = static_cast<int>(0.0139 * H_);
    for (const std::string& t : {std::string("ID"), std::string("Voies ")}) {
      const auto e = Controles(t);
      ASSERT_EQ(e.size(), 1u) << t;
      EXPECT_TRUE(Proche(Ecran(e[0].x + 2 * petit + 3, e[0].y + 3 * petit / 2), cVertClair))
          << t << std::hex << " " << Ecran(e[0].x + 2 * petit + 3, e[0].y + 3 * petit / 2);
    }
}

}  // namespace

namespace {

// The CSV file name typed on the keyboard in the CSV settings pop-up: 26 characters holding a
// "/" are stored at once in ConfCANLIN.bin, cut to 25 and with the "/" made a plain character;
// the pop-up comes back showing the stored name.
TEST_F(CanLinE2E, CsvNameTypedOnTheKeyboardIsStoredRepairedAndCut) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    auto existe = [&](const std::string& t) { return !Controles(t).empty(); };
    auto nom = [&] { return std::string(Reglage().canlinnomfichier, strnlen(Reglage().canlinnomfichier, 25)); };
    ASSERT_EQ(nom(), "trames");
    ASSERT_TRUE(PresserTexte("Configuration sauvegarde", [&] { return existe("trames"); })) << "no pop-up";
    ASSERT_TRUE(PresserTexte("trames", [&] { return prog_.StatusNumber("contexte_touche") == cToucheNom; }))
        << "no keyboard";
    ASSERT_TRUE(xh::TypeText(Injector(), "ab/cdefghijklmnopqrstuvwxy"));
    ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
    EXPECT_TRUE(WaitUntil([&] { return nom() == "ab_cdefghijklmnopqrstuvwx"; }, 60000)) << nom();
    EXPECT_TRUE(WaitUntil([&] { return existe("ab_cdefghijklmnopqrstuvwx"); }, 60000));
}

}  // namespace

namespace {

// The CAN settings window's input page, bus 1, on its keypads, each change read back from
// ConfCANLIN.bin: sampling point "7", "5" then "8", "0"; CAN FD and BRS boxes; the data rate
// "2" then "MHz" (2,000,000); manual timing, then the delay compensation offset "-", "6", "4"
// accepted and "-", "6", "5" refused with the keypad still open (cancelled after).
TEST_F(CanLinE2E, CanSettingsInputPageOnTheKeypads) {
    ASSERT_NO_FATAL_FAILURE(OuvrirReglagesCan());
    auto existe = [&](const std::string& t) { return !Controles(t).empty(); };
    // The leftmost control with this text (bus 1's column).
    auto gauche = [&](const std::string& t, bool boite = false) {
      return [&, t, boite](RecorderProcess::Place* p) {
        const auto v = Controles(t);
        if (v.empty()) return false;
        *p = *std::min_element(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        if (boite) p->l = h_;
        return true;
      };
    };
    // A keypad key (the narrowest control of that text), then the display field (the wide
    // control) starting with `champ`.
    auto touche = [&](const std::string& t, const std::string& champ) {
      return Presser([&](RecorderProcess::Place* p) {
        const auto v = Controles(t);
        if (v.empty()) return false;
        *p = *std::min_element(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.l < b.l; });
        return true;
      }, [&] {
        for (const auto& c : Controles(champ, true))
          if (c.l > 8 * h_) return true;
        return false;
      });
    };
    for (const auto& [chiffres, valeur] : {std::pair<std::string, double>{"75", 0.75}, {"80", 0.8}}) {
      SCOPED_TRACE(chiffres);
      const std::string avant = valeur == 0.75 ? "80.00%" : "75.00%";
      ASSERT_TRUE(Presser(gauche(avant), [&] { return existe("Valider"); })) << "no percent keypad";
      ASSERT_TRUE(touche(chiffres.substr(0, 1), chiffres.substr(0, 1)));
      ASSERT_TRUE(touche(chiffres.substr(1, 1), chiffres));
      ASSERT_TRUE(PresserTexte("Valider", [&] { return std::abs(Reglage().SAMPLINGPTCAN1 - valeur) < 1e-9; }))
          << Reglage().SAMPLINGPTCAN1;
    }
    ASSERT_TRUE(Presser(gauche("CAN FD", true), [&] { return Reglage().ValiditeVoie1CanFD == 1; }));
    ASSERT_TRUE(Presser(gauche("BRS", true), [&] { return Reglage().ValiditeBRSVoie1 == 1; }));
    ASSERT_TRUE(Presser(gauche("500.000kHz"), [&] { return existe("MHz"); })) << "no rate keypad";
    ASSERT_TRUE(touche("2", "2"));
    ASSERT_TRUE(PresserTexte("MHz", [&] { return Reglage().VitesseCanFDVoie1 == 2000000; }))
        << Reglage().VitesseCanFDVoie1;
    ASSERT_TRUE(Presser(gauche("Parametrage manuel timing", true),
                        [&] { return Reglage().ValiditeParammanuelCAN1 == 1; }));
    // Bus 1's offset key: 4 h wide at the column's left edge.
    auto tdco = [&](RecorderProcess::Place* p) {
      for (const std::string& l : prog_.StatusLines("ctl")) {
        int k = 0;
        RecorderProcess::Place c;
        if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d", &k, &c.x, &c.y, &c.l, &c.h) == 5 && c.x == X_ + h_ &&
            c.l == 4 * h_ && c.h == 2 * h_) {
          *p = c;
          return true;
        }
      }
      return false;
    };
    ASSERT_TRUE(Presser(tdco, [&] { return existe("SUPPR"); })) << "no decimal keypad";
    ASSERT_TRUE(touche("-", "-"));
    ASSERT_TRUE(touche("6", "-6"));
    ASSERT_TRUE(touche("4", "-64"));
    ASSERT_TRUE(PresserTexte("Valider", [&] { return Reglage().TDCOCAN1 == -64; })) << Reglage().TDCOCAN1;
    ASSERT_TRUE(WaitUntil([&] { return !existe("SUPPR"); }, 60000));
    ASSERT_TRUE(Presser(tdco, [&] { return existe("SUPPR"); })) << "no decimal keypad";
    ASSERT_TRUE(touche("-", "-"));
    ASSERT_TRUE(touche("6", "-6"));
    ASSERT_TRUE(touche("5", "-65"));
    // "Valider" then "Annuler", in this order: the cancel key is still there to take the second
    // touch only when the first was refused.
    const auto valider = Controles("Valider");
    const auto annuler = Controles("Annuler");
    ASSERT_EQ(valider.size(), 1u);
    ASSERT_EQ(annuler.size(), 1u);
    ASSERT_TRUE(xh::Click(Injector(), valider[0].cx(), valider[0].cy()));
    ASSERT_TRUE(xh::Click(Injector(), annuler[0].cx(), annuler[0].cy()));
    EXPECT_TRUE(WaitUntil([&] { return !existe("SUPPR") && existe("Parametrage manuel timing"); }, 60000));
    EXPECT_EQ(Reglage().TDCOCAN1, -64);
}

}  // namespace

namespace {

// A frame log that plays for five minutes: a frame every 10 ms, the four buses in turn, each
// frame's data its own number (every table differs from the one before).
std::string JournalLong() {
    std::string t;
    char l[96];
    for (int i = 0; i < 30000; ++i) {
        const double s = 0.01 * (i + 1);
        static const char* const bus[4] = {"can1", "can2", "lin1", "lin2"};
        if (i % 4 < 2)
            std::snprintf(l, sizeof l, "(%.6f) %s %03X#%08X\n", s, bus[i % 4], 0x100 + i % 64, i);
        else
            std::snprintf(l, sizeof l, "(%.6f) %s %02X#%04X\n", s, bus[i % 4], i % 64, i & 0xFFFF);
        t += l;
    }
    return t;
}

class CanLinJournalLong : public CanLinE2E {
 protected:
  std::string Journal() const override { return JournalLong(); }
  std::string Depart() const override {
    std::string r = Reglages();
    r[offsetof(tConfig_7395_CANLIN, CANLINSAVECSV)] = 1;   // the CSV recording chosen
    return r;
  }
  // The 15 rows of the table as shown.
  std::vector<uint32_t> Table() {
    std::vector<uint32_t> v;
    const int x = PX(0.021), l = PX(0.021 + 0.124 + 0.093 + 0.381 + 0.134) - x;
    xh::ReadRegion(Injector(), x, PY(0.139), l, 15 * static_cast<int>(0.056 * H_), &v);
    return v;
  }
  // The face of a right-column key below its text (light grey while its state is on).
  uint32_t Face(const RecorderProcess::Place& c) { return Ecran(c.x + c.l - h_, c.y + c.h - h_ / 3); }
};

// The freeze key while the log plays: the table stops (two screenshots half a second apart are
// equal, and still so a while later) and the key turns grey; pressed again, the table moves.
TEST_F(CanLinJournalLong, FreezeKeyHoldsTheTableWhileFramesArrive) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    const std::vector<uint32_t> debut = Table();
    ASSERT_TRUE(WaitUntil([&] { return Table() != debut; }, 60000)) << "the table does not move";
    RecorderProcess::Place cle;
    ASSERT_TRUE(WaitUntil([&] { return prog_.Control("ctl", "Figer l'ecran", &cle); }, 60000));
    const uint32_t repos = Face(cle);
    ASSERT_TRUE(Toucher(cle.cx(), cle.cy(), [&] { return !Proche(Face(cle), repos); })) << "not frozen";
    const std::vector<uint32_t> fige = Table();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(Table() == fige) << "the frozen table changed within 500 ms";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(Table() == fige) << "the frozen table changed";
    EXPECT_FALSE(Proche(Face(cle), repos));
    ASSERT_TRUE(Toucher(cle.cx(), cle.cy(), [&] { return Proche(Face(cle), repos); })) << "not unfrozen";
    EXPECT_TRUE(WaitUntil([&] { return Table() != fige; }, 60000)) << "the table stays still";
}

// The CSV recording from the page while the log plays: started, stopped after frames came, the
// file holds a run of consecutive rows of the log in time order (read by Python's csv module).
TEST_F(CanLinJournalLong, CsvRecordingHoldsConsecutiveRowsOfTheLog) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    RecorderProcess::Place cle;
    ASSERT_TRUE(WaitUntil([&] { return prog_.Control("ctl", "Enregistrement CSV", &cle); }, 60000));
    const uint32_t repos = Face(cle);
    auto fichier = [&] {
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(root_ + "/var/ftp/HD", ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("trames", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".csv") == 0)
          return e.path().string();
      }
      return std::string();
    };
    ASSERT_TRUE(fichier().empty());
    ASSERT_TRUE(Toucher(cle.cx(), cle.cy(), [&] { return !Proche(Face(cle), repos); }))
        << "the recording did not start";
    ASSERT_TRUE(WaitUntil([&] { return !fichier().empty(); }, 30000)) << "no CSV file";
    // Frames keep arriving while it records: the table moves three times.
    for (int k = 0; k < 3; ++k) {
      const std::vector<uint32_t> t = Table();
      ASSERT_TRUE(WaitUntil([&] { return Table() != t; }, 60000)) << "no frame while recording";
    }
    ASSERT_TRUE(Toucher(cle.cx(), cle.cy(), [&] { return Proche(Face(cle), repos); })) << "the recording did not stop";
    EXPECT_EQ(Reglage().CANLINSAVECSVPLAY, 0);
    const std::string csv = fichier();
    std::string lignes = ReadHostFile(csv);
    EXPECT_GT(std::count(lignes.begin(), lignes.end(), '\n'), 2) << lignes;
    ASSERT_TRUE(WriteHostFile(root_ + "/var/log/frames.log", JournalLong()));
    const std::string commande = std::string("/usr/bin/python3 " VKR_SOURCE_DIR "/tests/tools/csv_canlin.py --suite ") +
                                 root_ + "/var/log/frames.log " + csv;
    EXPECT_EQ(std::system(commande.c_str()), 0) << commande;
}

}  // namespace

namespace {

// The CAN settings window's input page, bus 1 at 500 kHz and 80 %: CAN FD, BRS and a 2 MHz data
// rate give the configuration packet's nominal bit time 0/62/15/15, data bit time 0/14/3/3 and
// the automatic delay compensation offset 15; both supplies on draw the conflict picture at its
// place only while their voltages differ; the "Entree" tab on the input page changes nothing,
// and the window reopens on the page last shown.
TEST_F(CanLinE2E, CanSettingsPacketBitTimesSupplyConflictAndTabs) {
    ASSERT_NO_FATAL_FAILURE(OuvrirReglagesCan());
    auto existe = [&](const std::string& t) { return !Controles(t).empty(); };
    // The leftmost or rightmost control with this text (bus 1's or bus 2's column).
    auto cote = [&](const std::string& t, bool droite, bool boite = false) {
      return [&, t, droite, boite](RecorderProcess::Place* p) {
        const auto v = Controles(t);
        if (v.empty()) return false;
        auto plus = [](const auto& a, const auto& b) { return a.x < b.x; };
        *p = droite ? *std::max_element(v.begin(), v.end(), plus) : *std::min_element(v.begin(), v.end(), plus);
        if (boite) p->l = h_;
        return true;
      };
    };
    ASSERT_TRUE(Presser(cote("CAN FD", false, true), [&] { return Reglage().ValiditeVoie1CanFD == 1; }));
    ASSERT_TRUE(Presser(cote("BRS", false, true), [&] { return Reglage().ValiditeBRSVoie1 == 1; }));
    ASSERT_TRUE(Presser(cote("500.000kHz", false), [&] { return existe("MHz"); })) << "no rate keypad";
    // The key "2" (the narrowest control of that text) until the display field shows it.
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      const auto v = Controles("2");
      if (v.empty()) return false;
      *p = *std::min_element(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.l < b.l; });
      return true;
    }, [&] {
      for (const auto& c : Controles("2", true))
        if (c.l > 8 * h_) return true;
      return false;
    }));
    ASSERT_TRUE(PresserTexte("MHz", [&] { return Reglage().VitesseCanFDVoie1 == 2000000; }));
    // The last configuration packet: bus 1's nominal and data bit times, and its offset byte.
    // The packets of the earlier touches (BRS at the former data rate) may be the last ones a
    // while after the record is written: the one of the 2 MHz rate is waited for.
    std::vector<uint32_t> w;
    EXPECT_TRUE(WaitUntil([&] {
      w = DernierPaquet(0x11111111u);
      return w.size() == 64 && w[2] == (3u | 3u << 8 | 14u << 16);
    }, 60000)) << "no configuration packet with the 2 MHz data bit time";
    ASSERT_EQ(w.size(), 64u);
    EXPECT_EQ(w[1], 15u | 15u << 8 | 62u << 16 | 0u << 24) << std::hex << w[1];
    EXPECT_EQ(w[2], 3u | 3u << 8 | 14u << 16 | 0u << 24) << std::hex << w[2];
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(w.data())[13], 15);

    // Both supplies on at 5 V: no conflict picture (10 h left of the centre, its foot a quarter
    // height above the bottom buttons; that place as drawn with the supplies off).
    auto zone = [&] {
      std::vector<uint32_t> v;
      xh::ReadRegion(Injector(), X_ + W_ / 2 - 10 * h_, Y_ + H_ - 4 * h_ - h_ / 4 - 2 * h_, 2 * h_, 3 * h_ / 2, &v);
      return v;
    };
    ASSERT_EQ(Reglage().AlimCAN1, 0);
    const std::vector<uint32_t> nu = zone();
    ASSERT_FALSE(nu.empty());
    ASSERT_TRUE(Presser(cote("Alimentation", false, true), [&] { return Reglage().AlimCAN1 == 1; }));
    ASSERT_TRUE(Presser(cote("Alimentation", true, true), [&] { return Reglage().AlimCAN2 == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return existe("Alimentation") && !existe("12V (Imax=300mA)"); }, 60000));
    EXPECT_TRUE(zone() == nu) << "a picture at equal voltages";
    // Bus 2 at 12 V through its voltage pop-up: the picture is drawn there.
    ASSERT_TRUE(Presser(cote("5V", true), [&] { return existe("12V (Imax=300mA)"); })) << "no voltage pop-up";
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      const auto v = Controles("12V (Imax=300mA)");
      if (v.size() != 1) return false;
      *p = v[0];
      p->l = h_;
      return true;
    }, [&] { return Reglage().TensionCAN2 == 12; }));
    ASSERT_TRUE(PresserTexte("Retour", [&] { return !existe("12V (Imax=300mA)") && existe("CAN FD"); }));
    EXPECT_TRUE(WaitUntil([&] { return zone() != nu; }, 60000)) << "no conflict picture";
    // Back to 5 V: the picture goes.
    ASSERT_TRUE(Presser(cote("12V", true), [&] { return existe("5V (Imax=600mA)"); })) << "no voltage pop-up";
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      const auto v = Controles("5V (Imax=600mA)");
      if (v.size() != 1) return false;
      *p = v[0];
      p->l = h_;
      return true;
    }, [&] { return Reglage().TensionCAN2 == 5; }));
    ASSERT_TRUE(PresserTexte("Retour", [&] { return !existe("5V (Imax=600mA)") && existe("CAN FD"); }));
    EXPECT_TRUE(WaitUntil([&] { return zone() == nu; }, 60000)) << "the picture stays";

    // "Entree" on the input page, then "Sortie": the record as it was, the output page shown.
    const std::string conf = ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin");
    const auto entree = Controles("Entree");
    ASSERT_EQ(entree.size(), 1u);
    ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), entree[0].cx(), entree[0].cy()); }));
    ASSERT_TRUE(PresserTexte("Sortie", [&] { return existe("ID CAN"); })) << "no output page";
    EXPECT_EQ(ReadHostFile(root_ + "/root/vkr7395/zudazi/ConfCANLIN.bin"), conf);
    // Out to the frame page and back: the output page again.
    ASSERT_TRUE(Presser(cote("Retour", true), [&] { return prog_.StatusNumber("type_ihm") == cIHM_CANAFF; }));
    ASSERT_TRUE(PresserTexte("Configuration CAN", [&] { return existe("Filtre :") || existe("ID CAN"); }));
    EXPECT_TRUE(existe("ID CAN")) << "not on the output page";
    EXPECT_FALSE(existe("CAN FD"));
}

}  // namespace

namespace {

// While a file recording runs (started by the remote "RECord ON"), one guarded control of each
// window refused by the running program: the 13.5 x 4 h window at the touch point, ConfCANLIN.bin
// byte-identical, no packet sent, and a touch in the area brings the window back. The CAN
// settings window's "Filtre :" still opens the filter window.
TEST_F(CanLinE2E, EveryWindowRefusesItsControlDuringARecording) {
    ClientTcp c;
    ASSERT_NO_FATAL_FAILURE(Enregistrer(&c));
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    auto existe = [&](const std::string& t) { return !Controles(t, true).empty(); };
    // The control of `texte` (the leftmost), touched near its left edge when `gauche` (check
    // boxes take the touch on their box).
    auto refuse = [&](const std::string& texte, const std::string& retour, bool gauche) {
      SCOPED_TRACE(texte);
      Refuse([&](RecorderProcess::Place* q) {
        const auto v = Controles(texte, true);
        if (v.empty()) return false;
        *q = *std::min_element(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        if (gauche) q->l = h_;
        return true;
      }, retour);
    };
    // CSV settings pop-up: its box.
    ASSERT_TRUE(PresserTexte("Configuration sauvegarde", [&] { return existe("Sauvegarde les trames"); }));
    ASSERT_NO_FATAL_FAILURE(refuse("Sauvegarde les trames", "Enregistrement CSV", true));
    // LIN window: bus 1's box (out of the pop-up first).
    ASSERT_TRUE(ClickUntil(PX(0.05), Y_ + H_ - 4, [&] { return !existe("Sauvegarde les trames"); }));
    ASSERT_TRUE(PresserTexte("Configuration LIN", [&] { return existe("LIN voie 1"); })) << "no LIN window";
    ASSERT_NO_FATAL_FAILURE(refuse("LIN voie 1", "LIN voie 1", true));
    // Decoded-channel window from the LIN window: a channel's name.
    ASSERT_TRUE(PresserTexte("Trame ", [&] { return existe("Nom de la voie"); })) << "no decoded-channel window";
    const auto nom = Controles("Nom de la voie");
    ASSERT_EQ(nom.size(), 1u);
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      *p = nom[0];
      p->y += nom[0].h + h_ / 2;
      p->h = h_;
      return true;
    }, [&] {
      const auto f = prog_.StatusNumbers("form");
      return f.size() == 5 && f[3] == 27 * h_ / 2 && f[4] == 4 * h_;
    })) << "the name was not refused";
    EXPECT_NE(prog_.StatusNumber("contexte_touche"), cToucheNom) << "the keyboard opened";
    ASSERT_TRUE(Toucher(PX(0.5), Y_ + H_ - 2, [&] { return existe("Nom de la voie"); }));
    // The CAN settings window: bus 1's box, then "Filtre :" opens the filter window, whose
    // first filter's box is refused.
    ASSERT_TRUE(ClickUntil(RetourBas(), [&] { return existe("Configuration CAN"); })) << "not back on the frame page";
    ASSERT_TRUE(PresserTexte("Configuration CAN", [&] { return existe("CAN voie 1"); }));
    ASSERT_NO_FATAL_FAILURE(refuse("CAN voie 1", "CAN voie 1", true));
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      const auto v = Controles("Filtre :");
      if (v.empty()) return false;
      *p = v[0];
      return true;
    }, [&] { return existe("Filtre  1/2"); })) << "no filter window";
    ASSERT_NO_FATAL_FAILURE(refuse("Filtre  1", "Filtre  1/2", true));
    // Its "Retour" covers no other control (a touch on it would edit a bit instead).
    const auto retour = Controles("Retour");
    ASSERT_EQ(retour.size(), 1u);
    for (const std::string& l : prog_.StatusLines("ctl")) {
      int k = 0;
      RecorderProcess::Place q;
      if (std::sscanf(l.c_str(), "%d,%d,%d,%d,%d", &k, &q.x, &q.y, &q.l, &q.h) != 5 || q.l > 40 * h_) continue;
      const auto& r = retour[0];
      if (q.x == r.x && q.y == r.y) continue;
      EXPECT_FALSE(q.x < r.x + r.l && r.x < q.x + q.l && q.y < r.y + r.h && r.y < q.y + q.h) << l;
    }
    // The output page's activation cell.
    ASSERT_TRUE(ClickUntil(RetourBas(), [&] { return existe("Sortie"); })) << "not back in the settings window";
    ASSERT_TRUE(PresserTexte("Sortie", [&] { return existe("ID CAN"); })) << "no output page";
    ASSERT_NO_FATAL_FAILURE(refuse("Arret", "ID CAN", false));
    ASSERT_TRUE(c.Send("RECord OFF"));
}

}  // namespace

namespace {

// The output page's choice pop-ups, each opened on the first row's cell and its box chosen by
// the touch's height in the pop-up (read from the window frame in the status file): the record
// takes the value and the cell shows it once the pop-up is left. Then the data editor: "123"
// gives 0x12 0x30, blanks give no data, 128 digits a 64-byte frame shown as its first 8 bytes,
// "//" and its last 8; and the retransmission pop-up's lower box stores 3.
TEST_F(CanLinE2E, OutputPagePopupsByTouchHeightDataTextsAndRetransmission) {
    ASSERT_NO_FATAL_FAILURE(OuvrirReglagesCan());
    ASSERT_TRUE(PresserTexte("Sortie", [&] { return !Controles("ID CAN").empty(); })) << "no output page";
    auto sortie = [&] { return Reglage().voiecansortie[0]; };
    struct Cas {
        const char* entete;
        int l2, h2;         // the pop-up's size, half heights
        int boite;          // half heights below the pop-up's top
        int (*champ)(const canvoiesortie&);
        int attendu;
        const char* cellule;
    };
    constexpr auto voie = [](const canvoiesortie& s) { return static_cast<int>(s.voican); };
    constexpr auto mode = [](const canvoiesortie& s) { return static_cast<int>(s.FD); };
    constexpr auto type = [](const canvoiesortie& s) { return static_cast<int>(s.typeframe); };
    constexpr auto envoi = [](const canvoiesortie& s) { return static_cast<int>(s.active); };
    const Cas cas[] = {
        {"Voies ", 20, 19, 14, voie, 2, "CAN 1/2"},
        {"Voies ", 20, 19, 9, voie, 1, "CAN 2"},
        {"Mode", 20, 18, 14, mode, 2, "CAN FD+BRS"},
        {"Mode", 20, 18, 9, mode, 1, "CAN FD"},
        {"Type de frame", 18, 14, 9, type, 1, "Donnee"},
        {"Type de frame", 18, 14, 4, type, 0, "Remote"},
        {"Activer", 18, 14, 9, envoi, 1, "Marche"},
    };
    std::vector<int> f;
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.entete) + " " + c.cellule);
        auto popup = [&] {
          f = prog_.StatusNumbers("form");
          return f.size() == 5 && f[3] == c.l2 * h_ / 2 && f[4] == c.h2 * h_ / 2;
        };
        auto valeur = [&] { return c.champ(sortie()); };
        ASSERT_TRUE(Presser(SousEntete(c.entete), popup)) << "no pop-up";
        const std::string paquets = ReadHostFile(root_ + "/var/log/canlin.log");
        ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
          *p = {f[1] + h_, f[2] + c.boite * h_ / 2, h_, h_};
          return true;
        }, [&] { return valeur() == c.attendu; })) << valeur();
        EXPECT_TRUE(WaitUntil([&] { return ReadHostFile(root_ + "/var/log/canlin.log").size() > paquets.size(); },
                              60000)) << "no packet";
        // Out of the pop-up (a touch low in the area): the page shows the choice.
        ASSERT_TRUE(Toucher(PX(0.5), Y_ + H_ - 4, [&] { return !popup() && TexteSousEntete(c.entete) == c.cellule; }))
            << TexteSousEntete(c.entete);
    }
    // The data editor: the text typed over the stored one.
    auto editeur = [&] { return prog_.StatusNumber("contexte_touche") == cToucheNom; };
    auto donnees = [&](const std::string& texte, int longueur) {
      ASSERT_TRUE(Presser(SousEntete("Data"), editeur)) << "no data editor";
      ASSERT_TRUE(xh::TypeText(Injector(), texte));
      ASSERT_TRUE(xh::TapKeysym(Injector(), XK_Return));
      // A loaded program redraws the editor at each key: two seconds a key at most.
      ASSERT_TRUE(WaitUntil([&] { return sortie().longtrame == longueur && !Controles("ID CAN").empty(); },
                            60000 + 2000 * static_cast<int>(texte.size())))
          << sortie().longtrame;
    };
    ASSERT_NO_FATAL_FAILURE(donnees("123", 2));
    EXPECT_EQ(sortie().trame[0], 0x12);
    EXPECT_EQ(sortie().trame[1], 0x30);
    EXPECT_TRUE(WaitUntil([&] { return TexteSousEntete("Data") == "1230"; }, 60000)) << TexteSousEntete("Data");
    ASSERT_NO_FATAL_FAILURE(donnees("    ", 0));
    EXPECT_TRUE(WaitUntil([&] { return TexteSousEntete("Data").empty(); }, 60000)) << TexteSousEntete("Data");
    std::string longue;
    char o[4];
    for (int k = 0; k < 64; ++k) {
      std::snprintf(o, sizeof o, "%02x", k);
      longue += o;
    }
    ASSERT_NO_FATAL_FAILURE(donnees(longue, 64));
    EXPECT_EQ(sortie().trame[63], 0x3f);
    EXPECT_TRUE(WaitUntil([&] { return TexteSousEntete("Data") == "0001020304050607//38393a3b3c3d3e3f"; }, 60000))
        << TexteSousEntete("Data");
    // Retransmission: its key (4 h wide, showing "0"), then the pop-up's lower box.
    ASSERT_EQ(Reglage().Retransmissionatem, 0);
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      for (const auto& c : Controles("0"))
        if (c.l == 4 * h_ && c.h == 2 * h_) {
          *p = c;
          return true;
        }
      return false;
    }, [&] {
      f = prog_.StatusNumbers("form");
      return f.size() == 5 && f[3] == 25 * h_ / 2 && f[4] == 11 * h_;
    })) << "no retransmission pop-up";
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      *p = {f[1] + h_, f[2] + 13 * h_ / 2, h_, h_};
      return true;
    }, [&] { return Reglage().Retransmissionatem == 3; })) << static_cast<int>(Reglage().Retransmissionatem);
}

}  // namespace

namespace {

// A log of exactly 1000 frames on CAN 1 over two seconds, frame k with identifier k: a list as
// full as it gets, whose rows say which frame they are.
class CanLinMilleTrames : public CanLinE2E {
 protected:
  std::string Journal() const override {
    std::string t;
    char l[64];
    for (int k = 0; k < 1000; ++k) {
      std::snprintf(l, sizeof l, "(%.6f) can1 %03X#01\n", 0.01 + k * 0.002, k);
      t += l;
    }
    return t;
  }
};

// The page with 1000 frames: newest first, the first row frame 999; the scroll bar touched low
// (position 0.95) shows positions 986 to 1000, frames 14 down to 0; touched high, the newest
// frames again.
TEST_F(CanLinMilleTrames, ScrollBarAtItsEndShowsPosition986First) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    // Fifteen consecutive frames, newest first, the first of them in [de, a].
    auto rangees = [&](int de, int a) {
      const auto ids = Colonne("ID");
      if (ids.size() != 15) return false;
      const int premiere = static_cast<int>(std::strtol(ids[0].c_str(), nullptr, 16));
      if (premiere < de || premiere > a) return false;
      for (int r = 0; r < 15; ++r) {
        char t[16];
        std::snprintf(t, sizeof t, "%x", premiere - r);
        if (ids[static_cast<size_t>(r)] != t) return false;
      }
      return true;
    };
    auto montre = [&] { return ::testing::PrintToString(Colonne("ID")); };
    ASSERT_TRUE(WaitUntil([&] { return rangees(999, 999); }, 60000)) << montre();
    // The bar: right of the timestamp column from the headers' top, 0.95 H high, its arrows
    // 0.041 W square at both ends; the touches fall on the track just inside them (a touch one
    // pixel into the track is a position of a few frames).
    const int largeurs[4] = {static_cast<int>(0.124 * W_), static_cast<int>(0.093 * W_),
                             static_cast<int>(0.381 * W_), static_cast<int>(0.134 * W_)};
    int x = PX(0.021);
    for (int l : largeurs) x += l;
    const int w = static_cast<int>(0.041 * W_), haut = PY(0.028), bas = haut + static_cast<int>(0.95 * H_);
    struct Cas {
        int y, de, a;
    } const cas[] = {{bas - w - 3, 14, 14}, {haut + w + 1, 996, 999}};
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.de);
      ASSERT_TRUE(Toucher(x + w / 2, c.y, [&] { return rangees(c.de, c.a); })) << montre();
    }
}

}  // namespace

namespace {

// The DBC window's pop-ups while a file recording runs: with the vehicle database loaded before
// the recording, a touch on a signal's bus cell and on its channel cell shows the refusal window
// instead of the pop-up, and the window comes back unchanged.
TEST_F(CanLinE2E, DbcWindowPopupsRefusedDuringARecording) {
    ASSERT_TRUE(WriteHostFile(root_ + "/var/ftp/HD/vehicle.dbc",
                              ReadHostFile(VKR_SOURCE_DIR "/tests/buses/dbc/vehicle.dbc")));
    auto existe = [&](const std::string& t) { return !Controles(t).empty(); };
    auto fenetreDbc = [&] {
      ASSERT_NO_FATAL_FAILURE(OuvrirReglagesCan());
      ASSERT_TRUE(PresserTexte("Ouvrir un fichier CANdb", [&] { return existe("Charger un fichier CAN DataBase"); }))
          << "no DBC window";
    };
    ASSERT_NO_FATAL_FAILURE(fenetreDbc());
    ASSERT_NO_FATAL_FAILURE(ChargerDbc());
    ASSERT_TRUE(WaitUntil([&] { return existe("EngineSpeed (16b)"); }, 60000)) << "no rows";
    ClientTcp c;
    ASSERT_NO_FATAL_FAILURE(Enregistrer(&c));
    // The start shows the graph page: back to the DBC window, its list kept.
    ASSERT_NO_FATAL_FAILURE(fenetreDbc());
    ASSERT_TRUE(WaitUntil([&] { return existe("EngineSpeed (16b)"); }, 60000)) << "the list was lost";
    // The channel cell (15 h right of the signal cell) and the bus cell (22 h right of it).
    for (int decalage : {15 * h_, 22 * h_}) {
      SCOPED_TRACE(decalage / h_);
      ASSERT_NO_FATAL_FAILURE(Refuse([&](RecorderProcess::Place* p) {
        const auto v = Controles("EngineSpeed (16b)");
        if (v.size() != 1) return false;
        *p = {v[0].x + decalage, v[0].y, 2 * h_, v[0].h};
        return true;
      }, "Charger un fichier CAN DataBase"));
      EXPECT_TRUE(existe("EngineSpeed (16b)"));
    }
    ASSERT_TRUE(c.Send("RECord OFF"));
}

}  // namespace

namespace {

// A machine of processor code 4: the LIN window's rows are 1.8 h high, and a touch on the last
// row of the list (where rows of 2 h would put the one above) edits that row's identifier.
class CanLinProcesseur4 : public CanLinE2E {
 protected:
  std::string Processeur() const override { return "Intel(R) Atom(TM) CPU E3845 @ 1.91GHz"; }
};

TEST_F(CanLinProcesseur4, LinRowsAreNineTenthsHighAndTouchesFollowThem) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    ASSERT_TRUE(PresserTexte("Configuration LIN", [&] { return !Controles("Trame ", true).empty(); }))
        << "no LIN window";
    // Bus 1's identifier cells 0 to 9 (the leftmost of each text).
    std::vector<RecorderProcess::Place> ids;
    ASSERT_TRUE(WaitUntil([&] {
      ids.clear();
      for (int k = 0; k < 10; ++k) {
        const auto v = Controles(std::to_string(k));
        if (v.empty()) return false;
        ids.push_back(*std::min_element(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.x < b.x; }));
      }
      return true;
    }, 60000));
    const int pas = static_cast<int>(2.0f * h_ * 0.9f);
    for (size_t k = 0; k < ids.size(); ++k) {
      EXPECT_EQ(ids[k].x, ids[0].x) << k;
      EXPECT_EQ(ids[k].h, pas) << k;
      EXPECT_EQ(ids[k].y - ids[0].y, static_cast<int>(k) * pas) << k;
    }
    // Row 9's data length, touched in its lower half: the keypad edits identifier 9.
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      *p = {ids[9].x + ids[9].l + h_, ids[9].y + pas / 2, 2 * h_, pas / 2};
      return true;
    }, [&] { return !Controles("Valider").empty(); })) << "no keypad";
    ASSERT_TRUE(Presser([&](RecorderProcess::Place* p) {
      for (const auto& c : Controles("5"))
        if (c.l < 4 * h_) {
          *p = c;
          return true;
        }
      return false;
    }, [&] { return !Controles("5 (Max=8)").empty(); }));
    ASSERT_TRUE(PresserTexte("Valider", [&] { return Controles("Valider").empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return Reglage().paramlinentree.datalengthvoie1[9] == 5; }, 60000))
        << Reglage().paramlinentree.datalengthvoie1[9];
    EXPECT_EQ(Reglage().paramlinentree.datalengthvoie1[8], 2);
}

}  // namespace

namespace {

// A log of classic CAN frames whose records carry a DLC of 15 over their 8 data bytes.
class CanLinDlcQuinze : public CanLinE2E {
 protected:
  std::string Journal() const override {
    std::string t;
    char l[80];
    for (int k = 0; k < 30000; ++k) {
      std::snprintf(l, sizeof l, "(%.6f) can1 123#1122334455667788_F\n", 0.01 * (k + 1));
      t += l;
    }
    return t;
  }
  std::string Depart() const override {
    std::string r = Reglages();
    r[offsetof(tConfig_7395_CANLIN, CANLINSAVECSV)] = 1;   // the CSV recording chosen
    return r;
  }
};

// A classic record with DLC 15 holds its 8 bytes only: the frame table shows those 8 (no
// "first bytes // last bytes" form of a long frame) and the CSV rows hold those 8, never 64.
TEST_F(CanLinDlcQuinze, AClassicRecordWithDlcFifteenShowsItsEightBytes) {
    ASSERT_NO_FATAL_FAILURE(OuvrirPage());
    std::vector<std::string> donnees;
    ASSERT_TRUE(WaitUntil([&] { return (donnees = Colonne("Data")).size() >= 3; }, 60000)) << "no frame in the table";
    for (const std::string& d : donnees) EXPECT_EQ(d, "1122334455667788") << "the table's data column";
    RecorderProcess::Place cle;
    ASSERT_TRUE(WaitUntil([&] { return prog_.Control("ctl", "Enregistrement CSV", &cle); }, 60000));
    const uint32_t repos = Ecran(cle.x + cle.l - h_, cle.y + cle.h - h_ / 3);
    auto fichier = [&] {
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(root_ + "/var/ftp/HD", ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("trames", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".csv") == 0)
          return e.path().string();
      }
      return std::string();
    };
    auto lignes = [&] {
      const std::string f = fichier();
      const std::string t = f.empty() ? std::string() : ReadHostFile(f);
      return std::count(t.begin(), t.end(), '\n');
    };
    ASSERT_TRUE(Toucher(cle.cx(), cle.cy(), [&] { return !Proche(Ecran(cle.x + cle.l - h_, cle.y + cle.h - h_ / 3), repos); }))
        << "the recording did not start";
    ASSERT_TRUE(WaitUntil([&] { return lignes() > 3; }, 60000)) << "no frame rows in the CSV file";
    ASSERT_TRUE(Toucher(cle.cx(), cle.cy(), [&] { return Proche(Ecran(cle.x + cle.l - h_, cle.y + cle.h - h_ / 3), repos); }))
        << "the recording did not stop";
    const std::string csv = ReadHostFile(fichier());
    size_t debut = csv.find('\n') + 1, rangs = 0;
    while (debut < csv.size()) {
      size_t fin = csv.find('\n', debut);
      if (fin == std::string::npos) fin = csv.size();
      const std::string rang = csv.substr(debut, fin - debut);
      debut = fin + 1;
      // Voie;Timestamp;ID;Data;Type de trame;Erreurs
      std::vector<std::string> champs;
      size_t p = 0;
      for (size_t q; (q = rang.find(';', p)) != std::string::npos; p = q + 1) champs.push_back(rang.substr(p, q - p));
      champs.push_back(rang.substr(p));
      ASSERT_EQ(champs.size(), 6u) << rang;
      std::string donnees = champs[3];
      std::transform(donnees.begin(), donnees.end(), donnees.begin(), ::tolower);
      EXPECT_EQ(donnees, "1122334455667788") << rang;
      ++rangs;
    }
    EXPECT_GT(rangs, 2u);
}

}  // namespace
