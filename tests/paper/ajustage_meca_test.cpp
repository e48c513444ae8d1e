// Mechanical adjustment of the recorder: the clamped increments of the feed correction and the
// grey level, the service key that offers the grey level, and the save of the device record.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/vareepr.h"
#include "paper/ajustage_meca.h"
#include "paper/services.h"
#include "support/temproot.h"
#include "ui/controles.h"
#include "ui/sound.h"

namespace {

// Drives the mechanical adjustment through its globals: a test puts a value in ConfApp, calls an
// action that takes no argument, then reads the globals or the saved file back. The fixture clears
// the record and the grey-level flag before each test, because these globals outlive a test.
class AjustageMecaTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    ConfApp = tConfApp{};
    PossibleEtalTete = 0;
  }
  void TearDown() override {
    VariableIncDec = 0;
    PossibleEtalTete = 0;
    TempRootTest::TearDown();
  }
};

TEST_F(AjustageMecaTest, IncrementsStayWithinTheirLimits) {
  // Each row gives a start value, a step and the expected result: 299 with step 1 reaches the
  // limit 300, while 300 with step 1 stays there.
  struct Cas {
    void (*action)();
    int depart;
    signed char pas;
    int attendu;
  } cas[] = {
      {CHANGE_MOTEUR, 300, 1, 300},         {CHANGE_MOTEUR, -300, -1, -300},
      {CHANGE_MOTEUR, 299, 1, 300},         {CHANGE_MOTEUR, 0, -1, -1},
      {CHANGE_TETE_THERMIQUE, 25, 1, 25},   {CHANGE_TETE_THERMIQUE, -25, -1, -25},
      {CHANGE_TETE_THERMIQUE, 3, -1, 2},
  };
  for (const Cas& c : cas) {
    // The two actions edit different fields, so the function pointer also selects which one to set
    // and check.
    const bool moteur = c.action == CHANGE_MOTEUR;
    if (moteur) ConfApp.ReglageMoteur = static_cast<int16_t>(c.depart);
    else ConfApp.ReglageTeteThermique = static_cast<int8_t>(c.depart);
    VariableIncDec = c.pas;
    c.action();
    EXPECT_EQ(moteur ? ConfApp.ReglageMoteur : ConfApp.ReglageTeteThermique, c.attendu) << c.depart;
  }
}

TEST_F(AjustageMecaTest, ServiceKeyOffersTheGreyLevelLine) {
  EXPECT_EQ(HAUTEUR_AJUSTAGE_MECANIQUE(), 8);
  // Cleared first, so the 11 read below must come from T_MECA.
  TypeSon = 0;
  T_MECA();
  EXPECT_EQ(PossibleEtalTete, 1);
  EXPECT_EQ(TypeSon.load(), 11);
  EXPECT_EQ(HAUTEUR_AJUSTAGE_MECANIQUE(), 11);
}

TEST_F(AjustageMecaTest, SaveWritesTheDeviceRecordAndARestartReadsIt) {
  std::filesystem::create_directories(root() + "/root/vkr7395/zudazi");
  ConfApp.ReglageMoteur = 120;
  ConfApp.ReglageTeteThermique = -7;
  APPEL_SAUVE_MECANIQUE();
  std::ifstream f(root() + "/root/vkr7395/zudazi/recappnew", std::ios::binary);
  const std::vector<char> octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Must stop the test on a mismatch, since the memcpy below reads sizeof(tConfApp) bytes from
  // this buffer.
  ASSERT_EQ(octets.size(), sizeof(tConfApp));
  tConfApp lu;
  std::memcpy(&lu, octets.data(), sizeof lu);
  EXPECT_EQ(lu.ReglageMoteur, 120);
  EXPECT_EQ(lu.ReglageTeteThermique, -7);

  // A change not saved is lost at the next start.
  ConfApp.ReglageMoteur = -50;
  // Stands for the restart: the file's 120 replaces the unsaved -50.
  RECUP_CONF_APPAREIL();
  EXPECT_EQ(ConfApp.ReglageMoteur, 120);
}

}  // namespace
