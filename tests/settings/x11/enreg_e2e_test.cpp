// The running recorder's record set-up window on a private Xvfb with the simulated FPGA: opened
// from the main page's memory-mode and "Trigger" buttons, its frame and sections; the memory
// blocks stepped to their bound and the start kind chosen on the start page, each in the set-up
// file as soon as the screen shows it (kill -9 right after) and still there after the restart;
// the start page's "Return" back to the window.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "support/recorder.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

namespace {

// One control of the status file: kind, rectangle, first text.
struct Ctl {
  int kind = -1, x = 0, y = 0, l = 0, h = 0;
  std::string text;
  int CX() const { return x + l / 2; }
  int CY() const { return y + h / 2; }
};

// A text of the catalogue in the recorder's language (French, the default of a fresh root).
std::string T(const tMessage* m, int line = 0) {
  ConfBase.Langue = 0;
  return POS_MESS_C(m, line);
}

class EnregE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-enreg"; }

  void Demarrer() {
    ASSERT_TRUE(prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}));
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  std::vector<Ctl> Controles() const {
    std::vector<Ctl> v;
    std::ifstream f(root_ + "/var/log/vkr-status");
    std::string line;
    while (std::getline(f, line)) {
      if (line.rfind("ctl=", 0) != 0) continue;
      std::istringstream s(line.substr(4));
      Ctl c;
      char sep = 0;
      s >> c.kind >> sep >> c.x >> sep >> c.y >> sep >> c.l >> sep >> c.h >> sep;
      std::getline(s, c.text);
      v.push_back(c);
    }
    return v;
  }
  // The first control whose text starts with t (kind -1 when none).
  Ctl Trouver(const std::string& t, int kind = -1) const {
    for (const Ctl& c : Controles())
      if (c.text.rfind(t, 0) == 0 && (kind < 0 || c.kind == kind)) return c;
    return {};
  }
  int OctetConfig(size_t offset) const {
    const std::string f = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    return offset < f.size() ? static_cast<unsigned char>(f[offset]) : -1;
  }
  // Main page by the base bar's key, then its "Trigger" button (or a mode button, which opens
  // the window in its mode) until the window is up.
  void OuvrirFenetre(const tMessage* bouton = &M_ModeDeclencheur) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (prog_.StatusNumber("type_ihm") == cIHMMode) return true;
          xh::Click(Injector(), 1170, 35);
          return WaitStatus(prog_, "type_ihm", cIHMMode, 1500);
        },
        30000))
        << prog_.Stderr();
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (prog_.StatusNumber("type_ihm") == cIHMDeclench) return true;
          const Ctl b = Trouver(T(bouton));
          if (b.kind >= 0) xh::Click(Injector(), b.CX(), b.CY());
          return WaitStatus(prog_, "type_ihm", cIHMDeclench, 1500);
        },
        30000))
        << prog_.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return Trouver(T(&M_Decl_Depart)).kind >= 0; }, 10000));
    h_ = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
    fin_ = static_cast<int>(prog_.StatusNumber("fin_status_y"));
  }
  // Presses the upper (+) or lower (-) square of an increment field until its text reads want.
  void PasJusqua(int sens, const std::string& want) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          const Ctl c = Trouver("", 4);
          if (c.kind < 0) return false;
          if (c.text == want) return true;
          const int x = sens > 0 ? c.x + c.l - c.h / 2 : c.x + c.l - 3 * c.h / 2;
          xh::Click(Injector(), x, c.CY());
          return WaitUntil([&] { return Trouver(want, 4).kind >= 0; }, 1000);
        },
        30000));
  }
  uint32_t Ecran(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(Injector(), x, y, &rgb));
    return rgb;
  }
  int h_ = 0, fin_ = 0;
};

TEST_F(EnregE2E, MemoryBlocksSurviveAKill) {
  Demarrer();
  OuvrirFenetre(&M_ModeMemoire);
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(offsetof(tConfig_7381_1, ModeAcqui)) == 1; }, 10000));
  xvfb_.SaveScreen("enreg-setup");
  // The window from a quarter of the screen less 5 pixels: its white body in the left margin.
  const int x0 = 1280 / 4 - 5;
  const uint32_t fond = Ecran(x0 + 3, fin_ + 6 * h_);
  for (int k : {0, 8, 16}) EXPECT_GE((fond >> k) & 0xFF, 0xF8u) << xh::FormatRgb(fond);
  EXPECT_GE(Trouver(T(&M_Decl_Depart)).x, x0);
  // A fresh memory set-up starts automatically: no stop section at all.
  EXPECT_LT(Trouver(T(&M_Decl_Arret)).kind, 0);
  // "# blocks": up to 128, where a further + changes nothing.
  const size_t champ = offsetof(tConfig_7381_1, NbBanque);
  PasJusqua(1, "128");
  const Ctl blocs = Trouver("128", 4);
  xh::Click(Injector(), blocs.x + blocs.l - blocs.h / 2, blocs.CY());
  ASSERT_TRUE(WaitUntil([&] { return OctetConfig(champ) == 7; }, 10000));
  xvfb_.SaveScreen("enreg-blocks-128");
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  EXPECT_EQ(OctetConfig(champ), 7) << "not in the set-up file";
  Demarrer();
  EXPECT_EQ(OctetConfig(champ), 7) << "lost at the restart";
}

TEST_F(EnregE2E, StartKindChosenOnTheStartPage) {
  Demarrer();
  OuvrirFenetre();
  const size_t type = offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type);
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Trouver(T(&M_TriggerDeclench)).kind >= 0) return true;
        const Ctl s = Trouver(T(&M_Decl_Depart));
        if (s.kind >= 0) xh::Click(Injector(), s.CX(), s.CY());
        return WaitUntil([&] { return Trouver(T(&M_TriggerDeclench)).kind >= 0; }, 1500);
      },
      30000));
  // "Trigger:" shows the editor under the kinds at once.
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Trouver(T(&M_Trig_Voie_Analogique)).kind >= 0) return true;
        const Ctl r = Trouver(T(&M_TriggerDeclench));
        xh::Click(Injector(), r.x + 8, r.CY());
        return WaitUntil([&] { return Trouver(T(&M_Trig_Voie_Analogique)).kind >= 0; }, 1500);
      },
      30000));
  EXPECT_EQ(Trouver(T(&M_Trig_Voie_Glich)).kind >= 0, true) << "the glitch option is on by default";
  xvfb_.SaveScreen("enreg-start-trigger");
  kill(prog_.proc().pid, SIGKILL);
  ASSERT_TRUE(prog_.Wait(10000));
  EXPECT_EQ(OctetConfig(type), 1);
  Demarrer();
  EXPECT_EQ(OctetConfig(type), 1) << "lost at the restart";
  // "Return" leaves the page for the record set-up window.
  OuvrirFenetre();
  const Ctl s = Trouver(T(&M_Decl_Depart));
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Trouver(T(&M_Retour)).kind >= 0) return true;
        xh::Click(Injector(), s.CX(), s.CY());
        return WaitUntil([&] { return Trouver(T(&M_Retour)).kind >= 0; }, 1500);
      },
      30000));
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Trouver(T(&M_Retour)).kind < 0 && Trouver(T(&M_Decl_Depart)).kind >= 0) return true;
        const Ctl r = Trouver(T(&M_Retour));
        if (r.kind >= 0) xh::Click(Injector(), r.CX(), r.CY());
        return WaitUntil([&] { return Trouver(T(&M_Retour)).kind < 0; }, 1500);
      },
      30000));
  EXPECT_EQ(prog_.StatusNumber("type_ihm"), cIHMDeclench);
}

}  // namespace
