// Paper strings and positions: speed texts over every code, the clock and start rules, the
// paper-font conversion, the title, the logic-track layout, the channels kept at the fastest
// speed and the annotation positions of a band.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/reticule.h"
#include "paper/chaines.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/vecteurs.h"
#include "power/epa_calcul.h"
#include "power/epa_tables.h"
#include "storage/noms.h"
#include "storage/services.h"

namespace {

class PaperStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfBase.Langue = 1;   // English
    ConfBase.ModeTracer = 0;
    Config.TrigDepart.Type = 3;
    Config.VitessePapierExt = 0;
    Config.DeHautEnBas = 1;
    Config.PositionLogique = 0;
    Config.AnnotReglable = 0;
    Config.OnOffPap = {};
    Config.NombreFonctionsActives = 0;
    Config.ReticEcran = {};
    ConfRetic = &Config.ReticEcran;
    DosPossible = 1;
    VitMoteur = c5mmSec_mot;
    TypeTracerEnCours = 1;
    INIT_VAR_IMPRIMANTE_DEBUT();
  }
  void TearDown() override { VitMoteur = c5mmSec_mot; }

  static std::string Vitesse(int code, char style = 0) {
    char t[cLongTexteVitesse];
    std::memset(t, 'x', sizeof t);
    CALCUL_VITESSE(static_cast<tVitessePapier>(code), t, style);
    return t;
  }
  static std::vector<int> Liste() {
    std::vector<int> v;
    for (int i = 0; i < 96 && static_cast<uint8_t>(NoVoiesON[i]) != 255; ++i) v.push_back(static_cast<uint8_t>(NoVoiesON[i]));
    return v;
  }
};

const std::string kSep(1, '\x83');   // speed separator of the paper font

TEST_F(PaperStrings, SpeedTextOfEveryCode) {
  const struct {
    int code;
    const char* vitesse;
    const char* temps;
  } cas[] = {
      {0, "1mm/h", "10 h/cm  "},     {1, "2mm/h", "5 h/cm  "},      {2, "5mm/h", "2 h/cm  "},
      {3, "10mm/h", "1 h/cm  "},     {4, "20mm/h", "30 min/cm  "},  {5, "1mm/min", "10 min/cm  "},
      {6, "2mm/min", "5 min/cm  "},  {7, "5mm/min", "2 min/cm  "},  {8, "10mm/min", "1 min/cm  "},
      {9, "20mm/min", "30 s/cm  "},  {10, "1mm/s", "10 s/cm  "},    {11, "2mm/s", "5 s/cm  "},
      {12, "5mm/s", "2 s/cm  "},     {13, "10mm/s", "1 s/cm  "},    {14, "20mm/s", "500ms/cm  "},
      {15, "25mm/s", "400ms/cm  "},  {16, "50mm/s", "200ms/cm  "},  {17, "100mm/s", "100ms/cm  "},
      {18, "200mm/s", "50ms/cm  "},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Vitesse(c.code), std::string(c.vitesse) + kSep + c.temps) << "code " << c.code;
    EXPECT_EQ(Vitesse(c.code, 1), std::string(c.vitesse) + "-" + c.temps) << "code " << c.code;
  }
  char t[cLongTexteVitesse];
  CALCUL_VITESSE_FT(c10mmSec_mot, t, 2);
  EXPECT_STREQ(t, "10mm/s\xE2\x9F\xBA" "1 s/cm  ");
  EXPECT_EQ(Vitesse(128), "Without");
}

TEST_F(PaperStrings, ExternalClockAndStartKindRules) {
  Config.VitessePapierExt = 1;
  EXPECT_EQ(Vitesse(10), "External ");
  EXPECT_EQ(Vitesse(128), "External ");
  EXPECT_EQ(Vitesse(10, 2), "Disabled");
  Config.VitessePapierExt = 0;
  EXPECT_EQ(Vitesse(10, 2), "Disabled") << "start kind 3 on a screen";
  Config.TrigDepart.Type = 1;
  EXPECT_EQ(Vitesse(10, 2), "1mm/s\xE2\x9F\xBA" "10 s/cm  ") << "speed before a trigger";
  ConfBase.Langue = 0;
  Config.TrigDepart.Type = 3;
  EXPECT_EQ(Vitesse(128), "Sans");
}

TEST_F(PaperStrings, PaperFontConversion) {
  const struct {
    uint8_t de, vers;
  } cas[] = {{233, 130}, {199, 128}, {176, 248}, {138, 181}, {131, 184}, {225, 97}, {'A', 'A'}, {255, 255}, {0, 0}};
  for (const auto& c : cas) EXPECT_EQ(TEST_CARAC_TEXTE_DOS(static_cast<char>(c.de)), c.vers) << int(c.de);
  char t[] = "\xE9t\xE9";
  CALCUL_TEXTE_DOS(t);
  EXPECT_STREQ(t, "\x82t\x82");
  DosPossible = 0;
  char u[] = "\xE9";
  CALCUL_TEXTE_DOS(u);
  EXPECT_STREQ(u, "\xE9");
}

// Texts kept as UTF-8 behind the byte 0xB6 become the paper font's codes of the language's set,
// wherever they stand in a paper string; 8-bit letters around them stay.
TEST_F(PaperStrings, MarkedUtf8TextsBecomeTheLanguagesCodes) {
  DosPossible = 0;
  const struct {
    int langue;
    const char* de;
    const char* vers;
  } cas[] = {
      // Polish: s-acute opens the text, then o-acute and l-stroke; the marker inside a string.
      {6, "\xB6\xC5\x9Br\xC3\xB3" "d\xC5\x82o", "\xB6r\xF3" "d\xB3o"},
      {6, "\x8A" "Trig \xB6\xC5\x9B" "cie\xC5\xBCka", "\x8A" "Trig \xB6" "cie\xBF" "ka"},
      // An 8-bit s-acute inside a word is the letter; an 8-bit text after a marked run stays.
      {6, "Wy\xB6wietl", "Wy\xB6wietl"},
      {6, "\xB6\xC5\x9B" "a \xA3\xF3" "d\xBC", "\xB6" "a \xA3\xF3" "d\xBC"},
      // Russian: Zhe opens the text; the marker after the clock symbol; a letter outside the set.
      {7, "\xB6\xD0\x96\xD0\x94", "\xB6\xB4"},
      {7, "\x8A\xB6\xD0\x96\xD0\xB4\xD0\xB8\xD1\x82\xD0\xB5 5 \xD0\xBC\xD0\xB8\xD0\xBD",
       "\x8A\xB6\xD4\xD8\xE2\xD5 5 \xDC\xD8\xDD"},
      {7, "\xB6\xD0\x96 \xC3\xA9", "\xB6 ?"},
      // Latin-1 languages: the pilcrow marks UTF-8 anywhere; a sign the set lacks prints '?'.
      {0, "R=\xB6 12.5 \xC2\xB0", "R= 12.5 \xB0"},
      {1, "\xB6" "aX\xC2\xB2+b \xE2\x88\x9A", "aX\xB2+b ?"},
      {1, "\xB6\xE2\x88\x9A \xE9t\xE9", "? \xE9t\xE9"},
      {1, "\xB6", ""},
      // Polish and Russian: a marked text that opens with a plain letter; a sign the set lacks.
      {6, "\xB6" "aX\xC2\xB2+c", "aX?+c"},
      {7, "(\xB6 \xD0\x9E\xD0\xBC)", "( \xBE\xDC)"},
  };
  const char avant = ConfBase.Langue;
  for (const auto& c : cas) {
    ConfBase.Langue = static_cast<char>(c.langue);
    char t[64];
    std::snprintf(t, sizeof t, "%s", c.de);
    CALCUL_TEXTE_DOS(t);
    EXPECT_EQ(std::string(t), std::string(c.vers)) << c.langue << " " << c.de;
    CALCUL_TEXTE_DOS(t);
    EXPECT_EQ(std::string(t), std::string(c.vers)) << "converted again: " << c.langue << " " << c.de;
  }
  ConfBase.Langue = avant;
}

TEST_F(PaperStrings, TitleWithRelativeClockSpeedAndUserText) {
  Config.VarChrono = 1;
  DureeTrace[0] = 15;
  DureeTrace[1] = 1;
  DureeTrace[2] = 0;
  VitMoteur = c10mmSec_mot;
  std::memset(Config.MessTitre, 0, sizeof Config.MessTitre);
  std::strcpy(Config.MessTitre, "Essai \xE9   ");
  CalculTitre = 1;
  CALC_CHAINES_TETE();
  EXPECT_STREQ(TitreTrace, "\xB5" "00:01:15 10mm/s\xB8" "1 s/cm  Essai \x82");
  EXPECT_EQ(CalculTitre.load(), 0);

  std::memset(Config.MessTitre, 'x', sizeof Config.MessTitre);   // no end inside the record
  VitMoteur = cSansVitesse;
  INIT_CHAINE_TITRE();
  const std::string titre = TitreTrace;
  ASSERT_LE(titre.size(), 199u);
  EXPECT_EQ(titre.substr(titre.size() - 126), " " + std::string(125, 'x')) << "the whole user title";
  EXPECT_EQ(std::string(TitreTrace, 16), "\xB5" "00:01:15 1mm/h\xB8");
}

// A memory trace: the trigger text, the name of the recording traced from its file, the trigger
// date and the time scale, per centimetre of paper, or per division on a BMP page, or none when
// the paper output leaves it out.
TEST_F(PaperStrings, MemoryTraceTitleWithFileNameAndTimeScale) {
  ConfBase.ModeTracer = 1;
  ModeRecuperationFichierREC = 1;
  std::snprintf(NomFichierCourant, sizeof NomFichierCourant, "%s", "essai  ");
  std::memset(Config.MessTitre, 0, sizeof Config.MessTitre);
  Config.SortiePapier = 0;
  Config.Papier_A4 = 0;
  const auto titre = [] {
    INIT_CHAINE_TITRE();
    return std::string(TitreTrace);
  };
  const auto finit = [](const std::string& t, const std::string& fin) {
    return t.size() >= fin.size() && t.compare(t.size() - fin.size(), fin.size(), fin) == 0;
  };
  BlocCourant.SauveEchant = 200;
  std::string t = titre();
  EXPECT_NE(t.find("File=essai "), std::string::npos) << t;
  EXPECT_TRUE(finit(t, "/cm")) << t;
  // Per centimetre: the block's sample period times the paper scale's samples per centimetre.
  const struct {
    float periode;
    int echelle;
    const char* fin;
  } echelles[] = {
      {200, 0, " 2.000ms/cm"},   // 1 sample/mm at 200 us
      {20000, 0, " 200.0ms/cm"},  // 20 ms a row
      {200, 3, " 20.00ms/cm"},   // 10 samples/mm
      {100, 9, " 1.000 s/cm"},   // 1000 samples/mm
      {0, 2, " 5/mm"},         // an external clock: the samples per millimetre
  };
  for (const auto& e : echelles) {
    BlocCourant.SauveEchant = e.periode;
    Config.Echelle_Papier = static_cast<char>(e.echelle);
    t = titre();
    EXPECT_TRUE(finit(t, e.fin)) << "[" << t << "] " << e.periode << " us, scale " << e.echelle;
  }
  Config.Echelle_Papier = 0;
  BlocCourant.SauveEchant = 200;
  Config.Papier_A4 = 1;
  t = titre();
  EXPECT_TRUE(finit(t, "/div")) << t;
  Config.SortiePapier = 1;
  t = titre();
  EXPECT_FALSE(finit(t, "/div") || finit(t, "/cm")) << t;
  ModeRecuperationFichierREC = 0;
  EXPECT_EQ(titre().find("File="), std::string::npos);
  Config.SortiePapier = 0;
  Config.Papier_A4 = 0;
  ConfBase.ModeTracer = 0;
}

TEST_F(PaperStrings, LogicTrackLayout) {
  const struct {
    int pistes, hauteur;
    char position, deHaut;
    int nb, taille;
    std::vector<int> mini, maxi;
  } cas[] = {
      {3, 280, 0, 1, 2, 3, {245, 248}, {247, 250}},   // reduced to two tracks of 3 mm at the top
      {2, 400, 1, 1, 2, 5, {1, 6}, {5, 10}},          // bottom
      {2, 400, 1, 0, 2, 5, {6, 1}, {10, 5}},          // mirrored: the first track is stored last
      {0, 0, 0, 1, 1, 3, {248}, {250}},               // nothing asked: one track of the least height
  };
  for (const auto& c : cas) {
    Config.OnOffPap.Nb_Voie_logique = static_cast<char>(c.pistes);
    Config.HautVoieLogique = static_cast<uint16_t>(c.hauteur);
    Config.PositionLogique = c.position;
    Config.DeHautEnBas = c.deHaut;
    ValidAnnotLog = 0;
    INIT_POS_VOIES_LOG();
    ASSERT_EQ(NbVoiesLog, c.nb) << c.pistes << "/" << c.hauteur;
    EXPECT_EQ(TailleLog, c.taille);
    for (int k = 0; k < c.nb; ++k) {
      EXPECT_EQ(PosVoieLogMin[k], c.mini[k]) << c.pistes << "/" << c.hauteur << " track " << k;
      EXPECT_EQ(PosVoieLogMax[k], c.maxi[k]) << c.pistes << "/" << c.hauteur << " track " << k;
    }
    EXPECT_EQ(ValidAnnotLog, 1);
  }
}

TEST_F(PaperStrings, FastestSpeedKeepsTheFirstChannels) {
  for (int c : {0, 2, 3, 5, 7, 9, 11, 12, 20, 30}) AJOUT_ONOFF(&Config.OnOffPap, c);
  for (int c = 0; c < 96; ++c) Config.ReticEcran.VoieSpecEcran[c] = 1;
  Config.ReticEcran.NombreDEcran = 1;
  VitMoteur = c200mmSec_mot;
  Config.OnOffPap.VarVoieSup = 1;
  INIT_POSITION_ANNOT(1);
  EXPECT_EQ(Liste(), (std::vector<int>{0, 2, 3, 5}));
  EXPECT_EQ(NbVoiesON, 4);
  Config.OnOffPap.VarVoieSup = 0;
  INIT_POSITION_ANNOT(1);
  EXPECT_EQ(Liste(), (std::vector<int>{0, 2, 3, 5, 7, 9, 11, 12}));
  VitMoteur = c50mmSec_mot;
  INIT_POSITION_ANNOT(1);
  EXPECT_EQ(NbVoiesON, 10);

  // A memory trace prints only the analogue channels its block recorded; the paper's speed is
  // then applied to what is left, and a trace starting its motor at any speed rebuilds the set.
  const tOn_Off_7381_1 bloc = BlocCourant.OnOffREC;
  BlocCourant.OnOffREC = {};
  for (int c : {2, 7, 9, 11, 12, 20, 30, 40}) AJOUT_ONOFF(&BlocCourant.OnOffREC, c);
  ConfBase.ModeTracer = 1;
  INIT_POSITION_ANNOT(1);
  EXPECT_EQ(Liste(), (std::vector<int>{2, 7, 9, 11, 12, 20, 30}));
  VitMoteur = c200mmSec_mot;
  Config.OnOffPap.VarVoieSup = 1;
  INIT_POSITION_ANNOT(1);
  EXPECT_EQ(Liste(), (std::vector<int>{2, 7, 9, 11}));
  ConfBase.ModeTracer = 0;
  Config.OnOffPap.VarVoieSup = 0;
  VitMoteur = c50mmSec_mot;
  ENLEVE_ONOFF(&Config.OnOffPap, 0);
  INIT_MOTEUR();
  ARRET_MOTEUR();
  EXPECT_FALSE(TST_B_ONOFF(OnOffPapier, 0)) << "the set was not rebuilt at the motor's start";
  EXPECT_TRUE(TST_B_ONOFF(OnOffPapier, 30));
  BlocCourant.OnOffREC = bloc;
}

// Two bands: 10..60 mm and 100..150 mm. Channels are listed band by band; the newest channel of
// a band takes the base (one character above the band's top), earlier ones stack upward.
TEST_F(PaperStrings, ChannelOrderAndAnnotationPositions) {
  auto& r = Config.ReticEcran;
  r.NombreDEcran = 2;
  r.PosEcranMin[0] = 400;
  r.PosEcranMax[0] = 2400;
  r.PosEcranMin[1] = 4000;
  r.PosEcranMax[1] = 6000;
  for (int c : {0, 1, 2, 3, 75}) AJOUT_ONOFF(&Config.OnOffPap, c);
  r.VoieSpecEcran[0] = 1;
  r.VoieSpecEcran[1] = 2;
  r.VoieSpecEcran[2] = 1;
  r.VoieSpecEcran[3] = 1;
  r.VoieSpecEcran[75] = 1;   // a function channel, not active
  INIT_POSITION_ANNOT(0);
  EXPECT_EQ(Liste(), (std::vector<int>{0, 2, 3, 1}));
  EXPECT_EQ(VraiPosAnnotation[3], 2560);
  EXPECT_EQ(VraiPosAnnotation[2], 2720);
  EXPECT_EQ(VraiPosAnnotation[0], 2880);
  EXPECT_EQ(VraiPosAnnotation[1], 6160);

  Config.AnnotReglable = 1;
  Config.Pos_Annotation[0] = 100;
  Config.Pos_Annotation[1] = 3;
  INIT_POSITION_ANNOT(0);
  EXPECT_EQ(VraiPosAnnotation[0], 4000);
  EXPECT_EQ(VraiPosAnnotation[1], 120);
}

TEST_F(PaperStrings, NewTraceTextsAndAnnotationSwitches) {
  INIT_CHAINES_TETE();
  EXPECT_STREQ(TitreTrace, "\x8A");
  EXPECT_EQ(StrAnnotation[0][0], '\x8A');
  EXPECT_EQ(LongueurMaxAnnot, 4);

  Config.VarAnnotPapierAlarm = Config.VarAnnotPapierDepart = Config.VarAnnotPapierLongueur = 0;
  CalculAnnot = 1;
  CALC_CHAINES_TETE();
  EXPECT_EQ(CalculAnnot.load(), 1) << "nothing rebuilt without an annotation switch";

  AJOUT_ONOFF(&Config.OnOffPap, 0);
  Config.ReticEcran.VoieSpecEcran[0] = 1;
  Config.ReticEcran.NombreDEcran = 1;
  INIT_POSITION_ANNOT(0);
  Config.VarAnnotPapierDepart = 1;
  Config.VarNomVoie = 0;
  Config.TypeAnnot = 0;
  CALC_CHAINES_TETE();
  EXPECT_STREQ(StrAnnotation[0], "") << "kind 0 without the name is empty";
  EXPECT_EQ(CalculAnnot.load(), 0);
  Config.VarAnnotPapierDepart = 0;
}

}  // namespace

namespace {

// Paper labels in power analysis: a parameter is named as one, a parameter that stands for an
// input takes that input's short name; outside power analysis the channel's short name.
TEST_F(PaperStrings, ParameterLabelsInPowerAnalysis) {
  const char epa = Config.Valid_Epa_1000;
  const t_ParamEPA p0 = BitValeur[0], p1 = BitValeur[1];
  char voie[32], attendu[32], texte[32];
  Mess_Voie(voie, 2);
  Config.Valid_Epa_1000 = 1;
  BitValeur[0].Mot = 0;
  BitValeur[0].SetGrandeurEPA(7);
  BitValeur[0].SetEntreeEPASup(2);
  MESS_NUM_PARAM(texte, 0);
  EXPECT_STREQ(texte, voie);
  BitValeur[1].Mot = 0;
  BitValeur[1].SetGrandeurEPA(1);
  std::snprintf(attendu, sizeof attendu, "%s", MES_PARAM(1));
  ASSERT_NE(attendu[0], '\0');
  MESS_NUM_PARAM(texte, 1);
  EXPECT_STREQ(texte, attendu);
  Config.Valid_Epa_1000 = 0;
  MESS_NUM_PARAM(texte, 2);
  EXPECT_STREQ(texte, voie);
  Config.Valid_Epa_1000 = epa;
  BitValeur[0] = p0;
  BitValeur[1] = p1;
}

}  // namespace
