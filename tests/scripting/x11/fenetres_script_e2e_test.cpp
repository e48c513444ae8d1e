// Windows of the function-channel scripts in the running recorder on the simulated FPGA: the
// compile-error window of a script that fails to build, shown whole over the editor with its
// Retour and Ignorer, after which the editor and the channel window answer; and the settings form
// of the measurement window over the live chart, drawn, and its Retour giving the page back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/type_7381_1.h"
#include "support/recorder.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "xharness/xcapture.h"

namespace {

class FenetresScriptE2E : public RecorderScreenTest {
 protected:
  std::string RootTag() const override { return "vkr-fenetres-script"; }
  void SetUp() override {
    RecorderScreenTest::SetUp();
    ASSERT_TRUE(GiveSerialNumber(root_));
    ASSERT_TRUE(GiveOwnPort(root_));
  }
  bool Demarrer() { return prog_.Start(DisplayName(), root_, "DW", {"VKR_FPGA=sim"}); }
  // The set-up of a first start with its bytes changed by `modifier`, and the script store with
  // FA's first line, before the start.
  template <typename F>
  void Semer(const std::string& scriptFA, F modifier) {
    ASSERT_NO_FATAL_FAILURE(ReglerAvantDepart([&](ReglageImage& r) { modifier(r.config); }, "DW", {"VKR_FPGA=sim"}));
    std::string store(31, '\0');
    std::string scripts(24 * 12 * 200, '\0');
    scripts.replace(0, scriptFA.size(), scriptFA);
    ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/scripts.sc", store + scripts));
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  }
  StatusCtl Exact(const std::string& t) const {
    for (const StatusCtl& c : StatusControls(root_))
      if (c.text == t) return c;
    return {};
  }
  long long Page() const { return prog_.StatusNumber("type_ihm"); }
  uint32_t Pixel(int x, int y) {
    uint32_t p = 0;
    xh::ReadPixel(Injector(), x, y, &p);
    return p & 0xFFFFFF;
  }
  // The editor's tool bar: six invisible buttons without text along the top of the page, the
  // last one "Quit".
  StatusCtl OutilQuitter() const {
    std::vector<StatusCtl> outils;
    for (const StatusCtl& c : StatusControls(root_))
      if (c.text.empty() && c.kind == cControleBouton && (outils.empty() || c.y == outils[0].y)) outils.push_back(c);
    return outils.size() >= 6 ? outils[5] : StatusCtl{};
  }
};

TEST_F(FenetresScriptE2E, ACompileErrorShowsItsWindowWholeAndTheEditorAnswersAfter) {
  Semer("function='Voie A 1'*2+;", [](std::string& c) {
    c[offsetof(tConfig_7381_1, NombreFonctionsActives)] = 1;
    c[offsetof(tConfig_7381_1, OnOffPap) + offsetof(tOn_Off_7381_1, ValiditeFonction)] = 0;
  });
  if (HasFatalFailure()) return;
  // Main page, channel list, function channels on, FA's name cell, "Modifier".
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Page() == cIHMMode; })) << prog_.Stderr();
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("Voies"); }, [&] { return Page() == cIHMEntGlobal; }));
  ASSERT_TRUE(ClickControlUntil([&] { return FindControl(root_, "Validit"); }, [&] { return Exact("  FA  ").Found(); }));
  ASSERT_TRUE(ClickControlUntil(
      [&] {
        // The function table's name zone: the invisible button twice as high as the header above it.
        const std::vector<StatusCtl> v = StatusControls(root_);
        for (size_t i = 0; i + 1 < v.size(); ++i)
          if (v[i].text.empty() && v[i + 1].text.empty() && v[i + 1].x == v[i].x && v[i + 1].h == 2 * v[i].h && v[i].x < 1000)
            return v[i + 1];
        return StatusCtl{};
      },
      [&] { return Page() == cIHMEntree_New && prog_.StatusNumber("entree_courante") == 72; }));
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("Modifier"); }, [&] { return Page() == cIHMScript; }));

  // Quit: the compile window, white with its two buttons, over the editor.
  ASSERT_TRUE(ClickControlUntil([&] { return OutilQuitter(); }, [&] { return Exact("Retour").Found(); }));
  EXPECT_EQ(Page(), cIHM_Script_Radio);
  const StatusCtl retour = Exact("Retour"), ignorer = Exact("Ignorer");
  ASSERT_TRUE(ignorer.Found());
  // The window's body left of "Ignorer" and above "Retour" (its right edge lies 20 pixels right of
  // "Retour", its bottom 20 below).
  const int droite = retour.x + retour.l + 20, bas = retour.y + retour.h + 20;
  const std::vector<std::pair<int, int>> corps = {
      {ignorer.x - 15, ignorer.CY()}, {ignorer.x - 40, ignorer.CY()}, {droite - 10, retour.y - 8},
      {droite - 10, bas - 8},         {ignorer.CX(), bas - 6},        {retour.CX(), retour.y - 8}};
  EXPECT_TRUE(WaitUntil([&] {
    for (auto [x, y] : corps)
      if (Pixel(x, y) != 0xFFFFFF) return false;
    return true;
  }, 20000)) << "the compile window is not drawn";

  // Retour: the editor again, whose Quit answers with the window again; "Ignorer" then leaves for
  // FA's channel window.
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("Retour"); }, [&] { return Page() == cIHMScript; }));
  ASSERT_TRUE(ClickControlUntil([&] { return OutilQuitter(); }, [&] { return Exact("Ignorer").Found(); }));
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("Ignorer"); }, [&] { return Page() == cIHMEntree_New; }));
  EXPECT_EQ(prog_.StatusNumber("entree_courante"), 72);
  // The channel window answers: "Modifier" opens the editor again.
  EXPECT_TRUE(ClickControlUntil([&] { return Exact("Modifier"); }, [&] { return Page() == cIHMScript; }));
}

// "Validité calculs" on, two measurements in the floating window over the chart: a press on the
// window (off its move handle) opens the settings form, drawn over the chart; its Retour closes it and the soft keys
// answer again.
TEST_F(FenetresScriptE2E, TheMeasurementWindowOpensItsFormAndItsRetourGivesThePageBack) {
  Semer("", [](std::string& c) {
    c[offsetof(tConfig_7381_1, Valid_Calcul_Math)] = 1;
    c[offsetof(tConfig_7381_1, Nombre_Calcul)] = 2;
  });
  if (HasFatalFailure()) return;
  // The live chart, from the main page's F(t) key.
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Page() == cIHMMode; })) << prog_.Stderr();
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("F(t)"); }, [&] { return Page() == cIHMGraphique; }));
  // The floating window at its place of a fresh set-up, (20, 100), kept inside the chart.
  const std::vector<int> scroll = prog_.StatusNumbers("fenetre_scroll");
  ASSERT_EQ(scroll.size(), 4u);
  const int x0 = std::max(20, scroll[0]) + 130, y0 = std::max(100, scroll[1]) + 11;
  std::vector<int> f;
  auto forme = [&] {
    f = prog_.StatusNumbers("form");
    return f.size() == 5 && f[0] == 1;
  };
  ASSERT_TRUE(ClickUntil(x0, y0, forme)) << "no form";
  // The form's controls: the measurement count's "-" and "+", the channel and function buttons.
  ASSERT_TRUE(WaitUntil([&] { return Exact("Retour").Found() && Exact("+").Found(); }, 20000));
  // Drawn: the frame's grey body shows at its left margin, blended over the chart at the form's
  // opacity.
  const double a = prog_.StatusNumber("form_opacite") / 255.0;
  ASSERT_GT(a, 0.5);
  EXPECT_TRUE(WaitUntil([&] {
    int gris = 0, n = 0;
    for (int y = f[2] + f[4] / 3; y < f[2] + 2 * f[4] / 3; y += 7, ++n) {
      const uint32_t p = Pixel(f[1] + 4, y);
      bool ok = true;
      for (int s : {16, 8, 0}) {
        const int v = static_cast<int>((p >> s) & 0xFF);
        // 200 at the form's share, whatever the chart under it.
        if (v < a * 200 - 2 || v > a * 200 + (1 - a) * 255 + 2) ok = false;
      }
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (ok && std::abs(r - g) < 40 && std::abs(g - b) < 40) ++gris;
    }
    return n > 0 && gris * 10 >= n * 9;
  }, 20000)) << "the form is not drawn";
  // Retour closes it; the display-settings key then opens its own form.
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("Retour"); }, [&] { return !forme(); }));
  StatusKey ecran;
  ASSERT_TRUE(WaitUntil([&] { return prog_.FindKey("Ecran", &ecran); }, 20000));
  EXPECT_TRUE(ClickUntil(ecran.cx(), ecran.cy(), forme)) << "the soft keys do not answer";
}

}  // namespace
