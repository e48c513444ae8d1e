// Paper font: the generated police.bin and how LEC_POLICE reads it.
#include <gtest/gtest.h>

#include <bitset>
#include <fstream>
#include <sstream>
#include <string>

#include "support/assets.h"
#include "support/temproot.h"
#include "ui/texte.h"

namespace {

std::string Police() {
  std::ifstream in(AssetsDir() + "/root/vkr7395/zudazi/police.bin", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

uint32_t Mot(const std::string& p, int code, int colonne) {
  const size_t i = (static_cast<size_t>(code - 32) * 16 + colonne) * 4;
  return static_cast<uint32_t>(static_cast<unsigned char>(p[i])) |
         static_cast<uint32_t>(static_cast<unsigned char>(p[i + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(p[i + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(p[i + 3])) << 24;
}

TEST(PolicePapier, GeneratedGlyphsAreUprightColumns) {
  const std::string p = Police();
  ASSERT_EQ(p.size(), 14336u);
  for (int k = 0; k < 16; k++) EXPECT_EQ(Mot(p, ' ', k), 0u);
  for (int code = 127; code <= 159; code++)
    for (int k = 0; k < 16; k++) EXPECT_EQ(Mot(p, code, k), 0u) << code;
  uint32_t souligne = 0, apostrophe = 0;
  int crochetGauche = 0, crochetDroite = 0;
  for (int k = 0; k < 16; k++) {
    souligne |= Mot(p, '_', k);
    apostrophe |= Mot(p, '\'', k);
    const int n = static_cast<int>(std::bitset<32>(Mot(p, '[', k)).count());
    (k < 8 ? crochetGauche : crochetDroite) += n;
  }
  EXPECT_NE(souligne, 0u);
  EXPECT_EQ(souligne & 0xFFFF0000u, 0u);  // bottom rows only
  EXPECT_NE(apostrophe, 0u);
  EXPECT_EQ(apostrophe & 0x0000FFFFu, 0u);  // top rows only
  EXPECT_GT(crochetGauche, crochetDroite);
  for (int code : {int('A'), int('Z'), int('a'), int('0'), 0xE9, 0xFF}) {
    uint32_t tout = 0;
    for (int k = 0; k < 16; k++) tout |= Mot(p, code, k);
    EXPECT_NE(tout, 0u) << code;
  }
}

using LecturePolice = TempRootTest;

TEST_F(LecturePolice, ShortFileReadsAsBlankGlyphsAndMissingFileChangesNothing) {
  const std::string p = Police();
  // Missing: failure reported, nothing loaded.
  EXPECT_TRUE(LEC_POLICE());
  EXPECT_EQ(PoliceVer, nullptr);
  // Short file: the present glyphs are kept, the rest up to code 255 read as zero.
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/police.bin"), p.substr(0, 100)));
  EXPECT_FALSE(LEC_POLICE());
  ASSERT_NE(PoliceVer, nullptr);
  EXPECT_GE(TaillePoliceVer, cTaillePoliceVer);
  EXPECT_EQ(PoliceVer[('!' - 32) * 16 + 8], Mot(p, '!', 8));
  EXPECT_EQ(PoliceVer[(255 - 32) * 16 + 15], 0u);
  // Whole file.
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/police.bin"), p));
  EXPECT_FALSE(LEC_POLICE());
  EXPECT_EQ(PoliceVer[('A' - 32) * 16 + 5], Mot(p, 'A', 5));
  // Deleted again: the loaded font stays.
  std::remove(host("/root/vkr7395/zudazi/police.bin").c_str());
  uint32_t* avant = PoliceVer;
  EXPECT_TRUE(LEC_POLICE());
  EXPECT_EQ(PoliceVer, avant);
  free(PoliceVer);
  PoliceVer = nullptr;
  TaillePoliceVer = 0;
}

}  // namespace
