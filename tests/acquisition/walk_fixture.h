// Fixture of the software-engine walks: a zeroed set-up, the 200 us base, simulated channels
// without the FPGA, identity scaling, and a private acquisition memory in place of the
// program's for the test's length.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "acquisition/inputs.h"
#include "acquisition/mapping.h"
#include "core/echelle_voie.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "storage/services.h"
#include "support/temproot.h"

class WalkTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    memoire_ = NOUVELLE_MEMOIRE_RAM();
    ASSERT_NE(memoire_, nullptr);
    avant_ = TabMemoireRAM;
    TabMemoireRAM = memoire_;
    Total_Acquisition_IHM = 128000000;
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    cPeriodeIT200 = 200;
    Simul_Voie = 1;
    PresenceXilinx = 0;
    Entree_Maximum = 18;
    for (int ch = 0; ch < 96; ++ch) {
      MinVoie[ch] = 0.0f;
      MaxVoie[ch] = 65536.0f;
      CoefGainDirect[ch] = 1.0f;
      DecalCANDirect[ch] = 0.0f;
    }
  }
  void TearDown() override {
    ConfBase.AcquisTrans = cAcquisTransArret;
    SuiteAcquisition.store(0);
    TabMemoireRAM = avant_;
    RENDRE_MEMOIRE_RAM(memoire_);
    std::memset(&Config, 0, sizeof Config);
    TempRootTest::TearDown();
  }

  uint16_t* memoire_ = nullptr;
  uint16_t* avant_ = nullptr;
};
