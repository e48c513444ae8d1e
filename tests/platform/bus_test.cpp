// Register bus over the emulation block and over an installed backing.
#include <gtest/gtest.h>

#include <map>

#include "platform/bus.h"
#include "platform/fpga_regs.h"

class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegisterBus(nullptr);
    ResetEmulationBus();
  }
};

TEST_F(BusTest, EmulationBlockKeepsWhatWasWritten) {
  EXPECT_EQ(CurrentRegisterBus(), EmulationBus());
  BusWrite32(0x42008, 55);
  EXPECT_EQ(BusRead32(0x42008), 55u);
  EXPECT_EQ(BusRead32(0x42004), 0u);
  EXPECT_EQ(BusRead32(0), 0u);
  BusWrite32(0xFFFFC, 0xDEADBEEF);   // last word of the 1 MB
  EXPECT_EQ(BusRead32(0xFFFFC), 0xDEADBEEFu);
  // The backlight by name: write word 2 of the register block.
  BusWrite32(RegisterOffset(PCI_BAR0_DEFAULT, REG_W_backlight), 30);
  EXPECT_EQ(BusRead32(0x42008), 30u);
  EXPECT_EQ(BusErrorCount(), 0);
  ResetEmulationBus();
  EXPECT_EQ(BusRead32(0x42008), 0u);
}

TEST_F(BusTest, OutOfRangeAndUnalignedAccessesAreCountedAndDoNothing) {
  BusWrite32(0x42000, 7);
  const uint32_t bad[] = {0x100000, 0x42002, 0xFFFFFFFF, 0x42001};
  long errors = 0;
  for (uint32_t off : bad) {
    EXPECT_EQ(BusRead32(off), 0u) << std::hex << off;
    EXPECT_EQ(BusErrorCount(), ++errors);
    BusWrite32(off, 0x12345678);
    EXPECT_EQ(BusErrorCount(), ++errors);
  }
  // No stray write landed anywhere near.
  EXPECT_EQ(BusRead32(0x42000), 7u);
  EXPECT_EQ(BusRead32(0x42004), 0u);
  EXPECT_EQ(BusRead32(0), 0u);
  EXPECT_EQ(BusRead32(0xFFFFC), 0u);
}

struct RecordingBus : RegisterBus {
  std::map<uint32_t, uint32_t> words;
  int reads = 0;
  uint32_t Read32(uint32_t offset) override {
    ++reads;
    return words[offset] + 1;
  }
  void Write32(uint32_t offset, uint32_t value) override { words[offset] = value; }
};

TEST_F(BusTest, InstalledBackingTakesEveryAccess) {
  RecordingBus rec;
  SetRegisterBus(&rec);
  EXPECT_EQ(CurrentRegisterBus(), &rec);
  BusWrite32(HEAD_STATUS, 9);
  EXPECT_EQ(BusRead32(HEAD_STATUS), 10u);
  EXPECT_EQ(BusRead32(0x100000), 0u);   // checked before it reaches the backing
  EXPECT_EQ(rec.reads, 1);
  EXPECT_EQ(EmulationBus()->Read32(HEAD_STATUS), 0u);
  SetRegisterBus(nullptr);
  EXPECT_EQ(CurrentRegisterBus(), EmulationBus());
}
