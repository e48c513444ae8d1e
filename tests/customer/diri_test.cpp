// Diri mode: the logic remote's bit stream, the key map and queued commands, the remote
// commands, the annotation texts and the marks each adds to a dot line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acquisition/acquis_memoire.h"
#include "acquisition/etat_partage.h"
#include "core/date_heure.h"
#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "customer/diri.h"
#include "customer/services.h"
#include "display/reticule_papier.h"
#include "paper/cartouche.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/vecteurs.h"
#include "platform/calllog.h"
#include "remote/remote_fixture.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "support/assets.h"
#include "ui/contexte_ihm.h"
#include "ui/texte.h"

namespace {

class DiriTest : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    DiriVudi = 1;
    Config.ChoixConfigDIRI = 1;
    Config.ModeAcqui = 0;
    TabLecEntree[96] = 0xFFFF;   // inverted: clock and data low
    INIT_DEPART_DIRI();
    PresenceTelecomDiri = 0;
    ErreurPresenceTelecomDiri = 0;
    HorlogeSynchronise = 0;
    CommandeAuxilDiri = 0;
    MarqueurVideo = 0;
    MarqueurAcquisition = 0;
    Mot_Declenchement = 0;
    VitMoteur = c10mmSec_mot;
    ContexteIHM.Contexte_Touche = cPageGarde;
    ClearCalls();
  }
  void TearDown() override {
    DiriVudi = 0;
    HorlogeSynchronise = 0;
    Config.ChoixConfigDIRI = 0;
    RemoteTest::TearDown();
  }
  // One sample row with the clock and data lines as the bench drives them.
  static void Rangee(bool horloge, bool donnee) {
    TabLecEntree[96] = static_cast<uint16_t>(~((horloge ? 0x8000 : 0) | (donnee ? 0x4000 : 0)));
    TEST_LOGIQUE_DIRI();
  }
  static void Bit(bool b) {
    Rangee(false, b);
    Rangee(true, b);
  }
  // A start bit, the seven bits most significant first, and the row that decodes them.
  static void Code(int code) {
    Bit(true);
    for (int i = 6; i >= 0; --i) Bit(((code >> i) & 1) != 0);
    Rangee(false, false);
  }
  static void Eveil() {
    Bit(false);
    Bit(false);
    ASSERT_EQ(PresenceTelecomDiri.load(), 1);
  }
  static void Ligne() {
    std::memset(Mot_Texte, 0, sizeof Mot_Texte);
    MARQUEUR_DIRI();
  }
  static uint32_t MotA(int octet) {
    uint32_t m;
    std::memcpy(&m, reinterpret_cast<const uint8_t*>(Mot_Texte) + octet, 4);
    return m;
  }
};

TEST_F(DiriTest, LogicRemoteDecodesCodesAndSynchronisesTheClock) {
  Eveil();
  // Zero bits while idle are not start bits.
  EXPECT_EQ(NumBitLogDiri, 0);

  // 14: the header-text mark, with the video and record marks.
  std::strcpy(MessMarqueur_Diri, "NORD");
  Code(14);
  EXPECT_EQ(Marqueur_Diri_3.load(), 1);
  EXPECT_EQ(MarqueurVideo.load(), 3);
  EXPECT_EQ(MarqueurAcquisition, 3);
  EXPECT_EQ(NumBitLogDiri, 0);

  // Another code is queued for the main loop, which is asked to run at once.
  AppelAuxil = 30;
  Code(4);
  EXPECT_EQ(CommandeAuxilDiri.load(), 4);
  EXPECT_EQ(AppelAuxil.load(), 0);

  // 127 completes a synchronisation asked by DATe; then each clock edge is 2 ms.
  EXPECT_EQ(Question("DATe 12,12,26\n"), "");
  EXPECT_EQ(HorlogeSynchronise.load(), 1);
  const int64_t seconde = tvHT.tv_sec.load();
  Code(127);
  EXPECT_EQ(HorlogeSynchronise.load(), 2);
  EXPECT_EQ(HeureOK, 2);
  EXPECT_EQ(Valid_Millisec, 1);
  const int32_t avant = tvHT.tv_usec.load();
  for (int i = 0; i < 5; ++i) Bit(false);
  EXPECT_EQ(tvHT.tv_usec.load() - avant, 10000);
  EXPECT_EQ(tvHT.tv_sec.load(), seconde);
}

TEST_F(DiriTest, TwelveRowsWithoutClockMakeTheRemoteAbsent) {
  Eveil();
  HorlogeSynchronise = 1;   // a synchronisation was asked
  HeureOK = 0;
  for (int i = 0; i < 10; ++i) Rangee(false, false);
  EXPECT_EQ(PresenceTelecomDiri.load(), 1);
  Rangee(false, false);
  Rangee(false, false);
  EXPECT_EQ(PresenceTelecomDiri.load(), 0);
  EXPECT_EQ(ErreurPresenceTelecomDiri.load(), 1);
  EXPECT_EQ(HorlogeSynchronise.load(), 0);
  EXPECT_EQ(HeureOK, 1);
  EXPECT_EQ(Valid_Millisec, 0);
  // An absent remote's bits are not taken; DATe then sets the system clock as usual.
  Bit(true);
  EXPECT_EQ(NumBitLogDiri, 0);
  EXPECT_FALSE(REGLE_HORLOGE_DIRI(tm{}));

  // Configuration 0 resets presence and synchronisation.
  Eveil();
  HorlogeSynchronise = 2;
  Config.ChoixConfigDIRI = 0;
  Rangee(false, false);
  EXPECT_EQ(PresenceTelecomDiri.load(), 0);
  EXPECT_EQ(HorlogeSynchronise.load(), 0);
}

TEST_F(DiriTest, KeysMapToCodes) {
  struct Cas {
    int touche, code;
  };
  const Cas queued[] = {{2, 5},   {22, 7},  {78, 7},  {42, 3},  {43, 20}, {45, 1},  {46, 8},  {47, 12},
                        {48, 10}, {49, 6},  {50, 13}, {51, 4},  {52, 11}, {53, 18}, {54, 9}};
  for (const Cas& c : queued) {
    CommandeAuxilDiri = 0;
    TEST_DIRI(c.touche);
    EXPECT_EQ(CommandeAuxilDiri.load(), c.code) << c.touche;
  }
  // 55, 56, 57: marks 1, 2 and 3 at once.
  std::strcpy(MessMarqueur_Diri, "X");
  TEST_DIRI(55);
  EXPECT_NE(Marqueur_Diri_1.load(), 0);
  TEST_DIRI(56);
  EXPECT_EQ(Marqueur_Diri_2.load(), cLignesTicDiri);
  TEST_DIRI(57);
  EXPECT_EQ(Marqueur_Diri_3.load(), 1);
  // Ignored: other keys, codes above 78, the name-entry context, the mode off.
  CommandeAuxilDiri = 0;
  for (int t : {3, 79, 200}) TEST_DIRI(t);
  ContexteIHM.Contexte_Touche = cToucheNom;
  TEST_DIRI(51);
  ContexteIHM.Contexte_Touche = cPageGarde;
  DiriVudi = 0;
  TEST_DIRI(51);
  EXPECT_EQ(CommandeAuxilDiri.load(), 0);
}

TEST_F(DiriTest, QueuedCommandsRun) {
  struct Vit {
    uint8_t code;
    tVitessePapier vitesse;
  };
  const Vit vitesses[] = {{4, c10mmSec_mot}, {6, c1mmSec_mot},  {9, c200mmSec_mot},
                          {11, c50mmSec_mot}, {13, c5mmSec_mot}, {18, c100mmSec_mot}};
  // 200 mm/s needs the speed option (without it the paper's speed rule takes it as 100 mm/s).
  const tVitessePapier maxAvant = VitesseMaxPossible;
  VitesseMaxPossible = c200mmSec_mot;
  for (const Vit& v : vitesses) {
    LOGIQUE_DIRI(v.code);
    AUXIL_DIRI_VUDI();
    EXPECT_EQ(Config.VitessePrinc, v.vitesse) << int(v.code);
    EXPECT_EQ(CommandeAuxilDiri.load(), 0);
  }
  VitesseMaxPossible = c100mmSec_mot;
  LOGIQUE_DIRI(9);
  AUXIL_DIRI_VUDI();
  EXPECT_EQ(Config.VitessePrinc, c100mmSec_mot);
  VitesseMaxPossible = maxAvant;
  // Cartridge: started, or cancelled while one prints.
  ClearCalls();
  LOGIQUE_DIRI(10);
  AUXIL_DIRI_VUDI();
  EXPECT_EQ(CallCount("APPEL_CARTOUCHE"), 1);
  CartoucheEnCours = 1;
  ClearCalls();
  LOGIQUE_DIRI(10);
  AUXIL_DIRI_VUDI();
  EXPECT_EQ(CartoucheEnCours.load(), 0);
  EXPECT_EQ(CallCount("APPEL_CARTOUCHE"), 0);
  EXPECT_EQ(TelecommandeDiri, 1);
  // 15, 17 and 19 are queued and do nothing.
  const tConfig_7381_1 avant = Config;
  for (uint8_t c : {15, 17, 19}) {
    LOGIQUE_DIRI(c);
    EXPECT_EQ(CommandeAuxilDiri.load(), c);
    AUXIL_DIRI_VUDI();
  }
  EXPECT_EQ(std::memcmp(&avant, &Config, sizeof Config), 0);
}

TEST_F(DiriTest, RemoteCommandsOfTheMode) {
  EXPECT_EQ(Question("TXTMarq 'ESSAI'\n"), "");
  EXPECT_STREQ(MessMarqueur_Diri, "ESSAI");
  EXPECT_EQ(Marqueur_Diri_3.load(), 0);
  Executer("TEXT 100,'NORD'\n");
  EXPECT_STREQ(MessMarqueur_Diri, "NORD");
  EXPECT_EQ(PosMarqueurDiri3, 100);
  EXPECT_EQ(Marqueur_Diri_3.load(), 1);
  Executer("LINE\n");
  EXPECT_NE(Marqueur_Diri_1.load(), 0);
  Executer("MARQ 2\n");
  EXPECT_EQ(Marqueur_Diri_2.load(), cLignesTicDiri);
  EXPECT_EQ(MarqueurVideo.load(), 2);
  PtCarTitre = 5;
  PtColTitre = 3;
  CalculTitre = 0;
  Executer("MARQ 4\n");
  EXPECT_EQ(PtCarTitre, 0);
  EXPECT_EQ(PtColTitre, 0);
  EXPECT_EQ(CalculTitre.load(), 1);

  Executer("NOMLOG 3,NAME,'Pompe'\n");
  EXPECT_EQ(std::string(Config.NomVoieLog[2]), "Pompe     ");
  Executer("NOMLOG 3,1,'MARCHE'\n");
  Executer("NOMLOG 3,0,'ARRET'\n");
  EXPECT_EQ(std::string(Config.ZudaziDiri.NomMaxVoieLog[2], 8), "MARCHE  ");
  EXPECT_EQ(std::string(Config.ZudaziDiri.NomMaxVoieLog[18], 8), "ARRET   ");
  char legende[29];
  CALCUL_MESS_LOG(legende, 2, 28, 1, 0);
  EXPECT_STREQ(legende, "Pompe     /MARCHE  /ARRET   ");

  Executer("NAMEFILE 'essai'\n");
  EXPECT_STREQ(Config.NomFicAuto, "essai");
  Executer("POSLOG DOWN,40\n");
  EXPECT_EQ(Config.PositionLogique, 1);
  EXPECT_EQ(Config.HautVoieLogique, 40);
  EXPECT_EQ(Question("HARDcopy ?\n"), "0,  0\n");

  // Out of range: the parser's error, nothing changed.
  std::strcpy(MessMarqueur_Diri, "AVANT");
  Executer("TEXT 300,'x'\n");
  Executer("NOMLOG 19,NAME,'x'\n");
  EXPECT_STREQ(MessMarqueur_Diri, "AVANT");
  EXPECT_EQ(PosMarqueurDiri3, 100);
  EXPECT_NE(Erreur_Itf, 0);
  Erreur_Itf = 0;

  // With the mode off the commands are accepted and do nothing.
  DiriVudi = 0;
  Executer("TXTMarq 'AUTRE'\n");
  Executer("NAMEFILE 'autre'\n");
  EXPECT_STREQ(MessMarqueur_Diri, "AVANT");
  EXPECT_STREQ(Config.NomFicAuto, "essai");
  EXPECT_EQ(Erreur_Itf, 0);
}

TEST_F(DiriTest, AnnotationNumbers) {
  struct Cas {
    float v;
    const char* texte;
  };
  const Cas cas[] = {{1.0f, "1"},         {2.5f, "2.5"},         {-12.125f, "-12.125"}, {0.0f, "0"},
                     {100.0f, "100"},     {0.0005f, "5.000E-04"}, {-0.0002f, "-2.000E-04"}, {0.001f, "0.001"}};
  for (const Cas& c : cas) {
    char t[16];
    CAL_ZK(t, c.v);
    // "%8.3f" pads to the left; the blanks are kept.
    std::string s(t);
    s.erase(0, s.find_first_not_of(' '));
    EXPECT_EQ(s, c.texte) << c.v;
  }
}

TEST_F(DiriTest, MarksOnTheDotLines) {
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  ASSERT_FALSE(LEC_POLICE());
  GrisTexte = 0xFFFFFFFF;

  // Header text: one character every 32 dot lines at PosMarqueurDiri3, nothing elsewhere.
  std::strcpy(MessMarqueur_Diri, "HI");
  PosMarqueurDiri3 = 60;
  ENVOIE_TEXTE_HOR_TETE();
  bool encre = false;
  for (int l = 0; l < 64; ++l) {
    Ligne();
    const char c = l < 32 ? 'H' : 'I';
    EXPECT_EQ(MotA(60), COLONNE_POLICE(c, (l % 32) / 2)) << l;
    encre |= MotA(60) != 0;
    for (int b = 0; b < 256; b += 4)
      if (b != 60) {
        EXPECT_EQ(MotA(b), 0u) << l << " " << b;
      }
  }
  EXPECT_TRUE(encre);
  Ligne();
  EXPECT_EQ(Marqueur_Diri_3.load(), 0);
  // Above speed index 16 a character takes 16 dot lines; a position past the line is kept in.
  VitMoteur = c100mmSec_mot;
  PosMarqueurDiri3 = 252;
  std::strcpy(MessMarqueur_Diri, "H");
  ENVOIE_TEXTE_HOR_TETE();
  for (int l = 0; l < 16; ++l) {
    Ligne();
    EXPECT_EQ(MotA(252), COLONNE_POLICE('H', l)) << l;
  }
  Ligne();
  EXPECT_EQ(Marqueur_Diri_3.load(), 0);

  // Tick pattern: n - 1 lines in the trigger line.
  MARQ_DIRI(2);
  int tics = 0;
  for (int l = 0; l < 20; ++l) {
    Mot_Declenchement = 0;
    Ligne();
    if (Mot_Declenchement.load() != 0) {
      EXPECT_EQ(Mot_Declenchement.load(), 0xF0F0F0F0u);
      ++tics;
    }
  }
  EXPECT_EQ(tics, cLignesTicDiri - 1);

  // Symbol: 32 dot lines at speed 17 and above, 16 below, at the bottom edge.
  for (auto [vitesse, lignes] : {std::pair{c100mmSec_mot, 32}, std::pair{c10mmSec_mot, 16}}) {
    VitMoteur = vitesse;
    MARQ_DIRI(1);
    int n = 0;
    for (int l = 0; l < 40; ++l) {
      Ligne();
      if (Marqueur_Diri_1.load() != 0 || l < lignes) {
        EXPECT_EQ(Mot_Texte[0], Police_Diri[l * 16 / lignes]) << l;
        ++n;
      } else {
        EXPECT_EQ(Mot_Texte[0], 0u);
      }
    }
    EXPECT_EQ(n, lignes);
  }
}

TEST_F(DiriTest, ChannelAnnotationsAndLogicLegendsInConfigurationTwo) {
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  ASSERT_FALSE(LEC_POLICE());
  GrisTexte = 0xFFFFFFFF;
  VitMoteur = c100mmSec_mot;   // 16 dot lines a character
  Config.ChoixConfigDIRI = 2;
  std::memset(&Config.OnOffPap.A, 0, sizeof Config.OnOffPap.A);
  Config.OnOffPap.A[0] = 1u << 1;   // channel 2
  Config.CoeffFoncA[1] = 2.0f;
  Config.CoeffFoncB[1] = 0.5f;
  std::snprintf(Config.NomVoie[1], sizeof Config.NomVoie[1], "Pression (bar)");
  std::snprintf(Config.UnitFonc[1], sizeof Config.UnitFonc[1], "bar");
  PosEcrMin[1] = 30;
  INIT_ANNOT_DIRI();
  ASSERT_EQ(NbMessAnnotDiri, 2);
  EXPECT_STREQ(MessAnnotDiri[0], "   2 - 2 Pression");
  EXPECT_STREQ(MessAnnotDiri[1], "   2.5 - bar");
  EXPECT_EQ(PositionMessAnnotDiri[0], 200);
  EXPECT_EQ(PositionMessAnnotDiri[1], 210);
  EXPECT_EQ(MaxLongueurDiri, 17);

  // Started at the trigger: blanks print nothing, the first digit at its position.
  NbVoiesLog = 0;
  DEMARRE_ANNOT_DIRI();
  EXPECT_EQ(ArretAffNumeroDiri, 1);
  int lignes = 0;
  while (Marqueur_Diri_4.load() != 0 && lignes < 1000) {
    const int car = lignes / 16, col = lignes % 16;
    Ligne();
    const char c1 = MessAnnotDiri[0][car], c2 = MessAnnotDiri[1][car];
    EXPECT_EQ(MotA(200), c1 == ' ' || c1 == 0 ? 0u : COLONNE_POLICE(c1, col)) << lignes;
    EXPECT_EQ(MotA(210), c2 == ' ' || c2 == 0 ? 0u : COLONNE_POLICE(c2, col)) << lignes;
    ++lignes;
  }
  EXPECT_EQ(lignes, 17 * 16);
  EXPECT_EQ(ArretAffNumeroDiri, 0);

  // Logic legends: 28 characters at each logic track.
  std::memset(Config.NomVoieLog[0], 0, sizeof Config.NomVoieLog[0]);
  std::memcpy(Config.NomVoieLog[0], "Vanne     ", 10);
  std::memcpy(Config.ZudaziDiri.NomMaxVoieLog[0], "OUVERTE ", 8);
  std::memcpy(Config.ZudaziDiri.NomMaxVoieLog[16], "FERMEE  ", 8);
  NbVoiesLog = 1;
  PosVoieLogMin[0] = 20;
  INIT_LOGIQUE_DIRI();
  EXPECT_STREQ(MessLogiqueDiri[0], "Vanne     /OUVERTE /FERMEE  ");
  EXPECT_EQ(MaxLongueurDiri5, 28);
  Marqueur_Diri_4 = 0;
  PtCarMarqueur_Diri_5 = NbCarMarqueur_Diri_5 = 0;
  Marqueur_Diri_5 = 1;
  Ligne();
  EXPECT_EQ(MotA(18), COLONNE_POLICE('V', 0));
  lignes = 1;
  while (Marqueur_Diri_5.load() != 0 && lignes < 1000) {
    Ligne();
    ++lignes;
  }
  EXPECT_EQ(lignes, 28 * 16);
}

TEST_F(DiriTest, LongestTextsAndEndPositionsStayInTheLine) {
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  ASSERT_FALSE(LEC_POLICE());
  // The longest remote text; every position at both ends
  // of its range prints inside the dot line (checked by the address sanitizer).
  const std::string long98(98, 'W');   // the parser's longest string
  for (int pos : {0, 252}) {
    Executer("TEXT " + std::to_string(pos) + ",'" + long98 + "'\n");
    EXPECT_EQ(Erreur_Itf, 0);
    EXPECT_EQ(std::strlen(MessMarqueur_Diri), 98u);
    MARQ_DIRI(1);
    MARQ_DIRI(2);
    int lignes = 0;
    while (Marqueur_Diri_3.load() != 0 && lignes < 5000) {
      Ligne();
      ++lignes;
    }
    EXPECT_EQ(lignes, 98 * 32);
  }
  // 120 characters, the argument's own limit, are past the parser's: refused, nothing changes.
  Executer("TEXT 5,'" + std::string(120, 'X') + "'\n");
  EXPECT_EQ(Erreur_Itf, 7);
  EXPECT_EQ(std::string(MessMarqueur_Diri), long98);
  Erreur_Itf = 0;
  Executer("TEXT 10,''\n");
  EXPECT_EQ(Marqueur_Diri_3.load(), 0);   // an empty text prints nothing
  // Annotation positions beyond the line (230 - a negative band minimum) are kept in.
  Config.ChoixConfigDIRI = 2;
  std::memset(&Config.OnOffPap.A, 0, sizeof Config.OnOffPap.A);
  Config.OnOffPap.A[0] = 1;
  PosEcrMin[0] = 0;
  std::memset(Config.NomVoie[0], 'N', sizeof Config.NomVoie[0] - 1);
  DEMARRE_ANNOT_DIRI();
  for (int l = 0; l < 2000 && Marqueur_Diri_4.load() != 0; ++l) Ligne();
  EXPECT_EQ(Marqueur_Diri_4.load(), 0);
}

}  // namespace
