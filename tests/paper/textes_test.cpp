// Paper texts with a synthetic paper font (column k of code c is (c << 8) | (k + 1)): the
// centimetre number, the title through the head, annotations and logic names at their bytes,
// boxed channel labels, threshold lines, the text restart, and the bounded line stores.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/diri.h"
#include "customer/services.h"
#include "paper/chaines.h"
#include "paper/ligne_bornee.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"
#include "support/assets.h"
#include "tete_fixture.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"

namespace {

uint32_t Glyphe(int c, int k) { return (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(k + 1); }

// Installs the synthetic font and a neutral text state; restores the font afterwards.
class PoliceSynthetique {
 public:
  PoliceSynthetique() : ancienne_(PoliceVer), ancienneTaille_(TaillePoliceVer), police_(224 * 16) {
    for (int c = 32; c < 256; ++c)
      for (int k = 0; k < 16; ++k) police_[static_cast<size_t>(c - 32) * 16 + k] = Glyphe(c, k);
    PoliceVer = police_.data();
    TaillePoliceVer = police_.size() * sizeof(uint32_t);
  }
  ~PoliceSynthetique() {
    PoliceVer = ancienne_;
    TaillePoliceVer = ancienneTaille_;
  }

 private:
  uint32_t* ancienne_;
  size_t ancienneTaille_;
  std::vector<uint32_t> police_;
};

void EtatTextesNeutre() {
  std::memset(TitreTrace, 0, sizeof TitreTrace);
  std::memset(StrAnnotation, 0, sizeof StrAnnotation);
  std::memset(Graduation, 0, sizeof Graduation);
  std::memset(NoVoiesON, 0xFF, sizeof NoVoiesON);
  std::memset(Config.AffichTriggEnt, 0, sizeof Config.AffichTriggEnt);
  PtCarTitre = PtColTitre = PtCarAnnot = PtColAnnot = PtCarGrad = PtColGrad = 0;
  Decompte_cm = 0;
  Compteur_cm = 0;
  LongueurMaxAnnot = 0;
  Config.VarAnnotPapierAlarm = Config.VarAnnotPapierDepart = Config.VarAnnotPapierLongueur = 0;
  Config.VarNumero = 0;
  Config.VarNomVoie = 0;
  Config.OnOffPap.VarVoieSup = 0;
  ARRET_AFF_NUMERO();
  SavPositionEntNumero = -1;
  GrisTexte = 0xFFFFFFFF;
  GrisTrig = 0;
  Inc_Point = true;
}

class PaperTexts : public ::testing::Test {
 protected:
  void SetUp() override { EtatTextesNeutre(); }
  void TearDown() override { EtatTextesNeutre(); }
  // One content line of texts into a cleared text layer.
  void Ligne() {
    std::memset(Mot_Texte, 0, sizeof(tPapier));
    Inc_Point = true;
    TEXTES_FT();
  }
  static uint8_t Octet(int b) { return reinterpret_cast<const uint8_t*>(Mot_Texte)[b]; }
  PoliceSynthetique police;
};

TEST_F(PaperTexts, CentimetreNumberEveryEightyContentLines) {
  for (int i = 1; i < 80; ++i) {
    Ligne();
    ASSERT_EQ(Octet(250), 0) << "line " << i;
  }
  std::vector<uint8_t> vu;
  for (int i = 0; i < 6; ++i) {
    Ligne();
    vu.push_back(Octet(250));
  }
  EXPECT_EQ(vu, (std::vector<uint8_t>{MiniPoliceVer[4], MiniPoliceVer[5], MiniPoliceVer[6], MiniPoliceVer[7], 0, 0}));
  EXPECT_EQ(Compteur_cm, 1u);

  Compteur_cm = 9;
  Decompte_cm = 79;
  vu.clear();
  for (int i = 0; i < 9; ++i) {
    Ligne();
    vu.push_back(Octet(250));
  }
  const std::vector<uint8_t> dix(MiniPoliceVer + 4, MiniPoliceVer + 8);
  std::vector<uint8_t> attendu = dix;
  attendu.insert(attendu.end(), MiniPoliceVer, MiniPoliceVer + 4);
  attendu.push_back(0);
  EXPECT_EQ(vu, attendu) << "\"10\" takes 8 content lines";
  for (int d = 0; d < 10; ++d) EXPECT_NE(MiniPoliceVer[d * 4] | MiniPoliceVer[d * 4 + 1], 0) << "digit " << d;
}

TEST_F(PaperTexts, TitleColumnsInTheTopWordOnceAndGreyMasked) {
  std::strcpy(TitreTrace, "ABCDEFGHIJ");
  for (int i = 0; i < 160; ++i) {
    Ligne();
    ASSERT_EQ(Mot_Texte[63], Glyphe('A' + i / 16, i % 16)) << "content line " << i;
  }
  Ligne();
  EXPECT_EQ(Mot_Texte[63], 0u) << "the title is not repeated";
  INIT_VAR_TETE();
  EXPECT_EQ(CalculTitre.load(), 1);
  EXPECT_EQ(Mot_Declenchement.exchange(0), 0xF000F000u);
  CalculTitre = 0;
  GrisTexte = 0x55555555;
  TEXTES_FT();
  EXPECT_EQ(Mot_Texte[63], Glyphe('A', 0) & 0x55555555u);
}

class PaperTextsHead : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    EtatTextesNeutre();
  }
  void TearDown() override {
    EtatTextesNeutre();
    TeteTest::TearDown();
  }
  PoliceSynthetique police;
};

// 10 mm/s: 80 content lines a second, each on two dot lines; the title is written on the first.
TEST_F(PaperTextsHead, TenCharacterTitleFillsTheTopWordForTwoCentimetres) {
  std::strcpy(TitreTrace, "ABCDEFGHIJ");
  Demarrer(13);
  Ticks(3 * 1600);
  int avecTitre = 0;
  for (const auto& l : SimTeteLignes()) avecTitre += l.mots[63] != 0;
  EXPECT_EQ(avecTitre, 160);
  EXPECT_EQ(Compteur_Point.load(), 240u);
}

TEST_F(PaperTexts, NoAnnotationSwitchNoLabelNoReplacedWord) {
  NoVoiesON[0] = 0;
  NoVoiesON[1] = static_cast<char>(255);
  std::strcpy(StrAnnotation[0], "\x8A" "A01");
  LongueurMaxAnnot = 4;
  VraiPosAnnotation[0] = 2560;
  Config.VarNumero = 1;
  RESET_AFF_NUMERO();
  for (int i = 0; i < 20; ++i) {
    Ligne();
    for (int w = 0; w < 63; ++w) ASSERT_EQ(Mot_Texte[w], 0u) << "word " << w;
    ASSERT_EQ(SavPositionEntNumero, -1);
  }
}

TEST_F(PaperTexts, AnnotationsAndLogicNamesAtTheirBytesClippedToTheLine) {
  Config.VarAnnotPapierDepart = 1;
  NoVoiesON[0] = 0;
  NoVoiesON[1] = 1;
  NoVoiesON[2] = 2;
  NoVoiesON[3] = static_cast<char>(255);
  std::strcpy(StrAnnotation[0], "AB");
  std::strcpy(StrAnnotation[1], "C");
  std::strcpy(StrAnnotation[2], "D");
  VraiPosAnnotation[0] = 2560;   // 64 mm: the word at bytes 60..63
  VraiPosAnnotation[1] = 0;      // 0 mm: entirely below the line
  VraiPosAnnotation[2] = 80;     // 2 mm: its upper half at bytes 0..1
  LongueurMaxAnnot = 2;
  Config.OnOffPap.VarVoieSup = 1;
  Config.VarNomVoie = 1;
  NbVoiesLog = 1;
  PosVoieLogMin[0] = 1;   // a track from mm 1: its name from byte -1
  std::memset(Config.NomVoieLog, 0, sizeof Config.NomVoieLog);
  std::strcpy(Config.NomVoieLog[0], "L");

  Ligne();
  EXPECT_EQ(Mot_Texte[15], Glyphe('A', 0));
  const uint32_t d = Glyphe('D', 0), l = Glyphe('L', 0);
  EXPECT_EQ(Octet(0), static_cast<uint8_t>((d >> 16) | (l >> 8)));
  EXPECT_EQ(Octet(1), static_cast<uint8_t>((d >> 24) | (l >> 16)));
  EXPECT_EQ(Octet(2), static_cast<uint8_t>(l >> 24));
  for (int i = 1; i < 33; ++i) Ligne();
  EXPECT_EQ(Mot_Texte[15], 0u) << "annotations stop at the longest length";
  EXPECT_EQ(PtCarAnnot, 2);
}

TEST_F(PaperTexts, BoxedLabelsOfTwoChannelsThenLabellingEnds) {
  Config.VarAnnotPapierDepart = 1;
  Config.VarNumero = 1;
  NoVoiesON[0] = 0;
  NoVoiesON[1] = 1;
  NoVoiesON[2] = static_cast<char>(255);
  RESET_AFF_NUMERO();
  for (int canal = 0; canal < 2; ++canal) {
    PositionEntNumero = static_cast<int16_t>(20 + canal);
    AFF_NUMERO();
    EXPECT_EQ(ValeurAffNumero, 0xFFFFFFFFu) << "opening column";
    EXPECT_EQ(SavPositionEntNumero, 20 + canal);
    PositionEntNumero = 99;   // later lines keep the label where it started
    for (int col = 1; col < 47; ++col) {
      AFF_NUMERO();
      const int car = col / 16, k = col % 16;
      ASSERT_EQ(ValeurAffNumero, Glyphe(static_cast<uint8_t>(StrNumeros[car]), k) | 0x80000001u) << canal << "/" << col;
    }
    AFF_NUMERO();
    EXPECT_EQ(ValeurAffNumero, 0xFFFFFFFFu) << "closing column";
    EXPECT_EQ(SavPositionEntNumero, 20 + canal);
  }
  AFF_NUMERO();
  EXPECT_EQ(EntNumero.load(), -1);
  EXPECT_EQ(SavPositionEntNumero, -1);
  AFF_NUMERO();
  EXPECT_EQ(SavPositionEntNumero, -1) << "labelling stays off";
  RESET_AFF_NUMERO();
  AFF_NUMERO();
  EXPECT_EQ(SavPositionEntNumero, 99);
}

// The Diri mode with a configuration chosen labels its channels with every annotation switch
// off, and holds the label where it is while its stop flag is set.
TEST_F(PaperTexts, DiriModeLabelsWithoutTheSwitchesAndHoldsOnItsFlag) {
  const char diri = DiriVudi;
  DiriVudi = 1;
  Config.ChoixConfigDIRI = 1;
  NoVoiesON[0] = 0;
  NoVoiesON[1] = static_cast<char>(255);
  RESET_AFF_NUMERO();
  PositionEntNumero = 30;
  AFF_NUMERO();
  EXPECT_EQ(SavPositionEntNumero, 30) << "labels print without an annotation switch";
  AFF_NUMERO();
  const uint32_t colonne = ValeurAffNumero;
  const int suivante = PtColNum;
  ArretAffNumeroDiri = 1;
  AFF_NUMERO();
  AFF_NUMERO();
  EXPECT_EQ(ValeurAffNumero, colonne) << "held: nothing changes";
  EXPECT_EQ(PtColNum, suivante);
  EXPECT_EQ(SavPositionEntNumero, 30);
  ArretAffNumeroDiri = 0;
  AFF_NUMERO();
  EXPECT_EQ(PtColNum, suivante + 1) << "the label goes on";
  Config.ChoixConfigDIRI = 0;
  AFF_NUMERO();
  EXPECT_EQ(SavPositionEntNumero, -1) << "configuration 0: the switches rule again";
  DiriVudi = diri;
}

// A message bitmap prints from its last line down, one line per content line, then stops.
TEST_F(PaperTexts, MessageBitmapFromItsLastLineDown) {
  static uint32_t message[3][NB_MOT_TETE] = {};
  for (int l = 0; l < 3; ++l) message[l][5] = 0x100u << l;
  Mot_Message = message;
  PtLigneMess = 3;
  for (int l = 2; l >= 0; --l) {
    Ligne();
    EXPECT_EQ(Mot_Texte[5], 0x100u << l) << "line " << l;
  }
  Ligne();
  EXPECT_EQ(Mot_Texte[5], 0u);
  EXPECT_EQ(PtLigneMess, 0);
  Mot_Message = nullptr;
}

TEST_F(PaperTexts, ThresholdMarksOnEverySecondContentLine) {
  NoVoiesON[0] = 3;
  NoVoiesON[1] = static_cast<char>(255);
  Config.AffichTriggEnt[3][0] = 1;
  PosTriggerImprimante[3][0] = 100;
  BitTriggerImprimante[3][0] = 0x10;
  Config.AffichTriggEnt[3][1] = 1;
  PosTriggerImprimante[3][1] = 300;   // outside the line
  BitTriggerImprimante[3][1] = 0xFF;
  std::vector<int> vu;
  for (int i = 0; i < 6; ++i) {
    Ligne();
    vu.push_back(Octet(100));
  }
  EXPECT_EQ(vu, (std::vector<int>{0x10, 0, 0x10, 0, 0x10, 0}));
  Config.AffichTriggEnt[3][0] = Config.AffichTriggEnt[3][1] = 0;
}

// The generated paper font: each language prints its texts with the table of its own set.
class PaperTextsLanguages : public PaperTexts {
 protected:
  void SetUp() override {
    PaperTexts::SetUp();
    std::ifstream in(AssetsDir() + "/root/vkr7395/zudazi/police.bin", std::ios::binary);
    std::stringstream t;
    t << in.rdbuf();
    const std::string octets = t.str();
    ASSERT_EQ(octets.size(), 3 * cTaillePoliceVer);
    fichier_.assign(octets.size() / 4, 0);
    std::memcpy(fichier_.data(), octets.data(), octets.size());
    anciennePolice_ = PoliceFichier;
    ancienneTaille_ = TaillePoliceFichier;
    PoliceFichier = fichier_.data();
    TaillePoliceFichier = octets.size();
    langue_ = ConfBase.Langue;
  }
  void TearDown() override {
    ConfBase.Langue = langue_;
    INIT_GLOBAL_UTF_8();
    PoliceFichier = anciennePolice_;
    TaillePoliceFichier = ancienneTaille_;
    PaperTexts::TearDown();
  }
  // Column k of code c in table t of the file.
  uint32_t Colonne(int t, uint8_t c, int k) const { return fichier_[t * 224 * 16 + (c - 32) * 16 + k]; }
  // Prints the title through the head and checks every column against table t.
  void TitreImprimeAvec(int t, const std::string& titre) {
    std::snprintf(TitreTrace, sizeof TitreTrace, "%s", titre.c_str());
    PtCarTitre = PtColTitre = 0;
    for (size_t i = 0; i < titre.size(); ++i)
      for (int k = 0; k < 16; ++k) {
        Ligne();
        ASSERT_EQ(Mot_Texte[63], Colonne(t, static_cast<uint8_t>(titre[i]), k) & GrisTexte)
            << "character " << i << " column " << k;
      }
  }
  std::vector<uint32_t> fichier_;
  uint32_t* anciennePolice_ = nullptr;
  size_t ancienneTaille_ = 0;
  char langue_ = 0;
};

TEST_F(PaperTextsLanguages, EachLanguagePrintsItsOwnLettersAfterTheClockSymbol) {
  GrisTexte = 0x77777777;
  // French: an e acute prints its own glyph, not a blank and not the plain e.
  ConfBase.Langue = 0;
  INIT_GLOBAL_UTF_8();
  TitreImprimeAvec(0, std::string(1, cSymboleHorloge) + "D\xE9" "but");
  uint32_t e = 0, eAigu = 0;
  for (int k = 0; k < 16; ++k) e |= Colonne(0, 'e', k) ^ Colonne(0, 0xE9, k), eAigu |= Colonne(0, 0xE9, k);
  EXPECT_NE(eAigu, 0u);
  EXPECT_NE(e, 0u);
  // Polish: the trigger text of the catalogue and a channel name with Polish letters, table 1.
  ConfBase.Langue = 6;
  INIT_GLOBAL_UTF_8();
  const std::string trig = POS_MESS(&M_TexteTrig);
  TitreImprimeAvec(1, std::string(1, cSymboleHorloge) + trig + " \xA3\xF3" "d\xBC \xB1\xE6\xEA");
  uint32_t ecart = 0;
  for (int k = 0; k < 16; ++k) ecart |= Colonne(1, 0xB1, k) ^ Colonne(0, 0xB1, k);
  EXPECT_NE(ecart, 0u) << "a-ogonek is not the Latin-1 sign of its code";
  // Russian: Cyrillic from table 2.
  ConfBase.Langue = 7;
  INIT_GLOBAL_UTF_8();
  TitreImprimeAvec(2, std::string(1, cSymboleHorloge) + POS_MESS(&M_TexteTrig));
  // The clock symbol is the same shape in every table.
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(Colonne(1, 138, k), Colonne(0, 138, k));
    EXPECT_EQ(Colonne(2, 138, k), Colonne(0, 138, k));
  }
}

// A text kept as UTF-8 behind the byte 0xB6 (its first letter is the set's code 0xB6) prints its
// letters from the language's table, not its UTF-8 bytes.
TEST_F(PaperTextsLanguages, TextsKeptAsUtf8PrintTheirLetters) {
  GrisTexte = 0xFFFFFFFF;
  DosPossible = 0;
  const auto imprime = [&](int langue, int table, const std::string& texte, const std::string& lettres) {
    ConfBase.Langue = static_cast<char>(langue);
    INIT_GLOBAL_UTF_8();
    char titre[cLongTitreTrace];
    std::snprintf(titre, sizeof titre, "%c%s 1", cSymboleHorloge, texte.c_str());
    CALCUL_TEXTE_DOS(titre);
    const std::string attendu = std::string(1, cSymboleHorloge) + lettres + " 1";
    ASSERT_EQ(std::string(titre), attendu);
    TitreImprimeAvec(table, titre);
  };
  // Polish "średnia": s-acute is code 0xB6 of table 1, then plain letters.
  imprime(6, 1, "\xB6\xC5\x9Brednia", "\xB6rednia");
  // Russian: the catalogue's hard-disk abbreviation (Zhe, De) from table 2.
  ConfBase.Langue = 7;
  const std::string zd = POS_MESS(&M_TypeDisque1);
  ASSERT_EQ(zd, "\xB6\xD0\x96\xD0\x94");
  imprime(7, 2, zd, "\xB6\xB4");
  uint32_t differe = 0;
  for (int k = 0; k < 16; ++k) differe |= Colonne(2, 0xB6, k) ^ Colonne(2, 0xD0, k);
  EXPECT_NE(differe, 0u) << "Zhe is not the glyph of the UTF-8 lead byte";
}

TEST(PaperLineStores, BytesOutsideTheLineAreDropped) {
  struct {
    uint32_t avant;
    tPapier ligne;
    uint32_t apres;
  } cadre;
  const int positions[] = {-4, -1, 0, 252, 253, 255, 256, 300};
  for (int p : positions) {
    std::memset(&cadre, 0, sizeof cadre);
    OU_OCTET_LIGNE(cadre.ligne, p, 0xA5);
    OU_MOT_LIGNE(cadre.ligne, p + 1000, 0);   // far outside: nothing
    EXPECT_EQ(cadre.avant, 0u) << p;
    EXPECT_EQ(cadre.apres, 0u) << p;
    const auto* o = reinterpret_cast<const uint8_t*>(cadre.ligne);
    for (int b = 0; b < 256; ++b) ASSERT_EQ(o[b], b == p ? 0xA5 : 0) << p << "/" << b;

    std::memset(&cadre, 0, sizeof cadre);
    OU_MOT_LIGNE(cadre.ligne, p, 0x44332211);
    EXPECT_EQ(cadre.avant, 0u) << p;
    EXPECT_EQ(cadre.apres, 0u) << p;
    for (int b = 0; b < 256; ++b) {
      const int i = b - p;
      ASSERT_EQ(o[b], i >= 0 && i < 4 ? 0x11 * (i + 1) : 0) << p << "/" << b;
    }
    std::memset(&cadre, 0xEE, sizeof cadre);
    ECR_MOT_LIGNE(cadre.ligne, p, 0);
    EXPECT_EQ(cadre.avant, 0xEEEEEEEEu) << p;
    EXPECT_EQ(cadre.apres, 0xEEEEEEEEu) << p;
  }
}

}  // namespace
