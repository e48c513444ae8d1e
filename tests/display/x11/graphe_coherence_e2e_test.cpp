// The chart pages of the running recorder agree with themselves and with the data: the time
// axis, the graticule's divisions, the time-per-division text and the cursor readouts (the
// consistency check of support/coherence_graphe.h), on the memory view in every zoom and after
// cursor moves, with the values at the cursors checked against the samples the remote READMEM
// gives of the same memory, and on the live chart after remote time-base changes. A form opened
// over the memory view leaves the chart as it was, and closing it gives back exactly the page
// before. The memory view's XY plot draws the recorded pairs and nothing else. Coordinates come
// from the status file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "core/varconfbase.h"
#include "support/client_tcp.h"
#include "support/coherence_graphe.h"
#include "support/memoire_ecran.h"
#include "support/temproot.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "xharness/xinput.h"

namespace {

TEST(TempsTexte, ReadsTheRecordersTimeTexts) {
  struct Cas {
    const char* texte;
    double us;
  };
  const Cas cas[] = {{"0s", 0},          {"-1min", -6e7},        {"30.06s", 30.06e6}, {"1.30min", 90e6},
                     {"450.5ms", 450.5e3}, {"2\xB5s", 2},         {"1min30.5s", 90.5e6}, {"1H02min03s", 3723e6},
                     {"10s/div", 10e6},  {"-306.9ms", -306.9e3}, {"1.443 s", 1.443e6}, {"500.0\xC2\xB5s", 500}};
  for (const Cas& c : cas) {
    double t = -1;
    ASSERT_TRUE(TempsTexte(c.texte, &t)) << c.texte;
    EXPECT_NEAR(t, c.us, 1e-6 * std::fabs(c.us) + 1e-9) << c.texte;
  }
  double t = 0;
  EXPECT_FALSE(TempsTexte("-1.114", &t));
  EXPECT_FALSE(TempsTexte("", &t));
  double v = 0;
  ASSERT_TRUE(ValeurTexte("=-150.0mV", &v));
  EXPECT_NEAR(v, -0.15, 1e-9);
  ASSERT_TRUE(ValeurTexte(">10.00 V", &v));
  EXPECT_NEAR(v, 10, 1e-9);
}

class GrapheCoherenceE2E : public MemoireEcranTest {
 protected:
  std::string RootTag() const override { return "vkr-graphe-coherence"; }
  void SetUp() override {
    MemoireEcranTest::SetUp();
    prog_.LogTextBoxes();
  }

  // Every sample of a channel (8 unless told) in the memory, through the remote READMEM in ISO
  // units.
  bool LireMemoire(long long total, int voie = kVoie) {
    ClientTcp c;
    if (!c.Connect(PortOfRoot(root_), 30000)) return false;
    echantillons_.clear();
    for (long long debut = 0; debut < total; debut += 2000) {
      if (!c.Send("OUTMEM " + std::to_string(voie + 1) + ",ISO," + std::to_string(debut) + ",2000")) return false;
      const std::string r = c.Ask("READMEM ?");
      std::stringstream f(r);
      std::string e;
      while (std::getline(f, e, ',')) {
        double v = 0;
        if (ValeurTexte(e, &v)) echantillons_.push_back(v);
      }
    }
    return static_cast<long long>(echantillons_.size()) == total;
  }

  // The samples under a chart column: the window (in units of the bank, whose samples the full
  // page holds) cut in 1000 rows, a column holds the extremes of its row, with the row before it
  // carried in.
  EchantillonsColonne Colonnes() {
    return [this](int voie, int colonne, double* bas, double* haut) {
      const Rect g = Graphe();
      const long long n = static_cast<long long>(echantillons_.size());
      if (voie != kVoie || n == 0 || g.l <= 0) return false;
      const double k = parUnite_;
      const long long debut = static_cast<long long>(std::trunc(Reel("origine_fenetre") * k));
      const long long longueur = static_cast<long long>(std::trunc(Reel("duree_fenetre") * k));
      const long long rang = 1000LL * colonne / g.l;
      const long long a = std::max(0LL, debut + (rang - 1) * longueur / 1000);
      const long long b = std::min(n, debut + (rang + 2) * longueur / 1000 + 1);
      if (a >= b) return false;
      *bas = *std::min_element(echantillons_.begin() + a, echantillons_.begin() + b);
      *haut = *std::max_element(echantillons_.begin() + a, echantillons_.begin() + b);
      return true;
    };
  }

  void Coherent(const std::string& ou) { GrapheCoherent(ou, Colonnes()); }

  void CurseursTemps() {
    Controle curseur;
    ASSERT_TRUE(TrouverTouche("Curseur", &curseur));
    ASSERT_TRUE(ToucherJusqua(curseur.r,
                              [&] { return Nombre("validite_curseur") != 0; }));
  }

  // A press on the chart's lower half at column `colonne` moves the nearer cursor there; made
  // again only when the program has read it and cursor i is still elsewhere a long while after.
  bool Placer(int i, int colonne) {
    const Rect g = Graphe();
    auto place = [&] {
      const std::vector<int> w = Entiers("curs_ret");
      return w.size() == 4 && w[static_cast<size_t>(i)] == colonne;
    };
    return place() || ToucherJusqua(Rect{g.x + colonne, g.y + g.h * 3 / 4, 1, 1}, place);
  }

  bool Touche(const std::string& texte) {
    Controle k;
    if (!TrouverTouche(texte, &k)) return false;
    return Appuyer(k.r);
  }

  void MemoireAvecCurseurs() {
    Reglage();
    ASSERT_TRUE(Demarrer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    Acquerir();
    int dents = 0;
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    PageSortie();
    ASSERT_TRUE(DentsMontrees(&dents)) << dents;
    total_ = Nombre("nombre_ech_acq");
    parUnite_ = static_cast<double>(total_) / Reel("duree_fenetre");
    ASSERT_GT(total_, 5 * kDent);
    ASSERT_TRUE(LireMemoire(total_)) << echantillons_.size() << " of " << total_;
    std::vector<double> tri = echantillons_;
    std::sort(tri.begin(), tri.end());
    ASSERT_GT(tri.back() - tri.front(), 1.0) << "the sawtooth's samples: " << tri.front() << " .. " << tri.back();
    CurseursTemps();
  }

  // "form=valid,x,y,l,h" of an open form.
  bool Forme(Rect* f) const {
    const std::vector<int> v = Entiers("form");
    if (v.size() != 5 || v[0] != 1) return false;
    *f = {v[1], v[2], v[3], v[4]};
    return true;
  }
  // The soft key whose first text starts with `texte` until a form shows.
  void OuvrirForme(const std::string& texte, Rect* f) {
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverTouche(texte, &k, 2000) && (*r = k.r, true); },
                              [&] { return Forme(f); }))
        << Statut();
  }
  // The form's "Retour" until the form is gone; a form without one (the print form) is closed by
  // a press outside it, on the chart left of it.
  void FermerForme() {
    ASSERT_TRUE(ToucherJusqua(
        [&](Rect* r) {
          Rect f;
          Controle k;
          if (!Forme(&f)) return false;
          if (TrouverControle("Retour", -1, &k, 2000)) return *r = k.r, true;
          return f.x > 40 && (*r = {f.x / 2 - 5, f.y + f.h / 2, 10, 10}, true);
        },
        [&] { Rect f; return !Forme(&f); }))
        << Statut();
  }
  // The page left of the soft-key column from the chart's top down to the screen's bottom:
  // the chart, its scale labels, time strip and scroll bar room.
  Rect Page() const {
    const Rect g = Graphe();
    return {0, g.y, 1058, 800 - g.y};
  }
  // What the chart shows in time: its span, time per division and labels.
  std::string Echelle() const {
    const auto s = prog_.Statut();
    auto v = [&](const char* k) {
      const auto it = s.find(k);
      return it == s.end() ? std::string() : it->second;
    };
    return v("graphe_portee_us") + " " + v("graphe_bdt") + " " + v("graphe_etiquettes");
  }

  int ModeVisu() const {
    const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    return c.size() >= sizeof(tConfig_7381_1) ? c[offsetof(tConfig_7381_1, ModeVisuLCD)] : -1;
  }

  std::vector<double> echantillons_;
  long long total_ = 0;
  double parUnite_ = 0;   // samples per unit of the window
};

// The division of a chart from the gaps between its division lines, some hidden under a trace.
TEST(EcartDivisions, TheSmallestGapTheOthersAreMultiplesOf) {
  const struct {
    std::vector<int> ecarts;
    double division;
  } cas[] = {
      {{153, 153, 152, 153}, 152},             // every line seen
      {{306, 306, 154, 152}, 154},             // two lines under a reference band
      {{153, 459, 153, 153}, 153},             // two lines in a row hidden
      {{120, 110, 108, 110, 108, 10}, 108},    // the chart's edges in the first and last gaps
      {{138, 136, 136, 138, 136, 138, 70}, 136},  // a last gap of half a division
      {{93, 8, 497, 60, 94, 94, 95}, 94},      // traces taken for lines: the median
      {{100, 130, 100}, 100},                  // no common division: the median gap
      {{}, 0},
  };
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(EcartDivisions(c.ecarts), c.division) << ::testing::PrintToString(c.ecarts);
}

TEST_F(GrapheCoherenceE2E, TheMemoryViewsAxisGridAndCursorReadoutsAgreeWithTheDataInEveryZoom) {
  ASSERT_NO_FATAL_FAILURE(MemoireAvecCurseurs());
  const Rect g = Graphe();
  Coherent("pleine_page");
  // The labels span the acquisition: samples x the 200 us period.
  const CoherenceGraphe c = VerifierGraphe(root_, Injector());
  EXPECT_NEAR(c.usParColonne * g.l, total_ * 200.0, 0.02 * total_ * 200.0) << c.Texte();

  ASSERT_TRUE(Placer(1, g.l * 7 / 10)) << Statut();
  ASSERT_TRUE(Placer(0, g.l / 5)) << Statut();
  Coherent("curseurs");

  // "Zoom +" twice around cursor 1, the cursors moved in the zoomed window, "Pleine Page".
  const double pleine = Reel("duree_fenetre");
  for (int k = 1; k <= 2; ++k) {
    const double attendue = pleine / (1 << k);
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (std::abs(Reel("duree_fenetre") - attendue) < 1e-3 * pleine) return true;
          if (std::abs(Reel("duree_fenetre") - attendue * 2) < 1e-3 * pleine) Touche("Zoom +");
          return WaitUntil([&] { return std::abs(Reel("duree_fenetre") - attendue) < 1e-3 * pleine; }, 2000);
        },
        20000));
    Coherent("zoom" + std::to_string(k));
  }
  ASSERT_TRUE(Placer(1, g.l - 1)) << Statut();
  ASSERT_TRUE(Placer(0, 0)) << Statut();
  Coherent("zoom_curseurs");
  ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverTouche("Pleine", &k) && (*r = k.r, true); },
                            [&] { return std::abs(Reel("duree_fenetre") - pleine) < 1e-3 * pleine; }));
  Coherent("retour_pleine_page");
  TextesSepares("zooms");
}

TEST_F(GrapheCoherenceE2E, AFormOverTheMemoryViewKeepsTheChartAndClosingItGivesThePageBack) {
  ASSERT_NO_FATAL_FAILURE(MemoireAvecCurseurs());
  const Rect g = Graphe();
  ASSERT_TRUE(Placer(1, g.l / 2)) << Statut();
  Coherent("avant");
  const Rect page = Page();
  const std::vector<uint32_t> avant = Zone(page);
  // The readout panel's texts and the channel name the chart writes in its top-left corner, just
  // above the panel, are drawn without a background: their glyph edges blend differently from
  // one drawing to the next, so the panel's rows (with its border's outer row) and the name's
  // line from the chart's left edge are left out.
  const std::vector<int> panneau = Entiers("rect_curseur");
  ASSERT_EQ(panneau.size(), 4u);
  const int ligneNom = static_cast<int>(Nombre("hauteur_carac"));
  auto DansPanneau = [&](const Rect& z, size_t i) {
    const int x = z.x + static_cast<int>(i % static_cast<size_t>(z.l)), y = z.y + static_cast<int>(i / static_cast<size_t>(z.l));
    return x <= panneau[0] + panneau[2] && y >= panneau[1] - ligneNom && y <= panneau[1] + panneau[3];
  };
  const std::string echelle = Echelle();
  // The display form (through two of its tabs), the file-block form, the print form.
  for (const char* touche : {"Ecran", "Gestion", "Config"}) {
    Rect f;
    ASSERT_NO_FATAL_FAILURE(OuvrirForme(touche, &f));
    EXPECT_EQ(Echelle(), echelle) << touche << ": the chart under the form changed its scale";
    if (std::string(touche) == "Ecran") {
      // The second tab of the first row.
      const int c = static_cast<int>(Nombre("hauteur_carac"));
      const std::string onglet = prog_.Statut()["onglet"];
      ASSERT_TRUE(ToucherJusqua({f.x + f.l / 4 + f.l / 8, f.y + 2 * c + 4, 10, 2 * c},
                                [&] { return prog_.Statut()["onglet"] != onglet; }));
      EXPECT_EQ(Echelle(), echelle) << "another tab: the chart under the form changed its scale";
    }
    ASSERT_NO_FATAL_FAILURE(FermerForme());
    // Exactly the page before.
    std::vector<uint32_t> apres;
    size_t difference = 0;
    const bool pareil = WaitUntil(
        [&] {
          if (Nombre("demande_aff_auxil_mem") != 0) return false;
          apres = Zone(page);
          if (apres.size() != avant.size()) return false;
          difference = 0;
          while (difference < avant.size() && ((avant[difference] & 0xFFFFFF) == (apres[difference] & 0xFFFFFF) ||
                                               DansPanneau(page, difference)))
            ++difference;
          return difference == avant.size();
        },
        20000);
    if (!pareil) xvfb_.SaveScreen(std::string("graphe_coherence_apres_") + touche);
    EXPECT_TRUE(pareil) << touche << ": first different pixel at (" << page.x + static_cast<int>(difference % page.l)
                        << "," << page.y + static_cast<int>(difference / page.l) << ")";
    EXPECT_EQ(Echelle(), echelle) << touche;
    Coherent(std::string("apres_") + touche);
  }
  TextesSepares("formes");
}

TEST_F(GrapheCoherenceE2E, TheLiveTimePerDivisionFollowsARemoteChangeOnKeyLabelAndGrid) {
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("type_ihm") == cIHMGraphique && Nombre("page_graphique") == cPG_TR; },
                        60000))
      << Statut();
  ClientTcp c;
  ASSERT_TRUE(c.Connect(PortOfRoot(root_), 30000));
  for (const char* base : {"200,MIL", "2,Sec", "500,MIL"}) {
    ASSERT_TRUE(c.Send(std::string("SCREEN:TIMEBASE ") + base));
    std::string touche;
    const std::string attendue = std::string(base) == "200,MIL" ? "200ms/div" : std::string(base) == "2,Sec" ? "2s/div"
                                                                                                            : "500ms/div";
    ASSERT_TRUE(WaitUntil([&] { return prog_.Statut()["m_bdt"] == attendue; }, 30000)) << base << "\n" << Statut();
    CoherenceGraphe g;
    const bool ok = WaitUntil(
        [&] {
          if (prog_.Statut()["graphe_bdt"] != attendue) return false;
          g = VerifierGraphe(root_, Injector());
          return g.Ok();
        },
        20000);
    if (!ok) xvfb_.SaveScreen(std::string("graphe_coherence_live_") + base);
    EXPECT_TRUE(ok) << base << ": key " << prog_.Statut()["m_bdt"] << ", chart " << prog_.Statut()["graphe_bdt"] << "; "
                    << g.Texte();
  }
  TextesSepares("bdt_direct");
}

// The memory view switched to XY from the display form: channel 8 plotted against channel 9
// (both recorded) draws its curve inside the XY square where channel 9's samples place it, with
// nothing of the time chart and no spectrum window left over it, and the soft keys whole.
TEST_F(GrapheCoherenceE2E, TheXYViewOfTheMemoryDrawsTheAcquisitionsPairs) {
  Reglage();
  ModifierReglage([&](std::string& c) {
    tOn_Off_7381_1 voies = {};
    AJOUT_ONOFF(&voies, kVoie);
    AJOUT_ONOFF(&voies, kVoie + 1);
    c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies), sizeof voies);
    c[offsetof(tConfig_7381_1, EntreeX)] = static_cast<char>(kVoie + 1);
    c[offsetof(tConfig_7381_1, XYDotVecteur)] = 1;
    c[offsetof(tConfig_7381_1, ValiditeFFT)] = 1;   // the spectrum window over the time chart
  });
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  Acquerir();
  PageSortie();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && Nombre("validite_affichage") == 1; },
                        60000));
  EXPECT_EQ(Nombre("fft_montree"), 1) << "the time chart shows its spectrum window";
  Rect f;
  ASSERT_NO_FATAL_FAILURE(OuvrirForme("Ecran", &f));
  ConfBase.Langue = 0;
  const std::string xy = POS_MESS_C(&M_VisuaXY, 0);
  ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverControle(xy, -1, &k, 2000) && (*r = {k.r.x, k.r.y, 16, k.r.h}, true); },
                              [&] { Rect g; return !Forme(&g) && ModeVisu() == cVisuXY; }))
      << Statut();
  // The replay's end, then channel 8's curve inside the square: many pixels of its colour,
  // over the columns where channel 9's samples place it on the X axis (its labels give the
  // values at the square's edges), and none elsewhere (nothing of the time chart before).
  ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 60000));
  const long long total = Nombre("nombre_ech_acq");
  ASSERT_GT(total, 0);
  ASSERT_TRUE(LireMemoire(total, kVoie + 1)) << echantillons_.size() << " of " << total;
  const double xmin = *std::min_element(echantillons_.begin(), echantillons_.end());
  const double xmax = *std::max_element(echantillons_.begin(), echantillons_.end());
  const std::string etiquettes = prog_.Statut()["xy_etiquettes"];
  std::vector<std::pair<int, double>> axe;
  for (std::stringstream f(etiquettes); f.good();) {
    std::string e;
    std::getline(f, e, '|');
    double v = 0;
    const size_t deux = e.find(':');
    if (deux != std::string::npos && ValeurTexte(e.substr(deux + 1), &v)) axe.push_back({std::atoi(e.c_str()), v});
  }
  ASSERT_GE(axe.size(), 2u) << etiquettes;
  const double pente = (axe.back().first - axe.front().first) / (axe.back().second - axe.front().second);
  const int de = static_cast<int>(std::floor(axe.front().first + (xmin - axe.front().second) * pente)) - 3;
  const int a = static_cast<int>(std::ceil(axe.front().first + (xmax - axe.front().second) * pente)) + 3;
  int dedans = 0, dehors = 0, premier = -1;
  const bool trace = WaitUntil(
      [&] {
        const Rect g = Graphe();
        if (g.l <= 10 || g.h <= 10) return false;
        const std::vector<uint32_t> z = Zone(g);
        dedans = dehors = 0;
        premier = -1;
        for (int y = 0; y < g.h; ++y)
          for (int x = 0; x < g.l; ++x)
            if ((z[static_cast<size_t>(y) * g.l + x] & 0xFFFFFF) == kCouleurVoie) {
              if (x >= std::min(de, a) && x <= std::max(de, a)) {
                ++dedans;
              } else {
                if (dehors++ == 0) premier = x;
              }
            }
        return dehors == 0 && dedans > g.h;
      },
      30000);
  xvfb_.SaveScreen("graphe_coherence_xy");
  EXPECT_TRUE(trace) << dedans << " pixels of the curve in columns " << de << ".." << a << " (X from " << xmin << " to "
                     << xmax << ", labels " << etiquettes << "), " << dehors << " outside, the first at column "
                     << premier;
  EXPECT_EQ(Nombre("fft_montree"), 0) << "the spectrum window stays over the XY view";
  // The soft-key column is whole: the first key's face shows on its top rows, not the chart's
  // background the X-axis strip is painted with.
  Controle gestion;
  ASSERT_TRUE(TrouverTouche("Gestion", &gestion));
  const std::vector<uint32_t> face = Zone({gestion.r.x + gestion.r.l / 2, gestion.r.y + 4, 1, 1});
  const std::vector<uint32_t> fond = Zone({Graphe().x + 2, Graphe().y + 2, 1, 1});
  ASSERT_FALSE(face.empty() || fond.empty());
  EXPECT_NE(face[0] & 0xFFFFFF, fond[0] & 0xFFFFFF) << "the first key's top is cut";

  TextesSepares("xy");
}

// The memory of channels 8 and 9 (not 10) shown as XY: its "Voie X" list offers "Cancel" and
// those two channels only, and each item sets X to its channel.
TEST_F(GrapheCoherenceE2E, TheXChannelListOfTheMemoryXYOffersOnlyTheRecordedChannels) {
  Reglage();
  ModifierReglage([&](std::string& c) {
    tOn_Off_7381_1 voies = {};
    AJOUT_ONOFF(&voies, kVoie);
    AJOUT_ONOFF(&voies, kVoie + 1);
    c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies), sizeof voies);
    c[offsetof(tConfig_7381_1, EntreeX)] = static_cast<char>(kVoie + 2);
    c[offsetof(tConfig_7381_1, ValiditeFFT)] = 0;
  });
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  Acquerir();
  PageSortie();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && Nombre("validite_affichage") == 1; },
                        60000));
  Rect f;
  ASSERT_NO_FATAL_FAILURE(OuvrirForme("Ecran", &f));
  ConfBase.Langue = 0;
  const std::string xy = POS_MESS_C(&M_VisuaXY, 0);
  ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverControle(xy, -1, &k, 2000) && (*r = {k.r.x, k.r.y, 16, k.r.h}, true); },
                            [&] { Rect g; return !Forme(&g) && ModeVisu() == cVisuXY; }))
      << Statut();
  auto entreeX = [&] {
    const std::string c = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
    return c.size() >= sizeof(tConfig_7381_1) ? static_cast<int>(c[offsetof(tConfig_7381_1, EntreeX)]) : -1;
  };
  const std::string voieX = POS_MESS_C(&M_VoieX, 0);
  auto liste = [&] { return Entiers("liste_radio"); };
  for (const int voie : {kVoie, kVoie + 1}) {
    SCOPED_TRACE(voie);
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverTouche(voieX, &k, 2000) && (*r = k.r, true); },
                              [&] { return liste().size() == 8; }))
        << Statut();
    xvfb_.SaveScreen("graphe_coherence_liste_x");
    EXPECT_EQ(liste().at(3), 3) << "Cancel and the two recorded channels";
    ASSERT_TRUE(ChooseListItem(voie - kVoie + 1));
    EXPECT_TRUE(WaitUntil([&] { return entreeX() == voie; }, 20000)) << entreeX();
  }
}

// Three channels shown and a readout panel of three rows at most: every channel has its row, so a
// press in the panel's left half (its lower half, where a step to the next row would be) opens
// the cursor tab of the display form.
TEST_F(GrapheCoherenceE2E, APressInTheLeftHalfOfAFullReadoutPanelOpensTheCursorTab) {
  Reglage();
  reglage_.Base(offsetof(tConfBase, NombreVoieCurseurMax), char{3});
  ModifierReglage([&](std::string& c) {
    tOn_Off_7381_1 voies = {};
    for (int v = kVoie; v < kVoie + 3; ++v) AJOUT_ONOFF(&voies, v);
    c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies), sizeof voies);
    c[offsetof(tConfig_7381_1, ValiditeFFT)] = 0;
  });
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000));
  Controle figer;
  ASSERT_TRUE(TrouverTouche("Figer", &figer));
  ASSERT_TRUE(ToucherJusqua(figer.r, [&] { Controle k; return TrouverTouche("Curseur", &k, 0); }));
  ASSERT_NO_FATAL_FAILURE(CurseursTemps());
  std::vector<int> p;
  ASSERT_TRUE(WaitUntil([&] { p = Entiers("rect_curseur"); return p.size() == 4 && p[2] > 100 && p[3] > 40; }, 30000))
      << Statut();
  xvfb_.SaveScreen("graphe_coherence_panneau_plein");
  Rect f;
  ASSERT_TRUE(ToucherJusqua(Rect{p[0] + p[2] / 4, p[1] + p[3] - 4, 1, 1}, [&] { return Forme(&f); }, 30000))
      << Statut();
  const std::vector<int> onglet = Entiers("onglet");
  ASSERT_EQ(onglet.size(), 3u);
  EXPECT_EQ(onglet[2], 3) << "the cursor tab";
}

// The memory view switched to XY from the display form and back to the time chart: the chart
// agrees with itself and the data again (no spectrum window: it would hide the graticule's
// division lines the check reads).
TEST_F(GrapheCoherenceE2E, BackFromTheXYViewTheMemoryChartAgreesWithItsData) {
  Reglage();
  ModifierReglage([&](std::string& c) {
    tOn_Off_7381_1 voies = {};
    AJOUT_ONOFF(&voies, kVoie);
    AJOUT_ONOFF(&voies, kVoie + 1);
    c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies), sizeof voies);
    c[offsetof(tConfig_7381_1, EntreeX)] = static_cast<char>(kVoie + 1);
    c[offsetof(tConfig_7381_1, ValiditeFFT)] = 0;
  });
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  Acquerir();
  PageSortie();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && Nombre("validite_affichage") == 1; },
                        60000));
  total_ = Nombre("nombre_ech_acq");
  parUnite_ = static_cast<double>(total_) / Reel("duree_fenetre");
  ASSERT_TRUE(LireMemoire(total_)) << echantillons_.size() << " of " << total_;
  Coherent("avant_xy");
  ConfBase.Langue = 0;
  // The display form's view choice, until the form is closed on the view `mode`.
  auto Vue = [&](const tMessage& choix, int mode) {
    Rect f;
    ASSERT_NO_FATAL_FAILURE(OuvrirForme("Ecran", &f));
    const std::string texte = POS_MESS_C(&choix, 0);
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverControle(texte, -1, &k, 2000) && (*r = {k.r.x, k.r.y, 16, k.r.h}, true); },
                              [&] { Rect g; return !Forme(&g) && ModeVisu() == mode; }))
        << Statut();
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && Nombre("validite_affichage") == 1; },
                          60000));
  };
  ASSERT_NO_FATAL_FAILURE(Vue(M_VisuaXY, cVisuXY));
  xvfb_.SaveScreen("graphe_coherence_xy_aller");
  ASSERT_NO_FATAL_FAILURE(Vue(M_VisuaFT, cVisuFt));
  xvfb_.SaveScreen("graphe_coherence_xy_retour_ft");
  Coherent("retour_ft");
  TextesSepares("retour_xy");
}


}  // namespace

namespace {

// The operator's road to the memory's XY plot: acquired from the screen, stopped, the memory
// view, the display form's Common tab, XY and the form's Return: the plot replays the memory's
// pairs on the memory view (no live status, no live points), and F(t) from the form gives the
// memory view back at the same window.
TEST_F(GrapheCoherenceE2E, XYFromTheMemoryViewsFormReplaysTheMemoryAndFtReturnsToIt) {
  Reglage();
  ModifierReglage([&](std::string& c) {
    tOn_Off_7381_1 voies = {};
    AJOUT_ONOFF(&voies, kVoie);
    AJOUT_ONOFF(&voies, kVoie + 1);
    c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies), sizeof voies);
    c[offsetof(tConfig_7381_1, EntreeX)] = static_cast<char>(kVoie + 1);
    c[offsetof(tConfig_7381_1, ValiditeFFT)] = 0;
  });
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  Acquerir();
  PageSortie();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && Nombre("validite_affichage") == 1; },
                        60000));
  const double origine = Reel("origine_fenetre"), duree = Reel("duree_fenetre");
  ConfBase.Langue = 0;
  const std::string acquisition = POS_MESS_C(&M_Acquisition, 0);
  // The display form, its Common tab, then a view; the form's Return when it is still open.
  auto Vue = [&](const tMessage& choix, int mode) {
    Rect f;
    ASSERT_NO_FATAL_FAILURE(OuvrirForme("Ecran", &f));
    // The Common tab: first of the strip's lower row, two character heights down the frame.
    const int c = static_cast<int>(Nombre("hauteur_carac"));
    ASSERT_TRUE(Toucher({f.x, f.y + 2 * c + 4, f.l / 4, 2 * c}));
    const std::string texte = POS_MESS_C(&choix, 0);
    ASSERT_TRUE(ToucherJusqua([&](Rect* r) { Controle k; return TrouverControle(texte, -1, &k, 2000) && (*r = {k.r.x, k.r.y, 16, k.r.h}, true); },
                              [&] { return ModeVisu() == mode; }))
        << Statut();
    if (Forme(&f)) ASSERT_NO_FATAL_FAILURE(FermerForme());
    ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0; }, 60000));
  };
  ASSERT_NO_FATAL_FAILURE(Vue(M_VisuaXY, cVisuXY));
  EXPECT_EQ(Nombre("page_graphique"), cPG_Sortie);
  EXPECT_EQ(prog_.Statut()["texte_status"].rfind(acquisition, 0), std::string::npos)
      << "the live status: " << prog_.Statut()["texte_status"];
  // Channel 8's curve drawn from the memory's pairs: there and not changing any more.
  std::vector<uint32_t> avant;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<uint32_t> z = Zone(Graphe());
        const long n = std::count_if(z.begin(), z.end(), [](uint32_t p) { return (p & 0xFFFFFF) == kCouleurVoie; });
        const bool stable = n > Graphe().h && z == avant;
        avant = z;
        return stable;
      },
      30000))
      << "no still curve of the memory";
  xvfb_.SaveScreen("graphe_coherence_xy_forme");
  ASSERT_NO_FATAL_FAILURE(Vue(M_VisuaFT, cVisuFt));
  EXPECT_EQ(Nombre("page_graphique"), cPG_Sortie);
  EXPECT_NEAR(Reel("origine_fenetre"), origine, 1e-6 * duree);
  EXPECT_NEAR(Reel("duree_fenetre"), duree, 1e-6 * duree);
  Coherent("xy_forme_retour_ft");
}

// Under a status line lower than the base bar (the memory mode's chart pages) the band down to
// the bar's bottom, left of the bar, has the status line's background as on every other page: it
// was the chart's black. On the live chart after a stop and on the memory view.
TEST_F(GrapheCoherenceE2E, TheBandUnderAMemoryPagesStatusLineHasTheStatusLinesBackground) {
  Reglage();
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  Acquerir();
  auto bande = [&](const std::string& ou) {
    const Rect g = Graphe();
    const std::vector<int> s = Entiers("rect_status");
    ASSERT_EQ(s.size(), 4u);
    ASSERT_LT(s[3] + 4, g.y) << ou << ": the status line is not lower than the bar";
    const Rect r = {s[0], s[3], s[2], std::min(g.y, 68) - s[3]};
    // The status line's own background: its bottom row's right end, where no text reaches.
    const std::vector<uint32_t> fond = Zone({s[0] + s[2] - 3, s[3] - 1, 1, 1});
    ASSERT_EQ(fond.size(), 1u);
    long autres = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<uint32_t> z = Zone(r);
          autres = std::count_if(z.begin(), z.end(), [&](uint32_t p) { return (p & 0xFFFFFF) != (fond[0] & 0xFFFFFF); });
          return !z.empty() && autres == 0;
        },
        20000))
        << ou << ": " << autres << " pixels of the band " << r.x << "," << r.y << " " << r.l << "x" << r.h
        << " not the status line's " << std::hex << fond[0];
  };
  ASSERT_NO_FATAL_FAILURE(bande("live chart"));
  xvfb_.SaveScreen("bande_status_direct");
  PageSortie();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && Nombre("validite_affichage") == 1; },
                        60000));
  ASSERT_NO_FATAL_FAILURE(bande("memory view"));
  xvfb_.SaveScreen("bande_status_memoire");
}

// No text is drawn over another where the page places them apart: the live page frozen with its
// time cursors on, then the memory view with its cursors, both with the spectrum window over the
// chart. The cursor readout panel stays below the chart's first text line (the band's name it
// covered read "VVoie B 3"), and the spectrum window below the panel (it hid the panel's values).
TEST_F(GrapheCoherenceE2E, NoTextIsDrawnOverAnotherOnTheChartPagesWithCursorsAndTheSpectrum) {
  env_ = {"VKR_TEXT_CHECK=/var/log/textes.log", "VKR_TEXT_BOXES=1"};
  Reglage();
  ModifierReglage([&](std::string& c) {
    c[offsetof(tConfig_7381_1, ValiditeFFT)] = 1;
  });
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 60000));
  // What is on show once the panel was drawn since `depuis` with its rows.
  auto verifier = [&](size_t depuis, const std::string& ou) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<int> p = Entiers("rect_curseur");
          if (p.size() != 4 || p[3] <= 0) return false;
          for (const DrawnBox& b : DrawnBoxes(root_, depuis))
            if (b.kind == 'T' && b.zone == 4 && b.x >= p[0] && b.y >= p[1]) return true;
          return false;
        },
        30000))
        << ou << ": no readout panel drawn";
    xvfb_.SaveScreen("textes_superposes_" + ou);
    for (const std::string& l : OverlappingTexts(DrawnBoxes(root_))) ADD_FAILURE() << ou << ": " << l;
  };
  Controle figer;
  ASSERT_TRUE(TrouverTouche("Figer", &figer));
  ASSERT_TRUE(ToucherJusqua(figer.r,
                            [&] { Controle k; return TrouverTouche("Curseur", &k, 0); }));
  size_t depuis = DrawnBoxLines(root_);
  ASSERT_NO_FATAL_FAILURE(CurseursTemps());
  ASSERT_NO_FATAL_FAILURE(verifier(depuis, "direct"));
  Acquerir();
  PageSortie();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && Nombre("validite_affichage") == 1; },
                        60000));
  depuis = DrawnBoxLines(root_);
  ASSERT_NO_FATAL_FAILURE(CurseursTemps());
  ASSERT_NO_FATAL_FAILURE(verifier(depuis, "memoire"));
  TextesSepares("curseurs_spectre");
}

}  // namespace

namespace {

// The live page with a channel named and given thresholds over the remote port, a second channel
// whose readout clips ("<-500.0mV"), the spectrum window and a remote command error: the spectrum
// window goes below the channel readouts written at the chart's top (it covered them), the error
// window stays over the scrolling chart and the spectrum window (the next chart columns and the
// spectrum's blend covered it at once) until the "*LOC" that closes it, and no text is drawn over
// another. The chart around the spectrum window agrees with its labels and grid, on the live page
// and on the memory view.
TEST_F(GrapheCoherenceE2E, TheSpectrumAndTheRemoteErrorWindowsLeaveTheLivePagesTextsApart) {
  env_ = {"VKR_TEXT_CHECK=/var/log/textes.log", "VKR_TEXT_BOXES=1"};
  Reglage();
  ModifierReglage([&](std::string& c) {
    tOn_Off_7381_1 voies = {};
    AJOUT_ONOFF(&voies, kVoie);
    AJOUT_ONOFF(&voies, kVoie + 1);
    c.replace(offsetof(tConfig_7381_1, OnOffPap), sizeof voies, reinterpret_cast<const char*>(&voies), sizeof voies);
    c[offsetof(tConfig_7381_1, ValiditeFFT)] = 1;
  });
  // In English.
  std::string base = ReadHostFile(root_ + "/root/vkr7395/confbase.bin");
  ASSERT_GT(base.size(), offsetof(tConfBase, Langue));
  base[offsetof(tConfBase, Langue)] = 1;
  ASSERT_TRUE(WriteHostFile(root_ + "/root/vkr7395/confbase.bin", base));
  ASSERT_TRUE(Demarrer());
  ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("type_ihm") == cIHMGraphique && Nombre("page_graphique") == cPG_TR; },
                        60000))
      << Statut();
  ClientTcp c;
  ASSERT_TRUE(c.Connect(PortOfRoot(root_), 30000));
  const std::string voie = std::to_string(kVoie + 1), autre = std::to_string(kVoie + 2);
  for (const std::string& commande : {"CHannel " + voie, std::string("NAMe 'remote2'"), std::string("THREshold S1,ON,-0.5"),
                                      std::string("THREshold S2,ON,0.5"), "CHannel " + autre, std::string("RANGE 1,0,0"),
                                      std::string("THREshold S1,ON,-0.2")})
    ASSERT_TRUE(c.Send(commande)) << commande;
  ASSERT_EQ(c.Ask("CHannel " + voie + ";NAMe ?").find("remote2") != std::string::npos, true);
  // Drawn since `depuis`: a text of `zone` starting with `debut`, or a fill of `zone` ("" for the text).
  auto Dessine = [&](size_t depuis, char kind, int zone, const std::string& debut) {
    for (const DrawnBox& b : DrawnBoxes(root_, depuis))
      if (b.kind == kind && b.zone == zone && b.text.compare(0, debut.size(), debut) == 0) return true;
    return false;
  };
  // The readouts with the new name and the spectrum window drawn after them.
  size_t depuis = DrawnBoxLines(root_);
  ASSERT_TRUE(WaitUntil([&] { return Dessine(depuis, 'T', 5, "remote2"); }, 30000)) << "no readout of \"remote2\"";
  depuis = DrawnBoxLines(root_);
  ASSERT_TRUE(WaitUntil([&] { return Dessine(depuis, 'F', 9, "") && Dessine(depuis, 'T', 5, "remote2"); }, 30000))
      << "no spectrum window";
  xvfb_.SaveScreen("spectre_textes_direct");
  for (const std::string& l : OverlappingTexts(DrawnBoxes(root_))) ADD_FAILURE() << "live page: " << l;
  GrapheCoherent("direct_spectre");

  // A command the recorder does not know, in remote mode: the error window.
  ASSERT_TRUE(c.Send("FOO BAR"));
  ASSERT_TRUE(WaitUntil([&] { return Dessine(0, 'T', 10, " 1:FOO BAR"); }, 30000)) << "no error window";
  DrawnBox fenetre;
  for (const DrawnBox& b : DrawnBoxes(root_))
    if (b.kind == 'F' && b.zone == 10) fenetre = b;
  ASSERT_GT(fenetre.w, 0);
  // Still on show once the chart, its readouts and the spectrum window were drawn again.
  depuis = DrawnBoxLines(root_);
  ASSERT_TRUE(WaitUntil([&] { return Dessine(depuis, 'F', 9, "") && Dessine(depuis, 'T', 5, "remote2"); }, 30000));
  const Rect coin = {fenetre.x + 3, fenetre.y + fenetre.h - 4, 1, 1};
  DEFINI_COULEUR();
  const uint32_t gris = cCoulMessageEntreeFond & 0xFFFFFF;
  auto Fond = [&] {
    const std::vector<uint32_t> p = Zone(coin);
    return !p.empty() && (p[0] & 0xFFFFFF) == gris;
  };
  const long long passes = Nombre("main_passes");
  EXPECT_TRUE(WaitUntil([&] { return Fond() && Nombre("main_passes") > passes + 10; }, 30000) && Fond())
      << "the error window is covered";
  xvfb_.SaveScreen("spectre_textes_erreur");
  for (const std::string& l : OverlappingTexts(DrawnBoxes(root_))) ADD_FAILURE() << "error window: " << l;
  // "*LOC" closes it: the page shows again where it was.
  ASSERT_TRUE(c.Send("*LOC"));
  EXPECT_TRUE(WaitUntil([&] { return Dessine(0, 'E', 10, "") && !Fond(); }, 30000)) << "the error window stays";
  for (const std::string& l : OverlappingTexts(DrawnBoxes(root_))) ADD_FAILURE() << "after *LOC: " << l;

  // The memory view with the spectrum window over it.
  depuis = DrawnBoxLines(root_);
  Acquerir();
  PageSortie();
  ASSERT_TRUE(WaitUntil([&] { return Nombre("demande_aff_auxil_mem") == 0 && Nombre("validite_affichage") == 1; },
                        60000));
  EXPECT_EQ(Nombre("fft_montree"), 1);
  EXPECT_EQ(Entiers("fenetre_fft").size(), 4u);
  ASSERT_TRUE(WaitUntil([&] { return Dessine(depuis, 'F', 9, ""); }, 30000)) << "no spectrum window";
  xvfb_.SaveScreen("spectre_textes_memoire");
  for (const std::string& l : OverlappingTexts(DrawnBoxes(root_))) ADD_FAILURE() << "memory view: " << l;
  total_ = Nombre("nombre_ech_acq");
  parUnite_ = static_cast<double>(total_) / Reel("duree_fenetre");
  ASSERT_TRUE(LireMemoire(total_)) << echantillons_.size() << " of " << total_;
  Coherent("memoire_spectre");
  TextesSepares("memoire_spectre");
}

}  // namespace
