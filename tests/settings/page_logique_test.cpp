// Logic channels page headless: the live-state layout (two columns, tighter rows with 32
// lines) and its hit test, the state text, the clamps of the line number and count, the guards
// (acquisition, CAN/LIN option), the name editor's limit, the marker strips drawn through the
// zone (clipped below the screen), the trace height handler and the pattern cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "buses/services.h"
#include "app/coherence.h"
#include "core/type.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "paper/services.h"
#include "paper/vecteurs.h"
#include "remote/var_itf.h"
#include "settings/declencheur.h"
#include "settings/page_logique.h"
#include "settings/services.h"
#include "settings/textes_trigger.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

// The base fixture prepares the shared screen and configuration, and this class then fixes the
// global settings the logic page reads. The tests call page handlers directly, as a key press
// would, and check the globals afterwards. State left over from one test would alter the next, so
// values needed by a test are set here or in its body.
class PageLogiqueTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    cVoieLogMax = 16;
    CANLIN = 0;
    Config.Valid_Epa_1000 = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    // Logic channels start switched on with four traces, so a refused press and an accepted one
    // leave different values.
    Config.OnOffPap.VarVoieSup = 1;
    Config.OnOffPap.Nb_Voie_logique = 4;
    Config.CoulFondLCD = 0x000000;
    Config.CoulReticule = 0x808080;
    for (int i = 0; i < 32; ++i) {
      Config.CouleurVoieLogique[i] = 0x00FF00;
      std::memset(Config.NomVoieLog[i], 0, sizeof Config.NomVoieLog[i]);
    }
    NumeroLogique = 1;
    TabLecEntree[VOIE_LOGIQUE] = 0;
  }
  // Tests raise the line limit to 32 or set the bus option, so both are put back before the base
  // fixture tears down.
  void TearDown() override {
    cVoieLogMax = 16;
    CANLIN = 0;
    SoftkeyTest::TearDown();
  }
  // Finds a control by its press handler, since that pointer identifies a field whatever its
  // position or language. A null result means the page offers no such field.
  static tControle* Controle(void (*f)()) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == f) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
};

TEST_F(PageLogiqueTest, LinesFormTwoColumnsAndAPressSelectsTheLineUnderIt) {
  const tRectangle a = {400, 300, 600, 400, 0, 0, 0};
  const int h = 20;
  struct Cas {
    int lignes, derniereGauche, pas;
  };
  // With a character height of 20, 16 lines split 8 and 8 at a step of 30, while 32 lines split 16
  // and 16 at a step of 25.
  for (const Cas& c : {Cas{16, 8, 30}, Cas{32, 16, 25}}) {
    SCOPED_TRACE(c.lignes);
    const tLigneLogique l1 = POSITION_LIGNE_LOGIQUE(a, 1, c.lignes, h);
    const tLigneLogique lg = POSITION_LIGNE_LOGIQUE(a, c.derniereGauche, c.lignes, h);
    const tLigneLogique ld = POSITION_LIGNE_LOGIQUE(a, c.derniereGauche + 1, c.lignes, h);
    EXPECT_EQ(l1.X, lg.X);
    // The right column starts half a character past the middle: 400 + 300 + 10 = 710.
    EXPECT_EQ(ld.X, a.X + a.L / 2 + h / 2);
    EXPECT_EQ(ld.Y, l1.Y);
    EXPECT_EQ(l1.Y, a.Y + 3 * h / 2);
    EXPECT_EQ(POSITION_LIGNE_LOGIQUE(a, 2, c.lignes, h).Y - l1.Y, c.pas);
  }
  // Through the page: a press on line 5's row selects it; a press on no line changes nothing.
  FENETRE_LOGIQUE();
  // The target comes from the page's own rectangle and character height, so the press follows the
  // real layout.
  const tLigneLogique l5 = POSITION_LIGNE_LOGIQUE(RectValeurLogique, 5, 16, HauteurCarac);
  PositionSourisX = static_cast<int16_t>(l5.Zone.X + 3);
  PositionSourisY = static_cast<int16_t>(l5.Zone.Y + 3);
  APPEL_VOIE_LOGIQUE();
  EXPECT_EQ(NumeroLogique, 5);
  PositionSourisX = static_cast<int16_t>(RectValeurLogique.X + RectValeurLogique.L - 2);
  PositionSourisY = static_cast<int16_t>(RectValeurLogique.Y + RectValeurLogique.H - 2);
  APPEL_VOIE_LOGIQUE();
  EXPECT_EQ(NumeroLogique, 5);
}

TEST_F(PageLogiqueTest, StateTextOneCharacterPerLine) {
  char t[40];
  // Bits 0, 2 and 15 are set. The lowest bit is written first, so characters 1, 3 and 16 are '1'.
  TabLecEntree[VOIE_LOGIQUE] = 0x8005;
  CAL_MESS_LOGIQUE(t);
  EXPECT_STREQ(t, "1010000000000001");
  cVoieLogMax = 32;
  CAL_MESS_LOGIQUE(t);
  EXPECT_EQ(std::string(t), "1010000000000001" + std::string(16, '0'));
}

TEST_F(PageLogiqueTest, TriggerPatternTexts) {
  tTrigger_7381_1 t{};
  // Value 5 sets bits 0 and 2, and mask 8 marks bit 3 as X, which gives 101X for the first group
  // of four.
  t.TriggerLogique.TrigL = 5;
  t.TriggerLogique.Masque = 8;
  char a[40], b[40];
  CALCUL_TRIG_TEXTE(a, b, &t);
  EXPECT_STREQ(a, "101X 0000 0000 0000 ");
  EXPECT_STREQ(b, "");
  // The pattern cells at the cursor line.
  TriggerIHM = &t;
  // The cursor counts from zero, so 3 addresses bit 3. Writing 1 there turns 5 into 13 and clears
  // the mask bit; a cell is either masked or has a value.
  CurseurTriggerLog = 3;
  MOD_LOG_V1();
  EXPECT_EQ(t.TriggerLogique.TrigL, 13u);
  EXPECT_EQ(t.TriggerLogique.Masque, 0u);
  MOD_LOG_VX();
  EXPECT_EQ(t.TriggerLogique.Masque, 8u);
  MOD_LOG_V0();
  EXPECT_EQ(t.TriggerLogique.TrigL, 5u);
  EXPECT_EQ(t.TriggerLogique.Masque, 0u);
  // The global points at a local variable, so it must be cleared before the test returns.
  TriggerIHM = nullptr;
}

TEST_F(PageLogiqueTest, NumberAndCountStayInRange) {
  FENETRE_LOGIQUE();
  struct Cas {
    void (*action)();
    // A byte pointer lets one table drive both fields; only that one byte is written and compared.
    char* champ;
    int depart, pas, attendu;
  };
  const Cas cas[] = {
      {MOD_NOMBRE_DE_VOIE, &Config.OnOffPap.Nb_Voie_logique, 1, -1, 1},
      {MOD_NOMBRE_DE_VOIE, &Config.OnOffPap.Nb_Voie_logique, 16, 1, 16},
      {MOD_NOMBRE_DE_VOIE, &Config.OnOffPap.Nb_Voie_logique, 4, 1, 5},
      {MOD_NUMERO_VOIE_LOGIQUE, reinterpret_cast<char*>(&NumeroLogique), 1, -1, 1},
      {MOD_NUMERO_VOIE_LOGIQUE, reinterpret_cast<char*>(&NumeroLogique), 16, 1, 16},
      {MOD_NUMERO_VOIE_LOGIQUE, reinterpret_cast<char*>(&NumeroLogique), 7, 1, 8},
  };
  for (const Cas& c : cas) {
    *c.champ = static_cast<char>(c.depart);
    VariableIncDec = static_cast<signed char>(c.pas);
    c.action();
    EXPECT_EQ(*c.champ, c.attendu) << c.depart << " " << c.pas;
  }
}

TEST_F(PageLogiqueTest, GuardsRefuseDuringAnAcquisitionAndWithTheBusOption) {
  FENETRE_LOGIQUE();
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  Config.OnOffPap.Nb_Voie_logique = 4;
  // An accepted press would raise the count from 4 to 5, so an unchanged 4 shows the refusal.
  VariableIncDec = 1;
  MOD_NOMBRE_DE_VOIE();
  MOD_VALID_LOGIQUE();
  EXPECT_EQ(Config.OnOffPap.Nb_Voie_logique, 4);
  EXPECT_EQ(Config.OnOffPap.VarVoieSup, 1);
  ConfBase.AcquisTrans = cAcquisTransArret;
  FENETRE_LOGIQUE();
  CANLIN = 1;
  MOD_VALID_LOGIQUE();
  EXPECT_EQ(Config.OnOffPap.VarVoieSup, 1);
  CANLIN = 0;
  // The same call now switches the channels off, which shows that the option alone had blocked it.
  MOD_VALID_LOGIQUE();
  EXPECT_EQ(Config.OnOffPap.VarVoieSup, 0);
  // Off: the count field is not offered.
  EXPECT_EQ(Controle(MOD_NOMBRE_DE_VOIE), nullptr);
}

TEST_F(PageLogiqueTest, NameEditorKeepsTwentyCharacters) {
  NumeroLogique = 3;
  FENETRE_LOGIQUE();
  MODIF_NOMFENETRE_LOGIQUE();
  EXPECT_EQ(LongBufferNom, 20);
  // Twenty-two letters go in, two more than the limit, so U and V must be dropped on validation.
  std::memcpy(BufferNom, "ABCDEFGHIJKLMNOPQRSTUV", 22);
  VALIDER_TEXTE_LOG();
  EXPECT_EQ(std::string(Config.NomVoieLog[2]), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Config.NomVoieLog[2][20], 0);
  // A short name is stored blank-padded, the form the start-up repair gives every name field,
  // so a restart leaves the stored bytes as they are.
  MODIF_NOMFENETRE_LOGIQUE();
  std::memset(BufferNom, ' ', 20);
  std::memcpy(BufferNom, "Frein", 5);
  VALIDER_TEXTE_LOG();
  const std::string attendu = "Frein" + std::string(15, ' ') + std::string(1, '\0');
  // The explicit length of 21 brings the terminating zero into the comparison: 5 letters, 15
  // blanks and the zero.
  EXPECT_EQ(std::string(Config.NomVoieLog[2], 21), attendu);
  COHER_TEXTE();
  EXPECT_EQ(std::string(Config.NomVoieLog[2], 21), attendu);
}

TEST_F(PageLogiqueTest, MarkerStripsFollowTheCountAndStopAtTheScreenEdge) {
  ASSERT_NE(ImageCairo[cCairo_ZONE_FORME], nullptr);
  Config.OnOffPap.Nb_Voie_logique = 2;
  FENETRE_LOGIQUE();
  // The strip positions depend on the character height, so the normal font is selected before the
  // height is read.
  CHANGE_POLICE(cPoliceNormale);
  const int h = HauteurCarac;
  const int x = MaxEcranX / 4 + 18;
  // Samples the middle of strip n, counted up from the screen bottom. Strip 16 lies one and a half
  // rows above the edge, while strip 18 would fall half a row below it. The mask keeps only the 24
  // colour bits.
  auto couleur = [&](int n) { return PixelFenetre(x, MaxEcranY - (18 - n) * h + h / 2) & 0xFFFFFFu; };
  ASSERT_GE(NbVoiesLog, 1);
  EXPECT_EQ(couleur(1), 0x808080u);
  // Strip 16 shows the background only when fewer than 16 strips are drawn, so the check depends
  // on the actual count.
  if (NbVoiesLog < 16) {
    EXPECT_EQ(couleur(16), 0x000000u);
  }
  // 32 lines: strips 18 to 32 lie below the screen; the page still draws.
  cVoieLogMax = 32;
  FENETRE_LOGIQUE();
  EXPECT_EQ(couleur(1), 0x808080u);
}

TEST_F(PageLogiqueTest, TraceHeightIsClampedToThePaperGrid) {
  // The fixture does not restore these two limits, so the test saves them and puts them back at
  // the end.
  const uint16_t grille = HautReticPapierTotalmm, mini = MinHautVoieLogique;
  HautReticPapierTotalmm = 4000;
  MinHautVoieLogique = 120;
  struct Cas {
    uint16_t stocke, attendu;
  };
  // With limits of 120 and 4000, 50 rises to 120, 5000 drops to 4000 and 1000 stays as it is.
  for (const Cas& c : {Cas{50, 120}, Cas{5000, 4000}, Cas{1000, 1000}}) {
    Config.HautVoieLogique = c.stocke;
    Config.OnOffPap.Nb_Voie_logique = 0;
    MOD_HAUTEURLOG();
    EXPECT_EQ(Config.HautVoieLogique, c.attendu);
    // The handler also raises a trace count of zero to one.
    EXPECT_EQ(Config.OnOffPap.Nb_Voie_logique, 1);
  }
  HautReticPapierTotalmm = grille;
  MinHautVoieLogique = mini;
}

}  // namespace
