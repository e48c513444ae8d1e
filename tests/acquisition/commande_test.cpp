// FPGA acquisition command block written at launch on the simulated device: the registers of
// every acquisition kind, trigger kind and speed, the start pulse of register 59, the board
// thresholds, the supplied channels and the FPGA ring below the real-time area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/commande_xil.h"
#include "acquisition/echant_min.h"
#include "acquisition/etat_partage.h"
#include "acquisition/inputs.h"
#include "acquisition/lancement.h"
#include "acquisition/lancement_memoire.h"
#include "acquisition/mapping.h"
#include "acquisition/reglage_entree.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "fpga_fixture.h"
#include "platform/bus.h"
#include "platform/fpga_sim_acq.h"
#include "storage/services.h"
#include "support/boards.h"

namespace {

class CommandeTest : public FpgaTest {
 protected:
  void TearDown() override {
    RENDRE_MEMOIRE_RAM(TabMemoireRAM);   // taken by discovery
    // The launches leave an acquisition running: the next test starts from a stopped one.
    __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
    SuiteAcquisition.store(0);
    FpgaTest::TearDown();
  }
  // Boards of kind 1 in slots 0-1, channels 0-7 recorded, 10 us, 128 banks, 20 % pre-trigger,
  // not inhibited, start on a rising edge over threshold 0 of channel 2, manual stop, memory.
  void Prepare(std::initializer_list<int> kinds = {kSimFast, kSimFast}) {
    Boards(kinds);
    Start();
    for (int ch = 0; ch < Entree_Maximum; ++ch) VoieTension(ch, 10.0f, 0.0f);
    for (int ch = 0; ch < Entree_Maximum; ++ch) CALCUL_COEF(static_cast<char>(ch));
    for (int ch = 0; ch < 8; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
    Config.EchantREC = c10usec;
    Config.NbBanque = 7;
    Config.DeclenTrigger = 20;
    Config.InhibTrigger = 0;
    Config.ModeAcqui = 1;
    Config.TrigDepart.Type = 1;
    Config.TrigDepart.Trigger.VoieTrigger = 2;
    Config.TrigArret.Type = 0;
    Config.TrigEnt[2][0] = 2.5f;
    Config.TrigEnt[2][1] = -1.0f;
    NbBanqueAcqui = -1;
    std::memset(ValeurTrigger_Envoyer, 0, sizeof ValeurTrigger_Envoyer);
  }
  // A launch from the stopped state with the block's writes logged from its start.
  void Lancer() {
    __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
    dev.ClearWriteLog();
    LANCEMENT_ACQUISITION();
  }
  uint32_t Reg(int n) { return dev.WriteRegister(n); }
  // Values written to register n since the launch, in order.
  std::vector<uint32_t> Ecritures(int n) {
    std::vector<uint32_t> v;
    for (const SimWrite& w : dev.WriteLog())
      if (w.offset == PCI_RegEcriture + 4u * static_cast<uint32_t>(n)) v.push_back(w.value);
    return v;
  }
};

TEST_F(CommandeTest, GoldenImageOfASimpleEdgeStart) {
  Prepare();
  Lancer();
  EXPECT_EQ(TypeAcquisition.load(), cAcqXilinx);
  const uint32_t attendu17[] = {3, 0, 124992, 24998, 99994, 0x00380038, 399999};
  for (int r = 17; r <= 23; ++r) EXPECT_EQ(Reg(r), attendu17[r - 17]) << "register " << r;
  EXPECT_EQ(Reg(24), 0xFFu);
  EXPECT_EQ(Reg(25), 0u);
  EXPECT_EQ(Reg(26), 0u);
  for (int r = 27; r <= 29; ++r) EXPECT_EQ(Reg(r), 0u) << "register " << r;
  EXPECT_EQ(Reg(30), 3u);
  EXPECT_EQ(Reg(31), 0u);
  for (int r = 32; r <= 45; ++r) EXPECT_EQ(Reg(r), 0u) << "register " << r;
  EXPECT_EQ(Reg(46), 0x4u);
  for (int r = 47; r <= 57; ++r) EXPECT_EQ(Reg(r), 0u) << "register " << r;
  EXPECT_EQ(Reg(58), 3u);
  EXPECT_EQ(Reg(77), 0u);
  // Cleared, reset pulse, run, with one dummy read after each pulse write.
  EXPECT_EQ(Ecritures(59), (std::vector<uint32_t>{0, 0x80000000u, 0, 1}));
  std::vector<std::pair<uint32_t, int>> ecr;
  for (const SimAcqWrite& w : SimAcqWriteLog(dev))
    if (w.reg == 59) ecr.emplace_back(w.value, w.dummyReadsAfter);
  ASSERT_GE(ecr.size(), 3u);
  const std::vector<std::pair<uint32_t, int>> fin(ecr.end() - 3, ecr.end());
  EXPECT_EQ(fin, (std::vector<std::pair<uint32_t, int>>{{0x80000000u, 1}, {0, 1}, {1, 1}}));
  EXPECT_EQ(TriggerHard[0], 1);
  EXPECT_EQ(TriggerHard[1], 0);
  // Board word 8 of group 0: threshold 0 of channel 2 in the high half, threshold 1 not sent.
  const uint32_t seuil = RECUP_CAN(2, 2.5f);
  EXPECT_NE(seuil, 0u);
  EXPECT_EQ(TabXilEnvoyer[0][8], seuil << 16);
}

TEST_F(CommandeTest, TriggerKindsAndAcquisitionKinds) {
  struct Cas {
    const char* nom;
    std::function<void()> regler;
    std::vector<std::pair<int, uint32_t>> registres;
    int hard0;
  };
  const std::vector<Cas> cas = {
      {"level", [] { Config.TrigDepart.Trigger.Front_Niveau = 1; }, {{30, 11}, {46, 4}}, 1},
      {"below", [] { Config.TrigDepart.Trigger.FrontTrigEnt = 1; }, {{30, 3}, {34, 4}, {46, 4}}, 1},
      {"threshold 1", [] { Config.TrigDepart.Trigger.NumeroTrigger = 1; }, {{30, 3}, {46, 0}, {52, 4}}, 1},
      {"logic AND edge",
       [] {
         Config.TrigDepart.Trigger.VoieOuLogique = 1;
         Config.TrigDepart.Trigger.TriggerLogique = {0x0005, 0x000F};
       },
       {{30, 5}, {32, 0x000F0005}, {46, 0}}, 1},
      {"logic OR edge",
       [] {
         Config.TrigDepart.Trigger.VoieOuLogique = 1;
         Config.TrigDepart.Trigger.TrigLogiqueORAND = 1;
       },
       {{30, 7}}, 1},
      {"logic AND level",
       [] {
         Config.TrigDepart.Trigger.VoieOuLogique = 1;
         Config.TrigDepart.Trigger.Front_Niveau = 1;
       },
       {{30, 13}}, 1},
      {"logic OR level",
       [] {
         Config.TrigDepart.Trigger.VoieOuLogique = 1;
         Config.TrigDepart.Trigger.TrigLogiqueORAND = 1;
         Config.TrigDepart.Trigger.Front_Niveau = 1;
       },
       {{30, 15}}, 1},
      {"complex OR",
       [] {
         tTrigger_7381_1& t = Config.TrigDepart.Trigger;
         t.VoieTriggerSimple = 1;
         t.PlusOuEt = 0;
         AJOUT_ONOFF(&t.TrigComplexe[0], 1);
         AJOUT_ONOFF(&t.TrigComplexe[1], 4);
         AJOUT_ONOFF(&t.FrontTrigComplexe[1], 4);
       },
       {{30, 3}, {46, 0x2}, {52, 0x10}, {40, 0x10}}, 1},
      {"complex AND level", [] {
         tTrigger_7381_1& t = Config.TrigDepart.Trigger;
         t.VoieTriggerSimple = 1;
         t.PlusOuEt = 1;
         t.Front_Niveau = 1;
         AJOUT_ONOFF(&t.TrigComplexe[0], 1);
       },
       {{30, 9}, {46, 0x2}}, 1},
      {"complex with a filtered channel",
       [] {
         tTrigger_7381_1& t = Config.TrigDepart.Trigger;
         t.VoieTriggerSimple = 1;
         AJOUT_ONOFF(&t.TrigComplexe[0], 1);
         AJOUT_ONOFF(&t.TrigComplexe[0], 3);
         Config.TabFiltre[3] = 4;
       },
       {{30, 3}, {46, 0}, {27, 0x8}}, 0},
      {"slope", [] {
         Config.TrigDepart.Trigger.VoieTriggerSimple = 1;
         Config.TrigDepart.Trigger.PlusOuEt = 2;
       },
       {{30, 3}, {46, 0}}, 0},
      {"inhibited", [] { Config.InhibTrigger = 1; }, {{30, 2}, {46, 4}}, 1},
      {"manual start", [] { Config.TrigDepart.Type = 0; }, {{30, 0}, {46, 0}, {20, 0}, {21, 124992}}, 0},
      {"double trigger",
       [] {
         Config.TrigArret.Type = 1;
         Config.TrigArret.Trigger.VoieTrigger = 5;
       },
       {{58, 12}, {20, 0}, {21, 0}, {30, 3}, {31, 2}, {46, 4}, {49, 0x20}}, 1},
      {"double trigger, manual start",
       [] {
         Config.TrigDepart.Type = 0;
         Config.TrigArret.Type = 1;
         Config.TrigArret.Trigger.VoieTrigger = 5;
       },
       {{58, 12}, {30, 2}, {46, 0}, {49, 0x20}}, 0},
      {"paper only", [] { Config.ModeAcqui = 0; },
       {{58, 4}, {20, 0}, {30, 3}, {31, 2}, {46, 0}, {49, 0}, {52, 0}, {55, 0}}, 0},
      {"template", [] { Config.ValidGabarit = 1; }, {{58, 3}, {30, 2}}, 1},
      {"trigger filter",
       [] {
         Config.FiltreTrigger = 1;
         Config.NbFiltreTrigger = 1005;
       },
       {{77, 100u | 0x80000000u}}, 1},
      {"100 us base", [] { Valid_IT_100 = 1; }, {{17, 0x80000003u}}, 1},
      {"1 us", [] { Config.EchantREC = c1usec; }, {{17, 0}, {23, 8927}}, 1},
      {"external clock", [] {
         Config.EchantREC = c20sec;
         Config.HorlogeRECExt = 1;
       },
       {{17, static_cast<uint32_t>((c20sec - 10) | 16)}}, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::memset(&Config, 0, sizeof Config);
    Valid_IT_100 = 0;
    SetBoards({});
    Prepare();
    c.regler();
    Lancer();
    for (const auto& r : c.registres) EXPECT_EQ(Reg(r.first), r.second) << "register " << r.first;
    EXPECT_EQ(TriggerHard[0], c.hard0);
    dev.ClearProtocolErrors();
  }
  // The 100 us bit lives in the register only.
  Valid_IT_100 = 1;
  ECR_COMMANDE(17, 3);
  EXPECT_EQ(CommandeAcqu_Save.Horloge, 3u);
  EXPECT_EQ(Reg(17), 0x80000003u);
  Valid_IT_100 = 0;
}

// A several-channel start with one channel the FPGA cannot use (filtered) stays with the
// software, but the thresholds of the usable channels still reach their boards.
TEST_F(CommandeTest, ComplexStartWithAFilteredChannelStillSendsTheOtherThresholds) {
  Prepare();
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  t.VoieTriggerSimple = 1;
  t.PlusOuEt = 1;
  AJOUT_ONOFF(&t.TrigComplexe[0], 1);
  AJOUT_ONOFF(&t.TrigComplexe[0], 3);
  AJOUT_ONOFF(&t.TrigComplexe[1], 0);
  AJOUT_ONOFF(&t.FrontTrigComplexe[1], 0);
  Config.TabFiltre[3] = 4;
  Config.TrigEnt[1][0] = 2.5f;
  Config.TrigEnt[0][1] = 7.5f;
  Lancer();
  // Left to the software: an armed OR over no channel, both thresholds' masks empty (the FPGA
  // would otherwise fire on channel 0 alone).
  EXPECT_EQ(TriggerHard[0], 0);
  EXPECT_EQ(Reg(30), 3u);
  for (int r : {34, 40, 46, 52}) EXPECT_EQ(Reg(r), 0u) << "register " << r;
  // Board words 7 (channel 1, threshold 0 high) and 6 (channel 0, threshold 1 low).
  EXPECT_EQ(TabXilEnvoyer[0][7], RECUP_CAN(1, 2.5f) << 16);
  EXPECT_EQ(TabXilEnvoyer[0][6], RECUP_CAN(0, 7.5f));
  EXPECT_NE(RECUP_CAN(0, 7.5f), 0u);
  // The filtered channel has no threshold on its board; the software supplies its value.
  EXPECT_EQ(TabXilEnvoyer[0][9], 0u);
  EXPECT_EQ(Reg(27), 0x8u);
}

TEST_F(CommandeTest, FileModeBlock) {
  Prepare();
  Lancer();
  // The to-file opening writes the block itself: no pre-trigger value gives 4 and 1.
  Config.ModeFichier = 1;
  COMMANDE_XIL_ACQUISITION(BlocCourant.OnOffREC);
  EXPECT_EQ(Reg(20), 4u);
  EXPECT_EQ(Reg(21), 1u);
  EXPECT_EQ(Reg(58), 5u);
  EXPECT_EQ(Reg(31), 2u);         // stop manual: no condition
  EXPECT_EQ(TriggerHard[1], 1);   // and the software does not test it
  EXPECT_EQ(ModeRecuperationFichierREC, 1);
  Config.PreTriggerFile = 7;
  Config.TrigArret.Type = 1;
  Config.PosTriggerFile = 3;
  COMMANDE_XIL_ACQUISITION(BlocCourant.OnOffREC);
  EXPECT_EQ(Reg(20), 700u);
  EXPECT_EQ(Reg(21), 300u);
  Config.ModeFichier = 0;
  ModeRecuperationFichierREC = 0;
}

TEST_F(CommandeTest, SuppliedChannelOfAFilteredStart) {
  Prepare();
  Config.TabFiltre[2] = 4;
  Lancer();
  EXPECT_EQ(TriggerHard[0], 0);
  EXPECT_EQ(Reg(30), 3u);
  EXPECT_EQ(Reg(46), 0u);
  EXPECT_EQ(Reg(27) & 0x4u, 0x4u);
  TabLecEntree[2] = 12345;
  __atomic_store_n(&ConfBase.AcquisTrans, cAcqTransAvantDecl, __ATOMIC_RELAXED);
  ENVOIE_VAL_XIL();
  EXPECT_EQ(BusRead32(PCI__VoieCalculees + 8), 12345u);
  TabLecEntree[2] = 777;
  ENVOIE_VAL_XIL();
  EXPECT_EQ(BusRead32(PCI__VoieCalculees + 8), 777u);
  // Stopped: nothing sent.
  __atomic_store_n(&ConfBase.AcquisTrans, cAcquisTransArret, __ATOMIC_RELAXED);
  TabLecEntree[2] = 1;
  ENVOIE_VAL_XIL();
  EXPECT_EQ(BusRead32(PCI__VoieCalculees + 8), 777u);
  TabLecEntree[2] = 0;
}

TEST_F(CommandeTest, RingStaysBelowTheRealTimeArea) {
  // 30 channels at 100 us: 60 x 100,000 x 30 would be 180,000,000 samples.
  Prepare({kSimFast, kSimFast, kSimFast, kSimFast, kSimFast});
  for (int ch = 0; ch < 30; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
  Config.EchantREC = c100usec;
  Lancer();
  EXPECT_EQ(TailleBloc, 60);
  EXPECT_EQ(LongueurAcquisitionXilinx, 127999920);
  EXPECT_EQ(Reg(22), 60u * 0x10001u);
  EXPECT_EQ(Reg(23), 1066665u);
  // Every width keeps the ring in whole blocks below 128,000,000 samples (rows above 63 words
  // are made even).
  for (int n = 1; n <= 98; ++n) {
    if (n > 63 && n % 2 != 0) continue;
    CALCUL_TAILLE_BLOC(16000000, n);
    const int64_t l = CALCUL_LONGUEUR_XILINX(cAcqXilinx, 0, n, TailleBloc);
    EXPECT_LE(l, 128000000) << n;
    EXPECT_EQ(l % (2 * TailleBloc), 0) << n;
    EXPECT_EQ(l % n, 0) << n;
  }
}

TEST_F(CommandeTest, RecordedMaskStopsBelowTheFunctionChannels) {
  // 72 inputs: function channel 72 in the set is not a recorded FPGA channel.
  Prepare({kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve, kSimTwelve});
  ASSERT_EQ(Entree_Maximum, 72);
  VIDE_ONOFF(&Config.OnOffPap);
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  AJOUT_ONOFF(&Config.OnOffPap, 71);
  Config.OnOffPap.A[2] |= 1u << 8;   // channel 72
  Config.OnOffPap.ValiditeFonction = 1;
  Config.TrigDepart.Trigger.VoieTrigger = 0;
  Lancer();
  EXPECT_EQ(Nb_Voie_Enreg, 2);
  EXPECT_EQ(Reg(24), 1u);
  EXPECT_EQ(Reg(25), 0u);
  EXPECT_EQ(Reg(26), 1u << 7);
}

}  // namespace

// A counter or PWM channel's threshold, set by its caliber computation, reaches its board's
// threshold register as both thresholds of the channel.
TEST_F(CommandeTest, CounterAndPwmThresholdsReachTheirBoard) {
  Prepare();
  for (const char type : {cCompteur, cPWM}) {
    std::memset(ValeurTrigger_Envoyer, 0, sizeof ValeurTrigger_Envoyer);
    std::memset(TabXilEnvoyer, 0, sizeof TabXilEnvoyer);
    Config.TypeEntree[1] = type;
    Config.TrigCompteur[1] = 25;   // 2.5 units
    CALCUL_COEF(1);
    const uint32_t code = ValeurSeuilCompteur[1];
    EXPECT_NE(code, 0u) << static_cast<int>(type);
    EXPECT_EQ(ValeurTrigger_Envoyer[1], (code << 16) | code) << static_cast<int>(type);
    EXPECT_EQ(TabXilEnvoyer[0][7], (code << 16) | code) << static_cast<int>(type);
  }
}
