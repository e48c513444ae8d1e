// Memory layout of the banks, the recorded row, the engine choice and the bank cycle.
#include <gtest/gtest.h>

#include <cstring>

#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/mapping.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "scripting/etat_scripts.h"

namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    Total_Acquisition_IHM = 128000000;
    NbBanqueAcqui = -1;
    BanqueEnCours = 255;
    TourCompletDesBanques = 0;
    NbBanqueSortie = 0;
    SauveSimul = Simul_Voie;
    SauvePresence = PresenceXilinx;
    SauveIt100 = Valid_IT_100;
  }
  void TearDown() override {
    Simul_Voie = SauveSimul;
    PresenceXilinx = SauvePresence;
    Valid_IT_100 = SauveIt100;
    CALCUL_ECHANT_MIN();
  }
  char SauveSimul = 0, SauvePresence = 0, SauveIt100 = 0;
};

TEST_F(LayoutTest, BankLimitsAndBlockSizes) {
  struct Cas {
    int nbBanque, bank, n, taille;
    int64_t longueur, etendue, debut;
  };
  const Cas cas[] = {
      {0, 0, 1, 60, 127999680, 127999680, 0},
      {0, 0, 8, 56, 15999984, 127999872, 0},
      {0, 0, 49, 49, 0, 0, 0},  // size only
      {0, 0, 50, 50, 2560000, 128000000, 0},
      {0, 0, 64, 32, 2000000, 128000000, 0},
      {0, 0, 66, 33, 1939392, 127999872, 0},
      {7, 0, 1, 60, 999840, 999840, 0},
      {7, 0, 2, 60, 499920, 999840, 0},
      {7, 0, 8, 56, 124992, 999936, 0},
      {7, 0, 49, 49, 20408, 999992, 0},
      {7, 5, 8, 56, 124992, 999936, 5000000},
      {8, 0, 8, 56, 15999984, 127999872, 0},   // 8 or more: one bank
      {9, 3, 8, 56, 15999984, 127999872, 0},   // a bank past the count is bank 0
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "NbBanque " << c.nbBanque << " N " << c.n);
    Nb_Voie_Enreg = c.n;
    CALCUL_PT_MEMOIRE(c.bank, c.nbBanque);
    EXPECT_EQ(TailleBloc, c.taille);
    EXPECT_EQ(Adr_Debut_Acquisition, c.debut);
    if (c.longueur != 0) {
      EXPECT_EQ(Longueur_Acquisition, c.longueur);
      EXPECT_EQ(Adr_Fin_Acquisition - Adr_Debut_Acquisition, c.etendue);
    }
    EXPECT_EQ(Longueur_Acquisition % 8, 0);
  }
}

TEST_F(LayoutTest, RecordedRowCompletesTheSet) {
  // 65 channels become 66 by adding the first free channel.
  for (int ch = 0; ch < 65; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
  tOn_Off_7381_1 set{};
  EXPECT_EQ(CALCUL_NOMBRE_DE_VOIE_ENREG(&set), 66);
  EXPECT_TRUE(TST_B_ONOFF(set, 65));
  Nb_Voie_Enreg = 66;
  CALCUL_PT_MEMOIRE(0, 0);
  EXPECT_EQ(TailleBloc, 33);
  EXPECT_EQ(Longueur_Acquisition, 1939392);

  // 63 channels and one logic word make 64: even, nothing added.
  VIDE_ONOFF(&Config.OnOffPap);
  for (int ch = 0; ch < 63; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
  Config.OnOffPap.VarVoieSup = 1;
  EXPECT_EQ(CALCUL_NOMBRE_DE_VOIE_ENREG(&set), 63 + cNombreLogInt);

  // Every channel in with a logic word (73 words): no free channel, nothing added.
  VIDE_ONOFF(&Config.OnOffPap);
  for (int ch = 0; ch < 72; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
  Config.OnOffPap.VarVoieSup = 1;
  cNombreLogInt = 1;
  EXPECT_EQ(CALCUL_NOMBRE_DE_VOIE_ENREG(&set), 73);

  // An empty set records channel 0.
  std::memset(&Config.OnOffPap, 0, sizeof Config.OnOffPap);
  EXPECT_EQ(CALCUL_NOMBRE_DE_VOIE_ENREG(&set), 1);
  EXPECT_TRUE(TST_B_ONOFF(set, 0));
}

// Function channels of the set whose script runs bring the inputs their script reads.
TEST_F(LayoutTest, RunningScriptsAddTheirInputs) {
  char etat[24];
  tOn_Off_7381_1 lues[24];
  std::memcpy(etat, EtatScript, sizeof etat);
  std::memcpy(lues, EnregistrementScript, sizeof lues);
  std::memset(EtatScript, 0, sizeof EtatScript);
  std::memset(EnregistrementScript, 0, sizeof EnregistrementScript);
  EtatScript[1] = 1;                      // channel 73 runs, reads inputs 3 and 5
  AJOUT_ONOFF(&EnregistrementScript[1], 3);
  AJOUT_ONOFF(&EnregistrementScript[1], 5);
  AJOUT_ONOFF(&EnregistrementScript[2], 7);   // channel 74 reads input 7 but does not run
  AJOUT_ONOFF(&EnregistrementScript[4], 9);   // channel 76 runs but is not in the set
  EtatScript[4] = 1;
  Config.OnOffPap.ValiditeFonction = 1;
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  AJOUT_ONOFF(&Config.OnOffPap, 73);
  AJOUT_ONOFF(&Config.OnOffPap, 74);
  tOn_Off_7381_1 set{};
  EXPECT_EQ(CALCUL_NOMBRE_DE_VOIE_ENREG(&set), 3);
  for (int ch : {0, 3, 5}) EXPECT_TRUE(TST_B_ONOFF(set, ch)) << ch;
  for (int ch : {7, 9}) EXPECT_FALSE(TST_B_ONOFF(set, ch)) << ch;
  // Without the function flag of the set nothing is added.
  Config.OnOffPap.ValiditeFonction = 0;
  EXPECT_EQ(CALCUL_NOMBRE_DE_VOIE_ENREG(&set), 1);
  std::memcpy(EtatScript, etat, sizeof etat);
  std::memcpy(EnregistrementScript, lues, sizeof lues);
}

TEST_F(LayoutTest, EngineChoice) {
  struct Cas {
    tTemps code;
    int n;
    char externe;
    char it100;
    tTypeAcquis attendu;
  };
  const Cas cas[] = {
      {c1usec, 8, 0, 0, cAcqXilinxRapide},
      {c2usec, 8, 0, 0, cAcqXilinx},
      {c10usec, 64, 0, 0, cAcqXilinxRapide},
      {c100usec, 8, 0, 0, cAcqXilinx},     // 200 us base
      {c100usec, 8, 0, 1, cAcqLente},      // 100 us base
      {c200usec, 1, 0, 0, cAcqLente},
      {c200usec, 98, 0, 0, cAcqLente},
      {c1sec, 8, 1, 0, cAcqXilinx},        // external clock
  };
  Simul_Voie = 0;
  PresenceXilinx = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " N " << c.n);
    Valid_IT_100 = c.it100;
    CALCUL_ECHANT_MIN();
    Config.EchantREC = c.code;
    Config.HorlogeRECExt = c.externe;
    Nb_Voie_Enreg = c.n;
    CALCUL_ECHANTILLON();
    EXPECT_EQ(VraiEchantRec, c.code);
    EXPECT_EQ(CHOIX_MOTEUR(), c.attendu);
  }
  // Emulation: any speed is the software engine, clamped to the base period.
  Simul_Voie = 1;
  for (char it100 : {0, 1}) {
    Valid_IT_100 = it100;
    CALCUL_ECHANT_MIN();
    for (tTemps code : {c1usec, c10usec, c100usec, c1msec}) {
      Config.EchantREC = code;
      Nb_Voie_Enreg = 8;
      CALCUL_ECHANTILLON();
      const tTemps plancher = it100 ? c100usec : c200usec;
      EXPECT_EQ(VraiEchantRec, code < plancher ? plancher : code);
      EXPECT_EQ(CHOIX_MOTEUR(), cAcqLente);
    }
  }
}

TEST_F(LayoutTest, BankCycle) {
  Config.NbBanque = 1;
  SAVCONFMEM();
  EXPECT_EQ(BanqueEnCours, 0);
  EXPECT_EQ(TourCompletDesBanques, 0);
  EXPECT_EQ(Valid_Bloc, 1);
  EXPECT_EQ(ValidMem, 1234);
  SAVCONFMEM();
  EXPECT_EQ(BanqueEnCours, 1);
  EXPECT_EQ(BanqueSort, 1);
  // The last bank is only being written: the cycle completes when the launch wraps to bank 0.
  EXPECT_EQ(TourCompletDesBanques, 0);
  EXPECT_EQ(NbBanqueSortie, 1);
  SAVCONFMEM();
  EXPECT_EQ(BanqueEnCours, 0);
  EXPECT_EQ(TourCompletDesBanques, 1);
  EXPECT_EQ(NbBanqueSortie, 1);
  // A change of NbBanque restarts the cycle at bank 0.
  Config.NbBanque = 3;
  SAVCONFMEM();
  EXPECT_EQ(BanqueEnCours, 0);
  EXPECT_EQ(TourCompletDesBanques, 0);
  EXPECT_EQ(NbBanqueSortie, 0);
  SAVCONFMEM();
  EXPECT_EQ(BanqueEnCours, 1);
  // File mode leaves the cycle alone.
  Config.ModeFichier = 1;
  SAVCONFMEM();
  EXPECT_EQ(BanqueEnCours, 1);
  // Power analysis marks the memory with its own word.
  Config.ModeFichier = 0;
  Config.Valid_Epa_1000 = 1;
  SAVCONFMEM();
  EXPECT_EQ(ValidMem, 4321);
}

}  // namespace
