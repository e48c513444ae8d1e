// External channels page, function editor and channel list headless on the sim scene's boards
// (fast, fast, gauge, twelve-channel, 1000 V): counts and sources of the external channels and
// their row layout, the function kinds and coefficients (typed text that is no number, or out of
// range), the unit editor's limit, the script line cut, the list's tables per board and block,
// its hit arithmetic, type texts and name split, and the recording row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_slots.h"
#include "acquisition/board_tables.h"
#include "acquisition/inputs.h"
#include "acquisition/mapping.h"
#include "acquisition/voie_externe.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "remote/var_itf.h"
#include "settings/entree.h"
#include "settings/etal_deux_points.h"
#include "settings/fenetre_entree.h"
#include "settings/fonction_entree.h"
#include "settings/liste_voies.h"
#include "settings/services.h"
#include "settings/voies_externes.h"
#include "support/boards.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/texte.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

// Puts the scene into a known state before each test: five boards, no external channel, three
// function channels and no acquisition running. The tests then call the window functions directly
// and inspect the shared control table.
class VoiesTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    // The stopped state matters because the external-channel count refuses changes while an
    // acquisition is under way.
    ConfBase.AcquisTrans = cAcquisTransArret;
    ConfBase.ModeExpert = 0;
    // The boards carry 6, 6, 6, 12 and 6 channels, so the physical inputs are numbered 0 to 35 and
    // the first external channel is 36.
    SetBoards({cCarteRapide, cCarteRapide, cCarteJauge, cCarteLente, cCarte1000V});
    Cmd_VoieExterne = 1;
    Cmd_CalculExterne = 0;
    PresenceCarteCAN = 0;
    Config.ValiditeVoieExterne = 0;
    Config.NombreMaxVoieExterne = 1;
    std::memset(Config.DefVoieFictive, 0, sizeof Config.DefVoieFictive);
    Config.NombreFonctionsActives = 3;
    // The function count lives in two places, the configuration and slot 7 of the board table; the
    // tests that change it by hand before opening the list set both.
    NbVoieParCarte[7] = 3;
    Config.OnOffPap = {};
    // Only the 36 physical inputs are recorded; function and external channels start out of the
    // set.
    for (int c = 0; c < 36; ++c) AJOUT_ONOFF(&Config.OnOffPap, c);
    for (int c = 0; c < 96; ++c) {
      Config.RangVoie[c] = 10;
      Config.CoeffFoncA[c] = 1;
      Config.CoeffFoncD[c] = 1;
      // Ranges and coefficients are set for 96 channels, but kinds only for the first 72. From
      // channel 72 on the index falls back to 0, so channel 80 merely clears entry 0 again.
      Config.TypeFonction[c < 72 ? c : 0] = 0;
    }
    NumeroCarte = 0;
    BlocFonctionActif = BlocExternActif = 0;
  }
  // Validity is cleared before INIT_VOIE_EXTERNE so that the rebuilt channel tables hold no
  // external channel, and the base fixture is torn down last, after the boards are gone.
  void TearDown() override {
    Config.ValiditeVoieExterne = 0;
    INIT_VOIE_EXTERNE();
    Cmd_VoieExterne = 0;
    SetBoards({});
    SoftkeyTest::TearDown();
  }
  // Returns the first control with this callback; a negative v accepts any tag. The pointer leads
  // into the shared table, which is refilled when a window is drawn, so look the control up again
  // after a redraw.
  static tControle* Controle(void (*f)(), int v = -1) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      tControle& c = TAB_CONTROLE.Controle[i];
      if (c.Appuie == f && (v < 0 || c.ValeurMax == v)) return &c;
    }
    return nullptr;
  }
  // Each comparison adds 1 or 0, giving the number of controls that share the callback.
  static int Nombre(void (*f)()) {
    int n = 0;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) n += TAB_CONTROLE.Controle[i].Appuie == f;
    return n;
  }
};

// ---- External channels ----

TEST_F(VoiesTest, ValidityCreatesTheChannelsAfterThePhysicalOnesAndTheCountIsBounded) {
  T_FENETRE_EXTERNE();
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHM_VoieExterne);
  // The count is set while the channels are still off, so the single press that follows has to
  // create all 24.
  Config.NombreMaxVoieExterne = 24;
  MODIF_VALIDITE_VOIE_EXTERNE();
  EXPECT_EQ(Config.ValiditeVoieExterne, 1);
  EXPECT_EQ(NombreVoieFictive, 24);
  // The sum 6 + 6 + 6 + 12 + 6 = 36 places slot 6, the external channels, right behind the last
  // physical input.
  EXPECT_EQ(NumeroPremiereVoie[6], 36);
  int sources = 0;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
    sources += std::strncmp(TAB_CONTROLE.Controle[i].Message1, "Function F", 10) == 0;
  // All sources were zeroed in SetUp, so each of the 24 rows shows a function as its source.
  EXPECT_EQ(sources, 24);
  struct Cas {
    int depart, pas, attendu;
  };
  // Both ends hold: 24 plus 1 stays 24 and 1 minus 1 stays 1. The step from 16 to 17 comes last
  // because the refusal check below starts from 17.
  for (const Cas& c : {Cas{24, 1, 24}, Cas{1, -1, 1}, Cas{16, 1, 17}}) {
    Config.NombreMaxVoieExterne = static_cast<char>(c.depart);
    VariableIncDec = static_cast<signed char>(c.pas);
    MODIF_NUM_VOIE_EXTERNE();
    EXPECT_EQ(Config.NombreMaxVoieExterne, c.attendu);
    EXPECT_EQ(NombreVoieFictive, c.attendu);
  }
  // A change during an acquisition is refused.
  ConfBase.AcquisTrans = cAcqTransAttenteDecl;
  // A step up from 17 would be within the limit, so only the running acquisition can explain an
  // unchanged count.
  VariableIncDec = 1;
  MODIF_NUM_VOIE_EXTERNE();
  EXPECT_EQ(Config.NombreMaxVoieExterne, 17);
  ConfBase.AcquisTrans = cAcquisTransArret;
}

TEST_F(VoiesTest, SeventeenRowsSplitInTwoColumns) {
  struct Cas {
    int n, colonnes, premiere;
  };
  // Sixteen rows still fit one column. From 17 the first column takes half, rounded down: 17 / 2 =
  // 8, leaving 9 for the second, and 24 / 2 = 12.
  for (const Cas& c : {Cas{16, 1, 16}, Cas{17, 2, 8}, Cas{24, 2, 12}}) {
    const tLignesExternes l = LIGNES_EXTERNES(c.n, 300, 315, 20, 16);
    EXPECT_EQ(l.Colonnes, c.colonnes) << c.n;
    EXPECT_EQ(l.Premiere, c.premiere) << c.n;
  }
}

TEST_F(VoiesTest, NoFreeChannelNumberLeavesTheControlsInactive) {
  // Six boards of twelve channels use 72 inputs, which is the point where the external limit
  // reaches 0.
  SetBoards({cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente, cCarteLente});
  // Fatal, because the rest of the test means nothing unless all 72 numbers are taken.
  ASSERT_EQ(Entree_Maximum, 72);
  EXPECT_EQ(NOMBRE_FICTIVE_POSSIBLE(), 0);
  T_FENETRE_EXTERNE();
  // The action is called directly, so it has to refuse by itself and not rely on the control being
  // inactive.
  MODIF_VALIDITE_VOIE_EXTERNE();
  EXPECT_EQ(Config.ValiditeVoieExterne, 0);
  MODIF_NUM_VOIE_EXTERNE();
  EXPECT_EQ(NombreVoieFictive, 0);
  tControle* v = Controle(MODIF_VALIDITE_VOIE_EXTERNE);
  ASSERT_NE(v, nullptr);
  // The control is still in the table, only marked as not valid.
  EXPECT_EQ(v->Validite, 0);
}

TEST_F(VoiesTest, SourceListOffersWhatTheOptionsAllowAndSentIsOnlyALabel) {
  // Room for the longest list the test expects, four sources.
  char v[4];
  EXPECT_EQ(SOURCES_EXTERNE_OFFERTES(v), 2);
  Cmd_CalculExterne = 1;
  PresenceCarteCAN = 1;
  EXPECT_EQ(SOURCES_EXTERNE_OFFERTES(v), 4);
  // With both options on, the list ends with source 3. Source 4, which has the label "SENT" below,
  // is therefore not among those offered.
  EXPECT_EQ(v[3], 3);
  char t[48];
  Config.DefVoieFictive[0] = 0;
  TEXTE_SOURCE_EXTERNE(t, sizeof t, 0);
  EXPECT_EQ(std::string(t), "Function F A");
  Config.DefVoieFictive[1] = 4;
  TEXTE_SOURCE_EXTERNE(t, sizeof t, 1);
  EXPECT_STREQ(t, "SENT");
  // Choosing a source from the list stores it.
  Config.ValiditeVoieExterne = 1;
  Config.NombreMaxVoieExterne = 2;
  T_FENETRE_EXTERNE();
  // Selects the second external channel, index 1, as the one whose source the list will change.
  NumfictifIHM = 1;
  MOD_V_EXT();
  // The tag of a list entry is the source number it stores, here 1.
  tControle* remote = Controle(MODIF_CHG_FICTIF, 1);
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(Nombre(MODIF_CHG_FICTIF), 4);
  ControleAppuyer = remote;
  MODIF_CHG_FICTIF();
  EXPECT_EQ(Config.DefVoieFictive[1], 1);
  Cmd_CalculExterne = 0;
  PresenceCarteCAN = 0;
}

TEST_F(VoiesTest, ExternalChannelInputSection) {
  Config.ValiditeVoieExterne = 1;
  Config.NombreMaxVoieExterne = 2;
  INIT_VOIE_EXTERNE();
  // With 36 physical inputs, number 36 is the first external channel.
  Entree_Courante = 36;
  Config.Dc_Rms_DI[36] = 0;
  FENETRE_ENTREE();
  EXPECT_NE(Controle(MOD_V_EXT), nullptr);
  EXPECT_EQ(Nombre(MODIF_TYPE_ENTREE_FICTIVE), 3);
  EXPECT_EQ(Controle(APPEL_CHOIX_PERIODE_INTEGR), nullptr);
  // Mode 0 comes last to show that the period and the gauge controls disappear again once they
  // have been shown.
  for (int mode : {2, 3, 0}) {
    // The control is searched again in each pass because the previous choice may have redrawn the
    // window.
    ControleAppuyer = Controle(MODIF_TYPE_ENTREE_FICTIVE, mode);
    ASSERT_NE(ControleAppuyer, nullptr);
    MODIF_TYPE_ENTREE_FICTIVE();
    EXPECT_EQ(Config.Dc_Rms_DI[36], mode);
    EXPECT_EQ(Controle(APPEL_CHOIX_PERIODE_INTEGR) != nullptr, mode != 0);
    // The integration control belongs to mode 3 alone, while the period is offered for modes 2 and
    // 3.
    EXPECT_EQ(Controle(INIT_JAUGE_OU_INTEGRE) != nullptr, mode == 3);
  }
}

// ---- Function editor ----

TEST_F(VoiesTest, KindsOfferTheirCoefficients) {
  Entree_Courante = 0;
  struct Cas {
    int kind, coefs, points;
    bool unite;
  };
  // Kind 1 is set by two points, hence four fields and no coefficient; kinds 2, 7 and 6 take two,
  // three and four coefficients. Kind 0 has neither, and no unit.
  const Cas cas[] = {{0, 0, 0, false}, {1, 0, 4, true}, {2, 2, 0, true}, {6, 4, 0, true}, {7, 3, 0, true},
                     {9, 0, 0, true}};
  for (const Cas& c : cas) {
    Config.TypeFonction[0] = static_cast<char>(c.kind);
    if (c.kind == 9) continue;  // the channel window shows decades for a logarithmic sensor
    FENETRE_ENTREE();
    SCOPED_TRACE(c.kind);
    // Each coefficient has its own callback, so the sum counts the fields whichever letters the
    // kind uses.
    const int coefs = Nombre(APPEL_CHG_COEFA) + Nombre(APPEL_CHG_COEFB) + Nombre(APPEL_CHG_COEFC) +
                      Nombre(APPEL_CHG_COEFD);
    const int points = Nombre(APPEL_CHG_COEFX1) + Nombre(APPEL_CHG_COEFY1) + Nombre(APPEL_CHG_COEFX2) +
                       Nombre(APPEL_CHG_COEFY2);
    EXPECT_EQ(coefs, c.coefs);
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(Controle(APPEL_CHG_FORMAT_ENTREE) != nullptr, c.unite);
    EXPECT_NE(Controle(APPEL_CHG_FONCTION_ENTREE), nullptr);
    // Calibration is reachable only from the two-point kind.
    EXPECT_EQ(Controle(APPEL_ETALONNAGE_ENTREE) != nullptr, c.kind == 1);
  }
  char t[64];
  CAL_MESS_FONC(t, sizeof t, 9);
  EXPECT_STREQ(t, "Without");
  CAL_MESS_FONC(t, sizeof t, 3);
  EXPECT_STREQ(t, "a|X|+b");
}

TEST_F(VoiesTest, TypedCoefficients) {
  struct Cas {
    const char* texte;
    bool lu;
    float valeur;
  };
  // 1E999 is too large even for a double, while 1e39 fits a double but exceeds the float limit of
  // about 3.4e38. Both count as read and give 0. Text without a number returns false and leaves
  // the value alone.
  const Cas cas[] = {{" 2.5", true, 2.5f}, {"-3", true, -3.0f}, {" 1E999", true, 0.0f}, {" 1e39", true, 0.0f},
                     {" abc", false, 7.0f}, {" ", false, 7.0f}};
  for (const Cas& c : cas) {
    // Starting from 7, a value no accepted text produces, shows whether a refused text left the
    // variable untouched.
    float v = 7.0f;
    EXPECT_EQ(TEXTE_COEFFICIENT(c.texte, &v), c.lu) << c.texte;
    EXPECT_FLOAT_EQ(v, c.valeur) << c.texte;
  }
  // Through the keypad: "2.5" into a of input 1, then unparsable text keeps it.
  Entree_Courante = 0;
  // Kind 2 is one of those with a coefficient a, so its field exists in the window.
  Config.TypeFonction[0] = 2;
  FENETRE_ENTREE();
  APPEL_CHG_COEFA();
  // "Valid" lies on no key: a key before it in the table would take the press.
  const tControle* valid = Controle(VALID_CHG_COEFFICIENT);
  ASSERT_NE(valid, nullptr);
  for (int i = 0; i < TAB_CONTROLE.CompteurControle && &TAB_CONTROLE.Controle[i] != valid; ++i) {
    const tRectangle& a = TAB_CONTROLE.Controle[i].Rect;
    const tRectangle& b = valid->Rect;
    // Two rectangles overlap when each begins before the other ends, on both axes. Shared edges do
    // not count: a key from 0 to 10 and a button starting at 10 are apart.
    EXPECT_FALSE(a.X < b.X + b.L && b.X < a.X + a.L && a.Y < b.Y + b.H && b.Y < a.Y + a.H)
        << TAB_CONTROLE.Controle[i].Message1;
  }
  std::snprintf(M_Resul_Num, sizeof M_Resul_Num, "%s", " 2.5");
  // The text begins with a blank; the count of 3 matches the characters after it.
  Digit_Resul_Num = 3;
  VALID_CHG_COEFFICIENT();
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[0], 2.5f);
  // The keypad is opened afresh, so the second entry starts from the 2.5 just stored.
  APPEL_CHG_COEFA();
  std::snprintf(M_Resul_Num, sizeof M_Resul_Num, "%s", " abc");
  Digit_Resul_Num = 3;
  VALID_CHG_COEFFICIENT();
  EXPECT_FLOAT_EQ(Config.CoeffFoncA[0], 2.5f);
}

TEST_F(VoiesTest, UnitKeepsSixCharactersAndFormatIsStored) {
  Entree_Courante = 0;
  Config.TypeFonction[0] = 2;
  FENETRE_ENTREE();
  APPEL_CHG_UNITE_ENTREE();
  EXPECT_EQ(LongBufferNom, 6);
  // The name buffer is padded with blanks to its six characters, so the unit is laid over blanks
  // and not ended with a zero.
  std::memset(BufferNom, ' ', 6);
  std::memcpy(BufferNom, "rpm", 3);
  VALIDER_CHG_UNITE_ENTREE();
  // Only the first three characters are compared; the test leaves open what follows them in the
  // field.
  EXPECT_EQ(std::string(Config.UnitFonc[0], 3), "rpm");
  // Six characters fill indices 0 to 5, and the terminator has to be at 6.
  EXPECT_EQ(Config.UnitFonc[0][6], 0);
  APPEL_CHG_FORMAT_ENTREE();
  ControleAppuyer = Controle(MODIF_CHG_FORMAT_ENTREE, 1);
  ASSERT_NE(ControleAppuyer, nullptr);
  MODIF_CHG_FORMAT_ENTREE();
  EXPECT_EQ(Config.FormatageISO[0], 1);
}

TEST_F(VoiesTest, ScriptLineCutWithEllipsis) {
  // LongMessX measures with the current font, so the font is fixed before any width is taken.
  CHANGE_POLICE(cPoliceNormale);
  const std::string court = "int a = 1;";
  char out[260];
  const int large = LongMessX(court.c_str());
  LIGNE_SCRIPT_VUE(out, sizeof out, court.c_str(), large);
  EXPECT_EQ(std::string(out), court);  // exactly the width: whole
  // One pixel less than the text needs is enough to force the cut.
  LIGNE_SCRIPT_VUE(out, sizeof out, court.c_str(), large - 1);
  const std::string cut = out;
  // Guards the subtraction below: size() is unsigned, and a text under five characters would wrap
  // around to a huge position.
  ASSERT_GE(cut.size(), 5u);
  EXPECT_EQ(cut.substr(cut.size() - 5), " ... ");
  EXPECT_LE(LongMessX(out), large);
}

// ---- Channel list ----

TEST_F(VoiesTest, TablesPerBoardAndBlock) {
  struct Cas {
    const char* quoi;
    int carte, bloc, fonctions, externes, n;
    // The braces of an expected table read position, first channel, number of columns.
    tTableListe t0, t1;
  };
  // A lone table sits at position 1, a pair at 0 and 2. A six-channel board shares the page with
  // the next board if there is one. Block 1 starts twelve channels further: 72 + 12 = 84 with 15 -
  // 12 = 3 columns for functions, 36 + 12 = 48 with 14 - 12 = 2 for externals.
  const Cas cas[] = {
      {"fast A, next fast", 0, 0, 3, 0, 2, {0, 0, 6}, {2, 6, 6}},
      {"fast B after fast A", 1, 0, 3, 0, 2, {0, 6, 6}, {2, 12, 6}},
      {"twelve-channel board", 3, 0, 3, 0, 2, {0, 18, 6}, {2, 24, 6}},
      {"1000 V after twelve-channel", 4, 0, 3, 0, 1, {1, 30, 6}, {}},
      {"15 functions block 1", 10, 1, 15, 0, 1, {1, 84, 3}, {}},
      {"15 functions block 0", 10, 0, 15, 0, 2, {0, 72, 6}, {2, 78, 6}},
      {"5 functions", 10, 0, 5, 0, 1, {1, 72, 5}, {}},
      {"14 externals block 1", 6, 1, 3, 14, 1, {0, 48, 2}, {}},
      {"14 externals block 0", 6, 0, 3, 14, 2, {0, 36, 6}, {2, 42, 6}},
  };
  for (const Cas& c : cas) {
    NumeroCarte = static_cast<char>(c.carte);
    // Both block indices receive the same value; the chosen board decides which one counts.
    BlocFonctionActif = BlocExternActif = static_cast<char>(c.bloc);
    Config.NombreFonctionsActives = static_cast<char>(c.fonctions);
    Config.ValiditeVoieExterne = c.externes > 0;
    // The external count is kept at 1 or more even when the case has none; it is the validity flag
    // that switches them off.
    Config.NombreMaxVoieExterne = static_cast<char>(std::max(1, c.externes));
    // Has to run after the configuration is changed and before the plan is asked for, since it
    // rebuilds the external channels from it.
    INIT_VOIE_EXTERNE();
    tTableListe t[2] = {};
    // Fatal, because the entries read below depend on how many tables were filled.
    ASSERT_EQ(PLAN_LISTE(t), c.n) << c.quoi;
    EXPECT_EQ(t[0].Position, c.t0.Position) << c.quoi;
    EXPECT_EQ(t[0].Premiere, c.t0.Premiere) << c.quoi;
    EXPECT_EQ(t[0].Colonnes, c.t0.Colonnes) << c.quoi;
    if (c.n == 2) {
      EXPECT_EQ(t[1].Position, c.t1.Position) << c.quoi;
      EXPECT_EQ(t[1].Premiere, c.t1.Premiere) << c.quoi;
      EXPECT_EQ(t[1].Colonnes, c.t1.Colonnes) << c.quoi;
    }
  }
}

TEST_F(VoiesTest, HitArithmeticTypeTextsAndNameSplit) {
  EXPECT_EQ(RECHERCHE_ENTREE(18, 6, 100, 100, 600), 18);
  // The arguments are first channel, columns, x, left edge and width. Here a column is 600 / 6 =
  // 100 wide, and (699 - 100) / 100 gives column 5, so 18 + 5 = 23.
  EXPECT_EQ(RECHERCHE_ENTREE(18, 6, 699, 100, 600), 23);
  EXPECT_EQ(RECHERCHE_ENTREE(84, 3, 399, 100, 300), 86);
  // Far to the right of the table the answer stays on the last column, 84 + 2 = 86.
  EXPECT_EQ(RECHERCHE_ENTREE(84, 3, 2000, 100, 300), 86);
  struct Cas {
    char type, dc, fils, thermo;
    const char* texte;
  };
  // The same flag adds "rms" to volts and amperes. The wire setting reads 1 as three wires and 2
  // as four, and type 8 yields an empty text.
  const Cas cas[] = {{0, 0, 0, 0, "V"}, {0, 1, 0, 0, "V rms"}, {1, 1, 0, 0, "A rms"}, {2, 0, 1, 0, "Pt100 3 wires"},
                     {3, 0, 0, 1, "Th K"}, {8, 0, 0, 0, ""}, {9, 0, 0, 0, "PWM"}, {11, 0, 2, 0, "Pt500 4 wires"}};
  for (const Cas& c : cas) {
    Config.TypeEntree[5] = c.type;
    Config.Dc_Rms_DI[5] = c.dc;
    Config.PT100_123[5] = c.fils;
    Config.Thermocouple[5] = c.thermo;
    char t[64];
    CALCUL_TYPE_VOIE(t, sizeof t, 5);
    EXPECT_STREQ(t, c.texte);
  }
  CHANGE_POLICE(cPoliceNormale);
  char a[64], b[64];
  const char* nom = "Temperature of the left bearing";
  // The width is taken from the text itself, so the test does not depend on the pixel sizes of the
  // font.
  const int w = LongMessX("Temperature of");
  ASSERT_TRUE(NOM_DEUX_LIGNES(nom, w, a, b, sizeof a));
  EXPECT_LE(LongMessX(a), w);
  // Joined together, the two lines must give back the name with nothing dropped or added at the
  // cut.
  EXPECT_EQ(std::string(a) + b, nom);
  // The first line is as long as possible: one more character from the second would exceed the
  // width.
  EXPECT_GT(LongMessX((std::string(a) + b[0]).c_str()), w);
  // A name that fits returns false, and is still copied whole into the first buffer.
  EXPECT_FALSE(NOM_DEUX_LIGNES("Short", w, a, b, sizeof a));
  EXPECT_STREQ(a, "Short");
}

TEST_F(VoiesTest, RecordingRowFlipsTheChannelAndFunctionCountShowsTheSecondTab) {
  NumeroCarte = 0;
  APPEL_LIST(0);
  tControle* onoff = Controle(APPEL_VOIE_ONOFF);
  ASSERT_NE(onoff, nullptr);
  ControleAppuyer = onoff;
  // Channel 3 of the upper table (A1..A6).
  const int lc = onoff->Rect.L / 6;
  bool trouve = false;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle && !trouve; ++i) {
    tControle& c = TAB_CONTROLE.Controle[i];
    if (c.Appuie != APPEL_VOIE_ONOFF) continue;
    // Stopping at the first match keeps to the upper table, as the lower one has a row with the
    // same callback.
    trouve = true;
    ControleAppuyer = &c;
    // Aims at the middle of column 3, counted from 0. With X = 100 and a width of 600 that is 100
    // + 300 + 50 = 450.
    PositionSourisX = static_cast<int16_t>(c.Rect.X + 3 * lc + lc / 2);
    APPEL_VOIE_ONOFF();
  }
  // SetUp had put channel 3 in the recorded set, so one press takes it out.
  EXPECT_FALSE(TST_B_ONOFF(Config.OnOffPap, 3));
  // Function channels: 12 -> 13 shows the second tab.
  Config.OnOffPap.ValiditeFonction = 1;
  // Twelve is the last count that fits one block, so no second tab is offered yet.
  Config.NombreFonctionsActives = 12;
  NbVoieParCarte[7] = 12;
  NumeroCarte = 10;
  APPEL_LIST(1);
  EXPECT_EQ(Controle(CHANGE_BLOC_ACTIF_1), nullptr);
  IncFonctions();
  EXPECT_EQ(Config.NombreFonctionsActives, 13);
  EXPECT_NE(Controle(CHANGE_BLOC_ACTIF_1), nullptr);
  // The thirteenth function is number 72 + 12 = 84, the first of block 1, and the page moves there
  // to show it.
  EXPECT_EQ(BlocFonctionActif, 1);
}

// The function count's text ("Functions 24") ends before its down key in every language.
TEST_F(VoiesTest, TheFunctionCountTextKeepsClearOfItsKeys) {
  Config.OnOffPap.ValiditeFonction = 1;
  Config.NombreFonctionsActives = 24;
  NbVoieParCarte[7] = 24;
  NumeroCarte = 10;
  for (int l = 0; l < 8; ++l) {
    SCOPED_TRACE(l);
    ConfBase.Langue = static_cast<char>(l);
    // The page is rebuilt for each language, because the position of the keys may depend on the
    // texts.
    APPEL_LIST(1);
    const tControle* bas = Controle(DecFonctions);
    ASSERT_NE(bas, nullptr);
    // The font is set again before measuring, as drawing the page may have left another one
    // selected.
    CHANGE_POLICE(cPoliceNormale);
    const std::string texte = std::string(POS_MESS(&M_FonctionScript)) + " 24";
    // The left side is where the text starts plus its width, which must stay below the left edge
    // of the down key.
    EXPECT_LT(cDebToucheMenu + InterTouche + LongMessX(texte.c_str()), bas->Rect.X) << texte;
  }
  ConfBase.Langue = 1;
}

}  // namespace
