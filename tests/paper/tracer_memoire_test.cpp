// Memory time plot on the simulated head: points compressed into extremes or interpolated, the
// ring's writer never filling its last free row, the trigger position, and a whole trace through
// the housekeeping pass and the head ticks up to the end feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "acquisition/etat_partage.h"
#include "paper/erreur_papier.h"
#include "core/echelle_voie.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/memoire_fenetre.h"
#include "display/scroll.h"
#include "display/tabcyc.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer_memoire.h"
#include "power/epa_calcul.h"
#include "power/epa_tables.h"
#include "remote/var_itf.h"
#include "storage/services.h"
#include "tete_fixture.h"
#include "ui/contexte_graphique.h"

namespace {

class MemTrace : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    ContexteGraphique.TypeGraphe = cGrapheNormal;
    ContexteGraphique.PageGraphique = cPG_TR;
    Config.ModeVisuLCD = cVisuFt;
    Config.Papier_A4 = 0;
    Config.ModeAcqui = 1;
    Config.ModeMixte = 0;
    Config.VarBorne = 0;
    Config.Echelle_Papier = 0;
    ConfBase.ChoixImprimante = 0;
    ConfBase.EtatTracer = cTracer_Arret;
    ForceDeclench = 0;
    ErreurPapier = 0;
    RegEtatAlarm = 0;
    VIDE_ONOFF(&Config.OnOffPap);
    AJOUT_ONOFF(&Config.OnOffPap, 0);
    DemandeTracerMem = 0;
  }
  void TearDown() override {
    DemandeTracerMem = 0;
    ConfBase.ModeTracer = 0;
    ConfBase.EtatTracer = cTracer_Arret;
    TypeTracerEnCours = 1;
    TeteTest::TearDown();
  }
  // Channel 0 of the screen's table: n rows of the given codes.
  static void Table(const std::vector<uint16_t>& codes) {
    for (size_t r = 0; r < codes.size(); ++r) {
      ECRIRE_MOT_CYC(TabCyclique, static_cast<int>(r), 0, codes[r]);
      ECRIRE_MOT_CYC(TabCyclique, static_cast<int>(r), cMotLogiqueCyc, 0);
    }
    PointeurCyclique = static_cast<uint16_t>(codes.size() - 1);
  }
  // The trace prepared and the paper started, then the ring rewound for a point-by-point check.
  static void Rembobiner(float parPoint, char compression) {
    LANCER_TRACER_MEMOIRE();
    ARRET_MOTEUR();
    NbPointExact = parPoint;
    Compression = compression;
    PointMemoire = 0;
    Reste_NbPointsMem = 0;
    CptPointExpansion = 0;
    PtrEcrPointsMem = 0;
    PtrLecPointsMem = 0;
    INIT_MIN_MAX();
  }
};

TEST_F(MemTrace, CompressionTakesTwoThenThreeSamplesAndKeepsTheExtremes) {
  std::vector<uint16_t> codes(40, 1000);
  codes[3] = 9000;   // inside the second step (samples 2..4)
  codes[6] = 50;     // inside the third step (samples 5..6)
  Table(codes);
  Rembobiner(2.5f, 1);
  std::vector<int64_t> lus;
  for (int i = 0; i < 4; ++i) {
    CALC_VAL_ENTREE_MEM();
    lus.push_back(PointMemoire);
  }
  EXPECT_EQ(lus, (std::vector<int64_t>{2, 5, 7, 10}));
  EXPECT_EQ(PtrEcrPointsMem.load(), 4);
  std::set<uint16_t> valeurs;
  for (int r = 0; r < 5; ++r) {
    if (r < 4) valeurs.insert(TabEntMem[r][0]);
  }
  CALC_VAL_ENTREE_MEM();
  valeurs.insert(TabEntMem[4][0]);
  EXPECT_TRUE(valeurs.count(9000)) << "the spike of step 2 is in a row";
  EXPECT_TRUE(valeurs.count(50)) << "the dip of step 3 is in a row";
}

TEST_F(MemTrace, ExpansionInterpolatesFourTruncatedPointsPerSample) {
  Table({0, 1000, 1003, 1003});
  Rembobiner(0.25f, 0);
  std::vector<int> points;
  for (int i = 0; i < 8; ++i) {
    CALC_VAL_ENTREE_MEM();
    points.push_back(TabEntMem[i][0]);
  }
  EXPECT_EQ(points, (std::vector<int>{0, 250, 500, 750, 1000, 1000, 1001, 1002}));
  EXPECT_EQ(PointMemoire, 2);
}

TEST_F(MemTrace, TheWriterNeverFillsTheLastFreeRow) {
  Table(std::vector<uint16_t>(1000, 7));
  Rembobiner(1.0f, 1);
  struct Cas { uint16_t ecr, lec; int libres; };
  for (const Cas& c : {Cas{0, 0, 3999}, Cas{3990, 0, 9}, Cas{10, 11, 0}, Cas{3999, 5, 5}}) {
    PtrEcrPointsMem = c.ecr;
    PtrLecPointsMem = c.lec;
    EXPECT_EQ(LIGNES_LIBRES_MEM(), c.libres) << c.ecr << "/" << c.lec;
  }
  PtrEcrPointsMem = 3990;
  PtrLecPointsMem = 0;
  CALC_FT_MEMOIRE();
  EXPECT_EQ(PtrEcrPointsMem.load(), 3999) << "stops one row before the reader";
}

TEST_F(MemTrace, TriggerPositionMarkAndText) {
  Config.Echelle_Papier = 3;   // 10 samples per millimetre
  Nb_Voie_Enreg = 1;
  Adr_Debut_Acquisition = 0;
  Adr_Fin_Acquisition = 1000000;
  BlocCourant.PositionTrigger = 10000;
  BlocCourant.Tour_Complet = 0;
  ConfBase.Langue = 0;
  const std::string decl = "DECL.";
  struct Cas {
    int64_t depart;
    int32_t longueur;
    int32_t marque, texte;
    std::string annot;
  };
  const Cas cas[] = {
      {10100, 8000, -1, 0, " DECL.  1.00 cm "},                          // 1 cm before the section
      {9500, 8000, 400, 400, std::string(1, '\x88') + decl},             // inside: symbol 136
      {9500, 450, 400, 304, decl + std::string(1, '\x89')},              // near the end: symbol 137
      {9000, 450, 451, 450 - 16 * 17, " DECL.  10.00 cm "},              // after the section
  };
  for (const Cas& c : cas) {
    DepartTracer = c.depart;
    LongPapier = c.longueur;
    CALC_POS_TRIG_MEM();
    EXPECT_EQ(PointPapierTrig, c.marque) << c.depart << "/" << c.longueur;
    EXPECT_EQ(PointPapierTexteTrig, std::max(0, c.texte)) << c.depart << "/" << c.longueur;
    EXPECT_EQ(std::string(AnnotTrig), c.annot);
  }
}

// 50 samples at 1 sample/mm: 16 points a sample, 800 dot lines at 10 mm/s; the trigger mark set
// on content line 40 dashes exactly one dot line; state 3 waits for the head, then the end feed.
TEST_F(MemTrace, WholeTraceRunsToTheEndFeedWithOneTriggerLine) {
  std::vector<uint16_t> codes(50);
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<uint16_t>(i * 1000);
  Table(codes);
  DEMANDE_TRACER_MEM_MANUEL();
  EXPECT_EQ(DemandeTracerMem.load(), 1);
  TRACER_MEMOIRE_AUXIL();
  ASSERT_EQ(DemandeTracerMem.load(), 2);
  EXPECT_EQ(ConfBase.ModeTracer, 1);
  EXPECT_EQ(VitMoteur.load(), c10mmSec_mot);
  EXPECT_EQ(AvanceMoteur.load(), 1);
  EXPECT_EQ(LongPapier, 800);
  PointPapierTrig = 40;
  SimTeteReset();
  bool alarme1 = (RegEtatAlarm.load() & 1) != 0;
  int passes = 0;
  while (DemandeTracerMem.load() != 0 && passes < 2000) {
    Ticks(10);
    TRACER_MEMOIRE_AUXIL();
    ++passes;
  }
  EXPECT_EQ(DemandeTracerMem.load(), 0);
  EXPECT_TRUE(alarme1);
  EXPECT_TRUE(AvancePapierRapide.load()) << "the end feed runs";
  const auto lignes = SimTeteLignes();
  EXPECT_NEAR(static_cast<double>(lignes.size()), 800.0, 2.0);
  int marquees = 0;
  for (const auto& l : lignes)
    if (std::all_of(std::begin(l.mots), std::end(l.mots), [](uint32_t w) { return (w & 0xFC00FC00u) == 0xFC00FC00u; }))
      ++marquees;
  EXPECT_EQ(marquees, 1);
  EXPECT_EQ(RegEtatAlarm.load() & 2, 0);
  Ticks(400);
  EXPECT_NE(RegEtatAlarm.load() & 2, 0);
  EXPECT_EQ(AvanceMoteur.load(), 0);
}

// "Settings" annotations: in a memory trace each channel's text ends with its value at the memory
// row the head prints, written as the chart's readouts write it; a live trace has no such value.
TEST_F(MemTrace, SettingsAnnotationOfAMemoryTraceEndsWithTheChannelsValueThere) {
  Config.VarAnnotPapierDepart = 1;
  Config.VarAnnotPapierAlarm = Config.VarAnnotPapierLongueur = 0;
  Config.TypeAnnot = 1;
  Config.VarNomVoie = 0;
  Config.ReticEcran.VoieSpecEcran[0] = 1;   // channel 0 in band 0: on the paper's list
  Config.ReticEcran.NombreDEcran = 1;
  // Channel 0 spans -5..5 V, its memory codes 10 V over 65536 around 32768: the constant is 2.5 V.
  MinVoie[0] = -5.0f;
  MaxVoie[0] = 5.0f;
  DecalCANMem[0] = 32768.0f;
  CoefGainMem[0] = 10.0f / 65536.0f;
  Config.TypeFonction[0] = cSansFonction;
  PositionPointFormatage[0] = 3;
  ExpoFormatage[0] = 0;
  AJOUT_ONOFF(&BlocCourant.OnOffREC, 0);   // the block recorded it
  constexpr uint16_t kConstante = 49152;
  Table(std::vector<uint16_t>(50, kConstante));
  char attendu[96] = "";
  MESSAGE_ENTREE_APRES_ETAL_BORNER(attendu, 0, CALC_CONS_DMODE(0, kConstante, 1));
  ASSERT_NE(attendu[0], 0);
  const std::string valeur = std::string(" ") + attendu + " ";
  auto finit = [](const std::string& t, const std::string& fin) {
    return t.size() >= fin.size() && t.compare(t.size() - fin.size(), fin.size(), fin) == 0;
  };
  DEMANDE_TRACER_MEM_MANUEL();
  TRACER_MEMOIRE_AUXIL();
  ASSERT_EQ(DemandeTracerMem.load(), 2);
  ASSERT_NE(CalculAnnot.load(), 0) << "the trace's start asks for its annotations";
  Ticks(50);
  CALC_CHAINES_TETE();   // as the 5 ms tick does while the paper runs
  ASSERT_EQ(CalculAnnot.load(), 0);
  std::string memoire = StrAnnotation[0];
  EXPECT_TRUE(finit(memoire, valeur)) << "[" << memoire << "] does not end with [" << valeur << "]";
  EXPECT_NEAR(std::atof(attendu + 1), 2.5, 0.01) << attendu;

  // The same settings on a live trace: the settings text alone.
  ConfBase.ModeTracer = 0;
  CalculAnnot = 1;
  CALC_CHAINES_TETE();
  const std::string direct = StrAnnotation[0];
  char reglages[96] = "";
  MESSAGE_ENTREE(0, reglages);
  EXPECT_TRUE(finit(direct, std::string(reglages) + " ")) << direct;
  EXPECT_EQ(direct.size(), memoire.size() - valeur.size() + 1) << direct << " | " << memoire;
  Config.VarAnnotPapierDepart = 0;
  Config.TypeAnnot = 0;
}

// A memory of analysis parameters: word k of a row is parameter k. Each prints in its band of
// the analysis graticule at its level on its own zoom, as the memory view draws it, not on the
// scale and band of the input of the same number (all three inputs share one band here).
TEST_F(MemTrace, ParameterMemoryPrintsEachParameterInItsBandAtItsLevel) {
  const tConfig_7381_1 garde = Config;
  const t_ParamEPA gardeParam[3] = {BitValeur[0], BitValeur[1], BitValeur[2]};
  HautReticPapierTotalmm = 10000;
  RapportPapiermm = 40;
  Config.Valid_Epa_1000 = 1;
  Config.DeHautEnBas = 1;
  Config.TypeReticule = 0;
  Config.ReticEcran.NombreDEcran = 1;
  Config.ReticEcran.PosEcranMin[0] = 0;
  Config.ReticEcran.PosEcranMax[0] = 10000;
  tReticEcran_7381_1& r = Config.C.ConfReticEPA;
  r.NombreDEcran = 3;
  struct Cas {
    int bas, haut;   // band in millimetres across the paper
    float valeur;    // on a 0..400 span
  };
  const Cas cas[3] = {{10, 80, 100.0f}, {90, 160, 200.0f}, {170, 240, 300.0f}};
  Config.C.SavNbParametres = 3;
  VIDE_ONOFF(&Config.OnOffEPA);
  VIDE_ONOFF(&Config.OnOffPap);
  VIDE_ONOFF(&BlocCourant.OnOffREC);
  std::vector<uint16_t> rangee(3);
  for (int k = 0; k < 3; ++k) {
    r.PosEcranMin[k] = static_cast<uint16_t>(cas[k].bas * 40);
    r.PosEcranMax[k] = static_cast<uint16_t>(cas[k].haut * 40);
    r.VoieSpecEcran[k] = static_cast<char>(k + 1);
    r.TypeEcranLogarithme[k] = 0;
    Config.ReticEcran.VoieSpecEcran[k] = 1;
    BitValeur[k].Mot = 0;   // a computed quantity, not an input or the logic word
    ValMinEpa[k] = 0.0f;
    ValMaxEpa[k] = 400.0f;
    Coef_Epa[k] = 400.0f / 32768.0f;
    Config.C.ZoomEPAMin[k] = 0.0f;
    Config.C.ZoomEPAMax[k] = 10000.0f;
    AJOUT_ONOFF(&Config.OnOffEPA, k);
    AJOUT_ONOFF(&Config.OnOffPap, k);
    AJOUT_ONOFF(&BlocCourant.OnOffREC, k);
    rangee[static_cast<size_t>(k)] = static_cast<uint16_t>(static_cast<int16_t>(cas[k].valeur / Coef_Epa[k]));
  }
  // The chart's table of the memory page holds the parameter rows.
  for (int row = 0; row < 50; ++row) {
    for (int k = 0; k < 3; ++k) ECRIRE_MOT_CYC(TabCyclique, row, k, rangee[static_cast<size_t>(k)]);
    ECRIRE_MOT_CYC(TabCyclique, row, cMotLogiqueCyc, 0);
  }
  PointeurCyclique = 49;
  ContexteGraphique.PageGraphique = cPG_Sortie;
  ContexteGraphique.TypeGraphe = cGrapheNormal;
  LANCER_TRACER_MEMOIRE();
  ASSERT_EQ(DemandeTracerMem.load(), 2);
  SimTeteReset();
  for (int passes = 0; DemandeTracerMem.load() != 0 && passes < 2000; ++passes) {
    Ticks(10);
    TRACER_MEMOIRE_AUXIL();
  }
  EXPECT_EQ(DemandeTracerMem.load(), 0);
  const auto lignes = SimTeteLignes();
  ASSERT_GE(lignes.size(), 600u);
  for (int k = 0; k < 3; ++k) {
    const int base = 8 * cas[k].bas, span = cas[k].haut - cas[k].bas;
    const int attendu = base + span * 8 * static_cast<int>(cas[k].valeur / 400.0f * 65536.0f) / 65536;
    // Dots inside the band (its edges left out) on the middle lines: the parameter's level alone.
    std::set<int> points;
    for (size_t l = lignes.size() / 4; l < 3 * lignes.size() / 4; ++l)
      for (int d = base + 3; d < 8 * cas[k].haut - 3; ++d)
        if (Point(lignes[l], d)) points.insert(d);
    ASSERT_FALSE(points.empty()) << "parameter " << k << " printed nothing in its band";
    EXPECT_GE(*points.begin(), attendu - 2) << "parameter " << k;
    EXPECT_LE(*points.rbegin(), attendu + 2) << "parameter " << k;
  }
  Config = garde;
  for (int k = 0; k < 3; ++k) BitValeur[k] = gardeParam[k];
  VIDE_ONOFF(&BlocCourant.OnOffREC);
  ContexteGraphique.PageGraphique = cPG_TR;
}

// The value annotation of a parameter memory: the parameter's name and its value at the printed
// row on its own span and unit, as the memory view reads it, not input 0's settings and scale.
TEST_F(MemTrace, ParameterMemoryAnnotationGivesTheParameterValue) {
  const tConfig_7381_1 garde = Config;
  const t_ParamEPA gardeParam = BitValeur[0];
  char gardeUnite[sizeof UniteEpa[0]];
  std::memcpy(gardeUnite, UniteEpa[0], sizeof gardeUnite);
  Config.Valid_Epa_1000 = 1;
  Config.C.SavNbParametres = 1;
  Config.C.ConfReticEPA.NombreDEcran = 1;
  Config.C.ConfReticEPA.PosEcranMin[0] = 0;
  Config.C.ConfReticEPA.PosEcranMax[0] = 10000;
  Config.C.ConfReticEPA.VoieSpecEcran[0] = 1;
  BitValeur[0].Mot = 0;   // a voltage
  ValMinEpa[0] = 0.0f;
  ValMaxEpa[0] = 400.0f;
  Coef_Epa[0] = 400.0f / 32768.0f;
  std::snprintf(UniteEpa[0], sizeof UniteEpa[0], "V");
  Config.C.ZoomEPAMin[0] = 0;
  Config.C.ZoomEPAMax[0] = 10000;
  VIDE_ONOFF(&Config.OnOffEPA);
  AJOUT_ONOFF(&Config.OnOffEPA, 0);
  VIDE_ONOFF(&BlocCourant.OnOffREC);
  AJOUT_ONOFF(&BlocCourant.OnOffREC, 0);
  Table(std::vector<uint16_t>(50, static_cast<uint16_t>(100.0f / Coef_Epa[0])));   // 100 V
  Config.VarAnnotPapierDepart = 1;
  Config.VarNomVoie = 0;
  Config.TypeAnnot = 1;
  ContexteGraphique.PageGraphique = cPG_Sortie;
  LANCER_TRACER_MEMOIRE();
  ASSERT_EQ(DemandeTracerMem.load(), 2);
  Ticks(50);
  CalculAnnot = 1;
  CALC_CHAINES_TETE();
  const std::string annotation = StrAnnotation[0];
  const size_t deux = annotation.find(':');
  ASSERT_NE(deux, std::string::npos) << annotation;
  EXPECT_NE(annotation.find(MES_PARAM(0)), std::string::npos) << annotation;
  const std::string valeur = annotation.substr(deux + 1);
  EXPECT_NEAR(std::atof(valeur.c_str()), 100.0, 0.5) << annotation;
  EXPECT_NE(valeur.find(" V"), std::string::npos) << annotation;
  ARRET_TRACER();
  Config = garde;
  BitValeur[0] = gardeParam;
  std::memcpy(UniteEpa[0], gardeUnite, sizeof gardeUnite);
  VIDE_ONOFF(&BlocCourant.OnOffREC);
  ContexteGraphique.PageGraphique = cPG_TR;
}

TEST_F(MemTrace, PaperErrorAtTheStartTracesNothing) {
  Table(std::vector<uint16_t>(50, 100));
  SimTeteSetStatus(1u << 26);
  DEMANDE_TRACER_MEM_MANUEL();
  TRACER_MEMOIRE_AUXIL();
  EXPECT_EQ(DemandeTracerMem.load(), 0);
  EXPECT_EQ(AvanceMoteur.load(), 0);
  Ticks(1000);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
  SimTeteSetStatus(0);
}

}  // namespace
