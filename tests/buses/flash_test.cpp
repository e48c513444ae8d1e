// CAN/LIN FPGA flash update: erase, a minute of redraws, the data packets from offset 105 with
// the last padded with 0xFF, end; refused files send nothing.
#include <gtest/gtest.h>

#include <string>

#include "canlin_fixture.h"
#include "core/option_vars.h"
#include "platform/clock.h"

namespace {

constexpr char kBitstream[] = "/root/vkr7395/zudazi/CANLINBoardZ37FPGA.bit";

using FlashCanLin = CanLinTest;

TEST_F(FlashCanLin, ThousandBytesGiveFourPackets) {
  std::string d(1000, 0);
  for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<char>(i * 7 + 3);
  ASSERT_TRUE(WriteHostFile(host(kBitstream), d));
  initCAN();
  ClearManualSleeps();
  updateFPGAFlashSPI();
  const std::vector<SimCanPacket> p = dev.CanLinPackets();
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0].words[0], 0x99999999u);
  EXPECT_EQ(p[5].words[0], 0x88888888u);
  const std::vector<uint8_t> image = dev.CanLinFlashImage();
  ASSERT_EQ(image.size(), 4u * 256);
  for (size_t i = 0; i < image.size(); ++i) {
    const size_t o = 105 + i;
    ASSERT_EQ(image[i], o < d.size() ? static_cast<uint8_t>(d[o]) : 0xFF) << i;
  }
  int secondes = 0;
  for (int64_t s : ManualSleeps()) secondes += s == 1000000;
  EXPECT_EQ(secondes, 60);
}

TEST_F(FlashCanLin, RefusedFilesSendNothing) {
  initCAN();
  updateFPGAFlashSPI();   // missing
  EXPECT_TRUE(dev.CanLinPackets().empty());
  ASSERT_TRUE(WriteHostFile(host(kBitstream), std::string(10000000, 'x')));
  updateFPGAFlashSPI();   // too long for the buffer
  EXPECT_TRUE(dev.CanLinPackets().empty());
}

// The mode start updates an outdated board only (version 1..5), then configures it.
TEST_F(FlashCanLin, StartUpdatesOnlyOutdatedBoards) {
  ASSERT_TRUE(WriteHostFile(host(kBitstream), std::string(300, 'b')));
  EmuleXilinx = 1;
  CANLIN = 1;
  for (uint32_t version : {0u, 6u, 5u}) {
    SCOPED_TRACE(version);
    dev.CanLinSetVersion(version);
    dev.CanLinClearPackets();
    AdvanceManualClock(10000);
    CANLIN_INIT();
    const std::vector<SimCanPacket> p = dev.CanLinPackets();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].words[0] == 0x99999999u, version == 5);
    EXPECT_EQ(p.back().words[0], 0x44444444u);
    EXPECT_EQ(CANINIT.load(), 1);
    EXPECT_EQ(ConfigCANLIN.NVoieVisu, 18);
    CANLIN = 0;
    CANLIN_INIT();
    EXPECT_EQ(CANINIT.load(), 0);
    EXPECT_EQ(ConfigCANLIN.fpgacharge, 0);
    CANLIN = 1;
  }
  EmuleXilinx = 0;
}

}  // namespace
