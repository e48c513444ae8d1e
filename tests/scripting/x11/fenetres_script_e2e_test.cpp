// Windows of the function-channel scripts in the running recorder on the simulated FPGA: the
// compile-error window of a script that fails to build, shown whole over the editor with its
// Retour and Ignorer, after which the editor and the channel window answer; the settings form
// of the measurement window over the live chart, drawn, and its Retour giving the page back; and
// the form's channel and function choices taking effect on the form and the window.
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

// The measurement window at its first place keeps clear of the chart's readouts; its form's
// function button lists "Annuler" and the 18 functions, and each one chosen shows on the button
// and in the window's line ("Annuler" keeps it); the channel button, 14 character heights wide
// beside the function button inside the form, lists the displayed channels and the chosen one
// shows in the window; the form open, the window's top-left is the drag handle's picture.
TEST_F(FenetresScriptE2E, TheMeasurementFormChoosesEachFunctionAndTheChannel) {
  prog_.LogTextBoxes();
  Semer("", [](std::string& c) {
    c[offsetof(tConfig_7381_1, Valid_Calcul_Math)] = 1;
    c[offsetof(tConfig_7381_1, Nombre_Calcul)] = 1;
    c[offsetof(tConfig_7381_1, Param_Math)] = 0;       // channel A 1
    c[offsetof(tConfig_7381_1, Param_Math) + 1] = 0;   // minimum
    // A 1 and A 2 recorded and shown.
    uint32_t a = 0;
    std::memcpy(&a, &c[offsetof(tConfig_7381_1, OnOffPap)], 4);
    a |= 3u;
    std::memcpy(&c[offsetof(tConfig_7381_1, OnOffPap)], &a, 4);
    for (int e = 0; e < 4; ++e) {
      const size_t o = offsetof(tConfig_7381_1, OnOffLCD) + e * sizeof(tOn_Off_7381_1);
      std::memcpy(&a, &c[o], 4);
      a |= 3u;
      std::memcpy(&c[o], &a, 4);
    }
    // A 2 named with twelve characters.
    char* nom = &c[offsetof(tConfig_7381_1, NomVoie) + 27];
    std::memset(nom, ' ', 26);
    std::memcpy(nom, "Pression 12b", 12);
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Page() == cIHMMode; })) << prog_.Stderr();
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("F(t)"); }, [&] { return Page() == cIHMGraphique; }));
  std::vector<int> w;
  auto ligne = [&] {
    const std::vector<std::string> l = prog_.StatusLines("ligne_math");
    return l.empty() ? std::string() : l[0];
  };
  ASSERT_TRUE(WaitUntil([&] {
    w = prog_.StatusNumbers("fenetre_math");
    return w.size() == 4 && ligne().rfind("Voie A 1[Min]", 0) == 0;
  }, 60000)) << ligne();
  // Its first place clear of the names and values written in the chart.
  ASSERT_TRUE(WaitUntil([&] { return !prog_.StatusLines("ligne_math").empty(); }, 20000));
  TextesSepares("fenetre_math");
  xvfb_.SaveScreen("mesures-premiere-place");

  const int H = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  std::vector<int> f;
  auto forme = [&] {
    f = prog_.StatusNumbers("form");
    return f.size() == 5 && f[0] == 1;
  };
  ASSERT_TRUE(ClickUntil(w[0] + w[2] / 2, w[1] + w[3] / 2, forme)) << "no form";
  // The row of the line: the channel button, then the function button, by their texts.
  auto bouton = [&](bool fonction) {
    StatusCtl voie;
    for (const StatusCtl& c : StatusControls(root_))
      if (c.kind == cControleBouton && (c.text.rfind("Voie A ", 0) == 0 || c.text.rfind("Pression", 0) == 0)) voie = c;
    if (!fonction || !voie.Found()) return voie;
    for (const StatusCtl& c : StatusControls(root_))
      if (c.kind == cControleBouton && c.y == voie.y && c.x > voie.x) return c;
    return StatusCtl{};
  };
  ASSERT_TRUE(WaitUntil([&] { return bouton(true).Found(); }, 20000));
  {
    const StatusCtl v = bouton(false), fn = bouton(true);
    EXPECT_EQ(v.l, 14 * H);
    for (const StatusCtl& c : {v, fn}) {
      EXPECT_GE(c.x, f[1]);
      EXPECT_LE(c.x + c.l, f[1] + f[3]) << c.text;
    }
    EXPECT_GE(fn.x, v.x + v.l);
  }
  // The drag handle's picture at the window's top-left while the form is open: its blue screen
  // body, never the chart's background.
  {
    std::vector<int> m = prog_.StatusNumbers("fenetre_math");
    ASSERT_EQ(m.size(), 4u);
    EXPECT_TRUE(WaitUntil([&] {
      int bleus = 0;
      for (int y = m[1] + 8; y < m[1] + 24; y += 4)
        for (int x = m[0] + 8; x < m[0] + 24; x += 4) {
          const uint32_t p = Pixel(x, y);
          const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
          if (b > r + 60 && b > g + 30) ++bleus;
        }
      return bleus >= 4;
    }, 20000)) << "no drag handle picture";
  }

  struct Fonction {
    const char* menu;
    const char* court;
  };
  // Latin-1, as the program writes its texts.
  const Fonction fonctions[18] = {
      {"Valeur Mini", "Min"},        {"Valeur Maxi", "Max"},          {"Pic \xe0 Pic", "Pic_Pic"},
      {"Valeur Basse", "Bas"},       {"Valeur Haute", "Haut"},        {"Amplitude", "Amplitude"},
      {"Suroscillation +", "Suroscill+"}, {"Suroscillation -", "Suroscill-"}, {"Fr\xe9quence", "Fr\xe9q"},
      {"P\xe9riode", "P\xe9riode"},   {"Front montant", "T.Mont"},    {"Front descendant", "T.Desc"},
      {"Largeur +", "Larg+"},        {"Largeur -", "Larg-"},          {"Rapport cyclique +", "Cycl+"},
      {"Rapport cyclique -", "Cycl-"}, {"Moyenne", "Moyenne"},        {"RMS", "RMS"}};
  auto texte = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  auto liste = [&] { return prog_.StatusNumbers("liste_radio").size() == 8; };
  // Walked from the last function to the first, so that each choice changes the line.
  for (int i = 17; i >= 0; --i) {
    ASSERT_TRUE(ClickControlUntil([&] { return bouton(true); }, liste)) << i;
    EXPECT_EQ(prog_.StatusNumbers("liste_radio")[3], 19) << "Annuler and the 18 functions";
    ASSERT_TRUE(ChooseListItem(i + 1)) << i;
    const std::string attendu = std::string("Voie A 1[") + fonctions[i].court + "]";
    EXPECT_TRUE(WaitUntil([&] {
      return texte(bouton(true).text) == fonctions[i].menu && ligne().rfind(attendu, 0) == 0;
    }, 20000)) << i << " " << bouton(true).text << " / " << ligne();
  }
  // "Annuler" keeps the function.
  ASSERT_TRUE(ClickControlUntil([&] { return bouton(true); }, liste));
  ASSERT_TRUE(ChooseListItem(0));
  ASSERT_TRUE(WaitUntil([&] { return !liste() && bouton(true).Found(); }, 20000));
  EXPECT_EQ(texte(bouton(true).text), "Valeur Mini");
  EXPECT_EQ(ligne().rfind("Voie A 1[Min]", 0), 0u) << ligne();

  // The channel: "Annulation" then the two shown channels; A 2 chosen, its twelve-character name
  // whole on the button.
  ASSERT_TRUE(ClickControlUntil([&] { return bouton(false); }, liste));
  EXPECT_EQ(prog_.StatusNumbers("liste_radio")[3], 3);
  ASSERT_TRUE(ChooseListItem(2));
  EXPECT_TRUE(WaitUntil([&] {
    return texte(bouton(false).text) == "Pression 12b" && ligne().rfind("Pression 12b[Min]", 0) == 0;
  }, 20000)) << bouton(false).text << " / " << ligne();
  const StatusCtl v = bouton(false);
  bool entier = false;
  for (const DrawnBox& b : DrawnBoxes(root_))
    if (b.kind == 'T' && b.text == "Pression 12b" && b.Inside({'T', 0, v.x, v.y, v.l, v.h})) entier = true;
  EXPECT_TRUE(entier) << "the channel's name is not whole inside its button";
  xvfb_.SaveScreen("mesures-forme-voie");
}

// The function channels' table gives a new function channel's range and thresholds in the
// channel's own unit, as its window does (amperes), whatever channel was current before.
TEST_F(FenetresScriptE2E, TheFunctionTableGivesTheChannelsOwnUnit) {
  prog_.LogTextBoxes();
  Semer("function='Voie A 1';", [](std::string& c) {
    c[offsetof(tConfig_7381_1, NombreFonctionsActives)] = 1;
    c[offsetof(tConfig_7381_1, OnOffPap) + offsetof(tOn_Off_7381_1, ValiditeFonction)] = 0;
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Page() == cIHMMode; })) << prog_.Stderr();
  ASSERT_TRUE(ClickControlUntil([&] { return Exact("Voies"); }, [&] { return Page() == cIHMEntGlobal; }));
  ASSERT_TRUE(ClickControlUntil([&] { return FindControl(root_, "Validit"); }, [&] { return Exact("  FA  ").Found(); }));
  // The table's range cell, then its thresholds.
  std::vector<std::string> t;
  EXPECT_TRUE(WaitUntil([&] {
    t.clear();
    for (const DrawnBox& b : DrawnBoxes(root_))
      if (b.kind == 'T') t.push_back(b.text.substr(std::min(b.text.find_first_not_of(' '), b.text.size())));
    return std::find(t.begin(), t.end(), "1.000nA") != t.end() &&
           std::count(t.begin(), t.end(), "0.000 A") >= 2;
  }, 20000)) << "no range and thresholds in amperes";
  for (const std::string& s : t) {
    EXPECT_EQ(s.find("nV"), std::string::npos) << s;
    EXPECT_EQ(s.find("0.000 V"), std::string::npos) << s;
  }
}

}  // namespace

namespace {

// A function channel's window over a script of 12 full lines: every line of the listing is drawn
// whole and stays on show clear of the scale summary at the window's foot (its fill and its
// ruler's labels), and the status, unit and modify keys meet neither the listing nor the summary;
// with and without the row of the adjustable annotations.
class FenetreFonctionE2E : public FenetresScriptE2E {
 protected:
  void ListingEntier(char annotations);
};

void FenetreFonctionE2E::ListingEntier(char annotations) {
  {
    prog_.LogTextBoxes();
    std::string script(12 * 200, '\0');
    std::vector<std::string> lignes;
    for (int k = 0; k < 12; ++k) {
      lignes.push_back("var L" + std::to_string(k) + "=" + std::to_string(k) + ";");
      script.replace(k * 200, lignes.back().size(), lignes.back());
    }
    Semer(script, [&](std::string& c) {
      c[offsetof(tConfig_7381_1, NombreFonctionsActives)] = 1;
      c[offsetof(tConfig_7381_1, OnOffPap) + offsetof(tOn_Off_7381_1, ValiditeFonction)] = 0;
      c[offsetof(tConfig_7381_1, AnnotReglable)] = annotations;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Page() == cIHMMode; })) << prog_.Stderr();
    ASSERT_TRUE(ClickControlUntil([&] { return Exact("Voies"); }, [&] { return Page() == cIHMEntGlobal; }));
    ASSERT_TRUE(ClickControlUntil([&] { return FindControl(root_, "Validit"); }, [&] { return Exact("  FA  ").Found(); }));
    const size_t debut = DrawnBoxLines(root_);
    ASSERT_TRUE(ClickControlUntil(
        [&] {
          const std::vector<StatusCtl> v = StatusControls(root_);
          for (size_t i = 0; i + 1 < v.size(); ++i)
            if (v[i].text.empty() && v[i + 1].text.empty() && v[i + 1].x == v[i].x && v[i + 1].h == 2 * v[i].h &&
                v[i].x < 1000)
              return v[i + 1];
          return StatusCtl{};
        },
        [&] { return Page() == cIHMEntree_New && prog_.StatusNumber("entree_courante") == 72; }));
    StatusCtl unite, modifier;
    ASSERT_TRUE(WaitUntil([&] {
      unite = FindControl(root_, " Unit");
      modifier = Exact("Modifier");
      return unite.Found() && modifier.Found();
    }, 20000)) << "no unit or modify key";
    // The window drawn whole: its 12 lines and the summary's ruler labels on show.
    std::vector<DrawnBox> vus;
    DrawnBox resume;
    auto pret = [&] {
      std::vector<DrawnBox> tout = DrawnBoxes(root_, debut);
      vus = BoxesOnShow(tout);
      // The summary: the last opaque fill reaching the screen's foot from the window's left edge.
      resume = {};
      for (const DrawnBox& b : tout)
        if (b.kind == 'F' && b.y + b.h >= 795 && b.x > 200 && b.x < 400 && b.h > 60 && b.h < 400) resume = b;
      int n = 0;
      for (const std::string& l : lignes)
        for (const DrawnBox& b : vus)
          if (b.kind == 'T' && b.text == l) { ++n; break; }
      return resume.w > 0 && n == 12;
    };
    ASSERT_TRUE(WaitUntil(pret, 20000)) << "the listing is not drawn whole";
    for (const std::string& l : lignes)
      for (const DrawnBox& b : vus)
        if (b.kind == 'T' && b.text == l) {
          EXPECT_FALSE(b.Meets(resume)) << l << " [" << b.x << "," << b.y << "," << b.w << "," << b.h
                                        << "] under the summary at y " << resume.y;
        }
    for (const StatusCtl& k : {unite, modifier}) {
      const DrawnBox kb{'T', 0, k.x, k.y, k.l, k.h, k.text};
      EXPECT_FALSE(kb.Meets(resume)) << k.text << " at y " << k.y << " inside the summary at y " << resume.y;
      for (const DrawnBox& b : vus)
        if (b.kind == 'T' && std::find(lignes.begin(), lignes.end(), b.text) != lignes.end()) {
          EXPECT_FALSE(kb.Meets(b)) << k.text << " over " << b.text;
        }
    }
    for (const std::string& o : OverlappingTexts(DrawnBoxes(root_)))
      for (const std::string& l : lignes)
        EXPECT_EQ(o.find("\"" + l + "\""), std::string::npos) << o;
    xvfb_.SaveScreen(annotations ? "fonction-listing-annotations" : "fonction-listing");
  }
}

TEST_F(FenetreFonctionE2E, TheListingStaysWholeAboveTheSummary) { ListingEntier(0); }
TEST_F(FenetreFonctionE2E, TheListingStaysWholeAboveTheSummaryWithTheAnnotationRow) { ListingEntier(1); }

}  // namespace
