// FPGA discovery through the command runner, the outcomes of the start-up sequence by design
// version, the bitstream loading as the device sees it, and the build stamps of the bitstreams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "fpga_fixture.h"
#include "platform/bus.h"
#include "platform/fpga_dma.h"
#include "platform/fpga_regs.h"
#include "platform/fpga_map.h"
#include "support/canned.h"
#include "ui/zones.h"

namespace {

using DiscoveryTest = FpgaTest;

std::vector<std::string> Journal() { return ReadJournal(); }

TEST_F(DiscoveryTest, CannedAnswersGiveTheSelectorTheRegionAndTheTwoSetpciCommands) {
  Boards({kSimFast});
  Start();
  EXPECT_STREQ(MessSetPci, "1597:0001 ");
  EXPECT_EQ(XIL_BAR[0], 0xFE000000u);
  EXPECT_EQ(XIL_BAR[1], 0u);
  EXPECT_EQ(PresenceXilinx, 1);
  const std::vector<std::string> want = {
      "canned\t/sbin/lspci -n |grep 1597",
      "canned\t/sbin/lspci -vv -d 1597:0001 ",
      "skipped\tsetpci -d  1597:0001  BASE_ADDRESS_0=FE000000",
      "skipped\tsetpci -d  1597:0001  COMMAND=6",
  };
  EXPECT_EQ(Journal(), want);   // nothing for region 1, no reader restart
  EXPECT_EQ(CurrentRegisterBus(), &dev);
}

TEST_F(DiscoveryTest, GarbageLinesAreIgnored) {
  WriteCanned("lspci",
              "--- -n\n"
              "garbage without a token\n"
              "00:1f.3 0403: 8086:a348 (rev 10)\n"
              "short 1597:00\n"
              "01:00.0 1180: 1597:0001 (rev 01)\n"
              "--- -vv -d 1597:0001\n"
              "\tRegion 9: Memory at 12345670 (32-bit) [size=1M]\n"
              "\tRegion x: Memory at 12345670\n"
              "\tRegion 2: Memory at ffffffff (32-bit)\n"
              "\tRegion 3: Memory\n"
              "Region \n"
              "\tRegion 0: Memory at fe000000 (32-bit, non-prefetchable) [size=1M]\n");
  RECUP_BAR();
  EXPECT_STREQ(MessSetPci, "1597:0001 ");
  EXPECT_EQ(PresenceXilinx, 1);
  EXPECT_EQ(XIL_BAR[0], 0xFE000000u);
  for (int n = 1; n < 6; ++n) EXPECT_EQ(XIL_BAR[n], 0u) << n;   // all ones and short fields: 0
  EXPECT_TRUE(JournalHas("skipped", "setpci -d  1597:0001  BASE_ADDRESS_0=FE000000"));
  EXPECT_TRUE(JournalHas("skipped", "setpci -d  1597:0001  COMMAND=6"));
  EXPECT_EQ(Journal().size(), 4u);
}

TEST_F(DiscoveryTest, NoDeviceLineOrTheEmulationOptionRunsOnTheEmulationBlock) {
  struct Cas {
    const char* quoi;
    const char* canned;
    bool emul;
    const char* selecteur;
    char presence;
  } cas[] = {
      {"no 1597 line", "--- -n\n--- -vv -d 10ee:aaaa\n", false, "10ee:aaaa", 0},
      {"option EMUL", nullptr, true, "1597:0001 ", 0},
  };
  Boards({kSimFast});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    std::remove(host("/var/log/commands.log").c_str());
    snprintf(MessSetPci, sizeof MessSetPci, "10ee:aaaa");
    if (c.canned) WriteCanned("lspci", c.canned);
    else CannedLspci();
    EmuleXilinx = c.emul ? 1 : 0;
    Bitstreams();
    XILINX();
    EXPECT_STREQ(MessSetPci, c.selecteur);
    EXPECT_EQ(PresenceXilinx, c.presence);
    EXPECT_EQ(Emulation, 1);
    EXPECT_EQ(Simul_Voie, 1);
    EXPECT_EQ(CurrentRegisterBus(), EmulationBus());
    EXPECT_EQ(PCI_BAR0, 0u);
    EXPECT_EQ(BAR0, 0u);
    for (const std::string& l : Journal()) EXPECT_EQ(l.find("setpci"), std::string::npos) << l;
    // Emulation: the simulated presence, one fast board.
    EXPECT_EQ(PresenceCarte[0], cCarteRapide);
    EXPECT_EQ(Entree_Maximum, 6);
    EXPECT_EQ(VielleVersionXilinx, 1);   // the block reads version 0
  }
  EXPECT_TRUE(dev.WriteLog().empty());
}

TEST_F(DiscoveryTest, OutcomesByDesignVersion) {
  struct Cas {
    uint32_t version;
    char emulation, simul, vieille, filtre, dma;
    uint32_t base;
  } cas[] = {
      {41, 0, 0, 0, 1, 1, 0x40000},
      {210, 1, 1, 0, 1, 0, 0},
      {24, 0, 1, 1, 0, 1, 0x40000},
      {29, 0, 0, 0, 1, 1, 0x40000},
      {28, 0, 0, 0, 0, 1, 0x40000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.version);
    SimFpga d;   // fresh pins per design
    d.SetDesignVersion(c.version);
    SimEepromSpec spec;
    d.FitBoard(0, kSimFast, SimBuildEeprom(spec));
    InstallSimDevice(&d);
    Bitstreams();
    CannedLspci();
    StartSimDmaReader(&d, SimDmaMode::Normal);
    XILINX();
    EXPECT_EQ(Emulation, c.emulation);
    EXPECT_EQ(Simul_Voie, c.simul);
    EXPECT_EQ(VielleVersionXilinx, c.vieille);
    EXPECT_EQ(ValidFiltreTrigger, c.filtre);
    EXPECT_EQ(PresenceDMA, c.dma);
    EXPECT_EQ(PCI_BAR0, c.base);
    EXPECT_EQ(VersionXilinx, c.version);
    EXPECT_EQ(VersionXilinxOld, c.version);
    // The registers answer at the design's base: the board count reaches NOMBRE_CARTE (design
    // 210 runs in emulation, its boards come from the simulated presence).
    EXPECT_EQ(PresenceCarte[0], cCarteRapide);
    EXPECT_EQ(ErreurEeprom[0], 0);
    EXPECT_EQ(d.WriteRegister(REG_W_NOMBRE_CARTE), 1u);
    // Design 210 loads no bitstream (emulation); the others load the board and the head.
    EXPECT_EQ(ErreurXilinx, 0);
    bool charge = false;
    for (const SimWrite& w : d.WriteLog()) charge = charge || w.count > 1;
    EXPECT_EQ(charge, c.version != 210);
    EXPECT_TRUE(d.ProtocolErrors().empty());
    StopSimDmaReader();
    SetRegisterBus(nullptr);
    InstallSimDevice(&dev);
  }
}

TEST_F(DiscoveryTest, AbsentReaderIsStartedOnceThenGivenUp) {
  Boards({kSimFast});
  Start(static_cast<int>(SimDmaMode::Absent));
  EXPECT_TRUE(JournalHas("skipped", "/root/lecdma &"));
  EXPECT_EQ(PresenceDMA, 0);
  EXPECT_EQ(PresenceDMAExterne, 0);
  EXPECT_EQ(Struct_part, nullptr);
  EXPECT_EQ(Emulation, 0);   // the device itself is used
}

// The device's EcritureXil writes and DataXil runs, in order.
struct XilEvent {
  uint32_t select;
  uint32_t bytes;   // 0 for a selection write
  uint32_t hash;
  bool operator==(const XilEvent& o) const {
    return select == o.select && bytes == o.bytes && hash == o.hash;
  }
};

std::vector<XilEvent> XilEvents(const SimFpga& d) {
  const uint32_t sel = RegisterOffset(d.Base(), REG_W_EcritureXil);
  const uint32_t data = RegisterOffset(d.Base(), REG_W_DataXil);
  std::vector<XilEvent> out;
  for (const SimWrite& w : d.WriteLog()) {
    if (w.offset == sel) out.push_back({w.value, 0, 0});
    if (w.offset == data) out.push_back({w.value, w.count, w.hash});
  }
  return out;
}

XilEvent Suite(uint32_t select, const std::string& file) {
  return {select, static_cast<uint32_t>(file.size()),
          SimHashBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size())};
}

TEST_F(DiscoveryTest, BitstreamsGoToTheirSlotsAfterTheProgrammingPulse) {
  Boards({kSimFast, kSimTwelve, 0, kSimGauge});
  Start();
  auto fichier = [this](const char* n) {
    return ReadHostFile(host((std::string("/root/vkr7395/zudazi/") + n).c_str()));
  };
  std::vector<XilEvent> want;
  for (int i = 0; i < 10; ++i) want.push_back({7, 0, 0});
  for (int i = 0; i < 10; ++i) want.push_back({0, 0, 0});
  want.push_back({7, 0, 0});
  want.push_back({7, 0, 0});
  want.push_back(Suite(7, fichier("mesure.bit")));
  want.push_back({7, 0, 0});
  want.push_back(Suite(7, fichier("mesuremux.bit")));
  want.push_back({15, 0, 0});
  want.push_back(Suite(15, fichier("mesurejauge.bit")));
  want.push_back({7, 0, 0});
  // Then the print-head FPGA.
  want.push_back({23, 0, 0});
  want.push_back(Suite(23, fichier("tete.bit")));
  want.push_back({7, 0, 0});
  EXPECT_EQ(XilEvents(dev), want);
  EXPECT_EQ(ErreurXilinx, 0);
}

TEST_F(DiscoveryTest, LoadResultsAndTheirSum) {
  Boards({kSimFast, 0, kSimGauge});
  Bitstreams();
  CannedLspci();
  StartSimDmaReader(&dev, SimDmaMode::Normal);
  XILINX();
  dev.ClearWriteLog();

  // Board images.
  EXPECT_EQ(TR_XILINX(), 0);
  std::remove(host("/root/vkr7395/zudazi/mesurejauge.bit").c_str());
  dev.ClearWriteLog();
  EXPECT_EQ(TR_XILINX(), 1);
  EXPECT_TRUE(dev.WriteLog().empty());   // missing file: nothing written at all
  Bitstreams();
  dev.SetInitStuck(true);
  dev.ClearWriteLog();
  EXPECT_EQ(TR_XILINX(), 2);
  for (const XilEvent& e : XilEvents(dev)) EXPECT_EQ(e.bytes, 0u);   // no byte after a stuck INIT
  dev.SetInitStuck(false);

  // A bus-interface placeholder gets no image.
  PresenceCarte[1] = cCarteCANLIN;
  dev.ClearWriteLog();
  EXPECT_EQ(TR_XILINX(), 0);
  int runs = 0;
  for (const XilEvent& e : XilEvents(dev)) runs += e.bytes != 0;
  EXPECT_EQ(runs, 2);   // slots 0 and 2 only
  PresenceCarte[1] = cPasDeCarte;

  // Print head.
  struct Tete {
    const char* quoi;
    SimFpga::HeadMode mode;
    bool fichier;
    char emulPapier;
    char attendu;
  } tetes[] = {
      {"loaded", SimFpga::HeadMode::Normal, true, 0, 0},
      {"file missing", SimFpga::HeadMode::Normal, false, 0, 1},
      {"paper emulation", SimFpga::HeadMode::Normal, true, 1, 1},
      {"done already high", SimFpga::HeadMode::DoneAtStart, true, 0, 5},
      {"done stays low", SimFpga::HeadMode::NeverDone, true, 0, 6},
  };
  for (const Tete& t : tetes) {
    SCOPED_TRACE(t.quoi);
    SimFpga tete;   // a fresh DONE pin
    tete.SetHeadMode(t.mode);
    SetRegisterBus(&tete);
    Bitstreams();
    if (!t.fichier) std::remove(host("/root/vkr7395/zudazi/tete.bit").c_str());
    EmulPapier = t.emulPapier;
    EXPECT_EQ(XIL_TETE(), t.attendu);
    EXPECT_TRUE(tete.ProtocolErrors().empty());
    SetRegisterBus(&dev);
  }
  EmulPapier = 0;

  // The start-up adds both results.
  Bitstreams();
  std::remove(host("/root/vkr7395/zudazi/mesurejauge.bit").c_str());
  dev.SetHeadMode(SimFpga::HeadMode::DoneAtStart);
  StopSimDmaReader();
  StartSimDmaReader(&dev, SimDmaMode::Normal);
  XILINX();
  EXPECT_EQ(ErreurXilinx, 1 + 5);
}

TEST_F(DiscoveryTest, BuildStampOfTheBitstreamHeader) {
  const std::string champ("\x00\x63\x00\x0B" "2024/05/17\0" "\x64\x00\x09" "13:45:10\0", 27);
  auto fichier = [&](size_t at, size_t total) {
    std::string d(at, '\x5A');
    d += champ;
    if (d.size() < total) d.append(total - d.size(), '\x33');
    return d.substr(0, total);
  };
  struct Cas {
    const char* quoi;
    bool present;
    std::string contenu;
    const char* attendu;
  } cas[] = {
      {"header at the start", true, fichier(10, 2000), "405/1745"},
      {"missing file", false, "", "WWWWWWW"},
      {"60-byte file", true, fichier(0, 60), ""},
      {"no field", true, std::string(2000, '\x33'), ""},
      {"field at byte 300", true, fichier(300, 2000), "405/1745"},
      {"field at byte 499", true, fichier(499, 2000), "405/1745"},
      {"field at byte 500", true, fichier(500, 2000), ""},
      {"field cut by the end of a short file", true, fichier(88, 100), "405/"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    const std::string chemin = host("/root/vkr7395/zudazi/mesuremux.bit");
    std::remove(chemin.c_str());
    if (c.present) WriteHostFile(chemin, c.contenu);
    char texte[16];
    memset(texte, 'z', sizeof texte);
    RECUP_DATE_FICHIER(texte, 2);
    EXPECT_STREQ(texte, c.attendu);
  }
}

}  // namespace
