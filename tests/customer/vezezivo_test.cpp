// Vezezivo track-survey marks: the remote commands and keys, and the words each mark adds to
// a dot line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "customer/services.h"
#include "customer/vezezivo.h"
#include "paper/services.h"
#include "paper/textes.h"
#include "platform/calllog.h"
#include "remote/remote_fixture.h"
#include "remote/var_itf.h"
#include "support/assets.h"
#include "support/temproot.h"
#include "ui/contexte_ihm.h"
#include "ui/texte.h"

namespace {

class VezezivoTest : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    Vezezivo = 1;
    std::memset(&Config.ZudaziDiri.VarProdex, 0, sizeof Config.ZudaziDiri.VarProdex);
    for (int l = 0; l < cNbLigneVezezivo; ++l) LANCE_TEXTE_VEZEZIVO(l, "");
    LANCE_SPECIAL_VEZEZIVO(0, "");
    LANCE_SPECIAL_VEZEZIVO(1, "");
    DemandeLigneVer = 0;
    LargeurLigneVer = 0;
    ModifCourbure = 0;
    Mot_Declenchement = 0;
    ContexteIHM.Contexte_Touche = cPageGarde;
  }
  void TearDown() override {
    Vezezivo = 0;
    RemoteTest::TearDown();
  }
  tVarProdex& R() { return Config.ZudaziDiri.VarProdex; }
  // One dot line: the text layer cleared, then the marks.
  void Ligne() {
    std::memset(Mot_Texte, 0, sizeof Mot_Texte);
    MARQUEUR_VEZEZIVO();
  }
  uint16_t Mot16(int w) {
    uint16_t m[128];
    std::memcpy(m, Mot_Texte, sizeof m);
    return m[w];
  }
  uint8_t Octet(int b) { return reinterpret_cast<const uint8_t*>(Mot_Texte)[b]; }
};

TEST_F(VezezivoTest, RemoteCommandsSetTheMarks) {
  CARTES_6_12_12();
  EXPECT_EQ(Question("TX 3,'ABC'\n"), "");
  EXPECT_STREQ(MessMarqueur_Vezezivo[2], "ABC");
  EXPECT_EQ(Marqueur_Vezezivo_Txt[2].load(), 1);
  EXPECT_EQ(Marqueur_Vezezivo_Txt[5].load(), 0);
  Executer("TX 5,'KM 12'\n");
  EXPECT_STREQ(MessMarqueur_Vezezivo[4], "KM 12");
  EXPECT_STREQ(MessMarqueur_Vezezivo[5], "KM 12");
  EXPECT_EQ(Marqueur_Vezezivo_Txt[4].load(), 1);
  EXPECT_EQ(Marqueur_Vezezivo_Txt[5].load(), 1);
  Executer("WS L2,200,'0123'\n");
  EXPECT_EQ(R().PositionMarqSpecialVezezivo[1], 200);
  EXPECT_STREQ(MessMarqSpecialVezezivo[1], "0123");
  EXPECT_EQ(MarqSpecialVezezivo[1].load(), 1);
  Executer("WS L1,10,'X'\n");
  EXPECT_EQ(R().PositionMarqSpecialVezezivo[0], 10);
  Executer("PTEX 6,120\n");
  EXPECT_EQ(R().PositionMarqueurVezezivoTxt[5], 120);
  Executer("PLAR PK,7\n");
  Executer("PLAR HM,3\n");
  EXPECT_EQ(R().LargeurKM, 7);
  EXPECT_EQ(R().LargeurHectoM, 3);
  Executer("PCOU ON,100\n");
  EXPECT_EQ(R().ValidCourbure, 1);
  EXPECT_EQ(R().PositionCourbure, 100);
  EXPECT_EQ(AncienneCourbe, 1);
  Executer("PARM ON,221\n");
  EXPECT_EQ(R().ValidArmement, 1);
  EXPECT_EQ(PosMarqArm1, 110);
  EXPECT_EQ(PosMarqArm2, 112);
  Executer("CO D\n");
  EXPECT_EQ(AncienneCourbe, 2);
  Executer("CO G\n");
  EXPECT_EQ(AncienneCourbe, 0);
  Executer("AR\n");
  EXPECT_EQ(R().ValidArmement, 3);
  SetCallLogEnabled(true);
  ClearCalls();
  Executer("PTOR B,40\n");
  EXPECT_EQ(Config.PositionLogique, 1);
  EXPECT_EQ(Config.HautVoieLogique, 40);
  EXPECT_EQ(CallCount("MOD_HAUTEURLOG"), 1);
  for (auto [w, e] : {std::pair{0, 0}, {1, 0}, {3, 2}, {7, 2}, {2, 1}}) {
    Executer("EPAI " + std::to_string(w) + "\n");
    EXPECT_EQ(Config.EpaisseurLCD[0], e) << w;
    EXPECT_EQ(Config.EpaisseurLCD[Entree_Maximum - 1], e) << w;
  }
  EXPECT_EQ(Erreur_Itf, 0);
  // Out of range: the parser's error, nothing changes.
  EXPECT_EQ(Question("TX 7,'X'\n"), "");
  EXPECT_NE(Erreur_Itf, 0);
  // With the mode off the commands are taken and do nothing.
  Vezezivo = 0;
  Executer("PTEX 1,77\n");
  EXPECT_EQ(R().PositionMarqueurVezezivoTxt[0], 0);
}

TEST_F(VezezivoTest, KeysSetTheMarksOutsideTheNameEntry) {
  TEST_VEZEZIVO(48);
  EXPECT_STREQ(MessMarqueur_Vezezivo[0], "MARQ1");
  EXPECT_EQ(R().PositionMarqueurVezezivoTxt[0], 211);
  TEST_VEZEZIVO(49);
  EXPECT_STREQ(MessMarqueur_Vezezivo[1], "MARQ2");
  EXPECT_EQ(R().PositionMarqueurVezezivoTxt[1], 252);
  TEST_VEZEZIVO(51);
  EXPECT_EQ(R().ValidCourbure, 1);
  EXPECT_EQ(R().PositionCourbure, 230);
  EXPECT_EQ(AncienneCourbe, 0);
  TEST_VEZEZIVO(52);
  EXPECT_STREQ(MessMarqSpecialVezezivo[0], "KLMNOPQRSTUV");
  EXPECT_STREQ(MessMarqSpecialVezezivo[1], "ABCDEFGH");
  EXPECT_EQ(R().PositionMarqSpecialVezezivo[0], 220);
  EXPECT_EQ(R().PositionMarqSpecialVezezivo[1], 210);
  TEST_VEZEZIVO(53);
  EXPECT_EQ(R().ValidArmement, 1);
  EXPECT_EQ(R().PositionArmement, 221);
  TEST_VEZEZIVO(54);
  EXPECT_EQ(AncienneCourbe, 1);
  TEST_VEZEZIVO(55);
  EXPECT_EQ(R().ValidArmement, 3);
  TEST_VEZEZIVO(57);
  EXPECT_EQ(AncienneCourbe, 2);
  TEST_VEZEZIVO(56);
  EXPECT_EQ(R().LargeurKM, 9);
  EXPECT_EQ(R().LargeurHectoM, 2);
  EXPECT_EQ(DemandeLigneVer.load(), 2);
  // Name entry: ignored.
  ContexteIHM.Contexte_Touche = cToucheNom;
  R().PositionMarqueurVezezivoTxt[0] = 5;
  TEST_VEZEZIVO(48);
  EXPECT_EQ(R().PositionMarqueurVezezivoTxt[0], 5);
}

TEST_F(VezezivoTest, ArmingCurvatureAndGreyWords) {
  // Even position: ticks 3 / 49152, lines 65535 / 65535 on words p/2 and p/2 + 1.
  R().PositionArmement = 100;
  R().ValidArmement = 1;
  CALCUL_ARMEMENT();
  Ligne();
  EXPECT_EQ(Mot16(50), 3);
  EXPECT_EQ(Mot16(51), 49152);
  R().ValidArmement = 2;
  Ligne();
  EXPECT_EQ(Mot16(50), 65535);
  EXPECT_EQ(Mot16(51), 65535);
  EXPECT_EQ(R().ValidArmement, 1);   // kinds 2-3 count down
  // Odd position: ticks 192 / 192 two words apart, lines 65472 / 255 and the word between.
  R().PositionArmement = 101;
  R().ValidArmement = 3;
  CALCUL_ARMEMENT();
  Ligne();
  EXPECT_EQ(Mot16(50), 65472);
  EXPECT_EQ(Mot16(51), 65535);
  EXPECT_EQ(Mot16(52), 255);
  R().ValidArmement = 1;
  Ligne();
  EXPECT_EQ(Mot16(50), 192);
  EXPECT_EQ(Mot16(52), 192);
  R().ValidArmement = 0;

  // Curvature: a change joins the old mark to the new one, then the steady mark stays.
  R().ValidCourbure = 1;
  R().PositionCourbure = 100;
  AncienneCourbe = 1;
  MODCOURBURE(1);   // straight at byte 100: word 50, bits 0-1
  EXPECT_EQ(ModifCourbure.load(), 0);
  Ligne();
  EXPECT_EQ(Mot16(50), 3);
  MODCOURBURE(2);   // right: byte 101, word 50 bits 8-9
  EXPECT_EQ(ValeurCourbure, 768);
  int lignesChangement = 0;
  while (ModifCourbure.load() != 0) {
    Ligne();
    EXPECT_EQ(Mot16(50), 0x03FF);   // dots 800..809 of the change
    ++lignesChangement;
  }
  EXPECT_GT(lignesChangement, 0);
  Ligne();
  EXPECT_EQ(Mot16(50), 768);

  // The grey pattern alternates from one dot line to the next.
  const uint32_t g1 = GrisVezezivo;
  Ligne();
  EXPECT_NE(GrisVezezivo, g1);
  EXPECT_TRUE(GrisVezezivo == 0xAAAAAAAA || GrisVezezivo == 0x55555555);
  Ligne();
  EXPECT_EQ(GrisVezezivo, g1);
}

TEST_F(VezezivoTest, KilometreAndHectometreLines) {
  struct Cas { int entree; uint8_t km, hm; uint32_t mot; int lignes; };
  const Cas cas[] = {
      {4, 0, 0, 0, 0},                   // hectometre edge with width 0: nothing
      {4, 0, 2, 0xFFFFFFFF, 3},          // width 2: three solid dot lines
      {5, 12, 0, 0xAAAAAAAA, 2},         // width above 9: two dotted dot lines
      {5, 9, 0, 0xAAAAAAAA, 2},          // kilometre width 9: dotted as well
      {5, 4, 0, 0xFFFFFFFF, 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.entree * 100 + c.km * 10 + c.hm);
    R().LargeurKM = c.km;
    R().LargeurHectoM = c.hm;
    TabLecEntree[96] = 0;
    LOGIQUE_VEZEZIVO();
    TabLecEntree[96] = static_cast<uint16_t>(1u << (c.entree - 1));
    LOGIQUE_VEZEZIVO();
    LOGIQUE_VEZEZIVO();   // held high: one edge only
    int lignes = 0;
    for (int i = 0; i < 20; ++i) {
      Mot_Declenchement = 0;
      Ligne();
      const uint32_t m = Mot_Declenchement.load();
      if (m != 0) {
        EXPECT_EQ(m, c.mot);
        ++lignes;
      }
    }
    EXPECT_EQ(lignes, c.lignes);
    EXPECT_EQ(DemandeLigneVer.load(), 0);
  }
}

TEST_F(VezezivoTest, TextAndSymbolLinesOnTheDotLines) {
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  ASSERT_FALSE(LEC_POLICE());
  ASSERT_NE(PoliceVer, nullptr);
  // Text line 5 and 6 at their positions: the glyph's columns, two dot lines each, grey-masked.
  R().PositionMarqueurVezezivoTxt[4] = 40;
  R().PositionMarqueurVezezivoTxt[5] = 80;
  LANCE_TEXTE_VEZEZIVO(4, "H");
  LANCE_TEXTE_VEZEZIVO(5, "H");
  bool encre5 = false, encre6 = false;
  for (int l = 0; l < 32; ++l) {
    Ligne();
    uint32_t a, b;
    std::memcpy(&a, reinterpret_cast<const uint8_t*>(Mot_Texte) + 40, 4);
    std::memcpy(&b, reinterpret_cast<const uint8_t*>(Mot_Texte) + 80, 4);
    EXPECT_EQ(a, COLONNE_POLICE('H', l / 2) & GrisVezezivo) << l;
    EXPECT_EQ(b, a);
    encre5 |= a != 0;
    encre6 |= b != 0;
  }
  EXPECT_TRUE(encre5 && encre6);
  Ligne();
  EXPECT_EQ(Marqueur_Vezezivo_Txt[4].load(), 0);   // ended at the NUL
  for (int w = 0; w < 64; ++w) EXPECT_EQ(Mot_Texte[w], 0u);

  // Symbol line with a loaded font: character c prints symbol c - 48 (three bytes a column).
  for (int i = 0; i < cTailleNewPol; ++i) TabNewPol[i] = static_cast<uint8_t>(i * 7 + 1);
  NombreMaxPolNew = 200;
  R().PositionMarqSpecialVezezivo[0] = 100;
  LANCE_SPECIAL_VEZEZIVO(0, "1 \xFF");   // '1' = symbol 1; blank and 0xFF have none: blank
  for (int l = 0; l < 96; ++l) {
    Ligne();
    const int car = l / 32, col = (l % 32) / 2;
    for (int b = 0; b < 3; ++b) {
      const uint8_t attendu =
          car == 0 ? static_cast<uint8_t>(TabNewPol[(16 + col) * 3 + b] & (GrisVezezivo >> (8 * b))) : 0;
      EXPECT_EQ(Octet(100 + b), attendu) << l << " " << b;
    }
    EXPECT_EQ(Octet(103), 0);
  }
  // Without the symbol file the line prints nothing.
  NombreMaxPolNew = 0;
  LANCE_SPECIAL_VEZEZIVO(0, "11");
  for (int l = 0; l < 64; ++l) {
    Ligne();
    EXPECT_EQ(Octet(100), 0);
  }
}

TEST_F(VezezivoTest, SymbolFileIsReadAtStartUp) {
  // The generated file: 200 symbols, "K" (symbol 27) drawn; a short file holds fewer; none
  // leaves the lines blank.
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  INIT_VEZEZIVO();
  EXPECT_EQ(NombreMaxPolNew, 200);
  uint32_t encre = 0;
  for (int b = 0; b < 48; ++b) encre |= TabNewPol[27 * 48 + b];
  EXPECT_NE(encre, 0u);
  ASSERT_TRUE(WriteHostFile(host("/root/symbol.bin"), std::string(100, '\x0F')));
  INIT_VEZEZIVO();
  EXPECT_EQ(NombreMaxPolNew, 2);
  ASSERT_TRUE(WriteHostFile(host("/root/symbol.bin"), std::string(9600, '\x01')));
  INIT_VEZEZIVO();
  EXPECT_EQ(NombreMaxPolNew, 200);
  std::remove(host("/root/symbol.bin").c_str());
  INIT_VEZEZIVO();
  EXPECT_EQ(NombreMaxPolNew, 0);
}

TEST_F(VezezivoTest, LongestTextsAtTheLastPositionStayInTheLine) {
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  ASSERT_FALSE(LEC_POLICE());
  NombreMaxPolNew = 200;
  const std::string long63(63, 'W');
  Executer("PTEX 1,252\n");
  Executer("TX 1,'" + long63 + "'\n");
  Executer("WS L2,252,'" + long63 + "'\n");
  EXPECT_EQ(Erreur_Itf, 0);
  EXPECT_EQ(std::strlen(MessMarqueur_Vezezivo[0]), static_cast<size_t>(cLongMarqVezezivo - 1));
  int lignes = 0;
  while ((Marqueur_Vezezivo_Txt[0].load() != 0 || MarqSpecialVezezivo[1].load() != 0) && lignes < 5000) {
    Ligne();
    ++lignes;
  }
  EXPECT_EQ(lignes, (cLongMarqVezezivo - 1) * 32);
  // Empty texts start nothing.
  Executer("TX 2,''\n");
  EXPECT_EQ(Marqueur_Vezezivo_Txt[1].load(), 0);
}

}  // namespace
