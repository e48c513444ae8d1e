// Paper scale labels: bitmap primitives with the synthetic font, the label layout of linear and
// divided bands, the rows sent by the head tick and the end of the printout, the time base of a
// memory trace with its trigger mark, and the text labels of power analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/echelle_voie.h"
#include "paper/erreur_papier.h"
#include "core/format_valeur.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/bornes.h"
#include "display/bornes_papier.h"
#include "display/memoire_fenetre.h"
#include "display/reticule_papier.h"
#include "display/scroll.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/tracer.h"
#include "paper_bornes_fixture.h"
#include "platform/calllog.h"
#include "storage/services.h"

namespace {

using PaperScaleBitmap = PaperScaleTest;

// The value text a label of channel ch prints for a code.
std::string Valeur(int ch, int code) {
  char t[cLongTexteValeur];
  ScopeFormatTexte sansUnite(0, 1, 0);
  MESSAGE_ENTREE_COMPRESSER(t, static_cast<char>(ch), code);
  CALCUL_TEXTE_DOS(t);
  return t;
}

TEST_F(PaperScaleBitmap, PixelsOutsideTheBitmapAreIgnored) {
  const struct {
    int row, dot;
    bool pose;
  } cas[] = {{0, 1, true},     {4799, 2047, true}, {10, 0, false},   {10, 2048, false},
             {4800, 5, false}, {-1, 5, false},     {10, -3, false},  {4874, 5, false}};
  for (const auto& c : cas) {
    INIT_TAB_BORNE();
    Pixel_BMP(c.row, c.dot);
    EXPECT_EQ(Point(c.row, c.dot), c.pose) << c.row << "," << c.dot;
    int poses = 0;
    for (int r = 0; r < NB_LIGNES_TAB_BORNE; ++r)
      for (int w = 0; w < NB_MOT_TETE; ++w) poses += __builtin_popcount(TabBorneBMP[r][w]);
    EXPECT_EQ(poses, c.pose ? 1 : 0) << c.row << "," << c.dot;
  }
  // The clear takes the whole table, spare rows included.
  TabBorneBMP[NB_LIGNES_TAB_BORNE - 1][NB_MOT_TETE - 1] = 1;
  INIT_TAB_BORNE();
  EXPECT_EQ(TabBorneBMP[NB_LIGNES_TAB_BORNE - 1][NB_MOT_TETE - 1], 0u);
}

TEST_F(PaperScaleBitmap, LinesAcrossAndAlongThePaper) {
  linever(3, 20, 10, 0);   // either order
  for (int d = 9; d <= 21; ++d) EXPECT_EQ(Point(3, d), d >= 10 && d <= 20) << d;
  // Solid runs are filled a word at a time: runs inside a word, across word edges and over the
  // whole line set exactly their dots, never dot 0, nothing past the last dot.
  struct Run { int a, b; };
  for (const Run& run : {Run{31, 32}, Run{32, 63}, Run{5, 5}, Run{-40, 70}, Run{1000, 5000}, Run{-5, 3000}}) {
    INIT_TAB_BORNE();
    linever(6, run.b, run.a, 0);
    for (int d = 0; d < NB_POINTS_TETE; ++d)
      ASSERT_EQ(Point(6, d), d >= std::max(run.a, 1) && d <= run.b) << run.a << ".." << run.b << " dot " << d;
  }
  INIT_TAB_BORNE();
  linever(NB_LIGNES_BORNE_BMP, 10, 20, 0);   // past the last row: nothing
  linever(-1, 10, 20, 0);
  for (int w = 0; w < NB_MOT_TETE; ++w) EXPECT_EQ(TabBorneBMP[NB_LIGNES_BORNE_BMP][w], 0u);
  linever(3, 20, 10, 0);
  linever(4, 10, 20, 1);   // dotted: odd dots skipped
  for (int d = 10; d <= 20; ++d) EXPECT_EQ(Point(4, d), d % 2 == 0) << d;
  linehor(100, 103, 7);
  for (int r = 99; r <= 104; ++r) EXPECT_EQ(Point(r, 7), r >= 100 && r <= 103) << r;
  // A line over 10 rows rising 40 dots: each row holds the segment up to the next row's dot.
  line_bmp(210, 100, 200, 60);
  for (int r = 200; r < 210; ++r) {
    const int a = 60 + 4 * (r - 200);
    for (int d = 55; d <= 105; ++d) EXPECT_EQ(Point(r, d), d >= a && d <= a + 4) << r << "," << d;
  }
  EXPECT_TRUE(Point(210, 100));
}

TEST_F(PaperScaleBitmap, TextAlongAndAcrossThePaperWithTheSyntheticFont) {
  const int fin = ECR_TEXTE_BMP(40, 100, "AB");
  EXPECT_EQ(fin, 72);
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Mot(40 + 16 * k + i, 100), Glyphe('A' + k, i)) << k << "," << i;
  EXPECT_EQ(TexteLe(40, 100, 4), "AB");

  INIT_TAB_BORNE();
  ECR_TEXTE_VER_BMP(300, 500, "CD");
  // Bit j of column i of character k: row 300 + 32 - j, dot 500 + 16k + i.
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 16; ++i) {
      const uint32_t g = Glyphe('C' + k, i);
      for (int j = 0; j < 32; ++j)
        ASSERT_EQ(Point(300 + 32 - j, 500 + 16 * k + i), ((g >> j) & 1u) != 0) << k << "," << i << "," << j;
    }

  // A text running past the last row stops there.
  INIT_TAB_BORNE();
  const std::string longue(40, 'W');
  EXPECT_EQ(ECR_TEXTE_BMP(4790, 8, longue.c_str()), 4790 + 16);
  EXPECT_EQ(Mot(4799, 8), Glyphe('W', 9));
  for (int r = NB_LIGNES_BORNE_BMP; r < NB_LIGNES_TAB_BORNE; ++r)
    for (int w = 0; w < NB_MOT_TETE; ++w) ASSERT_EQ(TabBorneBMP[r][w], 0u) << r;
}

TEST_F(PaperScaleBitmap, LinearBandLabelsEveryTenMillimetresFromTheMiddle) {
  // A 40 mm band (10..50 mm, dots 80..400) with 4 divisions and channel 0.
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  Config.ReticEcran.VoieSpecEcran[0] = 1;
  PosEcrMin[0] = 10;
  PosEcrMax[0] = 50;
  NombreInter[0] = 4;
  const int rows = AFF_BORNE_(0);

  // Ticks on rows 9..15 (row 8 is the dotted axis) at 160, 240, 80, 320, 0, 320 and 0 dots.
  const int B = 80;
  for (int d = B; d <= B + 320; ++d)
    for (int r = 9; r < 16; ++r) ASSERT_EQ(Point(r, d), (d - B) % 80 == 0) << r << "," << d;
  for (int d = B; d <= B + 320; ++d) EXPECT_EQ(Point(8, d), d % 2 == 0) << d;

  // Texts from row 16: at the bottom on the band edge, at the top 32 dots below it, between
  // centred 16 dots below; each the value of p x 65536 / 320.
  const struct {
    int p, dot;
  } labels[] = {{0, B}, {80, B + 64}, {160, B + 144}, {240, B + 224}, {320, B + 288}};
  size_t large = 0;
  for (const auto& l : labels) {
    const std::string v = Valeur(0, l.p * 65536 / 320);
    ASSERT_FALSE(v.empty());
    large = std::max(large, v.size());
    EXPECT_EQ(TexteLe(16, l.dot, static_cast<int>(v.size())), v) << "label at " << l.p;
  }
  // Edge lines along the paper over the labels, then the name across the paper in the middle.
  const int nom = 16 + static_cast<int>(large) * 16;
  EXPECT_TRUE(Point(0, B) && Point(nom, B) && Point(0, B + 320) && Point(nom, B + 320));
  char n[cLongNomTotal];
  CALCUL_NOM_TOTAL(n, 0);
  EXPECT_NE(std::string(n).find(" ["), std::string::npos);
  const int l = static_cast<int>(std::strlen(n));
  // Column 0 of the first character at dot 240 - 8l: bit 0 on row nom + 32.
  EXPECT_TRUE(Point(nom + 32, 240 - 8 * l));
  EXPECT_EQ(rows, nom + 32);

  // Inverted, the bottom shows full scale.
  INIT_TAB_BORNE();
  Config.InversionGraphiqueY = 1;
  AFF_BORNE_(0);
  EXPECT_EQ(TexteLe(16, B, 12), Valeur(0, 65536));
}

TEST_F(PaperScaleBitmap, DividedBandsAndSharedNames) {
  // Divisions: n + 1 values at B + d x H / n with 4-row ticks; channels 0 and 1 share their
  // scale and get one column of values and two names; channel 2 gets its own.
  Config.TypeReticule = 3;
  for (int c : {0, 1, 2}) {
    AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.ReticEcran.VoieSpecEcran[c] = 1;
  }
  MaxVoie[2] = 5.0f;
  PosEcrMin[0] = 0;
  PosEcrMax[0] = 100;
  NombreInter[0] = 5;
  const int rows = AFF_BORNE_(0);
  for (int d = 0; d <= 800; d += 160) {
    EXPECT_TRUE(Point(11, d) || d == 0) << d;   // dot 0 is never set
    EXPECT_FALSE(Point(12, d)) << d;
  }
  EXPECT_EQ(TexteLe(16, 160 - 16, 12), Valeur(0, 65536 / 5));
  EXPECT_EQ(TexteLe(16, 800 - 32, 12), Valeur(0, 65536));
  int large = 0;
  for (int d = 0; d <= 5; ++d) large = std::max(large, static_cast<int>(Valeur(0, d * 65536 / 5).size()));
  const int col1 = 16 + large * 16;   // first names, then the second channel's column
  const int col2 = col1 + 2 * 32;
  EXPECT_EQ(TexteLe(col2 + 16, 800 - 32, 12), Valeur(2, 65536));
  EXPECT_GT(rows, col2 + 16);
}

TEST_F(PaperScaleBitmap, BordersOfTheTwoSendersAndTheLogicNames) {
  // Logic names along the paper centred on their tracks.
  Config.OnOffPap.VarVoieSup = 1;
  Config.OnOffPap.Nb_Voie_logique = 2;
  Config.HautVoieLogique = 400;
  Config.PositionLogique = 0;
  std::memcpy(Config.NomVoieLog[0], "LgA   ", 7);   // trailing blanks are dropped
  std::memcpy(Config.NomVoieLog[1], "LgB   ", 7);
  INIT_POS_VOIES_LOG();
  EXPECT_EQ(AFFICHE_NOM_LOGIQUE(), 3 * 16);
  EXPECT_EQ(TexteLe(0, 4 * (PosVoieLogMin[1] + PosVoieLogMax[1]) - 16, 8), "LgB");

  // XY rows and memory text rows wrap after the last row.
  TabBorneBMP[4799][3] = 0x1234;
  TabBorneBMP[0][3] = 0x77;
  PtCarBorneBMP = 4799;
  CALCUL_POINTS_XY();
  EXPECT_EQ(Mot_Tete[3], 0x1234u);
  EXPECT_EQ(PtCarBorneBMP.load(), 0);
  CALCUL_POINTS_XY();
  EXPECT_EQ(Mot_Tete[3], 0x77u);
  PtCarBorneBMP = 4799;
  std::memset(Mot_Texte, 0, sizeof(tPapier));
  Inc_Point = true;
  ENVOIE_TEXTE_MEM_BMP();
  EXPECT_EQ(Mot_Texte[3], 0x1234u);
  EXPECT_EQ(PtCarBorneBMP.load(), 0);
  Inc_Point = false;   // the second dot line of a content line takes no row
  ENVOIE_TEXTE_MEM_BMP();
  EXPECT_EQ(PtCarBorneBMP.load(), 0);
}

TEST_F(PaperScaleBitmap, WholeLayoutTakesTheWidestBandAndCapsTheRows) {
  // Band 0 holds channel 0; band 1 channels 1 and 2 with different scales, so two columns.
  Config.ReticEcran.NombreDEcran = 2;
  for (int c : {0, 1, 2}) AJOUT_ONOFF(&Config.OnOffPap, c);
  Config.ReticEcran.VoieSpecEcran[0] = 1;
  Config.ReticEcran.VoieSpecEcran[1] = 2;
  Config.ReticEcran.VoieSpecEcran[2] = 2;
  MaxVoie[2] = 3.0f;
  PosEcrMin[0] = 0;
  PosEcrMax[0] = 40;
  PosEcrMin[1] = 50;
  PosEcrMax[1] = 100;
  NombreInter[0] = 4;
  NombreInter[1] = 5;
  const int bande0 = AFF_BORNE_(0);
  const int bande1 = AFF_BORNE_(1);
  ASSERT_GT(bande1, bande0);
  ValiditeCurseur = 1;
  INIT_BORNES();
  ValiditeCurseur = 0;
  EXPECT_EQ(LongueurMaxBorneBMP.load(), bande1);
  EXPECT_EQ(CallCount("INIT_BORNE_CURSEUR"), 1);
  EXPECT_EQ(TypeBorneBMP, 1);
  EXPECT_EQ(PtCarBorneBMP.load(), 0);

  // Every channel in one band, each on its own scale: far more than 4800 rows are asked for;
  // the rows sent stop at 4799 and nothing is drawn past the last row.
  Config.ReticEcran.NombreDEcran = 1;
  Config.OnOffPap.ValiditeFonction = 0;
  for (int c = 0; c < 72; ++c) {
    AJOUT_ONOFF(&Config.OnOffPap, c);
    Config.ReticEcran.VoieSpecEcran[c] = 1;
    MaxVoie[c] = 1.0f + static_cast<float>(c);
  }
  PosEcrMin[0] = 0;
  PosEcrMax[0] = 250;
  INIT_BORNES();
  EXPECT_EQ(LongueurMaxBorneBMP.load(), NB_LIGNES_BORNE_BMP - 1);
  for (int r = NB_LIGNES_BORNE_BMP; r < NB_LIGNES_TAB_BORNE; ++r)
    for (int w = 0; w < NB_MOT_TETE; ++w) ASSERT_EQ(TabBorneBMP[r][w], 0u) << r;
}

using PaperScaleSend = PaperScaleTest;

TEST_F(PaperScaleSend, RowsBecomeHeadLinesThenTheEndIsAsked) {
  INIT_TAB_BORNE();
  for (int r = 0; r < 5; ++r) TabBorneBMP[r][r] = 0x100u + static_cast<uint32_t>(r);
  TypeBorneBMP = 1;
  LongueurMaxBorneBMP = 5;
  PtCarBorneBMP = 0;
  for (int r = 0; r < 5; ++r) {
    Mot_Texte[7] = 0xFFFFFFFF;
    BORNES();
    EXPECT_EQ(Mot_Tete[r], 0x100u + static_cast<uint32_t>(r));
    EXPECT_EQ(Mot_Texte[7], 0u);
    EXPECT_EQ(DemandeFinTracerBorne.load(), 0);
  }
  BORNES();
  EXPECT_EQ(DemandeFinTracerBorne.load(), 1);
  for (int w = 0; w < NB_MOT_TETE; ++w) EXPECT_EQ(Mot_Tete[w], 0u) << "blank until the end";
}

TEST_F(PaperScaleSend, TraceStopPrintsTheScalesThenFeeds) {
  // A 40 mm band traced live; the stop with scale printing on.
  Config.ModeAcqui = 0;
  Config.ModeFichier = 0;
  Config.ModeMixte = 0;
  Config.ModePapier = 0;
  Config.VarBorne = 1;
  Config.TrigDepart.Type = 3;
  Config.TrigArret.Type = 0;
  Config.VitessePrinc = c5mmSec_mot;
  Config.VitessePapier_AvantDecl = c5mmSec_mot;
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  Config.ReticEcran.VoieSpecEcran[0] = 1;
  Config.ReticEcran.PosEcranMin[0] = 400;
  Config.ReticEcran.PosEcranMax[0] = 2000;
  T_TRACER();
  LANCE_TRACER();
  Ticks(200);
  SimTeteReset();
  ARRET_TRACER();
  EXPECT_EQ(TypeTracerEnCours.load(), 5);
  EXPECT_EQ(AvanceMoteur.load(), 1);
  const int n = LongueurMaxBorneBMP.load();
  ASSERT_GT(n, 32);
  EXPECT_EQ(VitMoteur.load(), c10mmSec_mot);

  // 10 mm/s: a row every 20 ticks, each on two dot lines.
  Ticks(20 * n + 40);
  EXPECT_EQ(DemandeFinTracerBorne.load(), 1);
  const auto lignes = SimTeteLignes();
  ASSERT_GE(lignes.size(), static_cast<size_t>(2 * n));
  for (int r = 0; r < n; ++r)
    for (int k = 0; k < 2; ++k)
      ASSERT_EQ(std::memcmp(lignes[static_cast<size_t>(2 * r + k)].mots, TabBorneBMP[r], sizeof(tPapier)), 0)
          << "row " << r << " line " << k;
  for (size_t i = static_cast<size_t>(2 * n); i < lignes.size(); ++i)
    for (uint32_t m : lignes[i].mots) ASSERT_EQ(m, 0u) << "blank after the labels, line " << i;

  // The follow-up waits for the printout; the housekeeping ends it with the 25 mm feed.
  ARRET_TRACER_PAR_AUXIL();
  EXPECT_EQ(AuxilFaireApresTracer, 1);
  FIN_BORNES();
  EXPECT_EQ(DemandeFinTracerBorne.load(), 0);
  EXPECT_EQ(TypeTracerEnCours.load(), 0);
  EXPECT_TRUE(AvancePapierRapide.load());
  Ticks(400);
  EXPECT_EQ(AvanceMoteur.load(), 0);
  ARRET_TRACER_PAR_AUXIL();
  EXPECT_EQ(AuxilFaireApresTracer, 0);

  // A paper error during the printout: no feed, and the follow-up is not held back.
  T_TRACER();
  LANCE_TRACER();
  ARRET_TRACER();
  ASSERT_EQ(TypeTracerEnCours.load(), 5);
  DemandeFinTracerBorne = 1;
  ErreurPapier = 2;
  FIN_BORNES();
  EXPECT_FALSE(AvancePapierRapide.load());
  EXPECT_EQ(TypeTracerEnCours.load(), 0);
}

using PaperTimeBase = PaperScaleTest;

TEST_F(PaperTimeBase, TriggerMarkDivisionsAndTheGrid) {
  INITIALISATION_DES_RETICULES();
  NbLigneReticScroll = 1000;
  BDT_Pixel = 1000.0;       // 1 s over the chart
  BDT_Division = 100000.0f; // 10 divisions
  SavDebutCompteurDivision = 0;
  PositionTempsDepart = 0;
  AffAbsolue = 0;
  VraiDepartTracer = 1000;
  LongueurTracer = 8000;
  BlocCourant.PositionTrigger = 3000;   // a quarter into the window: row 500
  INIT_BDT_BMP_FT(4000);
  EXPECT_EQ(TabBorneBMP[0][0] & 0xFFu, 12u);
  for (int w = 0; w < NB_MOT_TETE; ++w) {
    EXPECT_EQ(TabBorneBMP[500][w] & 0xFC00FC00u, 0xFC00FC00u) << w;
    EXPECT_EQ(TabBorneBMP[501][w] & 0xFC00FC00u, 0xFC00FC00u) << w;
  }
  EXPECT_NE(TabBorneBMP[502][5] & 0xFC00FC00u, 0xFC00FC00u);
  EXPECT_EQ(TypeBorneBMP, 1);
  // One division = 100000 / (2 x 250) = 200 rows: the centimetre pattern on rows 200 and 201
  // (the edge ruler byte 251 carries 254 there, 128 on the other rows).
  const auto octet = [](int row, int b) { return reinterpret_cast<const uint8_t*>(TabBorneBMP[row])[b]; };
  EXPECT_EQ(octet(200, 251), 254);
  EXPECT_EQ(octet(201, 251), 254);
  EXPECT_EQ(octet(202, 251), 128);
  // Its time text along the paper at dot 3, centred on row 200.
  char t[64];
  CALCUL_TEMPS_TIME_BASE(t, 100000.0);
  const int l = static_cast<int>(std::strlen(t));
  EXPECT_EQ(TexteLe(200 - l * 8, 3, l), std::string(t));
  // The grid under the first 4000 rows only.
  EXPECT_EQ(octet(3998, 251), 128);
  EXPECT_EQ(octet(4000, 251), 0);

  // A trigger before the window (or past it) marks nothing.
  for (int64_t trig : {int64_t{0}, int64_t{999}, int64_t{1000 + 8000 * 2}}) {
    BlocCourant.PositionTrigger = trig;
    INIT_BDT_BMP_FT(4000);
    for (int r = 0; r < NB_LIGNES_BORNE_BMP; ++r)
      ASSERT_NE(TabBorneBMP[r][9] & 0xFC00FC00u, 0xFC00FC00u) << "trigger " << trig << " row " << r;
  }
}

// Power-analysis parameter bounds put by the test.
float gMin[96], gMax[96];
void BornesTest(float* mini, float* maxi, char p) {
  *mini = gMin[static_cast<uint8_t>(p)];
  *maxi = gMax[static_cast<uint8_t>(p)];
}

class PaperTextLabels : public PaperScaleTest {
 protected:
  void SetUp() override {
    PaperScaleTest::SetUp();
    ancien_ = BornesParametrePapier;
    BornesParametrePapier = BornesTest;
    Config.Valid_Epa_1000 = 1;
    for (int c = 0; c < 96; ++c) {
      gMin[c] = 0;
      gMax[c] = 100;
    }
  }
  void TearDown() override {
    BornesParametrePapier = ancien_;
    Config.Valid_Epa_1000 = 0;
    PaperScaleTest::TearDown();
  }
  void (*ancien_)(float*, float*, char) = nullptr;
};

TEST_F(PaperTextLabels, LabelsAtTheBandLimitsAndTheZero) {
  // Parameter 0 in band 0 (20..60 mm) from -50 to 150: zero at 20 + 40 x 50 / 200 = 30 mm.
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  AJOUT_ONOFF(&Config.OnOffPap, 1);
  Config.ReticEcran.VoieSpecEcran[0] = 1;
  Config.ReticEcran.VoieSpecEcran[1] = 1;
  PosEcrMin[0] = 20;
  PosEcrMax[0] = 60;
  gMin[0] = -50;
  gMax[0] = 150;
  gMin[1] = 10;   // zero 2 mm below the band: no zero label
  gMax[1] = 90;
  INIT_BORNES();
  EXPECT_EQ(TypeBorneBMP, 0);
  EXPECT_EQ(BorneZAV[0].PosBorne, 60);
  EXPECT_EQ(static_cast<uint8_t>(BorneZAV[0].MessBorne[0]), 130);
  EXPECT_EQ(BorneZAV[96].PosBorne, 24);
  EXPECT_EQ(static_cast<uint8_t>(BorneZAV[96].MessBorne[0]), 129);
  EXPECT_EQ(BorneZAV[192].PosBorne, 32);
  EXPECT_EQ(static_cast<uint8_t>(BorneZAV[192].MessBorne[0]), 132);
  // The second parameter of the band stacks 4 mm inside the first one's labels.
  EXPECT_EQ(BorneZAV[1].PosBorne, 56);
  EXPECT_EQ(BorneZAV[97].PosBorne, 28);
  EXPECT_EQ(BorneZAV[193].PosBorne, cBorneLibre) << "zero 1 mm or more below the band";
  // Texts cut of their trailing blanks; the longest kept.
  int longest = 0;
  for (int e : {0, 1, 96, 97, 192}) {
    const int l = static_cast<int>(std::strlen(BorneZAV[e].MessBorne));
    EXPECT_NE(BorneZAV[e].MessBorne[l - 1], ' ') << e;
    longest = std::max(longest, l);
  }
  EXPECT_EQ(LongueurMaxBorne.load(), longest);

  // A label within a millimetre of the zero label moves right past it.
  char s[cLongMessBorneTexte] = "abc";
  ShiftChaine(s, 2);
  EXPECT_STREQ(s, "   abc");
}

TEST_F(PaperTextLabels, GlyphColumnsEndAtTheLabelByteAndStayInsideTheLine) {
  // Entries placed directly: one inside the line, one on the top byte, one at 300, one at 3.
  TypeBorneBMP = 0;
  POSITION_CURS(0, 100, "AB");
  POSITION_CURS(1, 255, "C");
  BorneZAV[2].PosBorne = 300;
  std::strcpy(BorneZAV[2].MessBorne, "D");
  POSITION_CURS(3, 3, "E");
  LONGUEUR_BORNES();
  ASSERT_EQ(LongueurMaxBorne.load(), 2);
  for (int col = 0; col < 32; ++col) {
    BORNES();
    const auto* b = reinterpret_cast<const uint8_t*>(Mot_Tete);
    uint32_t m;
    std::memcpy(&m, b + 97, 4);
    EXPECT_EQ(m, Glyphe(col < 16 ? 'A' : 'B', col % 16)) << col;
    // Byte 255 holds the top byte of the label ending there; entries at 300 and 3 print nothing.
    const uint32_t c = col < 16 ? Glyphe('C', col) : 0u;   // a one-character text ends
    EXPECT_EQ(b[252] | b[253] << 8 | b[254] << 16 | static_cast<uint32_t>(b[255]) << 24, c) << col;
    for (int i = 0; i < 252; ++i)
      if (i < 97 || i > 100) { ASSERT_EQ(b[i], 0) << col << " byte " << i; }
  }
  EXPECT_EQ(DemandeFinTracerBorne.load(), 0);
  BORNES();
  EXPECT_EQ(DemandeFinTracerBorne.load(), 1);

  // The end empties the labels but keeps the table: the head can never read freed memory.
  FREE_BORNES();
  EXPECT_NE(BorneZAV, nullptr);
  for (int e = 0; e < NB_BORNES_TEXTE; ++e) ASSERT_EQ(BorneZAV[e].PosBorne, cBorneLibre);
  EXPECT_EQ(LongueurMaxBorne.load(), 0);
}

TEST_F(PaperTextLabels, LongTextsAreBoundedAndCursorTextsGoToTheBitmap) {
  const std::string longue(400, 'x');
  POSITION_CURS(5, 50, longue.c_str());
  POSITION_CURS(5, 50, longue.c_str());   // appended, still bounded
  EXPECT_EQ(std::strlen(BorneZAV[5].MessBorne), static_cast<size_t>(cLongMessBorneTexte - 1));
  char s[cLongMessBorneTexte];
  std::memset(s, 'y', sizeof s - 1);
  s[sizeof s - 1] = '\0';
  ShiftChaine(s, 300);
  EXPECT_EQ(std::strlen(s), static_cast<size_t>(cLongMessBorneTexte - 1));

  // Cursor texts: one line each from dot 2000 down, 32 dots apart, after the scales.
  INIT_TAB_BORNE();
  PosDepXBmp = 100;
  PositionYBmp = 2000;
  PositionXMax = 100;
  TypeCursBorne = 1;
  POSITION_CURS(0, 0, "T1");
  POSITION_CURS(0, 0, "T2");
  TypeCursBorne = 0;
  EXPECT_EQ(TexteLe(100, 2000, 2), "T1");
  EXPECT_EQ(TexteLe(100, 1968, 2), "T2");
  EXPECT_EQ(PositionXMax, 100 + 24 * 16);
  EXPECT_EQ(PositionYBmp, 1936);
}

}  // namespace
