// Frame display lists: appends around the ring, reading by position, filters, pause, the data
// column and the hexadecimal reader; and the lists under two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "buses/canlin.h"

namespace {

// Zeroing the whole struct keeps the unused data bytes at 0. The bus must not be aucune, which
// Ids() takes as the mark of an empty row.
TRAMECAN Trame(uint32_t id, Voieentree bus = canvoie1) {
  TRAMECAN t;
  std::memset(&t, 0, sizeof t);
  t.ID_Can = id;
  t.voieentree = bus;
  t.longdata = 1;
  return t;
}

// The bus alternates with the position in the batch, not with the id, so an odd first id puts odd
// ids on canvoie1; an even one would swap them.
std::vector<TRAMECAN> Lot(uint32_t premier, int n) {
  std::vector<TRAMECAN> v;
  for (int i = 0; i < n; ++i) v.push_back(Trame(premier + static_cast<uint32_t>(i), i % 2 ? canvoie2 : canvoie1));
  return v;
}

// Position 1 is the newest frame. Empty rows come back as 0, so test frames need ids from 1 up.
std::vector<uint32_t> Ids(int debut, int n) {
  std::vector<TRAMECAN> t(static_cast<size_t>(n));
  T_FENETRE_CANTABTRAMELECT(debut, n, t.data());
  std::vector<uint32_t> ids;
  for (const TRAMECAN& f : t) ids.push_back(f.voieentree == aucune ? 0 : f.ID_Can);
  return ids;
}

class ListesCanLin : public ::testing::Test {
 protected:
  // The set-up and the lists are globals, so each test must start by clearing what the previous
  // one left.
  void SetUp() override {
    std::memset(&ConfigCANLIN, 0, sizeof ConfigCANLIN);
    T_FENETRE_CANTABTRAMEINIT();
  }
};

TEST_F(ListesCanLin, AppendsAroundTheRing) {
  struct Cas {
    std::vector<int> lots;
    int n;
    // The ring keeps the last 1000 frames: three batches of 600 give ids 1 to 1800, of which 801
    // to 1800 remain. {1001} overflows within one batch, {999, 2} across two.
    uint32_t plusRecent, plusAncien;
  } cas[] = {
      {{1000}, 1000, 1000, 1},
      {{1001}, 1000, 1001, 2},
      {{999, 2}, 1000, 1001, 2},
      {{5}, 5, 5, 1},
      {{600, 600, 600}, 1000, 1800, 801},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.lots.size());
    T_FENETRE_CANTABTRAMEINIT();
    uint32_t id = 1;
    for (int k : c.lots) {
      const std::vector<TRAMECAN> v = Lot(id, k);
      T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(v.data(), k);
      id += static_cast<uint32_t>(k);
    }
    EXPECT_EQ(T_FENETRE_CANTABTRAMENELEMENT(), c.n);
    EXPECT_EQ(Ids(1, 1)[0], c.plusRecent);
    EXPECT_EQ(Ids(c.n, 1)[0], c.plusAncien);
  }
  // Positions 1-20 of 5 frames: newest first, then 15 empty rows.
  T_FENETRE_CANTABTRAMEINIT();
  const std::vector<TRAMECAN> v = Lot(1, 5);
  T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(v.data(), 5);
  std::vector<uint32_t> attendu = {5, 4, 3, 2, 1};
  attendu.resize(20, 0);
  EXPECT_EQ(Ids(1, 20), attendu);
  // Reading the new-frame flag clears it, so the second call returns 0.
  EXPECT_EQ(T_FENETRE_CANTABTRAMENOUVEAUELEMENT(), 1);
  EXPECT_EQ(T_FENETRE_CANTABTRAMENOUVEAUELEMENT(), 0);
}

TEST_F(ListesCanLin, FilterPauseAndClear) {
  const std::vector<TRAMECAN> v = Lot(1, 10);   // odd ids on CAN 1, even on CAN 2
  T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(v.data(), 10);
  T_FENETRE_CANTABTRAMEFILTRE(filtrevoieentree, 0, canvoie2);
  EXPECT_EQ(Ids(1, 5), (std::vector<uint32_t>{10, 8, 6, 4, 2}));
  const std::vector<TRAMECAN> w = Lot(11, 2);
  T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(w.data(), 2);
  // Of the new batch, 11 is on canvoie1 and is filtered out; 12 goes on top.
  EXPECT_EQ(Ids(1, 2), (std::vector<uint32_t>{12, 10}));
  cantypefiltretabaff type;
  uint32_t id;
  Voieentree bus;
  T_FENETRE_CANTABTRAMEPARAMFILTRE(&type, &id, &bus);
  EXPECT_EQ(type, filtrevoieentree);
  EXPECT_EQ(bus, canvoie2);
  // Paused: later frames do not reach the shown list.
  T_FENETRE_CANTABTRAMEPAUSE(1);
  T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(w.data(), 2);
  // Five frames matched at first, then 12; the 12 sent during the pause would have made 7.
  EXPECT_EQ(T_FENETRE_CANTABTRAMENELEMENT(), 6);
  // A filter change rebuilds the shown list even while paused; here id and bus must both match.
  T_FENETRE_CANTABTRAMEFILTRE(doublefiltre, 4, canvoie2);
  EXPECT_EQ(Ids(1, 2), (std::vector<uint32_t>{4, 0}));
  T_FENETRE_CANTABTRAMEPAUSE(0);
  T_FENETRE_CANTABTRAMEFILTRE(filtreidcan, 11, aucune);
  // 11 appears twice because the batch sent during the pause was stored all the same, hence also
  // 10 + 2 + 2 = 14 below.
  EXPECT_EQ(Ids(1, 3), (std::vector<uint32_t>{11, 11, 0}));
  T_FENETRE_CANTABTRAMEFILTRE(filtreoff, 0, aucune);
  EXPECT_EQ(T_FENETRE_CANTABTRAMENELEMENT(), 14);
  T_FENETRE_CANTABTRAMESUP();
  EXPECT_EQ(T_FENETRE_CANTABTRAMENELEMENT(), 0);
}

TEST_F(ListesCanLin, DataColumnAndHexReader) {
  struct Cas {
    int longueur;
    int full;
    // Each byte takes two characters. Above 20 bytes the short form keeps the first 8 and last 8
    // around "//": 16 + 2 + 16 = 34.
    size_t taille;
  } cas[] = {{64, 0, 34}, {20, 0, 40}, {21, 0, 34}, {3, 0, 6}, {64, 1, 128}, {0, 0, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.longueur);
    TRAMECAN t = Trame(0x100);
    t.longdata = static_cast<uint32_t>(c.longueur);
    for (int i = 0; i < 64; ++i) t.datacan[i] = static_cast<uint8_t>(0xA0 + i);
    char texte[140];
    T_FENETRE_CANAFFTRAMECAN(texte, &t, c.full);
    EXPECT_EQ(std::strlen(texte), c.taille);
    if (c.longueur == 64 && !c.full) {
      EXPECT_STREQ(texte, "a0a1a2a3a4a5a6a7//d8d9dadbdcdddedf");
    }
  }
  // Id 0 with all-zero data gives an empty text, although the length is 8.
  TRAMECAN vide = Trame(0);
  vide.longdata = 8;
  char texte[45];
  T_FENETRE_CANAFFTRAMECAN(texte, &vide, 0);
  EXPECT_STREQ(texte, "");
  EXPECT_EQ(tabchartoint("1A2b"), 0x1A2Bu);
  // Reading stops after eight digits, so "9A" is dropped.
  EXPECT_EQ(tabchartoint("123456789A"), 0x12345678u);
  EXPECT_EQ(tabchartoint("0G1"), 0x001u);
  EXPECT_EQ(tabchartoint(""), 0u);
}

// The 5 ms appends on one thread; filter, pause and reads on another (run under ThreadSanitizer
// with VKR_TSAN).
TEST_F(ListesCanLin, AppendsAgainstTheWindowThread) {
  std::atomic<bool> fin{false};
  std::thread tick([&] {
    const std::vector<TRAMECAN> v = Lot(1, 37);
    for (int i = 0; i < 2000; ++i) T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(v.data(), 37);
    fin = true;
  });
  std::vector<TRAMECAN> rows(20);
  int tours = 0;
  // At least ten rounds run even if the appends finish first, so both filters and both pause
  // states occur.
  while (!fin || tours < 10) {
    T_FENETRE_CANTABTRAMEFILTRE(tours % 2 ? filtreidcan : filtrevoieentree, 7, canvoie2);
    T_FENETRE_CANTABTRAMEPAUSE(tours % 3 == 0);
    T_FENETRE_CANTABTRAMELECT(1, 20, rows.data());
    (void)T_FENETRE_CANTABTRAMENOUVEAUELEMENT();
    // The count varies during the race, so only the capacity is checked. An ASSERT here would
    // return with the thread still joinable and end the program.
    EXPECT_LE(T_FENETRE_CANTABTRAMENELEMENT(), 1000);
    ++tours;
  }
  tick.join();
  // The last round may have left the lists paused and filtered; both are undone before the full
  // count is checked.
  T_FENETRE_CANTABTRAMEPAUSE(0);
  T_FENETRE_CANTABTRAMEFILTRE(filtreoff, 0, aucune);
  EXPECT_EQ(T_FENETRE_CANTABTRAMENELEMENT(), 1000);
}

}  // namespace
