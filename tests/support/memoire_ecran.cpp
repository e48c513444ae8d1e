// End-to-end fixture of the memory view on the running recorder.
#include "support/memoire_ecran.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <thread>
#include <utility>

#include "core/onoff.h"
#include "core/type_7381_1.h"
#include "support/status_lines.h"
#include "support/temproot.h"
#include "ui/contexte_graphique.h"
#include "ui/contexte_ihm.h"
#include "xharness/xcapture.h"
#include "xharness/xinput.h"

void AcquisitionALaMain(std::string& image, char fichier, char banks) {
  for (const auto& [ofs, v] : std::initializer_list<std::pair<size_t, char>>{
           {offsetof(tConfig_7381_1, ModeAcqui), 1},
           {offsetof(tConfig_7381_1, ModeFichier), fichier},
           {offsetof(tConfig_7381_1, ModeMixte), 0},
           {offsetof(tConfig_7381_1, ValidGabarit), 0},
           {offsetof(tConfig_7381_1, HorlogeRECExt), 0},
           {offsetof(tConfig_7381_1, ChoixSauveSurDisque), 0},
           {offsetof(tConfig_7381_1, SauveDisquette), 0},
           {offsetof(tConfig_7381_1, TraceAuto), 0},
           {offsetof(tConfig_7381_1, SauveFichier_csv), 0},
           {offsetof(tConfig_7381_1, EnvoieEmaiFinRecord), 0},
           {offsetof(tConfig_7381_1, DeclRearme), 0},
           {offsetof(tConfig_7381_1, Valid_Epa_1000), 0},
           {offsetof(tConfig_7381_1, NbBanque), banks},
           {offsetof(tConfig_7381_1, TrigDepart) + offsetof(tTrig_7381_1, Type), 0},
           {offsetof(tConfig_7381_1, TrigArret) + offsetof(tTrig_7381_1, Type), 0},
       })
    image[ofs] = v;
}

void MemoireEcranTest::SetUp() {
  RecorderScreenTest::SetUp();
  ASSERT_TRUE(GiveOwnPort(root_));
  // Board kinds of the emulation: a first and a second input board (channel 8 is on it).
  ASSERT_TRUE(WriteHostFile(root_ + "/root/presence", "12"));
}

bool MemoireEcranTest::Demarrer() { return prog_.Start(DisplayName(), root_, "DW", env_); }

void MemoireEcranTest::Reglage(char fichier, char banks) {
  ReglerAvantDepart(
      [&](ReglageImage& r) {
        AcquisitionALaMain(r.config, fichier, banks);
        r.Config(offsetof(tConfig_7381_1, EchantREC), int32_t{c200usec});
        r.Config(offsetof(tConfig_7381_1, ModeVisuLCD), int32_t{cVisuFt});
        r.Config(offsetof(tConfig_7381_1, CouleurVoie) + kVoie * 4, static_cast<int32_t>(kCouleurVoie));
        tOn_Off_7381_1 voies = {};
        AJOUT_ONOFF(&voies, kVoie);
        r.Config(offsetof(tConfig_7381_1, OnOffPap), voies);
        reglage_ = r;
      },
      "DW", env_);
}

void MemoireEcranTest::ModifierReglage(const std::function<void(std::string& image)>& changer) {
  ASSERT_EQ(reglage_.config.size(), sizeof(tConfig_7381_1)) << "Reglage comes first";
  changer(reglage_.config);
  ASSERT_TRUE(EcrireReglage(root_, reglage_));
}

std::string MemoireEcranTest::Statut() const { return ReadHostFile(StatusFilePath(root_)); }

long long MemoireEcranTest::Nombre(const std::string& cle) const { return prog_.StatusNumber(cle); }

double MemoireEcranTest::Reel(const std::string& cle) const {
  const StatusText s = StatusText::OfRoot(root_);
  return s.Has(cle) ? std::atof(s.Value(cle).c_str()) : -1;
}

std::vector<int> MemoireEcranTest::Entiers(const std::string& cle) const { return StatusText::OfRoot(root_).Numbers(cle); }

MemoireEcranTest::Rect MemoireEcranTest::Graphe() const {
  const std::vector<int> v = Entiers("fenetre_scroll");
  Rect r;
  if (v.size() == 4) r = {v[0], v[1], v[2], v[3]};
  return r;
}

namespace {

template <typename C>
std::vector<C> EnControles(const std::vector<StatusCtl>& lus) {
  std::vector<C> t;
  for (const StatusCtl& c : lus) t.push_back({c.kind, {c.x, c.y, c.l, c.h}, c.text});
  return t;
}

}  // namespace

std::vector<MemoireEcranTest::Controle> MemoireEcranTest::Touches() const { return EnControles<Controle>(StatusKeys(root_)); }

std::vector<MemoireEcranTest::Controle> MemoireEcranTest::Controles() const { return EnControles<Controle>(StatusControls(root_)); }

bool MemoireEcranTest::TrouverTouche(const std::string& texte, Controle* k, int timeout_ms) {
  return WaitUntil(
      [&] {
        bool vu = false;
        for (const Controle& t : Touches())
          if (t.texte.compare(0, texte.size(), texte) == 0 && (!vu || t.r.x < k->r.x)) {
            *k = t;
            vu = true;
          }
        return vu;
      },
      timeout_ms);
}

bool MemoireEcranTest::TrouverControle(const std::string& texte, int kind, Controle* c, int timeout_ms) {
  return WaitUntil(
      [&] {
        for (const Controle& t : Controles())
          if (t.texte.compare(0, texte.size(), texte) == 0 && (kind < 0 || t.kind == kind)) {
            *c = t;
            return true;
          }
        return false;
      },
      timeout_ms);
}

MemoireEcranTest::Rect MemoireEcranTest::Rangee(int k) { return {1063, 73 + k * 73, 214, 70}; }

MemoireEcranTest::Rect MemoireEcranTest::Fleche(const Controle& k, bool plus) {
  const int cote = k.r.h;
  return {k.r.x + k.r.l - (plus ? cote : 2 * cote), k.r.y, cote, k.r.h};
}

bool MemoireEcranTest::Appuyer(const Rect& r) { return xh::Click(Injector(), r.x + r.l / 2, r.y + r.h / 2); }

bool MemoireEcranTest::Toucher(const Rect& r) {
  if (!xh::MovePointer(Injector(), r.x + r.l / 2, r.y + r.h / 2)) return false;
  return SendAndWaitRead(prog_, [&] { return xh::PressButton(Injector(), 1); }, 1) &&
         SendAndWaitRead(prog_, [&] { return xh::ReleaseButton(Injector(), 1); }, 1);
}

bool MemoireEcranTest::Tapoter(const Rect& r) { return SendAndWaitRead(prog_, [&] { return Appuyer(r); }); }

bool MemoireEcranTest::ToucherJusqua(const std::function<bool(Rect*)>& ou, const std::function<bool()>& fait,
                                     int timeout_ms) {
  return PressUntilTaken([&] { Rect r; return ou(&r) && Toucher(r); }, fait, timeout_ms);
}

bool MemoireEcranTest::ToucherJusqua(const Rect& r, const std::function<bool()>& fait, int timeout_ms) {
  return PressUntilTaken([&] { return Toucher(r); }, fait, timeout_ms);
}

std::vector<uint32_t> MemoireEcranTest::Zone(const Rect& r) {
  std::vector<uint32_t> v;
  EXPECT_TRUE(xh::ReadRegion(Injector(), r.x, r.y, r.l, r.h, &v));
  return v;
}

std::vector<int> MemoireEcranTest::Chutes() {
  // A drop: a column where channel 8's colour runs at least half as far as in the column where
  // it runs farthest, and over a tenth of the chart's height (the rising teeth cover a few
  // pixels a column).
  const Rect g = Graphe();
  std::vector<int> chutes;
  if (g.l <= 2 || g.h <= 2) return chutes;
  const std::vector<uint32_t> ecran = Zone(g);
  if (ecran.size() != static_cast<size_t>(g.l) * static_cast<size_t>(g.h)) return chutes;
  std::vector<int> n(static_cast<size_t>(g.l), 0);
  int plus = 0;
  for (int x = 1; x < g.l - 1; ++x) {
    for (int y = 0; y < g.h; ++y)
      if ((ecran[static_cast<size_t>(y * g.l + x)] & 0xFFFFFF) == kCouleurVoie) ++n[static_cast<size_t>(x)];
    plus = std::max(plus, n[static_cast<size_t>(x)]);
  }
  if (plus < g.h / 10) return chutes;
  bool dans = false;
  for (int x = 1; x < g.l - 1; ++x) {
    const bool chute = n[static_cast<size_t>(x)] * 2 >= plus;
    if (chute && !dans) chutes.push_back(x);
    dans = chute;
  }
  return chutes;
}

bool MemoireEcranTest::DentsMontrees(int* vues, int timeout_ms) {
  return WaitUntil(
      [&] {
        if (Nombre("demande_aff_auxil_mem") != 0) return false;
        const long long ech = Nombre("nombre_ech_acq");
        const Rect g = Graphe();
        if (ech <= 0 || g.l <= 0) return false;
        const std::vector<int> c = Chutes();
        *vues = static_cast<int>(c.size());
        const double attendu = static_cast<double>(ech) / kDent;
        if (c.empty() || std::abs(*vues - attendu) > 2.01) return false;
        // Every tooth at its place: one tooth apart, and the first and last within a tooth of the
        // chart's edges. (A count alone is off by one when a drop falls on an edge column, which
        // the detection leaves out: it followed the generator's phase at the acquisition's start.)
        // A drop may lie under a time cursor's line, drawn over it: where a tooth is missing, a
        // cursor's column at its place stands for it.
        const double pas = static_cast<double>(kDent) * g.l / static_cast<double>(ech);
        std::vector<int> curseurs;
        if (Nombre("validite_curseur") != 0)
          for (const int x : Entiers("curs_ret")) curseurs.push_back(x);
        auto cache = [&](double x) {
          for (const int k : curseurs)
            if (std::abs(k - x) <= 2.5) return true;
          return false;
        };
        for (size_t i = 1; i < c.size(); ++i) {
          const double ecart = c[i] - c[i - 1];
          if (std::abs(ecart - pas) <= 2.5) continue;
          if (std::abs(ecart - 2 * pas) <= 2.5 && cache(c[i - 1] + pas)) continue;
          return false;
        }
        const bool debut = c.front() <= pas + 3.5 || (c.front() <= 2 * pas + 3.5 && cache(c.front() - pas));
        const bool fin = c.back() >= g.l - 2 - pas - 3.5 || (c.back() >= g.l - 2 - 2 * pas - 3.5 && cache(c.back() + pas));
        return debut && fin;
      },
      timeout_ms);
}

int MemoireEcranTest::Etat() const { return static_cast<int>(Nombre("acquis_trans")); }

void MemoireEcranTest::PagePrincipale() {
  // The first passes after start-up drop input: press until the page changes.
  ASSERT_TRUE(ClickUntil(1170, 35, [&] { return Nombre("type_ihm") == cIHMMode; })) << Nombre("type_ihm");
}

void MemoireEcranTest::Acquerir(const std::function<void()>& pendant) {
  PagePrincipale();
  // The record key: second of the base bar's buttons, 70 wide, laid right to left from 1060.
  auto Lancee = [&] { return Etat() >= cAcqTransAvantDecl && Etat() <= cAcqTransApresDecl; };
  // Pressed again only when a press read did nothing for long: a second press would stop it.
  ASSERT_TRUE(ClickUntil(1060 - 70 - 35, 35, Lancee)) << Etat();
  // A start that waits for its trigger: the forced-trigger key (column row 3).
  const Rect forcer = Rangee(3), arret = Rangee(2);
  ASSERT_TRUE(ClickUntil(forcer.x + forcer.l / 2, forcer.y + forcer.h / 2,
                         [&] { return Etat() == cAcqTransApresDecl; }))
      << Etat();
  if (pendant) pendant();
  // Three seconds of samples: how long the operator records, not a wait for a state.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  // The stop key (column row 2).
  ASSERT_TRUE(ClickUntil(arret.x + arret.l / 2, arret.y + arret.h / 2, [&] { return Etat() == cAcquisTransArret; }));
}

void MemoireEcranTest::PageSortie() {
  PagePrincipale();
  ASSERT_TRUE(ClickUntil(
      880, 35, [&] { return Nombre("page_graphique") == cPG_Sortie && Nombre("type_ihm") == cIHMGraphique; }));
}
