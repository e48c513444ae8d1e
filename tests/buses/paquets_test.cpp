// CAN/LIN FPGA packets as the simulated device took them: the configuration packet's words for
// a full set-up, output frames and filters, thresholds, reset, the busy refusal, the pauses of
// the full set and the request/fetch handshake.
#include <gtest/gtest.h>

#include <cstring>

#include "canlin_fixture.h"
#include "display/reticule.h"
#include "platform/clock.h"

namespace {

using PaquetsCanLin = CanLinTest;

uint8_t Octet(const SimCanPacket& p, int i) { return reinterpret_cast<const uint8_t*>(p.words)[i]; }

uint32_t Bits(const SimCanPacket& p, int byte0, int bit, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i)
    v |= static_cast<uint32_t>((Octet(p, byte0 + (bit + i) / 8) >> ((bit + i) % 8)) & 1) << i;
  return v;
}

void Configuration() {
  tConfig_7395_CANLIN& c = ConfigCANLIN;
  c.ValiditeVoie1Can = c.ValiditeVoie2Can = 1;
  c.ValiditeVoie1CanFD = 1;
  c.ValiditeBRSVoie1 = 1;
  c.VitesseCanVoie1 = 500000;
  c.VitesseCanFDVoie1 = 2000000;
  c.SAMPLINGPTCAN1 = 0.8;
  c.VitesseCanVoie2 = 250000;
  c.SAMPLINGPTCAN2 = 0.8;
  c.ValiditeParammanuelCAN1 = 1;
  c.TDCOCAN1 = -5;
  c.TDCVCAN1 = 12;
  c.AlimCAN1 = 1;
  c.TensionCAN1 = 12;
  c.Term120Voie1Can = 1;
  c.ValiditeVoie1Lin = c.ValiditeVoie2Lin = 1;
  c.VitesseLinVoie1 = 1000;
  c.VitesseLinVoie2 = 20000;
  for (int id = 0; id < 64; ++id) c.paramlinentree.datalengthvoie1[id] = 8;
  c.paramlinentree.datalengthvoie1[5] = 8;
  c.paramlinentree.typeCRCvoie1[5] = enhanced;
  c.paramlinentree.datalengthvoie1[6] = 3;
  c.VisuVoieCan.ID_Can[0] = 2047;
  c.VisuVoieCan.ID_Can[1] = 2048;
  c.VisuVoieCan.CANVoie1_2[1] = canvoie2;
  c.VisuVoieCan.ID_Can[2] = 0x1A0;
  c.VisuVoieCan.Datalength[2] = 12;
  c.VisuVoieCan.StartBit[2] = 12;
  c.VisuVoieCan.endianness1[2] = bigendian;
  c.VisuVoieCan.Datalength[3] = 1;
  c.VisuVoieCan.StartBit[3] = 7;
  c.VisuVoieCan.CANVoie1_2[3] = linvoie2;
}

TEST_F(PaquetsCanLin, ConfigurationPacketWords) {
  Configuration();
  Demarrer();
  const std::vector<SimCanPacket> p = Paquets(0x11111111);
  ASSERT_EQ(p.size(), 1u);
  const SimCanPacket& k = p[0];
  // Bus 1: nominal 500k 0/62/15/15, data 2M 0/14/3/3, manual TDC 12 / -5, FD, BRS, ISO CRC,
  // termination, 12 V supply, enabled.
  EXPECT_EQ(k.words[1], 15u | 15u << 8 | 62u << 16 | 0u << 24);
  EXPECT_EQ(k.words[2], 3u | 3u << 8 | 14u << 16);
  EXPECT_EQ(Octet(k, 12), 12);
  EXPECT_EQ(Octet(k, 13), 0x7B);
  EXPECT_EQ(Octet(k, 16), 0x01 | 0x02 | 0x04 | 0x80);
  EXPECT_EQ(Octet(k, 17), 0x01 | 2 << 1 | 0x08);
  // Bus 2: 250k 1/62/15/15, no BRS: data time fields 0, automatic TDCO 0 at 250k.
  EXPECT_EQ(k.words[5], 15u | 15u << 8 | 62u << 16 | 1u << 24);
  EXPECT_EQ(k.words[6], 0u);
  EXPECT_EQ(Octet(k, 20 + 9), 0);
  EXPECT_EQ(Octet(k, 20 + 12), 0x04);
  EXPECT_EQ(Octet(k, 20 + 13), 0x08);
  // Decoded channels.
  EXPECT_EQ(k.words[9], 2047u);
  EXPECT_EQ(Octet(k, 36 + 7) & 1, 0);
  EXPECT_EQ(k.words[11], 2048u);
  EXPECT_EQ(Octet(k, 44 + 7), 1 | 1 << 2);
  EXPECT_EQ(Octet(k, 52 + 4), 4);                  // start bit 12 sent as 4
  EXPECT_EQ(Octet(k, 52 + 6), 12 | 1 << 6);        // length 12, big-endian
  EXPECT_EQ(Octet(k, 60 + 4), 7);                  // boolean keeps its start bit
  EXPECT_EQ(Octet(k, 60 + 6), 1);
  EXPECT_EQ(Octet(k, 60 + 7), 2 | 3 << 2);         // boolean, LIN 2
  // LIN: dividers 2500 and 125, identifiers 5 (8, enhanced: 8) and 6 (3): word 0 of LIN 1.
  EXPECT_EQ(Bits(k, 180, 0, 12), 2500u);
  EXPECT_EQ(Bits(k, 216, 0, 12), 125u);
  EXPECT_EQ((Bits(k, 180, 12, 32) >> 4) & 0xFF, 0x83u);
  EXPECT_EQ(Bits(k, 180, 268, 1), 1u);
  EXPECT_EQ(Bits(k, 216, 268, 1), 1u);
  // The sampling point kept is the data phase's.
  EXPECT_NEAR(ConfigCANLIN.SAMPLINGPTCAN1, 0.8, 1e-9);
  EXPECT_EQ(ConfigCANLIN.VitesseCanFDVoie1, 2000000);
}

TEST_F(PaquetsCanLin, AutomaticDelayCompensation) {
  struct Cas {
    int32_t donnees;
    int tdco;
  } cas[] = {{1000000, 0}, {2000000, 15}, {3000000, 10}, {4000000, 7}, {5000000, 6}, {8000000, 3}};
  Demarrer();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.donnees);
    ConfigCANLIN.VitesseCanVoie1 = 1000000;
    ConfigCANLIN.VitesseCanFDVoie1 = c.donnees;
    dev.CanLinClearPackets();
    AdvanceManualClock(10000);
    coherCANLIN();
    const std::vector<SimCanPacket> p = Paquets(0x11111111);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Octet(p[0], 13), c.tdco);
  }
}

TEST_F(PaquetsCanLin, OutputFramesAndFilters) {
  tConfig_7395_CANLIN& c = ConfigCANLIN;
  canvoiesortie& a = c.voiecansortie[0];
  a.longtrame = 64;
  for (int i = 0; i < 64; ++i) a.trame[i] = static_cast<uint8_t>(i + 1);
  a.active = marche;
  a.FD = CANFDBRS;
  a.voican = Voiecan1can2;
  a.ID_CAN = 0x18FF50E5;
  a.periode = 1500;
  a.typeframe = donnee;
  canvoiesortie& b = c.voiecansortie[1];
  b.longtrame = 12;
  b.typeframe = remote;
  b.ID_CAN = 0x123;
  c.Filtrecan.activationfiltre[1][2] = 1;
  c.Filtrecan.filtre[1][2] = 0x100;
  c.Filtrecan.masque[1][2] = 0x700;
  Demarrer();
  const std::vector<SimCanPacket> p1 = Paquets(0x22222222), p2 = Paquets(0x33333333);
  ASSERT_EQ(p1.size(), 1u);
  ASSERT_EQ(p2.size(), 1u);
  const SimCanPacket& k = p1[0];
  EXPECT_EQ(Bits(k, 4, 0, 2), 3u);            // both buses
  EXPECT_EQ(Bits(k, 4, 2, 1), 1u);            // active
  EXPECT_EQ(Bits(k, 4, 3, 1), 0u);
  EXPECT_EQ(Bits(k, 4, 4, 1), 1u);            // BRS
  EXPECT_EQ(Bits(k, 4, 6, 32), 0x18FF50E5u);
  EXPECT_EQ(Bits(k, 4, 38, 1), 1u);           // extended
  EXPECT_EQ(Bits(k, 4, 39, 32), 0x04030201u);
  EXPECT_EQ(Bits(k, 4, 39 + 32 * 15, 32), 0x403F3E3Du);
  EXPECT_EQ(Bits(k, 4, 551, 4), 15u);
  EXPECT_EQ(Bits(k, 4, 555, 1), 1u);
  EXPECT_EQ(Bits(k, 4, 556, 10), 1000u);      // 1500 clamped to 1000
  EXPECT_EQ(Bits(k, 76, 3, 1), 1u);           // RTR
  EXPECT_EQ(Bits(k, 76, 551, 4), 9u);         // 12 bytes
  EXPECT_EQ(Bits(k, 76, 555, 1), 0u);
  // Bus 1: no filter active, all 0. Bus 2: filter 2 active, the others 0xFFFFFFFF.
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(k.words[37 + 2 * f], 0u);
    EXPECT_EQ(k.words[45 + 2 * f], 0u);
  }
  const SimCanPacket& m = p2[0];
  EXPECT_EQ(std::memcmp(m.words + 1, k.words + 1, 144), 0);   // same output frames
  EXPECT_EQ(m.words[37], 0xFFFFFFFFu);
  EXPECT_EQ(m.words[41], 0x100u);
  EXPECT_EQ(m.words[49], 0x700u);
  EXPECT_EQ(m.words[51], 0xFFFFFFFFu);
}

TEST_F(PaquetsCanLin, FullSetPausesAndBusyRefusal) {
  Demarrer();
  const std::vector<SimCanPacket> p = dev.CanLinPackets();
  ASSERT_EQ(p.size(), 4u);
  const uint32_t tags[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[static_cast<size_t>(i)].words[0], tags[i]);
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(p[static_cast<size_t>(i)].timeUs - p[static_cast<size_t>(i) - 1].timeUs, 52000);
  // A builder called while a packet is in flight sends nothing.
  AdvanceManualClock(5000);
  dev.CanLinClearPackets();
  ValTriggerNormer[0][0] = 0x1234;
  ValTriggerNormer[1][0] = 0x5678;
  ValTriggerNormer[17][1] = 0x9ABC;
  updateWaveformTriggerThresholds();
  updateWaveformTriggerThresholds();
  ASSERT_EQ(dev.CanLinPackets().size(), 1u);
  const SimCanPacket s = dev.CanLinPackets()[0];
  EXPECT_EQ(s.words[1], 0x56781234u);
  EXPECT_EQ(s.words[18] >> 16, 0x9ABCu);
  // Reset: twice, 1 ms apart (and past the busy tail of the first).
  AdvanceManualClock(5000);
  dev.CanLinClearPackets();
  resetCANLINWaveforms();
  const std::vector<SimCanPacket> r = Paquets(0x55555555);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].timeUs - r[0].timeUs, 5000);
}

// A packet sent before the mode runs (no 5 ms tick) does not block the next one.
TEST_F(PaquetsCanLin, PacketWithTheModeOffDoesNotBlock) {
  initCAN();
  updateWaveformTriggerThresholds();
  AdvanceManualClock(10000);
  updateWaveformTriggerThresholds();
  EXPECT_EQ(Paquets(0x44444444).size(), 2u);
}

TEST_F(PaquetsCanLin, RequestThresholdsAndMarker) {
  ConfigCANLIN.ValiditeVoie1Can = 1;
  ConfigCANLIN.ValiditeVoie1CanFD = 1;
  Demarrer();
  std::string log;
  for (int i = 0; i < 255; ++i) {
    char l[64];
    snprintf(l, sizeof l, "(1.%06d) can1 %03X#%02X\n", 1000 + i, i, i);
    log += l;
  }
  for (int i = 0; i < 64; ++i) {
    char l[64];
    snprintf(l, sizeof l, "(1.%06d) can1 200##0%02X\n", 2000 + i, i);
    log += l;
  }
  dev.CanLinSetFrames(log);
  auto maintenantMs = [] { return MonoMicros() / 1000; };
  // 255 classic and 64 FD frames waiting, 100 ms after the last fetch: no request.
  AdvanceManualClock(1000000);
  lastTransactionTimestamp.store(maintenantMs() - 100);
  requestCANData();
  EXPECT_EQ(flag.load(), 0);
  EXPECT_EQ(dev.CanLinQueued(false), 255);
  EXPECT_EQ(dev.CanLinQueued(true), 64);
  // One more classic frame: request at once.
  dev.CanLinSetFrames("(2.000000) can1 0FF#FF\n");
  AdvanceManualClock(1000000);
  lastTransactionTimestamp.store(maintenantMs() - 100);
  requestCANData();
  EXPECT_EQ(flag.load(), 1);
  EXPECT_EQ(Lire(0).size(), 256u + 64u);
  // A clock gone backwards: no request.
  dev.CanLinSetFrames("(3.000000) can1 001#01\n");
  AdvanceManualClock(1000000);
  lastTransactionTimestamp.store(maintenantMs() + 5000);
  requestCANData();
  EXPECT_EQ(flag.load(), 0);
  // A wrong marker drops the batch; the next one is read.
  lastTransactionTimestamp.store(0);
  dev.CanLinWrongMarkerOnce();
  EXPECT_TRUE(Lire(1000).empty());
  EXPECT_EQ(flag.load(), 0);
  dev.CanLinSetFrames("(4.000000) can1 002#02\n");
  const std::vector<TRAMECAN> t = Lire(1000000);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].ID_Can, 2u);
}

}  // namespace
