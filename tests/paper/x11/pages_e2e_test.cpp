// Pages printed across the paper by the running recorder with paper emulation ("DWE") on the
// simulated device: the text (logger) mode's value blocks and a monochrome BMP picture. The head's
// dump is checked against the project's paper font and the picture's rows, and the strip right of
// the screen against the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bande_papier.h"
#include "support/assets.h"

namespace {

// The project's generated paper font: 16 columns of 32 bits for each character from 32 on (the
// table of the Latin-1 languages).
class Police {
 public:
  bool Lire() {
    std::ifstream f(AssetsDir() + "/root/vkr7395/zudazi/police.bin", std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    colonnes_.assign(octets.size() / 4, 0);
    std::memcpy(colonnes_.data(), octets.data(), colonnes_.size() * 4);
    return colonnes_.size() >= 224 * 16;
  }
  // Text-mode cell of glyph row r: bit k is column k at bit 31 - r.
  uint16_t CelluleTexte(int c, int r) const {
    uint16_t m = 0;
    for (int k = 0; k < 16; ++k)
      if ((colonnes_[static_cast<size_t>(c - 32) * 16 + k] >> (31 - r)) & 1u) m = static_cast<uint16_t>(m | (1u << k));
    return m;
  }

 private:
  std::vector<uint32_t> colonnes_;
};

// Cell i of dump line x: dots 16 i .. 16 i + 15, bit k = dot 16 i + k.
uint16_t Cellule(const Vidage& v, size_t x, int i) {
  uint16_t m = 0;
  for (int k = 0; k < 16; ++k)
    if (v.Point(x, 16 * i + k)) m = static_cast<uint16_t>(m | (1u << k));
  return m;
}

bool Vide(const Vidage& v, size_t x) {
  for (int d = 0; d < 2048; ++d)
    if (v.Point(x, d)) return false;
  return true;
}

class PagesSurPapier : public BandePapierTest {
 protected:
  std::string RootTag() const override { return "vkr-paper-pages"; }
};

// Seven channels every second: each block is the time and six values on line 0 (the bar of code
// 179 at column 8), the seventh value on line 1 and the separator of code 196 across the line.
// The paper stops between blocks, so the blocks follow each other on the paper at a fixed pitch
// whatever the time between them.
TEST_F(PagesSurPapier, TextModePrintsSevenChannelBlocksWithThePaperStoppedBetween) {
  Police police;
  ASSERT_TRUE(police.Lire()) << "no paper font in " << AssetsDir();
  ASSERT_NO_FATAL_FAILURE(Demarrer("/var/log/texte"));
  ASSERT_NO_FATAL_FAILURE(Commandes({"VALID ALL,OFF", "VALID 1,ON", "VALID 2,ON", "VALID 3,ON", "VALID 4,ON",
                                     "VALID 5,ON", "VALID 6,ON", "VALID 7,ON", "VALID LOG,OFF", "DIRECTPLOT TEXTe",
                                     "TEXTSpeed 1,Sec"}));
  const std::string dump = root_ + "/var/log/texte.pbm";

  // Separator dot lines: every cell equal to a set row of the separator glyph.
  std::vector<uint16_t> separateur;
  for (int r = 0; r < 32; ++r)
    if (police.CelluleTexte(196, r) != 0) separateur.push_back(police.CelluleTexte(196, r));
  ASSERT_FALSE(separateur.empty());
  auto EstSeparateur = [&](const Vidage& v, size_t x) {
    const uint16_t c0 = Cellule(v, x, 0);
    if (std::find(separateur.begin(), separateur.end(), c0) == separateur.end()) return false;
    for (int i = 1; i < 128; ++i)
      if (Cellule(v, x, i) != c0) return false;
    return true;
  };
  // The first separator dot line of each separator text line (its glyph may have several bars).
  auto Separateurs = [&](const Vidage& v) {
    std::vector<size_t> debuts;
    for (size_t x = 0; x < v.largeur; ++x)
      if (EstSeparateur(v, x) && (debuts.empty() || x > debuts.back() + 128)) debuts.push_back(x);
    return debuts;
  };
  int premiere = 0;   // first set glyph row of the separator
  while (police.CelluleTexte(196, premiere) == 0) ++premiere;

  const std::vector<uint32_t> avant = Bande();
  ASSERT_TRUE(c_.Send("RECord ON"));
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("etat_tracer") != 0; }, 20000)) << "the paper did not start";
  // The dump is rewritten each time the paper stops, so after every block.
  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(dump, &v) && Separateurs(v).size() >= 4; }, 90000))
      << "fewer than four blocks printed";
  ASSERT_TRUE(c_.Send("RECord OFF"));
  ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 20000));
  std::vector<uint32_t> apres;
  std::string temul;
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  ASSERT_NE(avant, apres) << "the strip did not scroll";
  Quitter();
  ASSERT_TRUE(Lire(dump, &v));
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));

  const std::vector<size_t> seps = Separateurs(v);
  ASSERT_GE(seps.size(), 4u);
  // The first separator ends the header; each later one ends a value block of three text lines.
  // Three text lines of 32 glyph rows, each row the same number of dot lines.
  const size_t pas = seps[2] - seps[1];
  ASSERT_EQ(pas % 96, 0u) << pas;
  const size_t parRangee = pas / 96;
  ASSERT_GE(parRangee, 1u);
  for (size_t b = 2; b < seps.size(); ++b)
    EXPECT_EQ(seps[b] - seps[b - 1], pas) << "block " << b << ": the paper moved between blocks";

  // Line 0 of each block: the bar at column 8 on every glyph row, the values at their columns.
  for (size_t b = 1; b < seps.size(); ++b) {
    const size_t ligne0 = seps[b] - (static_cast<size_t>(premiere) + 64) * parRangee;   // the separator is line 2
    for (int r = 0; r < 32; ++r) {
      const size_t x = ligne0 + static_cast<size_t>(r) * parRangee;
      EXPECT_EQ(Cellule(v, x, 8), police.CelluleTexte(179, r)) << "block " << b << " glyph row " << r;
    }
    for (int col : {10, 28, 46, 64, 82, 100}) {
      bool ecrit = false;
      for (int r = 0; r < 32 && !ecrit; ++r) ecrit = Cellule(v, ligne0 + static_cast<size_t>(r) * parRangee, col) != 0;
      EXPECT_TRUE(ecrit) << "block " << b << ": no value at column " << col;
    }
    bool septieme = false, rienApres = true;
    for (int r = 0; r < 32; ++r) {
      const size_t x = ligne0 + (32 + static_cast<size_t>(r)) * parRangee;
      septieme = septieme || Cellule(v, x, 10) != 0;
      for (int col = 28; col < 128; ++col) rienApres = rienApres && Cellule(v, x, col) == 0;
    }
    EXPECT_TRUE(septieme) << "block " << b << ": the seventh value is not on line 1";
    EXPECT_TRUE(rienApres) << "block " << b << ": line 1 holds more than the seventh value";
  }
}

// A monochrome picture 2,048 dots across and 200 rows long prints from its last row to its
// first, one file row per content line, black = dot; a colour picture prints nothing.
TEST_F(PagesSurPapier, MonochromePicturePrintsRowByRowAndAColourOneIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Demarrer("/var/log/image"));
  const std::string dump = root_ + "/var/log/image.pbm";
  constexpr int kPoints = 2048, kRangees = 200;
  auto Noir = [](int r, int d) { return (3 * r + d) % 11 == 0; };
  // netpbm writes image row y as BMP row kRangees - 1 - y (a BMP's first row is its bottom).
  auto Poser = [&](bool couleur) {
    std::filesystem::create_directories(root_ + "/var/ftp/HD");
    std::string pnm = couleur ? "P3\n" : "P1\n";
    pnm += std::to_string(kPoints) + " " + std::to_string(kRangees) + "\n" + (couleur ? "255\n" : "");
    for (int y = 0; y < kRangees; ++y) {
      const int r = kRangees - 1 - y;
      for (int d = 0; d < kPoints; ++d) pnm += couleur ? (Noir(r, d) ? "255 0 0 " : "0 0 255 ") : (Noir(r, d) ? "1 " : "0 ");
      pnm += "\n";
    }
    const std::string src = root_ + "/image.pnm";
    ASSERT_TRUE(WriteHostFile(src, pnm));
    const std::string cmd = std::string("ppmtobmp ") + (couleur ? "-bpp=24 '" : "-bpp=1 '") + src + "' > '" + root_ +
                            "/var/ftp/HD/BMPVodor.bmp' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  };

  ASSERT_NO_FATAL_FAILURE(Poser(false));
  const std::vector<uint32_t> avant = Bande();
  ASSERT_TRUE(c_.Send("PRINT_BMP"));
  Vidage v;
  ASSERT_TRUE(WaitUntil([&] { return Lire(dump, &v) && v.largeur >= 2 * kRangees; }, 60000)) << "the picture did not print";
  ASSERT_TRUE(WaitStatus(prog_, "etat_tracer", 0, 60000)) << "the picture's printing did not end";
  // The dump is written when the paper stops: done when two reads in a row find the same length.
  size_t precedente = 0;
  ASSERT_TRUE(WaitUntil([&] {
    Vidage w;
    if (!Lire(dump, &w) || w.largeur < v.largeur) return false;
    const bool stable = w.largeur == precedente;
    precedente = w.largeur;
    return stable;
  }, 20000));
  std::vector<uint32_t> apres;
  std::string temul;
  ASSERT_NO_FATAL_FAILURE(BandeStable(&apres, &temul));
  ASSERT_NE(avant, apres) << "the strip did not scroll";
  ASSERT_TRUE(Lire(dump, &v));
  ASSERT_NO_FATAL_FAILURE(BandeEstLaFinDuVidage(v, apres, temul));

  // The printed rows: the dump's dot lines with dots, a run of equal lines being one content line.
  std::vector<size_t> rangees;
  for (size_t x = 0; x < v.largeur; ++x) {
    if (Vide(v, x)) continue;
    bool nouvelle = rangees.empty();
    for (int d = 0; d < kPoints && !nouvelle; ++d) nouvelle = v.Point(x, d) != v.Point(rangees.back(), d);
    if (nouvelle) rangees.push_back(x);
  }
  ASSERT_EQ(rangees.size(), static_cast<size_t>(kRangees));
  for (int k = 0; k < kRangees; ++k) {
    const int r = kRangees - 1 - k;
    int faux = 0;
    for (int d = 0; d < kPoints; ++d) faux += v.Point(rangees[static_cast<size_t>(k)], d) != Noir(r, d);
    EXPECT_EQ(faux, 0) << "content line " << k << " is not file row " << r;
  }
  const size_t imprime = v.largeur;

  ASSERT_NO_FATAL_FAILURE(Poser(true));
  ASSERT_TRUE(c_.Send("PRINT_BMP"));
  c_.Ask("*ESR?");   // the command was taken
  // A second of the program's status writes without a line printed; the dump is written again
  // when the program ends.
  const long long t0 = prog_.StatusNumber("mono_ns");
  ASSERT_TRUE(WaitUntil([&] { return prog_.StatusNumber("mono_ns") - t0 >= 1000000000LL; }, 30000));
  Quitter();
  ASSERT_TRUE(Lire(dump, &v));
  EXPECT_EQ(v.largeur, imprime) << "the colour picture printed";
}

}  // namespace
