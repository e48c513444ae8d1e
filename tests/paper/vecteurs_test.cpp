// Live curve vectors: segment dots per value and thickness, zero-width bands and dots past the
// line, extremes of a fast square wave joining line to line, and logic tracks with a short pulse.
#include <gtest/gtest.h>

#include <cstring>

#include "acquisition/etat_partage.h"
#include "core/echelle_voie.h"
#include "display/reticule_papier.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/vecteurs.h"

namespace {

// Checks the drawing of one printed line at two levels: direct calls of the segment and
// logic-track routines, and the chain from sampled inputs to line bits. In that chain an input is
// written to TabLecEntree, MIN_MAX_Imprimante takes it in as often as the line has samples, and
// one call then builds the line. Results are read from three shared line bitmaps, Extremites,
// Mot_Courbe and Mot_Texte, where dot d is bit d % 32 of word d / 32. The bitmaps and settings are
// globals, so the order of calls and the clearing between cases matter.
class PaperCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(Mot_Courbe, 0, sizeof(tPapier));
    std::memset(Extremites, 0, sizeof(tPapier));
    std::memset(Mot_Texte, 0, sizeof(tPapier));
    GrisVecteur = 0xFFFFFFFF;
  }
  // At 8 dots per millimetre, byte b holds dots 8b to 8b + 7, so the byte index is also a position
  // in millimetres.
  static uint8_t Octet(const tPapier& l, int b) { return reinterpret_cast<const uint8_t*>(l)[b]; }
};

// Band 10..60 mm: base dot 80, span 50 mm.
TEST_F(PaperCurves, SegmentDotsPerValueAndThickness) {
  // The band spans 50 * 8 = 400 dots, so 32768 falls on dot 80 + 200 = 280, which is word 8, bit
  // 24. Code 65535 gives dot 479, and its two-dot mark crosses from word 14 into word 15.
  const struct {
    uint16_t valeur;
    int epaisseur;
    int mot;
    uint32_t extremites, courbe;
    int mot2;
    uint32_t extremites2, courbe2;
  } cas[] = {
      {32768, 0, 8, 0x03000000, 0x02000000, 8, 0x03000000, 0x02000000},
      {32768, 4, 8, 0x04400000, 0x07800000, 8, 0x04400000, 0x07800000},
      {65535, 0, 14, 0x80000000, 0x00000000, 15, 0x00000001, 0x00000001},
  };
  for (const auto& c : cas) {
    // Clears the previous case's dots, since whole words are compared.
    SetUp();
    TRACE_SEGMENT(80, 50, c.valeur, c.valeur, c.epaisseur);
    EXPECT_EQ(Extremites[c.mot], c.extremites) << c.valeur << "/" << c.epaisseur;
    EXPECT_EQ(Mot_Courbe[c.mot], c.courbe) << c.valeur << "/" << c.epaisseur;
    EXPECT_EQ(Extremites[c.mot2], c.extremites2) << c.valeur << "/" << c.epaisseur;
    EXPECT_EQ(Mot_Courbe[c.mot2], c.courbe2) << c.valeur << "/" << c.epaisseur;
  }
  SetUp();
  TRACE_SEGMENT(80, 50, 0, 65535, 255);   // the whole band
  EXPECT_EQ(Extremites[2], 1u << 16);
  EXPECT_EQ(Mot_Courbe[13], 0xFFFFFFFFu);
}

TEST_F(PaperCurves, ZeroWidthBandAndDotsPastTheLine) {
  // Dots 800 and 801 are bits 0 and 1 of word 25, whatever the two values are.
  EXPECT_EQ(TRACE_SEGMENT(800, 0, 12345, 50000, 0), 801);
  EXPECT_EQ(Extremites[25], 3u) << "two-dot mark at the band";
  SetUp();
  TRACE_SEGMENT(2040, 60, 65535, 65535, 20);   // far above the last dot
  TRACE_SEGMENT(2000, 5, 0, 65535, 255);
  EXPECT_EQ(Mot_Courbe[63] >> 16, 0xFFFFu) << "drawn up to dot 2047 only";
}

TEST_F(PaperCurves, FastSquareWaveSegmentsAlternateAndJoin) {
  TabLecEntree[0] = 1000;
  INIT_DATA_TETE_VOIE(0);
  uint16_t lignes[6];
  for (uint16_t& l : lignes) {
    for (int t = 0; t < 10; ++t) {
      // Every line sees both extremes, so the alternation checked below comes from the line
      // calculation and not from the input.
      TabLecEntree[0] = t % 2 == 0 ? 1000 : 60000;
      MIN_MAX_Imprimante();
    }
    CAL_VECTEURS_MIN_MAX();
    l = BufferValeurImprimante[static_cast<int>(CptEpaisseur)][0];
  }
  for (int i = 1; i < 6; ++i) {
    EXPECT_NE(lignes[i], lignes[i - 1]) << "line " << i;
    EXPECT_TRUE(lignes[i] == 1000 || lignes[i] == 60000);
  }
}

TEST_F(PaperCurves, LogicTrackShortPulseAndBounds) {
  ConfBase.ModeTracer = 0;
  Config.OnOffPap.VarVoieSup = 1;
  NbVoiesLog = 1;
  PosVoieLogMin[0] = 10;
  PosVoieLogMax[0] = 12;
  TabLecEntree[96] = 0;
  INIT_VOIE_LOGIQUE();
  AncienLogImprimante = 0;
  ValeurVoieLogiqueImprimante = 0;
  uint8_t bas[4], barre[4];
  for (int ligne = 0; ligne < 4; ++ligne) {
    std::memset(Mot_Texte, 0, sizeof(tPapier));
    if (ligne == 1) {   // a pulse shorter than one line
      TabLecEntree[96] = 1;
      MIN_MAX_Imprimante();
      TabLecEntree[96] = 0;
    }
    MIN_MAX_Imprimante();
    CAL_VECTEURS_MIN_MAX();
    VOIES_LOGIQUES_FT();
    bas[ligne] = Octet(Mot_Texte, 9);
    barre[ligne] = Octet(Mot_Texte, 10);
  }
  EXPECT_EQ(bas[0], 0x02);
  EXPECT_EQ(barre[1], 0xFF) << "rising edge";
  EXPECT_EQ(barre[2], 0xFF) << "falling edge";
  EXPECT_EQ(bas[3], 0x02);

  // Tracks at the edges of the line write only inside it.
  PosVoieLogMin[0] = 0;
  PosVoieLogMax[0] = 255;
  TabLecEntree[96] = 1;
  MIN_MAX_Imprimante();
  CAL_VECTEURS_MIN_MAX();
  std::memset(Mot_Texte, 0, sizeof(tPapier));
  VOIES_LOGIQUES_FT();
  EXPECT_EQ(Octet(Mot_Texte, 254), 0x7F);
  EXPECT_EQ(Octet(Mot_Texte, 0), 0xFF);
  Config.OnOffPap.VarVoieSup = 0;
  NbVoiesLog = 0;
  TabLecEntree[96] = 0;
}

}  // namespace

namespace {

// A channel on an identity display scale in band 10..60 mm, through the per-line builder.
TEST_F(PaperCurves, ChannelSegmentThroughTheLineBuilder) {
  DecalCANDirect[0] = 0;
  CoefGainDirect[0] = 1;
  Config.TypeFonction[0] = cSansFonction;
  MinVoie[0] = 0;
  MaxVoie[0] = 65536;
  Config.EpaisseurLCD[0] = 0;
  Config.ReticEcran.VoieSpecEcran[0] = 1;
  PosEcrMin[0] = 10;
  PosEcrMax[0] = 60;
  NoVoiesON[0] = 0;
  // 255 ends the list of drawn channels, leaving channel 0 alone in it.
  NoVoiesON[1] = static_cast<char>(255);
  ConfBase.ModeTracer = 0;
  Config.InversionGraphiqueY = 0;
  const struct {
    uint16_t code;
    char inversion;
    int mot;
    uint32_t extremites;
  } cas[] = {{32768, 0, 8, 0x03000000}, {65535, 0, 14, 0x80000000}, {0, 1, 14, 0x80000000}, {0, 0, 2, 0x00030000}};
  for (const auto& c : cas) {
    Config.InversionGraphiqueY = c.inversion;
    TabLecEntree[0] = c.code;
    // Restarts the channel with the new code already in place, as the expected two-dot marks leave
    // no room for a join from the previous code.
    INIT_DATA_TETE_VOIE(0);
    MIN_MAX_Imprimante();
    CALCUL_VECTEURS();
    EXPECT_EQ(Extremites[c.mot], c.extremites) << "code " << c.code << " inversion " << int(c.inversion);
  }
  Config.InversionGraphiqueY = 0;
  // An empty channel list again, because SetUp does not reset it for later tests.
  NoVoiesON[0] = static_cast<char>(255);
}

}  // namespace
