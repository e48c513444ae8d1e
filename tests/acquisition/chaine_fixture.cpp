// Per-sample chain fixture (see chaine_fixture.h).
#include "acquisition/etat_partage.h"
#include "acquisition/soudure_froide.h"
#include "chaine_fixture.h"

#include <cstring>

#include "acquisition/echant_min.h"
#include "acquisition/filtrage.h"
#include "acquisition/frequence.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/temperature.h"
#include "acquisition/temps_reel.h"
#include "app/demarrage.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "support/boards.h"
#include "support/ticks.h"

void ChaineTest::SetUp() {
  TempRootTest::SetUp();
  Prepare({1});
}

void ChaineTest::TearDown() {
  ResetSampleStream();
  std::memset(&Config, 0, sizeof Config);
  Calcul_TempsReel_Fonction_Rapide = cCalculAffichage;
  cPeriodeIT200 = 200;
  TempRootTest::TearDown();
}

void ChaineTest::Prepare(std::initializer_list<int> kinds, int periode) {
  ResetSampleStream();
  cPeriodeIT200 = static_cast<uint8_t>(periode);
  std::memset(&Config, 0, sizeof Config);
  SetBoards(kinds);
  FiltreValeurFreqMin = 10.0f;
  Thermo_Rapide = 0;
  Test_Freq = 0;
  Calcul_TempsReel_Fonction_Rapide = cCalculAffichage;
  std::memset(FiltreEntree, 0, sizeof FiltreEntree);
  std::memset(TypeEntIT, 0, sizeof TypeEntIT);
  std::memset(Ground, 0, sizeof Ground);
  std::memset(TabMaxcompte, 0, sizeof TabMaxcompte);
  std::memset(TabMaxencour, 0, sizeof TabMaxencour);
  std::memset(TabMaxold, 0, sizeof TabMaxold);
  std::memset(TabLecEntree, 0, sizeof TabLecEntree);
  std::memset(DemandeCalculFreq, 0, sizeof DemandeCalculFreq);
  for (int ch = 0; ch < 96; ++ch) {
    CoefGainDirect[ch] = 1;
    DecalCANDirect[ch] = 0;
    CoefGainReel[ch] = 1;
    DecalCANReel[ch] = 0;
  }
  INIT_FREQ();
  RESET_DERIVE_INTEGRALE();
  INIT_SOUDURE_FROIDE();
  DEMARRAGE_IT();
  Mal_IT200->DemarrageIT.store(1);
}

void ChaineTest::Pousse(const Remplir& remplir) {
  tMalloc_IT* m = Mal_IT200;
  const int e = m->EcrTabIT.load() >= cTailleTabIT - 1 ? 0 : m->EcrTabIT.load() + 1;
  const int p = m->EcrTabIT.load();
  // Codes and counter words carry over unless the record changes them.
  std::memcpy(m->TabLecCAN[e], m->TabLecCAN[p], sizeof m->TabLecCAN[e]);
  std::memcpy(m->TabLecFreq[e], m->TabLecFreq[p], sizeof m->TabLecFreq[e]);
  m->TabLogique[e] = m->TabLogique[p];
  remplir(m->TabLecCAN[e], m->TabLecFreq[e], &m->TabLogique[e]);
  m->EcrTabIT.store(static_cast<uint16_t>(e));
  m->CompteurIT200.fetch_add(1);
  LANCER_5MSEC();
}

void ChaineTest::PousseConstant(int ch, uint16_t code, int n) {
  for (int k = 0; k < n; ++k) Pousse([&](uint16_t* c, uint16_t*, uint16_t*) { c[ch] = code; });
}

int ChaineTest::Derniere() const { return Mal_IT200->EcrTabIT.load(); }
