// CAN/LIN test fixture (see canlin_fixture.h).
#include "canlin_fixture.h"

#include <cstring>

#include "core/option_vars.h"
#include "platform/clock.h"

// Puts the CAN/LIN globals in an idle state around each test and runs the mode on a clock moved by
// hand. Demarrer configures the device and only then marks the mode running; after it, each Lire
// advances time, requests data and fetches it. Paquets filters what the device received by its
// first word.
void CanLinTest::SetUp() {
  FpgaTest::SetUp();
  std::memset(&ConfigCANLIN, 0, sizeof ConfigCANLIN);
  CANINIT.store(0);
  flag.store(0);
  configProcessIsBusy.store(false);
  miseenordretrame = 1;
  blocagecanlin = 0;
  T_FENETRE_CANTABTRAMEINIT();
  CAN_BUF_SAVETRAME_RAZ();
  Boards({kSimFast, kSimFast});
  Start(0);
  dev.SetFollowClock(true);
}

void CanLinTest::TearDown() {
  CANINIT.store(0);
  CANLIN = 0;
  cansimu = 0;
  FpgaTest::TearDown();
}

void CanLinTest::Demarrer() {
  AdvanceManualClock(10000);   // past the busy tail of any earlier packet
  initCAN();
  coherCANLIN();
  CANINIT.store(1);
}

std::vector<TRAMECAN> CanLinTest::Lire(int64_t us) {
  AdvanceManualClock(us);
  // Emptied first, so the count taken below covers only the frames of this fetch.
  T_FENETRE_CANTABTRAMESUP();
  requestCANData();
  LECT_DONNEE_CANLIN();
  std::vector<TRAMECAN> out(static_cast<size_t>(T_FENETRE_CANTABTRAMENELEMENT()));
  // Position 1 is the newest: read them back oldest first.
  std::vector<TRAMECAN> rows(out.size());
  if (!rows.empty()) T_FENETRE_CANTABTRAMELECT(1, static_cast<int>(rows.size()), rows.data());
  for (size_t i = 0; i < rows.size(); ++i) out[i] = rows[rows.size() - 1 - i];
  return out;
}

std::vector<SimCanPacket> CanLinTest::Paquets(uint32_t tag) const {
  std::vector<SimCanPacket> out;
  for (const SimCanPacket& p : dev.CanLinPackets())
    if (p.words[0] == tag) out.push_back(p);
  return out;
}
