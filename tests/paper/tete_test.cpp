// Print-head engine and paper motor on the simulated head: control words, motor words, line
// pacing, the temperature rule, one-shot marks, the head-less option, the external paper clock,
// the feed key and the stop.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/echant_min.h"
#include "paper/erreur_papier.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule_papier.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/tracer.h"
#include "platform/calllog.h"
#include "remote/services.h"
#include "paper/vecteurs.h"
#include "tete_fixture.h"
#include "ui/contexte_ihm.h"

namespace {

TEST_F(TeteTest, ControlWordPerSpeedAdjustmentAndFeeds) {
  const struct {
    int vitesse;
    uint32_t mot;
  } cas[] = {{0, 0x7D470000},  {5, 0x7D470000},  {11, 0x7D470000}, {12, 0x7DC71402},
             {13, 0x7DC70A04}, {14, 0x7DC60505}, {15, 0x7DC50408}, {16, 0x7DC10410},
             {17, 0x7DC10210}, {18, 0x7DC00120}};
  for (const auto& c : cas) {
    VitMoteur = static_cast<tVitessePapier>(c.vitesse);
    INIT_MOTEUR();
    EXPECT_EQ(SimTeteControle(), c.mot) << "speed " << c.vitesse;
  }
  VitMoteur = c10mmSec_mot;
  ConfApp.ReglageTeteThermique = -25;
  INIT_MOTEUR();
  EXPECT_EQ(SimTeteControle(), 0x5DC70A04u);
  ConfApp.ReglageTeteThermique = 25;
  INIT_MOTEUR();
  EXPECT_EQ(SimTeteControle(), 0x9CC70A04u);
  ConfApp.ReglageTeteThermique = 0;
  DemandePapierExtRapide = 1;
  INIT_MOTEUR();
  EXPECT_EQ(SimTeteControle(), 0x7D460000u);
  DemandePapierExtRapide = 0;
  AvancePapierRapide = true;
  INIT_MOTEUR();
  EXPECT_EQ(SimTeteControle(), 0u) << "head unpowered during the end-of-trace feed";
}

TEST_F(TeteTest, MotorWordsAtFiftyAndTwoHundredMillimetresPerSecond) {
  Demarrer(c50mmSec_mot);
  Ticks(16);
  std::vector<SimTeteMot> mots = SimTeteMotsMoteur();
  ASSERT_EQ(mots.size(), 16u);
  EXPECT_EQ(mots[0].valeur, 0x047B1300u);
  EXPECT_EQ(mots[1].valeur, 0x04732F00u);
  EXPECT_EQ(mots[7].valeur, 0x05007D00u);
  for (size_t t = 0; t < mots.size(); ++t) {
    EXPECT_EQ(SimMoteurMode(mots[t].valeur), 1);
    EXPECT_EQ(SimMoteurQuadrant(mots[t].valeur), static_cast<int>((t + 1) / 8)) << "tick " << t + 1;
  }

  Demarrer(c200mmSec_mot);
  const float avant = PosMotFloat;
  Ticks(50);
  mots = SimTeteMotsMoteur();
  ASSERT_EQ(mots.size(), 50u);
  for (const SimTeteMot& m : mots) ASSERT_EQ(m.valeur, 0x0CFAFA00u);
  EXPECT_EQ(PosMotFloat, avant);
}

// At 1 mm/s the holding current drops to a fifth from the fifth tick after each event.
TEST_F(TeteTest, MotorDividerAtOneMillimetrePerSecond) {
  Demarrer(c1mmSec_mot);
  Ticks(41);
  const std::vector<SimTeteMot> mots = SimTeteMotsMoteur();
  ASSERT_EQ(mots.size(), 41u);
  for (int t = 0; t < 5; ++t) EXPECT_EQ(mots[t].valeur, 0x04520D00u) << "tick " << t + 1;
  for (int t = 5; t < 40; ++t) EXPECT_EQ(mots[t].valeur, 0x04310700u) << "tick " << t + 1;
  EXPECT_EQ(mots[40].valeur, 0x044F1900u);
}

// Dot lines and content lines in one second of paper, and the positions of one millimetre.
TEST_F(TeteTest, LinesPerSecondAndPositionsPerMillimetre) {
  const struct {
    int vitesse;
    size_t lignes;
    uint32_t contenu;
  } cas[] = {{10, 16, 8}, {13, 160, 80}, {15, 400, 200}, {16, 400, 400}, {17, 800, 800}, {18, 1600, 1600}};
  for (const auto& c : cas) {
    Demarrer(c.vitesse);
    Compteur_Point = 0;
    Ticks(1600);
    EXPECT_EQ(SimTeteNombreLignes(), c.lignes) << "speed " << c.vitesse;
    EXPECT_EQ(Compteur_Point.load(), c.contenu) << "speed " << c.vitesse;
  }
  // 1 mm at 5, 20 and 100 mm/s: 80 positions, so the position comes back to where it was
  // and the quadrant has gone round once.
  for (int vitesse : {12, 14, 17}) {
    Demarrer(vitesse);
    const double mmParS[] = {5, 10, 20, 25, 50, 100};
    const int ticks = static_cast<int>(1600 / mmParS[vitesse == 12 ? 0 : vitesse == 14 ? 2 : 5]);
    const float depart = PosMotFloat;
    Ticks(ticks);
    EXPECT_NEAR(PosMotFloat, depart, 1e-3) << "speed " << vitesse;
    int changements = 0;
    const std::vector<SimTeteMot> mots = SimTeteMotsMoteur();
    for (size_t i = 1; i < mots.size(); ++i)
      changements += SimMoteurQuadrant(mots[i].valeur) != SimMoteurQuadrant(mots[i - 1].valeur);
    EXPECT_GE(changements, 3) << "speed " << vitesse;
  }
}

// A dot composed into every line prints on every line at 10 mm/s, every second line at
// 20 mm/s and every third at 100 mm/s.
TEST_F(TeteTest, TemperatureRuleSpacesARepeatedDot) {
  const struct {
    int vitesse;
    int pas;
  } cas[] = {{13, 1}, {14, 2}, {17, 3}, {18, 3}};
  for (const auto& c : cas) {
    std::memset(Masque_Temp, 0, sizeof(tPapier));
    std::memset(Masque_Temp2, 0, sizeof(tPapier));
    BanquesReticule[0].motif[0][40] = 1u << 5;   // dot 325 on every grid row
    Demarrer(c.vitesse);
    Ticks(static_cast<int>(TabDataTete[c.vitesse]) * 12);
    const std::vector<SimTeteLigne> lignes = SimTeteLignes();
    ASSERT_EQ(lignes.size(), 12u);
    for (size_t i = 0; i < lignes.size(); ++i)
      EXPECT_EQ(Point(lignes[i], 325), i % static_cast<size_t>(c.pas) == 0)
          << "speed " << c.vitesse << " line " << i + 1;
  }
}

// Kinds 2 to 5 build a content line on its first dot line and send it again on the second: at
// 5 and 10 mm/s both dot lines print it, at 20 and 25 mm/s the temperature rule blanks the
// repeat. The builder is played by the test (the set-up printout, kind 4, has none in this
// build): it puts the line into Mot_Tete before each content line.
TEST_F(TeteTest, BitmapKindsRepeatEachContentLine) {
  const struct {
    int vitesse;
    bool repetitionImprimee;
  } cas[] = {{12, true}, {13, true}, {14, false}, {15, false}};
  for (const auto& c : cas) {
    std::memset(Masque_Temp, 0, sizeof(tPapier));
    std::memset(Masque_Temp2, 0, sizeof(tPapier));
    Demarrer(c.vitesse);
    TypeTracerEnCours = 4;
    Compteur_Point = 0;
    Inc_Point = true;
    for (int k = 0; k < 4; ++k) {
      std::memset(Mot_Tete, 0, sizeof(tPapier));
      Mot_Tete[10] = 0x00F0F000u;
      Ticks(static_cast<int>(TabDataTete[c.vitesse]) * 2);
    }
    TypeTracerEnCours = 1;
    const std::vector<SimTeteLigne> lignes = SimTeteLignes();
    ASSERT_EQ(lignes.size(), 8u) << "speed " << c.vitesse;
    for (size_t i = 0; i < lignes.size(); ++i)
      EXPECT_EQ(lignes[i].mots[10], i % 2 == 0 || c.repetitionImprimee ? 0x00F0F000u : 0u)
          << "speed " << c.vitesse << " dot line " << i;
    EXPECT_EQ(Compteur_Point.load(), 4u) << "one content line per two dot lines";
  }
}

TEST_F(TeteTest, MarkPrintsOnceAndTextGreyAlternatesAtTopSpeed) {
  Demarrer(c200mmSec_mot);
  Ticks(3);
  Mot_Declenchement = 0xF000F000;
  Ticks(5);
  const std::vector<SimTeteLigne> lignes = SimTeteLignes();
  ASSERT_EQ(lignes.size(), 8u);
  int marquees = 0;
  for (const SimTeteLigne& l : lignes) {
    bool toutes = true;
    for (uint32_t m : l.mots) toutes = toutes && (m & 0xF000F000u) == 0xF000F000u;
    marquees += toutes;
  }
  EXPECT_EQ(marquees, 1);
  EXPECT_EQ(Mot_Declenchement.load(), 0u);

  const uint32_t g1 = GrisTexte;
  Ticks(1);
  const uint32_t g2 = GrisTexte;
  EXPECT_TRUE((g1 == 0xAAAAAAAA && g2 == 0x55555555) || (g1 == 0x55555555 && g2 == 0xAAAAAAAA));
  Demarrer(c10mmSec_mot);
  Ticks(10);
  EXPECT_EQ(GrisTexte, 0xFFFFFFFFu);
}

TEST_F(TeteTest, WithoutHeadEveryDotAndMotorWordIsZero) {
  Sans_Tete = 1;
  std::memset(BanquesReticule[0].motif[0], 0xFF, 256);
  Demarrer(c10mmSec_mot);
  Ticks(100);
  const std::vector<SimTeteLigne> lignes = SimTeteLignes();
  ASSERT_EQ(lignes.size(), 10u) << "the engine still runs";
  for (const SimTeteLigne& l : lignes)
    for (uint32_t m : l.mots) ASSERT_EQ(m, 0u);
  const std::vector<SimTeteMot> mots = SimTeteMotsMoteur();
  ASSERT_EQ(mots.size(), 100u);
  for (const SimTeteMot& m : mots) ASSERT_EQ(m.valeur, 0u);
  Sans_Tete = 0;
}

// A label column near the end of the line keeps only its bytes inside the line.
TEST_F(TeteTest, LabelColumnIsClippedToTheLine) {
  // A label opens on channel 0, whose top is forced to byte 254 (the channel has no band, so the
  // curve builder leaves the position alone).
  Config.VarAnnotPapierDepart = 1;
  Config.VarNumero = 1;
  const char bande = Config.ReticEcran.VoieSpecEcran[0];
  Config.ReticEcran.VoieSpecEcran[0] = 0;
  std::memset(NoVoiesON, 0xFF, sizeof NoVoiesON);
  NoVoiesON[0] = 0;
  RESET_AFF_NUMERO();
  PositionEntNumero = 254;
  Demarrer(c10mmSec_mot);
  Ticks(10);
  SavPositionEntNumero = 258;   // the repeated dot line of the content line keeps no text
  Ticks(10);
  Config.VarAnnotPapierDepart = 0;
  Config.VarNumero = 0;
  Config.ReticEcran.VoieSpecEcran[0] = bande;
  NoVoiesON[0] = static_cast<char>(255);
  ARRET_AFF_NUMERO();
  SavPositionEntNumero = -1;
  const std::vector<SimTeteLigne> lignes = SimTeteLignes();
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0].mots[63], 0xFFFF0000u) << "the opening column, its two bytes inside the line";
  for (int w = 0; w < 63; ++w) EXPECT_EQ(lignes[0].mots[w], 0u);
  for (uint32_t m : lignes[1].mots) EXPECT_EQ(m, 0u);
}

class TeteHorlogeExterne : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    Config.VitessePapierExt = 1;
    Config.CptPapierExt = 1600;   // 160 pulses a millimetre
    ConfBase.EtatTracer = static_cast<tTracer>(1);
    Demarrer(c10mmSec_mot);
    INIT_CPT_EXT();
  }
  void TearDown() override {
    Config.VitessePapierExt = 0;
    ConfBase.EtatTracer = static_cast<tTracer>(0);
    TeteTest::TearDown();
  }
};

TEST_F(TeteHorlogeExterne, NoPulsesNoLineNoStep) {
  Ticks(3200);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
  EXPECT_EQ(PosMotFloat, 0.0f);
}

TEST_F(TeteHorlogeExterne, OneMillimetreOfPulsesReleasesSixteenLinesSpacedBySixTicks) {
  SimTeteImpulsions(160);
  Ticks(400);
  const std::vector<SimTeteLigne> lignes = SimTeteLignes();
  ASSERT_EQ(lignes.size(), 16u);
  for (size_t i = 1; i < lignes.size(); ++i) EXPECT_GE(lignes[i].tick - lignes[i - 1].tick, 6u);
}

TEST_F(TeteHorlogeExterne, CounterWrapCountsAndBadScaleIsClamped) {
  SimTeteImpulsions(255);
  INIT_CPT_EXT();
  SimTeteImpulsions(4);   // 255 -> 3
  RECHERCHE_EXTERNE();
  EXPECT_EQ(CompteurLogiqueDepuisDebut, 4u);

  Config.CptPapierExt = 0;   // as a remote command may leave it
  INIT_CPT_EXT();
  EXPECT_EQ(VraiCptPapierExt, 16.0f);
  SimTeteImpulsions(16);
  Ticks(200);
  EXPECT_EQ(SimTeteNombreLignes(), 16u);
}

TEST_F(TeteTest, NoSpeedLeavesThePaperStopped) {
  Demarrer(cSansVitesse);
  EXPECT_EQ(AvanceMoteur.load(), 0);
  Ticks(100);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
  EXPECT_TRUE(SimTeteMotsMoteur().empty());
}

TEST_F(TeteTest, FeedKeyRunsWithoutPrintingAndRestoresTheSpeed) {
  Demarrer(c100mmSec_mot);
  AVANCE_MOTEUR();
  EXPECT_EQ(DemandeAvanceMoteur.load(), 0) << "ignored at 100 mm/s";

  Demarrer(c5mmSec_mot);
  AVANCE_MOTEUR();
  EXPECT_EQ(VitMoteur.load(), c50mmSec_mot);
  EXPECT_EQ(SimTeteControle(), 0u);
  SimTeteReset();
  Ticks(100);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
  EXPECT_EQ(SimTeteMotsMoteur().size(), 100u) << "the paper runs";
  AVANCE_MOTEUR_AUXIL();
  EXPECT_EQ(DemandeAvanceMoteur.load(), 1) << "the key is still held";
  ContexteIHM.Auto_Repeat = 0;
  AVANCE_MOTEUR_AUXIL();
  EXPECT_EQ(VitMoteur.load(), c5mmSec_mot);
  EXPECT_EQ(SimTeteControle(), 0x7DC71402u);
  EXPECT_EQ(AvanceMoteur.load(), 1);
}

TEST_F(TeteTest, LiveTraceSetUpRestartsItsTextsAndTakesTheTraceSpeed) {
  ConfBase.EtatTracer = static_cast<tTracer>(1);
  TypeTracerEnCours.store(1);
  Config.VitessePrinc = c5mmSec_mot;
  CalculGraduation = 1;
  AffGrad = 0;
  CompteurTexte = 7;
  std::memcpy(Graduation, "12345", 6);
  ClearCalls();
  INIT_VAR_ACQUIS_DIRECT();
  EXPECT_EQ(CalculGraduation, 0);
  EXPECT_EQ(AffGrad, 1);
  EXPECT_EQ(CompteurTexte, 0u);
  EXPECT_STREQ(Graduation, "0");
  // A live trace takes the main speed; the memory-trace speed is left at its live default.
  EXPECT_EQ(VitesseMem, c20mmSec_mot);
  EXPECT_EQ(DemandePapierExtRapide, 0);
  EXPECT_EQ(VitMoteur.load(), c5mmSec_mot);
  TypeTracerEnCours.store(0);
  ConfBase.EtatTracer = static_cast<tTracer>(0);
}

TEST_F(TeteTest, StopResetsTheLineBufferAndZeroesTheMotor) {
  Demarrer(c10mmSec_mot);
  ARRET_MOTEUR();
  EXPECT_EQ(AvanceMoteur.load(), 0);
  EXPECT_EQ(SimTeteResetsFifo(), 1);
  const std::vector<SimTeteMot> mots = SimTeteMotsMoteur();
  ASSERT_EQ(mots.size(), 17u);
  for (const SimTeteMot& m : mots) EXPECT_EQ(m.valeur, 0u);
  Ticks(100);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
}

TEST_F(TeteTest, DumpDrawsTimeLeftToRightWithTheTopDotOnTop) {
  BanquesReticule[0].motif[0][0] = 1;       // dot 0: bottom row
  BanquesReticule[0].motif[0][255] = 0x80;  // dot 2047: top row
  Demarrer(c10mmSec_mot);
  Ticks(90);
  ASSERT_EQ(SimTeteNombreLignes(), 9u);
  ASSERT_TRUE(SimTeteDumpPbm("/var/log/paper.pbm"));
  ASSERT_TRUE(SimTeteDumpPng("/var/log/paper.png"));
  const std::string pbm = ReadHostFile(host("/var/log/paper.pbm"));
  const std::string entete = "P4\n9 2048\n";
  ASSERT_EQ(pbm.size(), entete.size() + 2 * 2048);
  EXPECT_EQ(pbm.substr(0, entete.size()), entete);
  const auto octet = [&](int y, int b) { return static_cast<uint8_t>(pbm[entete.size() + 2 * y + b]); };
  EXPECT_EQ(octet(0, 0), 0xFF);
  EXPECT_EQ(octet(0, 1), 0x80);
  EXPECT_EQ(octet(2047, 0), 0xFF);
  EXPECT_EQ(octet(1000, 0), 0x00);

  // The PNG read back through cairo shows exactly the captured dots, black on white.
  cairo_surface_t* png = cairo_image_surface_create_from_png(host("/var/log/paper.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(png), 9);
  ASSERT_EQ(cairo_image_surface_get_height(png), 2048);
  cairo_surface_flush(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  const std::vector<SimTeteLigne> lignes = SimTeteLignes();
  int fautes = 0;
  for (int x = 0; x < 9; ++x) {
    for (int d = 0; d < 2048 && fautes < 5; ++d) {
      const uint32_t px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(2047 - d) * stride)[x] & 0xFFFFFFu;
      if (px != (Point(lignes[x], d) ? 0u : 0xFFFFFFu)) {
        ++fautes;
        ADD_FAILURE() << "line " << x << " dot " << d << ": " << std::hex << px;
      }
    }
  }
  cairo_surface_destroy(png);
}

}  // namespace

namespace {

// The grid rows follow the content lines: the centimetre row, then rows with only the ruler.
TEST_F(TeteTest, GridRowsFollowTheContentLines) {
  std::memset(&Config.ReticEcran, 0, sizeof Config.ReticEcran);
  Config.ReticEcran.NombreDEcran = 1;
  Config.ReticEcran.PosEcranMin[0] = 400;
  Config.ReticEcran.PosEcranMax[0] = 1200;
  Config.DeHautEnBas = 1;
  Config.TypeReticule = 1;
  Config.ReticuleFinCoarse = 0;
  RapportPapiermm = 40;
  PosTraceImp = 250;
  INITIALISATION_DES_RETICULES();
  Demarrer(c50mmSec_mot);
  Ticks(4 * 82);
  const std::vector<SimTeteLigne> lignes = SimTeteLignes();
  ASSERT_EQ(lignes.size(), 82u);
  const auto octet = [](const SimTeteLigne& l, int b) { return (l.mots[b / 4] >> (8 * (b % 4))) & 0xFFu; };
  for (size_t i : {size_t{0}, size_t{80}}) {
    EXPECT_EQ(octet(lignes[i], 15), 0x11u) << "line " << i;
    EXPECT_EQ(octet(lignes[i], 251), 254u) << "line " << i;
  }
  EXPECT_EQ(octet(lignes[2], 15), 0u);
  EXPECT_EQ(octet(lignes[2], 251), 128u);
  EXPECT_EQ(octet(lignes[8], 15), 0x01u) << "millimetre row";
}

}  // namespace

namespace {

// The end-of-trace feed: 400 ticks at 100 mm/s with the head unpowered and no line, then the
// motor stops; a paper error skips it.
TEST_F(TeteTest, EndOfTraceFeed) {
  Demarrer(c5mmSec_mot);
  AVANCE_PAPIER_FIN_TRACE();
  EXPECT_EQ(VitMoteur.load(), c100mmSec_mot);
  EXPECT_EQ(SimTeteControle(), 0u);
  EXPECT_EQ(TypeTracerEnCours.load(), 0);
  SimTeteReset();
  Ticks(399);
  EXPECT_EQ(AvanceMoteur.load(), 1);
  Ticks(1);
  EXPECT_EQ(AvanceMoteur.load(), 0);
  EXPECT_FALSE(AvancePapierRapide.load());
  EXPECT_EQ(SimTeteNombreLignes(), 0u);
  EXPECT_EQ(SimTeteMotsMoteur().size(), 399u + 17u) << "a step per tick until the stop, then its zero words";

  TypeTracerEnCours = 1;
  Demarrer(c5mmSec_mot);
  ClearCalls();
  ErreurPapier = 2;
  AVANCE_PAPIER_FIN_TRACE();
  ErreurPapier = 0;
  EXPECT_FALSE(AvancePapierRapide.load());
  EXPECT_EQ(VitMoteur.load(), c5mmSec_mot);
  EXPECT_EQ(CallCount("PAGE_PRINCIPALE"), 0) << "no window was open";

  // A window open over the page at the stop gives way to the main page; the feed still runs.
  // Under remote control the control stays with the client, which hears of the end.
  ContexteIHM.Contexte_Touche = cTch_Fenetre;
  for (char remote : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(remote));
    ModeRemote.store(remote);
    ClearCalls();
    Demarrer(c5mmSec_mot);
    AVANCE_PAPIER_FIN_TRACE();
    EXPECT_EQ(CallCount("PAGE_PRINCIPALE"), remote == 0 ? 1 : 0);
    EXPECT_EQ(ModeRemote.load(), remote);
    EXPECT_TRUE(AvancePapierRapide.load());
    Ticks(400);
    ContexteIHM.Contexte_Touche = cTch_Fenetre;
  }
  ModeRemote.store(0);
  ContexteIHM.Contexte_Touche = cContexteRien;
}

// The head status word read at every start: paper error code 2 (bits 26-27) keeps the paper
// stopped, so neither the motor nor the head runs; code 1 does not; bit 28 is the loss of sync.
TEST_F(TeteTest, PaperErrorAtTheStartKeepsThePaperStopped) {
  const struct {
    uint32_t statut;
    bool roule;
  } cas[] = {{2u << 26, false}, {3u << 26, false}, {1u << 26, true}, {0, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.statut);
    ARRET_MOTEUR();
    SimTeteReset();
    SimTeteSetStatus(c.statut | (1u << 28));
    VitMoteur = c10mmSec_mot;
    INIT_MOTEUR();
    EXPECT_EQ(ErreurPapier, (c.statut >> 26) & 3u);
    EXPECT_EQ(PerteSynchro, 1);
    EXPECT_EQ(AvanceMoteur.load(), c.roule ? 1 : 0);
    const size_t motsAvant = SimTeteMotsMoteur().size();
    Ticks(100);
    EXPECT_EQ(SimTeteNombreLignes(), c.roule ? 10u : 0u);
    EXPECT_EQ(SimTeteMotsMoteur().size() - motsAvant, c.roule ? 100u : 0u);
  }
  ErreurPapier = 0;
  PerteSynchro = 0;
}

TEST_F(TeteTest, RelativeClock) {
  Config.VarChrono = 1;
  CptTrace = 0;
  std::memset(DureeTrace, 0, sizeof DureeTrace);
  for (int i = 0; i < 75 * 200; ++i) INC_HORLOGE_RELATIVE();
  EXPECT_EQ(DureeTrace[2], 0);
  EXPECT_EQ(DureeTrace[1], 1);
  EXPECT_EQ(DureeTrace[0], 15);
  Config.VarChrono = 0;
  INC_HORLOGE_RELATIVE();
  EXPECT_EQ(DureeTrace[0], 15);
}

}  // namespace

namespace {

// The screen's paper strip ring squeezes the paper width into its 800 rows (dot 0 on row 0, the
// paper's last dot on row 799, dots past the paper nowhere) and drops lines rather than
// overtake its reader.
TEST_F(TeteTest, EmulationRingHoldsThePaperWidthAndDropsWhenFull) {
  const char emul = EmulPapier;
  const uint16_t total = HautReticPapierTotalmm, rapport = RapportPapiermm;
  HautReticPapierTotalmm = 10000;   // 250 mm: 2000 dots
  RapportPapiermm = 40;
  EmulPapier = 1;
  INIT_EMUL_TETE();
  ASSERT_NE(MTemul, nullptr);
  PtrEcrTemul = 0;
  PtrLecTemul = 0;
  LignesTemulPerdues = 0;
  BanquesReticule[0].motif[0][0] = 0x01;     // dot 0
  BanquesReticule[0].motif[0][249] = 0x80;   // dot 1999
  BanquesReticule[0].motif[0][255] = 0x80;   // dot 2047, past the paper
  Demarrer(c200mmSec_mot);
  Ticks(250);
  EXPECT_EQ(PtrEcrTemul.load(), 200);
  EXPECT_EQ(LignesTemulPerdues.load(), 50u);
  EXPECT_EQ(MTemul[0], 0x01);
  EXPECT_EQ(MTemul[99], 0x80);
  int poses = 0;
  for (int i = 0; i < OCTETS_LIGNE_TEMUL; ++i) poses += __builtin_popcount(MTemul[i]);
  EXPECT_EQ(poses, 2);
  PtrLecTemul = 100;   // the reader caught up half way
  Ticks(10);
  EXPECT_EQ(PtrEcrTemul.load(), 9) << "wrapped from 200 to 0";
  EmulPapier = emul;
  HautReticPapierTotalmm = total;
  RapportPapiermm = rapport;
}

// At the 100 us base period the schedule calls the head tick twice as often; every second call
// is dropped, so a second of paper is still 1,600 head ticks.
TEST_F(TeteTest, HundredMicrosecondBaseKeepsThePaperSpeed) {
  const uint8_t periode = cPeriodeIT200;
  cPeriodeIT200 = 100;
  Demarrer(c10mmSec_mot);
  Ticks(2 * 1600);
  cPeriodeIT200 = periode;
  EXPECT_EQ(SimTeteNombreLignes(), 160u);
  EXPECT_EQ(Compteur_IT625.load(), 1600u);
}

}  // namespace
