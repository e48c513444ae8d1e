// FPGA test fixture (see fpga_fixture.h).
#include "acquisition/echelle_calcul.h"
#include "fpga_fixture.h"

#include <cstdlib>
#include <cstring>

#include "acquisition/board_tables.h"
#include "acquisition/lecdma.h"
#include "acquisition/mapping.h"
#include "acquisition/reglage_entree.h"
#include "acquisition/temps_reel.h"
#include "acquisition/vareepr.h"
#include "buses/services.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconf.h"
#include "platform/bus.h"
#include "platform/clock.h"
#include "platform/fpga_dma.h"
#include "platform/fpga_map.h"
#include "support/boards.h"
#include "support/canned.h"

void FpgaTest::SetUp() {
  TempRootTest::SetUp();
  InstallManualClock(0, 1718452800LL * 1000000);
  setenv("VKR_FPGA", "sim", 1);
  InstallSimDevice(&dev);
  EmuleXilinx = Valid_IT_100 = CANLIN = cansimu = Vkr572 = Appareil_VKR571 = 0;
  ImprimanteExterne = Enregistreur = EmulPapier = Debug_VKR7395 = TypeMicro = 0;
  std::memset(&Config, 0, sizeof Config);
  Config.NombreFonctionsActives = 1;
  SetBoards({});
  std::memset(ErreurEeprom, 0, sizeof ErreurEeprom);
  std::memset(TabXilEnvoyer, 0, sizeof TabXilEnvoyer);
  std::memset(ValeurPT200, 0, sizeof ValeurPT200);
  PaquetVoieEnCours = 0;
  BufI2C = 0;
  INIT_ATTENUATEUR();
  ErreurLectureDMA = 0;
  VersionXilinxOK = cVersionXilinxOK;
}

void FpgaTest::TearDown() {
  StopSimDmaReader();
  DetachDmaRecord(Struct_part);
  Struct_part = nullptr;
  PresenceDMA = 0;
  InstallSimDevice(nullptr);
  ReleaseSimScene();
  SetRegisterBus(nullptr);
  unsetenv("VKR_FPGA");
  const std::vector<std::string> errors = dev.ProtocolErrors();
  EXPECT_TRUE(errors.empty()) << "protocol errors: " << errors.size() << ", first: "
                              << (errors.empty() ? "" : errors.front());
  TempRootTest::TearDown();
}

void FpgaTest::Boards(std::initializer_list<int> kinds, double spread) {
  specs.assign(6, SimEepromSpec());
  int slot = 0;
  for (int kind : kinds) {
    if (slot >= 6) break;
    if (kind != 0) {
      SimEepromSpec& s = specs[slot];
      s.kind = kind;
      s.serial = static_cast<uint16_t>(500 + slot);
      for (int ch = 0; ch < SimEepromChannels(kind); ++ch)
        s.coefs.push_back(SimNominalCoef(ch + 11 * slot, spread));
      dev.FitBoard(slot, kind, SimBuildEeprom(s));
    }
    ++slot;
  }
}

void FpgaTest::Bitstreams(size_t size) {
  const char* names[4] = {"mesure.bit", "mesuremux.bit", "mesurejauge.bit", "tete.bit"};
  for (int i = 0; i < 4; ++i) {
    std::string d(20, '\x11');
    const char field[] = "\x00\x63\x00\x0B" "2024/05/17\0" "\x64\x00\x09" "13:45:10";
    d.append(field, sizeof field);
    while (d.size() < size) d.push_back(static_cast<char>('A' + (d.size() * (i + 3)) % 26));
    WriteHostFile(host((std::string("/root/vkr7395/zudazi/") + names[i]).c_str()), d);
  }
}

void FpgaTest::CannedLspci() {
  WriteCanned("lspci",
              "--- -n\n"
              "01:00.0 1180: 1597:0001 (rev 01)\n"
              "--- -vv -d 1597:0001\n"
              "01:00.0 1180: Device 1597:0001 (rev 01)\n"
              "\tControl: I/O+ Mem+ BusMaster-\n"
              "\tRegion 0: Memory at fe000000 (32-bit, non-prefetchable) [size=1M]\n"
              "\tRegion 1: I/O ports at e000 [size=256]\n");
}

void FpgaTest::Start(int readerMode) {
  Bitstreams();
  CannedLspci();
  StartSimDmaReader(&dev, static_cast<SimDmaMode>(readerMode));
  XILINX();
}

void FpgaTest::TakeProtocolError(const std::string& part) {
  const std::vector<std::string> errors = dev.ProtocolErrors();
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "none" : errors.front());
  EXPECT_NE(errors.front().find(part), std::string::npos) << errors.front();
  dev.ClearProtocolErrors();
}

void VoieTension(int ch, float range, float zero, int position) {
  Config.TypeEntree[ch] = cTension;
  Config.Dc_Rms_DI[ch] = 0;
  Config.TypeFonction[ch] = cSansFonction;
  Config.RangVoie[ch] = range;
  Config.ZerPosVoie[ch] = zero;
  Config.PositionEcran[ch] = static_cast<int8_t>(position);
  Config.TabFiltre[ch] = 0;
  Config.FiltrePasseBAS[ch] = 1000;
  Config.Shunt_New[ch] = 1;
  Config.CoeffFoncA[ch] = 1;
}
