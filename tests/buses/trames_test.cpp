// Frames from a frame log through the simulated device: every field of classic, remote,
// 29-bit, FD and LIN frames; the merge by timestamp and its wraps; the simulation frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canlin_fixture.h"
#include "acquisition/mapping.h"
#include "core/option_vars.h"
#include "platform/clock.h"

namespace {

using TramesCanLin = CanLinTest;

std::string Hex(const TRAMECAN& t) {
  std::string s;
  char b[3];
  for (uint32_t i = 0; i < t.longdata && i < 64; ++i) {
    snprintf(b, sizeof b, "%02X", t.datacan[i]);
    s += b;
  }
  return s;
}

TEST_F(TramesCanLin, EveryFieldAsTheLogSays) {
  ConfigCANLIN.ValiditeVoie1Can = ConfigCANLIN.ValiditeVoie2Can = 1;
  ConfigCANLIN.ValiditeVoie1CanFD = 1;
  ConfigCANLIN.ValiditeVoie1Lin = ConfigCANLIN.ValiditeVoie2Lin = 1;
  Demarrer();
  std::string fd64;
  for (int i = 0; i < 64; ++i) fd64 += "0123456789ABCDEF"[i % 16], fd64 += "FEDCBA9876543210"[i % 16];
  dev.CanLinSetFrames(
      "# fixture\n"
      "(1.000250) can1 1A0#01020A\n"
      "\n"
      "(1.000500) can2 18FF50E5#R\n"
      "(1.000600) can2 18FF50E5#1122334455667788\n"
      "(1.000700) can1 7FF#\n"
      "(1.001250) can1 321##1" + fd64 + "\n"
      "(1.001300) can2 322##0A1A2A3A4A5A6A7A8A9AAABAC\n"
      "(1.002000) lin2 3C#0102030405060708\n"
      "(1.002100) lin1 05#AABBCC E\n"
      "(1.002200) lin1 3F#01\n");
  const std::vector<TRAMECAN> t = Lire(2000000);
  struct Attendu {
    Voieentree bus;
    uint32_t id, temps;
    std::string donnees;
    int error;
    char fd;
  } a[] = {
      {canvoie1, 0x1A0, 1000250, "01020A", 0, 0},
      {canvoie2, 0x18FF50E5, 1000500, "", 0, 0},
      {canvoie2, 0x18FF50E5, 1000600, "1122334455667788", 0, 0},
      {canvoie1, 0x7FF, 1000700, "", 0, 0},
      {canvoie1, 0x321, 1001250, fd64, 0, 1},
      {canvoie2, 0x322, 1001300, "A1A2A3A4A5A6A7A8A9AAABAC", 0, 1},
      {linvoie2, 0x3C, 1002000, "0102030405060708", 0, 0},
      {linvoie1, 0x05, 1002100, "AABBCC", 1, 0},
      {linvoie1, 0x3F, 1002200, "01", 0, 0},
  };
  ASSERT_EQ(t.size(), sizeof a / sizeof a[0]);
  for (size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].voieentree, a[i].bus);
    EXPECT_EQ(t[i].ID_Can, a[i].id);
    EXPECT_EQ(t[i].horodatage, a[i].temps);
    EXPECT_EQ(Hex(t[i]), a[i].donnees);
    EXPECT_EQ(t[i].error, a[i].error);
    EXPECT_EQ(t[i].modefd, a[i].fd);
    EXPECT_EQ(t[i].typetrame, tramedonnee);
    EXPECT_EQ(t[i].CRC, 0);
  }
  // Disabled buses capture nothing, malformed lines are logged and skipped.
  ConfigCANLIN.ValiditeVoie2Can = 0;
  AdvanceManualClock(10000);
  coherCANLIN();
  dev.CanLinSetFrames("(5.0) can2 100#01\n(5.0) can1 800#01\n(5.1) can1 101#02\nnonsense\n(5.2) lin1 40#01\n");
  const std::vector<std::string> e = dev.ProtocolErrors();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_NE(e[0].find("line 2"), std::string::npos);
  EXPECT_NE(e[1].find("line 4"), std::string::npos);
  EXPECT_NE(e[2].find("line 5"), std::string::npos);
  dev.ClearProtocolErrors();
  const std::vector<TRAMECAN> u = Lire(5000000);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_EQ(u[0].ID_Can, 0x101u);
}

TRAMECAN T(uint32_t temps, uint32_t id) {
  TRAMECAN t;
  std::memset(&t, 0, sizeof t);
  t.horodatage = temps;
  t.ID_Can = id;
  return t;
}

TEST(MergeCanLin, OrderAcrossEqualTimesAndWraps) {
  struct Cas {
    const char* nom;
    std::vector<uint32_t> classiques, fd;
    std::vector<uint32_t> ordre;   // ids: classic 1xx, FD 2xx
  } cas[] = {
      {"equal times: FD first", {10, 20}, {10}, {200, 100, 101}},
      {"plain order", {5, 30}, {10, 20}, {100, 200, 201, 101}},
      {"classic wrap: equal times classic first", {0xFFFFFFF0u, 5}, {5}, {100, 101, 200}},
      {"FD wrap: equal times FD first", {5}, {0xFFFFFFF0u, 5}, {200, 201, 100}},
      {"classic wrapped before pre-wrap FD", {0xFFFFFF00u, 3}, {0xFFFFFFF0u}, {100, 200, 101}},
      {"FD wrapped before pre-wrap classic", {0xFFFFFFF0u}, {0xFFFFFF00u, 3}, {200, 100, 201}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<TRAMECAN> a, b, out(c.classiques.size() + c.fd.size());
    for (size_t i = 0; i < c.classiques.size(); ++i) a.push_back(T(c.classiques[i], 100 + static_cast<uint32_t>(i)));
    for (size_t i = 0; i < c.fd.size(); ++i) b.push_back(T(c.fd[i], 200 + static_cast<uint32_t>(i)));
    trieordretrame(out.data(), a.data(), b.data(), static_cast<int>(a.size()), static_cast<int>(b.size()));
    std::vector<uint32_t> ids;
    for (const TRAMECAN& t : out) ids.push_back(t.ID_Can);
    EXPECT_EQ(ids, c.ordre);
  }
}

TEST_F(TramesCanLin, UnmergedBatchAndRecordDecoding) {
  ConfigCANLIN.ValiditeVoie1Can = 1;
  ConfigCANLIN.ValiditeVoie1CanFD = 1;
  Demarrer();
  miseenordretrame = 0;
  dev.CanLinSetFrames("(1.0) can1 200##0AA\n(1.1) can1 100#BB\n");
  const std::vector<TRAMECAN> t = Lire(2000000);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].ID_Can, 0x100u);
  EXPECT_EQ(t[1].ID_Can, 0x200u);
  // A classic record's DLC of 15 gives its 8 bytes, a LIN length field of 0 gives 8.
  int32_t w[13] = {0, 0x44332211, 0x08070605, 77, 15, 0x123, 1 << 28, 0, 0, 0, 0, 0, 0};
  TRAMECAN c[2], f[1];
  DECODE_TRAMES_CANLIN(w, 2, 0, c, f);
  EXPECT_EQ(c[0].longdata, 8u);
  EXPECT_EQ(c[0].datacan[0], 5);
  EXPECT_EQ(c[0].datacan[7], 0x44);
  EXPECT_EQ(c[1].longdata, 8u);
  EXPECT_EQ(c[1].voieentree, linvoie1);
}

TEST_F(TramesCanLin, SimulationFrames) {
  cansimu = 1;
  CANINIT.store(1);
  for (int i = 0; i < 18; ++i) {
    tabcomptsimucan[i].periode = 10 + 4 * i;
    tabcomptsimucan[i].compte = 0;
    tabcomptsimucan[i].attente = 0;
    tabcomptsimucan[i].phasetrame = 0;
  }
  COMPTE_SIMU_CAN();   // every countdown runs out once
  COMPTE_SIMU_CAN();
  LECT_DONNEE_CANLIN();
  ASSERT_EQ(T_FENETRE_CANTABTRAMENELEMENT(), 18);
  std::vector<TRAMECAN> t(18);
  T_FENETRE_CANTABTRAMELECT(1, 18, t.data());
  for (int i = 0; i < 18; ++i) {
    const TRAMECAN& f = t[static_cast<size_t>(17 - i)];
    EXPECT_EQ(f.ID_Can, 16u * (1u << i) + 16u);
    EXPECT_EQ(f.longdata, 2u);
    EXPECT_EQ(f.voieentree, canvoie1);
    EXPECT_EQ(f.datacan[0] | f.datacan[1] << 8, Tabsinsimucan[1]);
  }
}

}  // namespace

namespace {

// Decoded channels: the device keeps the last value of the matching frames (little-endian bit
// string, big-endian 16-bit word, boolean), zero-extended.
TEST_F(TramesCanLin, DecodedChannelsFollowTheirFrames) {
  tConfig_7395_CANLIN& c = ConfigCANLIN;
  c.ValiditeVoie1Can = 1;
  c.ValiditeVoie2Lin = 1;
  voieavisualiser& v = c.VisuVoieCan;
  v.ID_Can[0] = 0x1A0, v.Datalength[0] = 16, v.StartBit[0] = 0;
  v.ID_Can[1] = 0x1A0, v.Datalength[1] = 12, v.StartBit[1] = 12, v.endianness1[1] = bigendian;
  v.ID_Can[2] = 0x1A0, v.Datalength[2] = 1, v.StartBit[2] = 9;
  v.ID_Can[3] = 0x3C, v.Datalength[3] = 8, v.StartBit[3] = 8, v.CANVoie1_2[3] = linvoie2;
  v.ID_Can[4] = 0x1A0, v.Datalength[4] = 16, v.StartBit[4] = 56;   // past a short frame: 0
  Demarrer();
  EXPECT_EQ(dev.CanLinDecodedCode(0), 0);
  dev.CanLinSetFrames("(1.0) can1 1A0#3412\n(1.1) lin2 3C#00FE\n(1.2) can2 1A0#FFFF\n");
  AdvanceManualClock(2000000);
  requestCANData();   // the device's clock follows
  EXPECT_EQ(dev.CanLinDecodedCode(0), 0x1234);
  EXPECT_EQ(dev.CanLinDecodedCode(1), (0x3412 >> 4) & 0xFFF);
  EXPECT_EQ(dev.CanLinDecodedCode(2), 1);   // bit 9 of 34 12: bit 1 of 0x12
  EXPECT_EQ(dev.CanLinDecodedCode(3), 0xFE);
  EXPECT_EQ(dev.CanLinDecodedCode(4), 0);
}

// Queues at 2047 classic and 1023 FD records: overflow bits, later frames dropped, the batch
// after them fine.
TEST_F(TramesCanLin, FullQueuesOverflow) {
  ConfigCANLIN.ValiditeVoie1Can = 1;
  ConfigCANLIN.ValiditeVoie1CanFD = 1;
  Demarrer();
  std::string log;
  char l[48];
  for (int i = 0; i < 2050; ++i) snprintf(l, sizeof l, "(1.%06d) can1 %03X#01\n", i, i % 2048), log += l;
  for (int i = 0; i < 1030; ++i) snprintf(l, sizeof l, "(1.%06d) can1 123##001\n", 3000 + i), log += l;
  dev.CanLinSetFrames(log);
  AdvanceManualClock(2000000);
  const uint32_t dispo = LEC_REG_LEC(OFS_LEC(CANLIN_NombreElementsDisponibles));
  EXPECT_EQ((dispo >> 19) & 0x7FF, 2047u);
  EXPECT_EQ((dispo >> 7) & 0x3FF, 1023u);
  EXPECT_TRUE(dispo & (1u << 30));
  EXPECT_TRUE(dispo & (1u << 17));
  const std::vector<TRAMECAN> t = Lire(0);
  EXPECT_EQ(numberOfCANLINFrames, 2047);
  EXPECT_EQ(numberOfCANFDFrames, 1023);
  EXPECT_EQ(t.size(), 1000u);   // the list keeps the newest 1000
  const uint32_t apres = LEC_REG_LEC(OFS_LEC(CANLIN_NombreElementsDisponibles));
  EXPECT_FALSE(apres & (1u << 30));
  EXPECT_TRUE(apres & (1u << 31));
  dev.CanLinSetFrames("(3.0) can1 055#01\n");
  const std::vector<TRAMECAN> u = Lire(2000000);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_EQ(u[0].ID_Can, 0x55u);
}

}  // namespace
