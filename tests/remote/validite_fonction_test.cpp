// The remote function-validity command: the record set's validity is written, the four screen
// page sets follow it, the script engines are built (a failing script marked not accepted) or
// released, and the query reads it back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "remote_fixture.h"
#include "acquisition/board_slots.h"
#include "core/varconf.h"
#include "scripting/etat_scripts.h"
#include "scripting/services.h"
#include "settings/services.h"

namespace {

using ValiditeFonctionTest = RemoteTest;

TEST_F(ValiditeFonctionTest, OnAndOffFollowInThePageSetsAndTheEngines) {
  std::memset(Script, 0, sizeof Script);
  std::snprintf(Script[1][0], 200, "%s", "no such statement ;");
  Config.NombreFonctionsActives = 3;
  NbVoieParCarte[7] = 3;
  Executer("FUNC OFF\n");
  EXPECT_EQ(Config.OnOffPap.ValiditeFonction, 0);
  for (const auto& s : Config.OnOffLCD) EXPECT_EQ(s.ValiditeFonction, 0);
  EXPECT_EQ(EtatScript[0], 0);
  EXPECT_EQ(Question("FUNC ?\n"), ":FUNCTION OFF\n");
  Executer("FUNC ON\n");
  EXPECT_EQ(Config.OnOffPap.ValiditeFonction, 1);
  for (const auto& s : Config.OnOffLCD) EXPECT_EQ(s.ValiditeFonction, 1);
  EXPECT_EQ(EtatScript[0], 1);
  EXPECT_EQ(EtatScript[1], 0);
  EXPECT_EQ(EtatScript[2], 1);
  EXPECT_EQ(Question("FUNC ?\n"), ":FUNCTION ON\n");
  for (int i = 0; i < 24; ++i) {
    std::lock_guard<std::mutex> l(verrou);
    quit_moteur_script(static_cast<char>(i));
  }
  SUITE_SCRIPTS();
}

}  // namespace
