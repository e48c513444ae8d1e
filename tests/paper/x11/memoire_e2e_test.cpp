// A memory acquisition traced on paper through the running recorder with paper emulation
// ("DWE") on the simulated device: the acquisition and the trace are asked over the remote port,
// the strip right of the screen scrolls with the trace, and each strip column is the line the head
// model captured for it, squeezed across the strip's 800 rows (a row is set when any dot of its
// share of the paper width is).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bande_papier.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"

namespace {

class MemoireSurPapier : public BandePapierTest {
 protected:
  std::string RootTag() const override { return "vkr-paper-mem"; }
};

TEST_F(MemoireSurPapier, PlotRecTracesTheMemoryOnTheStripAsTheHeadPrintsIt) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("/var/log/mem"));

  // Channel 1 alone, in one 90 mm track from the top edge (dots 1280..2000, inside the strip), 1 ms
  // samples traced at 20 samples a millimetre.
  for (const char* commande : {"VALID ALL,OFF", "VALID 1,ON", "VALID LOG,OFF", "GRID 1,G10Fine", "GRID:LENGth 1,0,90",
                                "GRID:CHannel 1,1,1", "MODe MEMory", "MEMSpeed 1,MILlisec", "OUTREC FT,20"}) {
    ASSERT_TRUE(c_.Send(commande));
    ASSERT_EQ(std::atoi(c_.Ask("*ESR?").c_str()), 0) << commande;
  }
  // The trigger is asked again until the acquisition takes it.
  std::string pourquoi;
  ASSERT_TRUE(RecordAndTrigger(c_, prog_, &pourquoi)) << pourquoi;
  // Some 3,000 samples after the trigger (150 mm of paper at 20 samples a millimetre), then the
  // stop: the memory holds what was acquired.
  const long long debut = prog_.StatusNumber("samples");
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("samples") >= debut + 3000; }, 60000));
  ASSERT_TRUE(c_.Send("RECord OFF"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == 0; }, 60000))
      << "the acquisition did not end: acquis_trans=" << prog_.StatusNumber("acquis_trans");

  const std::vector<uint32_t> avant = Bande();
  ASSERT_TRUE(c_.Send("PLOTRec ON"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("etat_tracer") != 0; }, 60000)) << "no trace";
  // The printing window (15 x 6 character heights) shows the progress as it changes: its title
  // line, where the progress follows the title, is read while the status still shows the window,
  // and differs from the first.
  const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  auto fenetre = [&](std::vector<int>* f) {
    *f = prog_.StatusNumbers("form");
    return f->size() == 5 && (*f)[3] == 15 * hc && (*f)[4] == 6 * hc;
  };
  std::vector<int> f;
  ASSERT_TRUE(WaitUntil([&] { return fenetre(&f); }, 60000)) << "no printing window";
  auto ligne = [&] {
    std::vector<uint32_t> v;
    xh::ReadRegion(Injector(), f[1] + hc / 2, f[2] + hc / 2 - hc / 4, f[3] - hc, hc + hc / 2, &v);
    return v;
  };
  const std::vector<uint32_t> premiere = ligne();
  ASSERT_FALSE(premiere.empty());
  bool change = false;
  WaitUntil([&] {
    const std::vector<uint32_t> v = ligne();
    std::vector<int> g;
    change = v != premiere && fenetre(&g) && g == f;
    return change || c_.Ask("PLOTRec ?").rfind(":PLOTREC OFF", 0) == 0;
  }, 180000);
  EXPECT_TRUE(change) << "the progress of the printing window was never redrawn";
  // The query counts the trace from its request to the end of its end feed.
  ASSERT_TRUE(WaitUntil([&] { return c_.Ask("PLOTRec ?").rfind(":PLOTREC OFF", 0) == 0; }, 180000))
      << c_.Ask("PLOTRec ?");
  EXPECT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 10000));
  std::vector<uint32_t> apres;
  std::string temul;
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  ASSERT_NE(avant, apres) << "the strip did not scroll";
  Quitter();

  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(root_ + "/var/log/mem.pbm", &v); }, 10000)) << "no head dump";
  ASSERT_EQ(v.hauteur, 2048u);
  ASSERT_GE(v.largeur, static_cast<size_t>(kBandeL)) << "fewer lines than the strip holds";
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));
  // The curve stays in its track, between dots 1280 and 2000: leaving out the grid (dots set on
  // nine lines in ten, and the lines across the paper) and the texts of the margin above the
  // grid (dots over 2004), every other dot lies there.
  std::vector<size_t> frequence(2048, 0);
  std::vector<bool> travers(v.largeur, false);
  for (size_t x = 0; x < v.largeur; ++x) {
    int n = 0;
    for (int dot = 0; dot < 2048; ++dot)
      if (v.Point(x, dot)) {
        ++frequence[static_cast<size_t>(dot)];
        ++n;
      }
    travers[x] = n > 400;
  }
  size_t lignesCourbe = 0, dehors = 0;
  std::string exemples;
  for (size_t x = 0; x < v.largeur; ++x) {
    if (travers[x]) continue;
    bool courbe = false, loin = false;
    for (int dot = 0; dot < 2048; ++dot) {
      if (!v.Point(x, dot) || frequence[static_cast<size_t>(dot)] * 10 >= v.largeur * 9 || dot > 2004) continue;
      courbe = true;
      if (dot < 1276) {
        if (!loin && dehors < 8) exemples += " " + std::to_string(x) + ":" + std::to_string(dot);
        loin = true;
      }
    }
    lignesCourbe += courbe;
    dehors += loin;
  }
  EXPECT_GE(lignesCourbe, 100u);
  EXPECT_EQ(dehors, 0u) << "lines with dots outside the track (line:dot)" << exemples << " of " << v.largeur;
}

// While a memory trace prints, the base menu bar is off: a press on its main-page key does
// nothing; once the trace has ended the same key opens the main page. The screen is given back
// to the front panel first (*LOC), so that the key is the main-page key, not "Local".
TEST_F(MemoireSurPapier, TheBaseBarIsOffWhileTheMemoryPrints) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("/var/log/mem"));
  ASSERT_NO_FATAL_FAILURE(Commandes({"VALID ALL,OFF", "VALID 1,ON", "VALID LOG,OFF", "MODe MEMory",
                                     "MEMSpeed 1,MILlisec", "OUTREC FT,20"}));
  std::string pourquoi;
  ASSERT_TRUE(RecordAndTrigger(c_, prog_, &pourquoi)) << pourquoi;
  const long long debut = prog_.StatusNumber("samples");
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("samples") >= debut + 3000; }, 60000));
  ASSERT_TRUE(c_.Send("RECord OFF"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == 0; }, 60000));
  ASSERT_TRUE(c_.Send("PLOTRec ON"));
  ASSERT_TRUE(c_.Send("*LOC"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("etat_tracer") != 0; }, 60000)) << "no trace";
  const int hc = static_cast<int>(prog_.StatusNumber("hauteur_carac"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<int> f = prog_.StatusNumbers("form");
        return f.size() == 5 && f[3] == 15 * hc && f[4] == 6 * hc;
      },
      60000))
      << "no printing window";
  // The main-page key of the base bar, pressed and read while the trace runs.
  ASSERT_TRUE(SendAndWaitRead(prog_, [&] { return xh::Click(Injector(), 1170, 35); }));
  ASSERT_NE(prog_.StatusNumber("etat_tracer"), 0) << "the trace ended before the press was read";
  EXPECT_NE(prog_.StatusNumber("type_ihm"), cIHMMode) << "the main page opened during the trace";
  ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 180000));
  EXPECT_TRUE(ClickUntil(1170, 35, [&] { return prog_.StatusNumber("type_ihm") == cIHMMode; }))
      << prog_.StatusNumber("type_ihm");
}

// XY output of the memory view on paper: channel 1 a slow sine (X, along the paper) and channel 2
// a constant (Y, across). The page of the 200 mm plot (dots 400..2000) prints one straight line at
// the constant's dot, along the rows X swept; the grid's lines along the paper are dotted (nine rows
// in ten), so only the curve sets a dot on a long unbroken run of lines. The trace ends
// by itself once the page is sent, and the strip holds its tail.
TEST_F(MemoireSurPapier, XyPageOfTheMemoryPrintsAConstantAsOneLineAcrossTheSweep) {
  ASSERT_TRUE(WriteHostFile(root_ + "/platform/sim/scene",
                            "slot 0 kind 1\nch 0 sine 2.5 0.5 0\nch 1 sine 0 1 0 dc 1\n"));
  ASSERT_NO_FATAL_FAILURE(Demarrer("/var/log/xy"));
  ASSERT_NO_FATAL_FAILURE(Commandes({"VALID ALL,OFF", "VALID 1,ON", "VALID 2,ON", "VALID LOG,OFF", "CHannel 1",
                                     "RANGE 10,0,0", "CHannel 2", "RANGE 10,0,0", "MODe MEMory",
                                     "MEMSpeed 1,MILlisec", "SCREen:XY 1,2", "OUTREC XY,200", "SCREen XY"}));
  std::string pourquoi;
  ASSERT_TRUE(RecordAndTrigger(c_, prog_, &pourquoi)) << pourquoi;
  // Three seconds of the device after the trigger: more than a whole period of X (the count is of
  // the device's records, one per base period).
  const long long periode = std::max<long long>(prog_.StatusNumber("period_us"), 1);
  const long long debut = prog_.StatusNumber("samples");
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("samples") >= debut + 3000000 / periode; }, 90000));
  ASSERT_TRUE(c_.Send("RECord OFF"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("acquis_trans") == 0; }, 60000));
  // The memory's output page, where the paper traces XY.
  ASSERT_TRUE(WaitUntil(
      [&] {
        c_.Send("PAGe REPLay");
        return WaitStatus(prog_, "page_graphique", cPG_Sortie, 3000);
      },
      60000))
      << "no output page: page_graphique=" << prog_.StatusNumber("page_graphique");
  // The output page's view of the memory computed: the paper traces what it shows.
  ASSERT_TRUE(WaitStatus(prog_, "demande_aff_auxil_mem", 0, 60000));

  const std::vector<uint32_t> avant = Bande();
  ASSERT_TRUE(c_.Send("PLOTRec ON"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("etat_tracer") != 0; }, 60000)) << "no trace";
  ASSERT_TRUE(WaitUntil([&] { return c_.Ask("PLOTRec ?").rfind(":PLOTREC OFF", 0) == 0; }, 240000))
      << c_.Ask("PLOTRec ?");
  EXPECT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 10000));
  std::vector<uint32_t> apres;
  std::string temul;
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  ASSERT_NE(avant, apres) << "the strip did not scroll";
  Quitter();

  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(root_ + "/var/log/xy.pbm", &v); }, 10000)) << "no head dump";
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));
  // The page: two dot lines per bitmap row, the plot's 1,600 rows and the scale rows around them.
  EXPECT_GE(v.largeur, 2u * 1600u);
  // The longest unbroken run of lines of each dot.
  std::vector<size_t> plusLongue(2048, 0);
  for (int dot = 0; dot < 2048; ++dot) {
    size_t run = 0;
    for (size_t x = 0; x < v.largeur; ++x) {
      run = v.Point(x, dot) ? run + 1 : 0;
      plusLongue[static_cast<size_t>(dot)] = std::max(plusLongue[static_cast<size_t>(dot)], run);
    }
  }
  std::vector<int> ligne;
  std::string longues;
  for (int dot = 0; dot < 2048; ++dot)
    if (plusLongue[static_cast<size_t>(dot)] >= 100) {
      ligne.push_back(dot);
      longues += " " + std::to_string(dot) + ":" + std::to_string(plusLongue[static_cast<size_t>(dot)]);
    }
  ASSERT_FALSE(ligne.empty()) << "no straight line on the page";
  EXPECT_LE(ligne.back() - ligne.front(), 1) << "dots with long runs:" << longues;
  // 1 V on a 10 V span centred on 0 is code 6/10 of 65,536 = 39,321: dot 400 + 39,321 x 1,600 /
  // 65,536 = 1,359.
  EXPECT_NEAR(ligne.front(), 1359, 1) << longues;
  // X sweeps 15 % to 85 % of the scale: the line's dot lines span most of those 1,100 rows, two
  // lines each (the steep parts of the sine leave gaps between single dots).
  size_t premiere = v.largeur, derniere = 0, points = 0;
  for (size_t x = 0; x < v.largeur; ++x)
    if (v.Point(x, ligne.front())) {
      premiere = std::min(premiere, x);
      derniere = x;
      ++points;
    }
  EXPECT_GE(derniere - premiere, 1600u) << longues;
  EXPECT_GE(points, 700u) << "of " << derniere - premiere + 1;
}

// A remote WRIte while the paper stands prints the message on its own (the text from column 4:
// its cells alone, in dots 992..1983 for 62 characters) and leaves the paper stopped; CAPtion
// then prints the set-up printout, which ends like a trace. The strip holds the tail of both.
TEST_F(MemoireSurPapier, RemoteMessageAloneThenThePrintoutScrollOnTheStrip) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("/var/log/pages"));
  // 20 mm/s: the printout's 40-odd text lines take some 15 s instead of a minute at 5 mm/s.
  ASSERT_NO_FATAL_FAILURE(Commandes({"SPEed 20,MM_S"}));
  const std::string dump = root_ + "/var/log/pages.pbm";
  const std::string texte = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";
  ASSERT_EQ(texte.size(), 62u);

  const std::vector<uint32_t> avant = Bande();
  ASSERT_TRUE(c_.Send("WRIte \"" + texte + "\""));
  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(dump, &v) && v.largeur >= 32; }, 30000)) << "the message did not print";
  EXPECT_EQ(std::atoi(c_.Ask("*ESR?").c_str()), 0);
  EXPECT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 10000)) << "the stopped state comes back after the message";
  size_t lignesEcrites = 0;
  for (size_t x = 0; x < v.largeur; ++x) {
    bool point = false;
    for (int dot = 0; dot < 2048; ++dot) {
      if (!v.Point(x, dot)) continue;
      point = true;
      ASSERT_TRUE(dot >= 992 && dot < 1984) << "line " << x << " has dot " << dot << " outside the message's cells";
    }
    if (point) ++lignesEcrites;
  }
  EXPECT_GE(lignesEcrites, 16u);
  std::vector<uint32_t> apres;
  std::string temul;
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  ASSERT_NE(avant, apres);
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));
  const size_t message = v.largeur;

  ASSERT_TRUE(c_.Send("CAPtion"));
  // The trace state covers the printout up to its end feed, and the dump is written once the
  // paper has stopped after it: the dump shows the printout only at its end.
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("etat_tracer") != 0; }, 60000)) << "the printout did not start";
  ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 120000)) << "the printout did not end";
  ASSERT_TRUE(VidageEntier(prog_, 60000))
      << "the paper did not stop or its dump was not written: " << prog_.Statut()["papier"] << " "
      << prog_.Statut()["vidage_papier"];
  ASSERT_TRUE(Lire(dump, &v));
  ASSERT_GT(v.largeur, message + 200) << "the printout did not print";
  ASSERT_TRUE(WaitUntil([&] {
    Vidage w;
    return Lire(dump, &w) && w.largeur == v.largeur;
  }, 10000));
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  Lire(dump, &v);
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));
  Quitter();
}

}  // namespace
