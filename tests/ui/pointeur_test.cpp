// Mouse pointer set-up: the kernel-log checks go through the command runner's canned answers.
#include <gtest/gtest.h>

#include "ecran_fixture.h"
#include "support/canned.h"

namespace {

using Pointeur = EcranTest;

TEST_F(Pointeur, MouseSeenInTheKernelLogIsRememberedOnce) {
  SourisExiste = 0;
  INIT_CURSEUR();
  EXPECT_EQ(SourisExiste, 0);
  EXPECT_TRUE(JournalHas("skipped", "dmesg  | grep RAMDISK"));
  EXPECT_TRUE(JournalHas("skipped", "dmesg -c | grep Mouse"));

  WriteCanned("dmesg", "--- grep Mouse\ninput: ImExPS/2 Generic Explorer Mouse\n");
  TEST_SOURIS();
  EXPECT_EQ(SourisExiste, 1);
  EXPECT_TRUE(JournalHas("canned", "dmesg -c | grep Mouse"));
  const size_t n = ReadJournal().size();
  TEST_SOURIS();  // already known: the log is not read again
  EXPECT_EQ(ReadJournal().size(), n);
  SourisExiste = 0;
}

}  // namespace
