// A memory of analysis parameters recorded from the screen and traced on paper from the print
// form, on the running recorder with paper emulation ("DWE") and the simulated device: the head's
// dump holds each parameter in its band of the analysis graticule at its recorded level.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bande_papier.h"
#include "support/status_lines.h"
#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "../../power/x11/epa_semer.h"

namespace {

// A 230 V / 10 A 50 Hz star network on inputs 0-5 (the currents are clamp outputs of 1 V per
// ampere).
const char kScene[] =
    "slot 0 kind 4\n"
    "ch 0 sine 230 50 0\n"
    "ch 1 sine 10 50 -30\n"
    "ch 2 sine 230 50 -120\n"
    "ch 3 sine 10 50 -150\n"
    "ch 4 sine 230 50 120\n"
    "ch 5 sine 10 50 90\n";

// The three parameters traced: their band of the analysis graticule (millimetres from the paper's
// upper edge, as the memory view lays them out from its top) and their level in their span (U1 230 V of 0..400 V, I1 10 A of 0..20 A, the frequency
// 50 Hz of 0..100 Hz).
struct Parametre {
  int grandeur;   // 0 voltage, 1 current, 5 frequency
  int bas, haut;
  double niveau;
};
const Parametre kParametres[3] = {{0, 20, 80, 230.0 / 400.0}, {1, 95, 155, 10.0 / 20.0}, {5, 170, 230, 0.5}};

class ParametresSurPapier : public BandePapierTest {
 protected:
  std::string RootTag() const override { return "vkr-paper-epa"; }
  bool Lancer() {
    return prog_.Start(DisplayName(), root_, "DWE",
                       {"VKR_FPGA=sim", "VKR_SIM_SCENE=/root/scene_epa", "VKR_PAPER_DUMP=/var/log/epa"});
  }
  // The centre of the base bar's icon of that rank from the left.
  std::function<bool(int*, int*)> IconeMenu(size_t rang) const {
    return [this, rang](int* x, int* y) {
      std::vector<RecorderProcess::Place> icones;
      for (const std::string& l : prog_.StatusLines("menu")) {
        RecorderProcess::Place m;
        if (std::sscanf(l.c_str(), "%d,%d,%d,%d", &m.x, &m.y, &m.l, &m.h) == 4) icones.push_back(m);
      }
      std::sort(icones.begin(), icones.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
      if (icones.size() <= rang || icones[rang].l == 0) return false;
      *x = icones[rang].cx(), *y = icones[rang].cy();
      return true;
    };
  }
  // The key of the graph page whose text starts with `texte`, for ClickUntil.
  std::function<bool(int*, int*)> Touche(const std::string& texte) const {
    return [this, texte](int* x, int* y) {
      StatusKey k;
      if (!prog_.FindKey(texte, &k)) return false;
      *x = k.cx(), *y = k.cy();
      return true;
    };
  }
  // The seeded recorder started; a recording made and stopped from the analysis page, traced
  // from the memory view's print form; the head's dump once the trace is over.
  void EnregistrerEtTracer(Vidage* v) {
    ASSERT_TRUE(Lancer());
    ASSERT_TRUE(WaitStarted(prog_, 60000)) << prog_.Stderr();
    ASSERT_TRUE(WaitStatus(prog_, "type_ihm", cIHMGraphique, 90000)) << prog_.Stderr();

    // The record key of the analysis page's base bar (network, scope form, memory view, record),
    // the manual trigger, some 250 rows (5000 samples of the real-time ring), then the stop key.
    ASSERT_TRUE(ClickUntil(IconeMenu(3), [&] { return prog_.StatusNumber("acquis_trans") > 0; })) << "no recording";
    ConfBase.Langue = 0;
    const std::string forcage = POS_MESS(&M_ForceTrigger), arret = POS_MESS(&M_ArretAcq1);
    ASSERT_TRUE(ClickUntil(Touche(forcage), [&] { return prog_.StatusNumber("acquis_trans") >= 3; }))
        << "the recording was not triggered";
    const long long debut = prog_.StatusNumber("samples");
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("samples") >= debut + 5000; }, 120000));
    ASSERT_TRUE(ClickUntil(Touche(arret), [&] { return prog_.StatusNumber("acquis_trans") == 0; })) << "no stop";
    ASSERT_TRUE(WaitUntil([&] {
      return prog_.StatusNumber("page_graphique") == cPG_Sortie && prog_.StatusNumber("type_ihm") == cIHMGraphique &&
             prog_.StatusNumber("nombre_ech_acq") > 0 && prog_.StatusNumber("demande_aff_auxil_mem") == 0;
    }, 90000)) << "no memory view";
    xvfb_.SaveScreen(std::string("paper_epa_vue_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    // Config. Tracé, then Tracer in its form (pressed by its exact text: "Tracer les bornes" begins
    // with it).
    auto tracer = [&] {
      for (const StatusCtl& c : StatusControls(root_))
        if (c.text == POS_MESS(&M_Appel_Tracer2)) return c;
      return StatusCtl{};
    };
    ASSERT_TRUE(ClickUntil(Touche(POS_MESS_C(&M_ConfigTrace, 0)), [&] { return tracer().Found(); })) << "no print form";
    ASSERT_TRUE(ClickUntil(
        [&](int* x, int* y) {
          const StatusCtl c = tracer();
          *x = c.CX(), *y = c.CY();
          return c.Found();
        },
        [&] { return prog_.StatusNumber("etat_tracer") != 0; }))
        << "the trace did not start";
    ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("etat_tracer") == 0; }, 300000)) << "the trace did not end";
    Quitter();

    ASSERT_TRUE(WaitUntil([&] { return Lire(root_ + "/var/log/epa.pbm", v); }, 10000)) << "no head dump";
  }
};

TEST_F(ParametresSurPapier, EachRecordedParameterPrintsInItsBandAtItsLevel) {
  ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", kScene));
  // The analysis on, a memory recording of U1, I1 and the frequency at 20 ms a row, started by
  // hand, each parameter in its own band of the analysis graticule; the paper at one sample per
  // millimetre, without a grid.
  SemerEpa(prog_, root_, [this] { return Lancer(); }, [] {
    MemoireSansDeclencheur();
    Config.EchantREC_EPA = c20msec;
    Config.Echelle_Papier = 0;
    Config.TypeReticule = 0;
    Config.DeHautEnBas = 0;
    Config.Papier_A4 = 0;
    Config.SortiePapier = 0;
    Config.VarBorne = 0;
    Config.VarAnnotPapierDepart = Config.VarAnnotPapierAlarm = Config.VarAnnotPapierLongueur = 0;
    t_ParamEPA liste[3] = {};
    for (int k = 0; k < 3; ++k) {
      for (int j = 0; j < Config.C.SavNbParametres; ++j) {
        const t_ParamEPA d = Config.C.SavBtValeur[j];
        if (static_cast<int>(d.GrandeurEPA()) == kParametres[k].grandeur && d.TypeEPA() == 0 &&
            (d.VoieEPA() == 0 || kParametres[k].grandeur == 5)) {
          liste[k] = d;
          break;
        }
      }
    }
    Config.C.SavNbParametres = 3;
    VIDE_ONOFF(&Config.OnOffEPA);
    tReticEcran_7381_1& r = Config.C.ConfReticEPA;
    r.NombreDEcran = 3;
    for (int k = 0; k < 3; ++k) {
      Config.C.SavBtValeur[k] = liste[k];
      Config.C.ZoomEPAMin[k] = 0;
      Config.C.ZoomEPAMax[k] = 10000;
      AJOUT_ONOFF(&Config.OnOffEPA, k);
      r.PosEcranMin[k] = static_cast<uint16_t>(kParametres[k].bas * 40);
      r.PosEcranMax[k] = static_cast<uint16_t>(kParametres[k].haut * 40);
      r.VoieSpecEcran[k] = static_cast<char>(k + 1);
      r.TypeEcranLogarithme[k] = 0;
    }
  });
  if (HasFatalFailure()) return;
  Vidage v;
  ASSERT_NO_FATAL_FAILURE(EnregistrerEtTracer(&v));
  ASSERT_EQ(v.hauteur, 2048u);
  ASSERT_GE(v.largeur, 1000u);
  for (int k = 0; k < 3; ++k) {
    const Parametre& p = kParametres[k];
    // The bands are counted from the paper's upper edge (250 mm): band k spans dots
    // 8 x (250 - haut) .. 8 x (250 - bas), its edges left out.
    const int bas = 8 * (250 - p.haut) + 3, haut = 8 * (250 - p.bas) - 3;
    const int attendu = 8 * (250 - p.haut) + static_cast<int>(8.0 * (p.haut - p.bas) * p.niveau);
    // The middle half of the lines: the dots of the band, their median against the level.
    std::vector<int> points;
    for (size_t x = v.largeur / 4; x < 3 * v.largeur / 4; ++x)
      for (int dot = bas; dot < haut; ++dot)
        if (v.Point(x, dot)) points.push_back(dot);
    ASSERT_FALSE(points.empty()) << "parameter " << k << " printed nothing in its band " << p.bas << ".." << p.haut
                                 << " mm";
    // Within 2 % of the span: the parameter's level, and nothing else in its band.
    const double marge = 0.02 * 8 * (p.haut - p.bas);
    const auto [mini, maxi] = std::minmax_element(points.begin(), points.end());
    EXPECT_NEAR(*mini, attendu, marge) << "parameter " << k << " from dot " << *mini << ", its level is dot " << attendu;
    EXPECT_NEAR(*maxi, attendu, marge) << "parameter " << k << " up to dot " << *maxi << ", its level is dot " << attendu;
  }
}

// The analysis's own parameter set, as a new user meets it: the 20 parameters of a star network
// in the one band of the analysis graticule, each on its own span (the memory view's scales: U
// 0..400 V, I 0..20 A, phase powers -4..4 k, total powers -10..10 k, the power factor -1..1, the
// frequency 0..100 Hz), with the default grid, title and paper scale. Every parameter prints at
// its level, and nothing else runs along the paper.
TEST_F(ParametresSurPapier, TheDefaultParameterSetPrintsEveryParameterAtItsLevel) {
  ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", kScene));
  SemerEpa(prog_, root_, [this] { return Lancer(); }, [] {
    MemoireSansDeclencheur();
    Config.EchantREC_EPA = c20msec;
  });
  if (HasFatalFailure()) return;
  Vidage v;
  ASSERT_NO_FATAL_FAILURE(EnregistrerEtTracer(&v));
  ASSERT_EQ(v.hauteur, 2048u);
  ASSERT_GE(v.largeur, 800u);

  // The set and the graticule the recorder kept: the star list of 20, one band.
  const std::string image = ReadHostFile(root_ + "/root/vkr7395/conf_vkr7395.cnf");
  ASSERT_GE(image.size(), sizeof(tConfig_7381_1));
  auto* conf = new tConfig_7381_1;
  std::memcpy(conf, image.data(), sizeof *conf);
  const tConfigEPA_7381_1 epa = conf->C;
  delete conf;
  ASSERT_EQ(epa.SavNbParametres, 20);
  const tReticEcran_7381_1& r = epa.ConfReticEPA;

  // The network's values: 230 V, 10 A lagging 30 degrees on each phase, 50 Hz.
  const double p = 2300.0 * std::cos(M_PI / 6), q = 2300.0 * std::sin(M_PI / 6);
  struct Attendu {
    double valeur, bas, haut;
  };
  auto attendu = [&](t_ParamEPA d) -> Attendu {
    const bool total = d.VoieEPA() == 3;
    switch (d.GrandeurEPA()) {
      case 0: return {230.0, 0.0, 400.0};
      case 1: return {10.0, 0.0, 20.0};
      case 2: {
        const double phase = d.TypeEPA() == 0 ? p : d.TypeEPA() == 1 ? q : 2300.0;
        const double m = total ? 10000.0 : 4000.0;
        return {total ? 3 * phase : phase, -m, m};
      }
      case 4: return {std::cos(M_PI / 6), -1.0, 1.0};
      case 5: return {50.0, 0.0, 100.0};
      default: return {0.0, 0.0, 0.0};
    }
  };
  std::vector<int> niveaux;
  for (int k = 0; k < epa.SavNbParametres; ++k) {
    const t_ParamEPA d = epa.SavBtValeur[k];
    const Attendu a = attendu(d);
    ASSERT_LT(a.bas, a.haut) << "parameter " << k << " of kind " << d.GrandeurEPA();
    // Its band across the paper (1/40 mm from the upper edge at 250 mm, as the memory view lays
    // them out from its top), then its level on its span within the zoom of its memory view.
    const int b = r.VoieSpecEcran[k] - 1;
    ASSERT_GE(b, 0);
    const int bas = 8 * (10000 - r.PosEcranMax[b]) / 40, haut = 8 * (10000 - r.PosEcranMin[b]) / 40;
    const double zmin = a.bas + (a.haut - a.bas) * epa.ZoomEPAMin[k] / 10000.0;
    const double zmax = a.bas + (a.haut - a.bas) * epa.ZoomEPAMax[k] / 10000.0;
    const int niveau = bas + static_cast<int>((haut - bas) * (a.valeur - zmin) / (zmax - zmin));
    niveaux.push_back(niveau);
    // A line along the middle half of the paper, within 1 % of the span.
    const int marge = (haut - bas) / 100 + 2;
    int lignes = 0;
    for (size_t x = v.largeur / 4; x < 3 * v.largeur / 4; ++x) {
      bool vu = false;
      for (int dot = niveau - marge; dot <= niveau + marge && !vu; ++dot) vu = v.Point(x, dot);
      lignes += vu ? 1 : 0;
    }
    EXPECT_EQ(lignes, static_cast<int>(3 * v.largeur / 4 - v.largeur / 4))
        << "parameter " << k << " (kind " << d.GrandeurEPA() << ", type " << d.TypeEPA() << ", phase " << d.VoieEPA()
        << ") is not at dot " << niveau;
  }
  // No other line runs along the middle of the paper (the grid's rows are dotted, a band's edges
  // are its frame).
  for (int dot = 0; dot < 2048; ++dot) {
    size_t n = 0;
    for (size_t x = v.largeur / 4; x < 3 * v.largeur / 4; ++x) n += v.Point(x, dot) ? 1 : 0;
    if (n < (3 * v.largeur / 4 - v.largeur / 4) * 98 / 100) continue;
    auto pres = [&](int a) { return std::abs(dot - a) <= 3; };
    bool connu = std::any_of(niveaux.begin(), niveaux.end(), pres);
    for (int b = 0; b < r.NombreDEcran && !connu; ++b)
      connu = pres(8 * (10000 - r.PosEcranMax[b]) / 40) || pres(8 * (10000 - r.PosEcranMin[b]) / 40);
    EXPECT_TRUE(connu) << "a line along the paper at dot " << dot << " is no parameter's";
  }
}

}  // namespace
