// A memory of analysis parameters recorded from the screen and traced on paper from the print
// form, on the running recorder with paper emulation ("DWE") and the simulated device: the head's
// dump holds each parameter in its band of the analysis graticule at its recorded level.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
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
};

TEST_F(ParametresSurPapier, EachRecordedParameterPrintsInItsBandAtItsLevel) {
  ASSERT_TRUE(WriteHostFile(root_ + "/root/scene_epa", kScene));
  // The analysis on, a memory recording of U1, I1 and the frequency at 20 ms a row, started by
  // hand, each parameter in its own band of the analysis graticule; the paper at one sample per
  // millimetre, without a grid.
  SemerEpa(prog_, root_, [this] { return Lancer(); }, [] {
    Config.ModeAcqui = 1;
    Config.ModeFichier = 0;
    Config.TrigDepart.Type = 0;
    Config.DeclRearme = 0;
    Config.SauveFichier_csv = 0;
    Config.TraceAuto = 0;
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
  xvfb_.SaveScreen("paper_epa_fin");
  Quitter();

  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(root_ + "/var/log/epa.pbm", &v); }, 10000)) << "no head dump";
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

}  // namespace
