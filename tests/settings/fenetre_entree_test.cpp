// Channel window headless on the sim scene's boards (fast, fast, gauge, twelve-channel, 1000 V):
// the sections each kind of channel gets, the periodic refresh that is not blocked by the window
// itself, the clamps of every stepped and typed value, the name entry with the script rename,
// the guard leaving the set-up untouched, the kinds offered per board (none undone by the
// coherence repair), filters and their texts, the kind summary, the kind handlers and their
// small keypads, and the out-of-range warning shown once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../ui/softkey_fixture.h"
#include "acquisition/board_tables.h"
#include "acquisition/etat_partage.h"
#include "app/coherence.h"
#include "core/echelle_voie.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/graphe_page.h"
#include "display/reticule.h"
#include "paper/textes.h"
#include "platform/calllog.h"
#include "remote/var_itf.h"
#include "scripting/services.h"
#include "settings/entree.h"
#include "settings/fenetre_entree.h"
#include "ui/message_text.h"
#include "support/boards.h"
#include "ui/fenetres.h"
#include "ui/liste_radio.h"
#include "ui/messages.h"
#include "ui/pave_num.h"
#include "ui/texte.h"

namespace {

// Channels of the scene: fast 0..5, fast 6..11, gauge 12..17, twelve-channel 18..29, 1000 V 30..35.
constexpr int cRapide = 0, cJaugeV = 12, cLenteV = 18, c1000 = 30;

class FenetreEntreeTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    SetBoards({cCarteRapide, cCarteRapide, cCarteJauge, cCarteLente, cCarte1000V});
    Validite_PT1000 = 1;
    for (int c = 0; c < 96; ++c) {
      Config.RangVoie[c] = 10;
      Config.CoeffFoncA[c] = 1;
      Config.CoeffFoncD[c] = 1;
      Config.EpaisseurLCD[c] = 1;
      Config.NombreDecadeLogarithme[c] = 8;
      Config.PosLogarithmeHaut[c] = 6;
      Config.TrigEnt[c][0] = 0.5f;
      Config.TrigEnt[c][1] = -0.5f;
      Config.Pos_Annotation[c] = 10;
      Config.Shunt_New[c < 72 ? c : 0] = 1;
      ECRIRE_CHAMP_TEXTE(Config.NomVoie[c], sizeof Config.NomVoie[c], "");
      ECRIRE_CHAMP_TEXTE(Config.UnitFonc[c], sizeof Config.UnitFonc[c], "V");
    }
    Config.ReticEcran.NombreDEcran = 2;
    for (int c = 0; c < 96; ++c) Config.ReticEcran.VoieSpecEcran[c] = static_cast<char>(1 + c % 2);
    ConfRetic = &Config.ReticEcran;
    for (int c = 0; c < 36; ++c) MOD_TOTAL_ENTREE(static_cast<char>(c));
    Ouvrir(cRapide);
  }
  void TearDown() override {
    Thermo_resis = 0;
    CarteLenteCompteur = 0;
    Validite_PT1000 = 1;
    ConfBase.AcquisTrans = cAcquisTransArret;
    SetBoards({});
    SoftkeyTest::TearDown();
  }
  static void Ouvrir(int c) {
    Entree_Courante = static_cast<char>(c);
    FENETRE_ENTREE();
  }
  // Texts of the window's controls, in table order.
  static std::vector<std::string> Textes() {
    std::vector<std::string> t;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) t.push_back(Libelle(TAB_CONTROLE.Controle[i]));
    return t;
  }
  // The text a control shows first (an increment field shows its second text).
  static std::string Libelle(const tControle& c) {
    return c.Message1[0] != 0 ? c.Message1 : c.Message2;
  }
  static tControle* Controle(const std::string& debut) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (Libelle(TAB_CONTROLE.Controle[i]).rfind(debut, 0) == 0) return &TAB_CONTROLE.Controle[i];
    std::string tous;
    for (const std::string& t : Textes()) tous += "[" + t + "]";
    ADD_FAILURE() << "no control \"" << debut << "\" among " << tous;
    return nullptr;
  }
  static bool A(const std::string& debut) {
    for (const std::string& t : Textes())
      if (t.rfind(debut, 0) == 0) return true;
    return false;
  }
  static std::vector<char> Offerts(int c) {
    const int n = CALCUL_TAB_TYPE_ENTREE(c);
    return std::vector<char>(TabTypeEntree, TabTypeEntree + n);
  }
};

TEST_F(FenetreEntreeTest, SectionsOfEachKindOfChannel) {
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMEntree_New);
  EXPECT_EQ(ContexteIHM.Contexte_Touche, cTch_Fenetre);
  EXPECT_EQ(RectFenetreEntree.X, MaxEcranX / 4 - 5);
  EXPECT_NEAR(RectFenetreEntree.X + RectFenetreEntree.L, MaxEcranX, 2);
  EXPECT_EQ(RectFenetreEntree.Y, FinStatusY);
  // The window refreshes itself: the rebuild does not leave the periodic display blocked.
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 0);
  const std::vector<std::string> ordre = {"Thickness : 1", "Color :", "Modify", "Trigger T1",
                                          "Trigger T2", "Copy"};
  size_t k = 0;
  for (const std::string& t : Textes())
    if (k < ordre.size() && t.rfind(ordre[k], 0) == 0) ++k;
  EXPECT_EQ(k, ordre.size()) << "sections out of order";
  // Every part of the window reaches the form zone, its controls last: the "Modify" face.
  const tControle* m = Controle("Modify");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(Proche(Pixel(cCairo_ZONE_FORME, m->Rect.X + 3, m->Rect.Y + m->Rect.H / 2),
                     COULEUR_FOND_FENETRE_RADIO()));
  EXPECT_FALSE(A("annotation"));
  // Annotation line only when adjustable and printed by the head.
  Config.AnnotReglable = 1;
  Ouvrir(cRapide);
  EXPECT_TRUE(A("10 mm"));
  ImprimanteExterne = 1;
  Ouvrir(cRapide);
  EXPECT_FALSE(A("10 mm"));
  ImprimanteExterne = 0;
  // A function channel: no input section, no copy, a unit button.
  ClearCalls();
  Ouvrir(72);
  // No input-kind button (the script view has a "Modify" of its own).
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) EXPECT_NE(TAB_CONTROLE.Controle[i].Appuie, FENETRE_TYPE);
  EXPECT_FALSE(A("Copy"));
  EXPECT_TRUE(A(" Unit "));
  EXPECT_EQ(CallCount("CALCUL_FENETRE_FONCTION_ENTREE"), 1);
  // A logarithmic sensor: decades in place of range and function.
  Config.TypeFonction[3] = cACapteurLog;
  ClearCalls();
  Ouvrir(3);
  EXPECT_TRUE(A("   8   "));
  EXPECT_TRUE(A("  1.E+6"));
  EXPECT_EQ(CallCount("CALCUL_FENETRE_FONCTION_ENTREE"), 0);
}

TEST_F(FenetreEntreeTest, PeriodicRefreshKeepsTheRepeatStateAndWaitsForPopUps) {
  ClearCalls();
  ContexteIHM.Auto_Repeat = 2;
  AFFICH_CYCLIQUE_ENTREE();
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 1);
  EXPECT_EQ(ContexteIHM.Auto_Repeat, 2);
  AFFICH_CYCLIQUE_ENTREE();
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 2);
  Blocage_Fenetre_Cyclique = 1;
  AFFICH_CYCLIQUE_ENTREE();
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 2);
  Blocage_Fenetre_Cyclique = 0;
  ModeRemote = 1;
  AFFICH_CYCLIQUE_ENTREE();
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 2);
  ModeRemote = 0;
}

TEST_F(FenetreEntreeTest, ClampsOfSteppedAndTypedValues) {
  Pas(MOD_NB_PIXEL, 1, 9);
  EXPECT_EQ(Config.EpaisseurLCD[0], 8);
  Pas(MOD_NB_PIXEL, -1, 12);
  EXPECT_EQ(Config.EpaisseurLCD[0], 1);
  PositionEcranIHM = -99;
  Pas(MOD_POSITION_ECRAN_, -1);
  EXPECT_EQ(Config.PositionEcran[0], -100);
  struct {
    int entree, position;
  } const choix[] = {{1, 100}, {2, 0}, {3, -100}, {0, -100}, {-1, -100}};
  for (const auto& c : choix) {
    MOD_POSITION_ECRAN_AUTO();
    PositionRadio = c.entree;
    RETOUR_POSITION_ECRAN_AUTO();
    EXPECT_EQ(Config.PositionEcran[0], c.position) << "entry " << c.entree;
  }
  struct {
    const char* texte;
    int mm;
  } const annotations[] = {{"3", 4}, {"300", 250}, {"120", 120}, {"abc", 120}, {"", 120}};
  for (const auto& a : annotations) {
    MOD_POSANNOT_VOIE();
    Taper(a.texte);
    if (a.texte[0] == 0) Digit_Resul_Num = 255;
    CHOIX_POSANNOT_VOIE();
    EXPECT_EQ(Config.Pos_Annotation[0], a.mm) << a.texte;
  }
  Config.NombreDecadeLogarithme[0] = 19;
  Pas(MOD_NOMBRE_DECADE, 1, 3);
  EXPECT_EQ(Config.NombreDecadeLogarithme[0], 20);
  EXPECT_EQ(Config.ReticEcran.NombreDivision[Config.ReticEcran.VoieSpecEcran[0] - 1], 20);
  Config.PosLogarithmeHaut[0] = 15;
  ContexteIHM.Cpte_Repeat = 4;
  Pas(MOD_POS_LOG_HAUT, 1);
  EXPECT_EQ(Config.PosLogarithmeHaut[0], 16);
  Pas(MOD_POS_LOG_HAUT, -1, 10);
  EXPECT_EQ(Config.PosLogarithmeHaut[0], -10);
}

TEST_F(FenetreEntreeTest, NameEntryKeepsTwentySixCharactersAndRenamesInScripts) {
  ECRIRE_CHAMP_TEXTE(Config.NomVoie[0], sizeof Config.NomVoie[0], "Old name");
  std::memset(Script[3][2], 0, sizeof Script[3][2]);
  std::snprintf(Script[3][2], sizeof Script[3][2], "%s", "y = 'Oldname' * 2;");
  MODIF_NOMFENETRE_ENTREE_NEW();
  EXPECT_EQ(LongBufferNom, 26);
  EXPECT_EQ(std::string(BufferNom, 8), "Old name");
  std::memset(BufferNom, ' ', 26);
  std::memcpy(BufferNom, "Moteur 1", 8);
  ClearCalls();
  VALIDER_TEXTE_ENTREE_NEW();
  char attendu[27];
  std::memset(attendu, ' ', 26);
  std::memcpy(attendu, "Moteur 1", 8);
  attendu[26] = 0;
  EXPECT_EQ(std::memcmp(Config.NomVoie[0], attendu, 27), 0);
  EXPECT_STREQ(Script[3][2], "y = 'Moteur1' * 2;");
  EXPECT_EQ(CallCount("SAUVEGARDE_SCRIPT"), 1);
  // Thirty characters typed: twenty-six kept.
  MODIF_NOMFENETRE_ENTREE_NEW();
  std::memcpy(BufferNom, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 30);
  VALIDER_TEXTE_ENTREE_NEW();
  EXPECT_EQ(std::string(Config.NomVoie[0]), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(FenetreEntreeTest, GuardedControlsLeaveTheSetUpUntouched) {
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(2);
  const tConfig_7381_1 avant = Config;
  void (*const gardes[])() = {MOD_POSITION_ECRAN_, MOD_NOMBRE_DECADE, MOD_POS_LOG_HAUT,
                              MODIF_NOMFENETRE_ENTREE_NEW, FENETRE_TYPE, FENETRE_FILTRAGE,
                              APPEL_MODIF_RANGE, COPIER_ENTREE};
  for (auto f : gardes) {
    TabMessage = nullptr;
    VariableIncDec = 1;
    f();
    EXPECT_EQ(TabMessage, &Tab_cArTracModFlp);
  }
  EXPECT_EQ(std::memcmp(&Config, &avant, sizeof Config), 0);
}

TEST_F(FenetreEntreeTest, KindsOfferedByBoardAndNoneUndoneByTheRepair) {
  struct Cas {
    const char* nom;
    int voie;
    bool pt200, lenteCompteur, pt1000;
    std::vector<char> attendus;
  } const cas[] = {
      {"fast", cRapide, false, false, true,
       {cTension, cShunt, cFrequence, cCompteur, cPWM, cThermocouple}},
      {"twelve-channel", cLenteV, false, false, true, {cTension, cShunt, cThermocouple, cPT100}},
      {"twelve-channel with Pt200", cLenteV, true, false, true,
       {cTension, cShunt, cThermocouple, cPT100, cPT200, cPT500, cPT1000}},
      // The repair turns a twelve-channel counter back into a voltage: never offered.
      {"twelve-channel, counter option", cLenteV, false, true, true,
       {cTension, cShunt, cThermocouple, cPT100}},
      {"1000 V", c1000, false, false, true, {cTension, cShunt, cFrequence, cCompteur}},
      {"gauge", cJaugeV, false, false, true,
       {cTension, cShunt, cThermocouple, cPT100, cPT1000, cJauge}},
      {"gauge with Pt200: never Pt200 or Pt500", cJaugeV, true, false, true,
       {cTension, cShunt, cThermocouple, cPT100, cPT1000, cJauge}},
      {"gauge without Pt1000 validity", cJaugeV, false, false, false,
       {cTension, cShunt, cThermocouple, cJauge}},
  };
  for (const Cas& c : cas) {
    const int slot = CARTE_ENTREE(static_cast<uint8_t>(c.voie));
    PresencePt200[slot] = c.pt200;
    CarteLenteCompteur = c.lenteCompteur;
    Validite_PT1000 = c.pt1000;
    EXPECT_EQ(Offerts(c.voie), c.attendus) << c.nom;
    for (char k : Offerts(c.voie)) {
      Config.TypeEntree[c.voie] = k;
      COHER_ENTREE(static_cast<uint8_t>(c.voie));
      EXPECT_EQ(Config.TypeEntree[c.voie], k) << c.nom << ", kind " << int(k);
    }
    PresencePt200[slot] = 0;
    Config.TypeEntree[c.voie] = cTension;
  }
  // A CAN/LIN board: the counter alone, named as a converted channel, and no "Modify".
  SetBoards({cCarteCANLIN});
  EXPECT_EQ(Offerts(0), std::vector<char>{cCompteur});
  Config.TypeEntree[0] = cCompteur;
  Ouvrir(0);
  EXPECT_FALSE(A("Modify"));
}

TEST_F(FenetreEntreeTest, FiltersOfferedAndTheirTexts) {
  struct Cas {
    const char* nom;
    int voie;
    char type, mode, filtre;
    float coupure;
    int mini, maxi;
    const char* texte;
  } const cas[] = {
      {"fast voltage", cRapide, cTension, 0, 2, 0, 1, 4, " 1kHz"},
      {"fast voltage RMS", cRapide, cTension, 1, 0, 0, 1, 3, "Without"},
      {"1000 V current", c1000, cShunt, 0, 4, 12.5f, 1, 4, "12.5Hz"},
      {"gauge board voltage", cJaugeV, cTension, 0, 4, 0.5f, 2, 4, "0.50Hz"},
      {"gauge input", cJaugeV, cJauge, 0, 3, 0, 2, 4, " 100Hz"},
      {"thermocouple, low codes read as none", cRapide, cThermocouple, 0, 2, 0, 3, 4, "Without"},
      {"frequency, digital reads as 100 Hz", cRapide, cFrequence, 0, 4, 0, 1, 3, " 100Hz"},
      {"twelve-channel voltage: digital only", cLenteV, cTension, 0, 2, 3.0f, 4, 4, "3.0Hz"},
      {"twelve-channel Pt100", cLenteV, cPT100, 0, 4, 3.0f, 4, 4, "3.0Hz"},
      {"resistance", cRapide, cResistance, 0, 0, 0, 0, 0, "Without"},
  };
  for (const Cas& c : cas) {
    Config.TypeEntree[c.voie] = c.type;
    Config.Dc_Rms_DI[c.voie] = c.mode;
    Config.TabFiltre[c.voie] = c.filtre;
    Config.FiltrePasseBAS[c.voie] = c.coupure;
    EXPECT_EQ(MINIMUM_FILTRE(static_cast<char>(c.voie)), c.mini) << c.nom;
    EXPECT_EQ(MAXIMUM_FILTRE(static_cast<char>(c.voie)), c.maxi) << c.nom;
    char t[32];
    RECUP_FILTRE(t, static_cast<char>(c.voie));
    EXPECT_EQ(std::string(t), c.texte) << c.nom;
    // Reading the text never repairs the set-up.
    EXPECT_EQ(Config.TabFiltre[c.voie], c.filtre) << c.nom;
  }
  // The twelve-channel pop-up: "Without" and "Numeric"; a frequency there has no filter at all.
  Config.TypeEntree[cLenteV] = cTension;
  Config.TabFiltre[cLenteV] = 0;
  int codes[8];
  EXPECT_EQ(LISTE_FILTRES(cLenteV, codes, 8), 2);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 4);
  Config.TypeEntree[cLenteV] = cFrequence;
  char t[32];
  RECUP_FILTRE(t, cLenteV);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(LISTE_FILTRES(cLenteV, codes, 8), 0);
  Ouvrir(cLenteV);
  EXPECT_FALSE(A("Filter"));
  // Numeric with 0.001 Hz typed: the cut-off comes back within the digital filter's range.
  Config.TypeEntree[cLenteV] = cTension;
  Ouvrir(cLenteV);
  FENETRE_FILTRAGE();
  EXPECT_EQ(NombreRadio, 2);
  EXPECT_EQ(std::string(Mess_Radio + cLongItemRadio), "Numeric");
  PositionRadio = 1;   // the list's end with its second entry chosen
  ProcFINIHM();
  Taper("0.001");
  Controle("Hz")->Appuie();
  EXPECT_EQ(Config.TabFiltre[cLenteV], 4);
  EXPECT_FLOAT_EQ(Config.FiltrePasseBAS[cLenteV], FiltreNum_Min);
  // A press outside the list closes it through the exit path: nothing changes.
  Config.TabFiltre[cLenteV] = 0;
  FENETRE_FILTRAGE();
  PositionRadio = -1;
  ClearCalls();
  ProcFINIHM();
  EXPECT_EQ(Config.TabFiltre[cLenteV], 0);
  EXPECT_EQ(CallCount("FENETRE_ENTREE"), 1);
}

// The filter pop-up opens with the filter in force selected.
TEST_F(FenetreEntreeTest, FilterPopUpSelectsTheFilterInForce) {
  struct Cas {
    const char* nom;
    int voie;
    char type, filtre;
    int position;
  } const cas[] = {
      {"fast voltage at 1 kHz", cRapide, cTension, 2, 2},        // Without, 10k, 1k, 100, Numeric
      {"fast voltage at 100 Hz", cRapide, cTension, 3, 3},
      {"thermocouple, a low code is Without", cRapide, cThermocouple, 2, 0},   // Without, 100, Numeric
      {"thermocouple at 100 Hz", cRapide, cThermocouple, 3, 1},
      {"twelve-channel voltage, digital", cLenteV, cTension, 4, 1},   // Without, Numeric, cut-off
  };
  for (const Cas& c : cas) {
    Config.TypeEntree[c.voie] = c.type;
    Config.Dc_Rms_DI[c.voie] = 0;
    Config.TabFiltre[c.voie] = c.filtre;
    Config.FiltrePasseBAS[c.voie] = 3.0f;
    Ouvrir(c.voie);
    FENETRE_FILTRAGE();
    ASSERT_GT(NombreRadio, c.position) << c.nom;
    EXPECT_EQ(PositionRadio, c.position) << c.nom;
    PositionRadio = -1;
    ProcFINIHM();
  }
}

TEST_F(FenetreEntreeTest, KindSummaries) {
  struct Cas {
    int voie;
    char type, mode, calibre;
    float shunt;
    const char* texte;
  } const cas[] = {
      {cRapide, cTension, 0, 0, 1, "Voltage Direct"},
      {cRapide, cShunt, 1, 0, 0.05f, "\xB6" "Current RMS (shunt : 50 m\xCE\xA9)"},
      // Signs kept as UTF-8: the whole line becomes UTF-8 behind one marker.
      {cRapide, cTension, 2, 13, 1, "\xB6" "Voltage \xCE\x94x/\xCE\x94t  (\xC2\xB1" "10V "},
      {cJaugeV, cJauge, 0, 0, 1, "Gauge  ( Half ) Bridge voltage :2V Gauge rate  :2.050"},
      {cRapide, cThermocouple, 0, 0, 1, "Thermocouple K No Compensation"},
      {cRapide, cFrequence, 0, 0, 1, "Frequency (Threshold :1.500 V )"},
      {cLenteV, cPT100, 0, 0, 1, "\xB6" "Pt100 2 wires (R : 1.250 \xCE\xA9)"},
  };
  for (const Cas& c : cas) {
    Config.TypeEntree[c.voie] = c.type;
    Config.Dc_Rms_DI[c.voie] = c.mode;
    Config.CalibreDerive[c.voie] = c.calibre;
    Config.Shunt_New[c.voie] = c.shunt;
    Config.CoeffCalibreJauge[c.voie] = 50;
    Config.Thermocouple[c.voie] = 1;
    Config.Compense[c.voie] = 1;
    Config.TrigCompteur[c.voie] = 15;
    Config.PT100_123[c.voie] = 0;
    Config.ResisPT100_New[c.voie] = 125;
    char t[160];
    TEXTE_TYPE_VOIE(t, sizeof t, c.voie);
    EXPECT_EQ(std::string(t).rfind(c.texte, 0), 0u) << t;
  }
  // The pieces before a sign are taken in the language's own set: Polish e-ogonek stays itself.
  const char langue = ConfBase.Langue;
  ConfBase.Langue = 6;
  INIT_GLOBAL_UTF_8();
  Config.Dc_Rms_DI[cRapide] = 2;
  Config.TypeEntree[cRapide] = cTension;
  char t[160];
  TEXTE_TYPE_VOIE(t, sizeof t, cRapide);
  ConfBase.Langue = langue;
  INIT_GLOBAL_UTF_8();
  EXPECT_EQ(std::string(t).rfind("\xB6" "Napi\xC4\x99" "cie \xCE\x94x/\xCE\x94t", 0), 0u) << t;
}

TEST_F(FenetreEntreeTest, KindHandlersAndTheirKeypads) {
  // A logarithmic sensor becomes a current: the logarithmic function goes.
  Config.TypeFonction[0] = cACapteurLog;
  FENETRE_TYPE();
  tControle* courant = Controle("Current");
  ASSERT_NE(courant, nullptr);
  ControleAppuyer = courant;
  courant->Appuie();
  EXPECT_EQ(Config.TypeEntree[0], cShunt);
  EXPECT_EQ(Config.TypeFonction[0], cSansFonction);
  // Shunt keypad: 0.05 ohm, shown in milliohms.
  Controle("\xB6" "1 \xCE\xA9")->Appuie();
  Taper("0.05");
  ControleAppuyer = Controle("\xB6\xCE\xA9");
  ControleAppuyer->Appuie();
  EXPECT_FLOAT_EQ(Config.Shunt_New[0], 0.05f);
  EXPECT_TRUE(A("\xB6" "50 m\xCE\xA9")) << "type window reopened with the new shunt";
  // Typed nonsense or nothing leaves the shunt alone.
  for (const char* t : {"abc", ""}) {
    Controle("\xB6" "50 m")->Appuie();
    Taper(t);
    if (t[0] == 0) Digit_Resul_Num = 255;
    Controle("\xB6\xCE\xA9")->Appuie();
    EXPECT_FLOAT_EQ(Config.Shunt_New[0], 0.05f) << t;
  }
  // Threshold 99.9 V on a fast board, stored in tenths.
  Config.TypeEntree[0] = cFrequence;
  MODIF_ENTREE();
  FENETRE_TYPE();
  Controle("0.000 V")->Appuie();
  Taper("99.9");
  Controle("V")->Appuie();
  EXPECT_EQ(Config.TrigCompteur[0], 999);
  // Gauge rate 2.05 stored as 50.
  Entree_Courante = cJaugeV;
  Config.TypeEntree[cJaugeV] = cJauge;
  MODIF_ENTREE();
  FENETRE_ENTREE();
  FENETRE_TYPE();
  Controle("2.000")->Appuie();
  Taper("2.05");
  Controle("Confirm")->Appuie();
  EXPECT_EQ(Config.CoeffCalibreJauge[cJaugeV], 50);
  // Voltage signal modes: the fifth makes a logarithmic sensor, Direct undoes it.
  Entree_Courante = 1;
  FENETRE_ENTREE();
  FENETRE_TYPE();
  ControleAppuyer = Controle("Logarithm sensor");
  ControleAppuyer->Appuie();
  EXPECT_EQ(Config.TypeFonction[1], cACapteurLog);
  ControleAppuyer = Controle("RMS");
  ControleAppuyer->Appuie();
  EXPECT_EQ(Config.TypeFonction[1], cSansFonction);
  EXPECT_EQ(Config.Dc_Rms_DI[1], 1);
}

// The shunt, line-resistance, threshold and gauge keypads store the typed value (0 for a text
// without a number), which the channel's coherence repair then keeps within its own limits
// (gauge factor 1.8..2.2, line above 40 ohm 0 and above 30 ohm 30, threshold 99.9 V, shunt
// 0.001..100 ohm); a value whose scaled form does not fit its 16-bit field is
// refused, and a zero or unparsable shunt or gauge factor keeps the old one (either would break
// the scaling).
TEST_F(FenetreEntreeTest, ValueKeypadsStoreWhatIsTyped) {
  enum Champ { kShunt, kLigne, kSeuil, kJauge };
  struct Cas {
    const char* nom;
    Champ champ;
    int voie;
    const char* tape;   // null: confirmed with nothing typed
    double attendu;     // the field afterwards (the old value is 1 ohm, 1.23 ohm, 1.2 V, 2.05)
  };
  const Cas cas[] = {
      {"gauge 2.1", kJauge, cJaugeV, "2.1", 100},
      {"gauge 2.5, then the repair's limit", kJauge, cJaugeV, "2.5", 200},
      {"gauge 0 keeps", kJauge, cJaugeV, "0", 50},
      {"gauge without a number keeps", kJauge, cJaugeV, ".", 50},
      {"gauge nothing typed keeps", kJauge, cJaugeV, nullptr, 50},
      {"gauge too large for its field", kJauge, cJaugeV, "40", 50},
      {"line 12.5 ohm", kLigne, cJaugeV, "12.5", 1250},
      {"line 35 ohm, then the repair's limit", kLigne, cJaugeV, "35", 3000},
      {"line 50 ohm, then the repair's 0", kLigne, cJaugeV, "50", 0},
      {"line too large for its field", kLigne, cJaugeV, "700", 123},
      {"line without a number is 0", kLigne, cJaugeV, ".", 0},
      {"threshold 50 V", kSeuil, cRapide, "50", 500},
      {"threshold -50 V", kSeuil, cRapide, "-50", -500},
      {"threshold 150 V, then the repair's limit", kSeuil, cRapide, "150", 999},
      {"threshold too large for its field", kSeuil, cRapide, "9999", 12},
      {"threshold without a number is 0", kSeuil, cRapide, nullptr, 0},
      {"shunt 25 ohm", kShunt, cRapide, "25", 25},
      {"shunt 0 keeps", kShunt, cRapide, "0", 1},
      {"shunt without a number keeps", kShunt, cRapide, "-", 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const int v = c.voie;
    Entree_Courante = static_cast<char>(v);
    Config.PT100_123[v] = 0;
    Config.TypeEntree[v] = c.champ == kShunt ? cShunt : c.champ == kLigne ? cPT100
                           : c.champ == kSeuil ? cFrequence : cJauge;
    Config.Shunt_New[v] = 1;
    Config.ResisPT100_New[v] = 123;
    Config.TrigCompteur[v] = 12;
    Config.CoeffCalibreJauge[v] = 50;
    MODIF_ENTREE();
    FENETRE_ENTREE();
    FENETRE_TYPE();
    const char* ouvre = c.champ == kShunt ? "\xB6" "1 \xCE\xA9" : c.champ == kLigne ? "\xB6" "1.230 \xCE\xA9"
                        : c.champ == kSeuil ? "1.200 V" : "2.050";
    tControle* o = Controle(ouvre);
    ASSERT_NE(o, nullptr);
    ControleAppuyer = o;
    o->Appuie();
    Taper(c.tape);
    tControle* k = Controle(c.champ == kSeuil ? "V" : c.champ == kJauge ? "Confirm" : "\xB6\xCE\xA9");
    ASSERT_NE(k, nullptr);
    ControleAppuyer = k;
    k->Appuie();
    const double lu = c.champ == kShunt ? Config.Shunt_New[v] : c.champ == kLigne ? Config.ResisPT100_New[v]
                      : c.champ == kSeuil ? Config.TrigCompteur[v] : Config.CoeffCalibreJauge[v];
    EXPECT_DOUBLE_EQ(lu, c.attendu);
  }
}

TEST_F(FenetreEntreeTest, OhmUnitOnlyWithItsOptionAndAsAUnitChange) {
  Entree_Courante = cLenteV;
  Config.TypeEntree[cLenteV] = cPT100;
  MODIF_ENTREE();
  FENETRE_ENTREE();
  FENETRE_TYPE();
  EXPECT_FALSE(A("Ohm"));
  Thermo_resis = 1;
  FENETRE_TYPE();
  ControleAppuyer = Controle("Ohm");
  ASSERT_NE(ControleAppuyer, nullptr);
  ControleAppuyer->Appuie();
  EXPECT_EQ(changeohm, 1);
  SORTIE_CHANGE_VALEUR_ENTREE();
  EXPECT_EQ(Config.TypeFonction[cLenteV], cChangUnit);
  // Back to a voltage: no function left.
  FENETRE_TYPE();
  ControleAppuyer = Controle("Voltage");
  ControleAppuyer->Appuie();
  SORTIE_CHANGE_VALEUR_ENTREE();
  EXPECT_EQ(Config.TypeFonction[cLenteV], cSansFonction);
}

TEST_F(FenetreEntreeTest, OutOfRangeWarningShownOnce) {
  Config.TrigEnt[0][0] = 200;   // 10 V range
  MODIF_ENTREE();
  TabMessage = nullptr;
  Ouvrir(cRapide);
  EXPECT_EQ(TabMessage, &Tab_ErreurEntree);
  EXPECT_EQ(AffEntSup3, 1);
  EXPECT_EQ(AffEntSup[0], -1);
  TabMessage = nullptr;
  AFFICH_CYCLIQUE_ENTREE();
  EXPECT_EQ(TabMessage, nullptr) << "shown twice";
  Config.TrigEnt[0][0] = 2;   // inside -5..5
  MODIF_ENTREE();
  Ouvrir(cRapide);
  EXPECT_EQ(AffEntSup3, 0);
  EXPECT_GE(AffEntSup[0], 0);
}

TEST_F(FenetreEntreeTest, GaugeZeroWindowTellsASaturatedInputToBeZeroedAgain) {
  Entree_Courante = cJaugeV;
  Config.TypeEntree[cJaugeV] = cJauge;
  MODIF_ENTREE();
  FENETRE_ENTREE();
  // "Init" opens the zeroing window with its three buttons.
  ControleAppuyer = Controle("Init");
  ASSERT_NE(ControleAppuyer, nullptr);
  ControleAppuyer->Appuie();
  EXPECT_TRUE(A("Current channel"));
  EXPECT_TRUE(A("All valid channels"));
  EXPECT_TRUE(A("Cancel"));
  // A saturated reading: the zero of the scale goes back to 0 and the box asks for a new zeroing.
  Config.ZerPosVoie[cJaugeV] = 3.5f;
  TabLecEntree[cJaugeV] = 65500;
  TabMessage = nullptr;
  ControleAppuyer = Controle("Current channel");
  ControleAppuyer->Appuie();
  EXPECT_EQ(TabMessage, &Tab_RelanceRazJauge);
  EXPECT_EQ(Config.ZerPosVoie[cJaugeV], 0.0f);
  // A reading inside the scale: done.
  FENETRE_ENTREE();
  Controle("Init")->Appuie();
  TabLecEntree[cJaugeV] = 30000;
  TabMessage = nullptr;
  ControleAppuyer = Controle("Current channel");
  ControleAppuyer->Appuie();
  EXPECT_EQ(TabMessage, &Tab_RazJauge);
  TabLecEntree[cJaugeV] = 0;
}

}  // namespace

namespace {

// A function channel's window: the script listing lies between the thresholds and the scale
// summary at the window's foot and holds its 12 lines at the listing font's full height; the
// status, unit and modify keys sit beside the range and thresholds, clear of the listing and of
// the summary.
TEST_F(FenetreEntreeTest, FunctionChannelListingStaysWholeAboveTheSummary) {
  Config.AnnotReglable = 0;
  Ouvrir(PREMIERE_VOIE_FONCTION);
  ASSERT_GT(RectEntree.H, 0);
  const tControle* zone = nullptr;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    if (c.Appuie == DESSINE_IHM && (zone == nullptr || c.Rect.H > zone->Rect.H)) zone = &c;
  }
  ASSERT_NE(zone, nullptr) << "no listing";
  CHANGE_POLICE(cPoliceTimeBase);
  const int ligne = HauteurCarac;
  CHANGE_POLICE(cPoliceNormale);
  const tRectangle& z = zone->Rect;
  EXPECT_LE(z.Y + z.H, RectEntree.Y) << "the listing runs under the scale summary";
  EXPECT_GE(z.H, 12 * ligne + HauteurCarac / 4) << "12 lines of " << ligne << " px do not fit";
  // The second threshold's value key follows its check box.
  const tControle* coche = Controle("Trigger T2");
  ASSERT_NE(coche, nullptr);
  const tControle* seuil = coche + 1;
  EXPECT_GE(z.Y, seuil->Rect.Y + seuil->Rect.H) << "the listing starts over the thresholds";
  for (const char* nom : {" Unit", "Modify"}) {
    const tControle* b = Controle(nom);
    ASSERT_NE(b, nullptr);
    EXPECT_LE(b->Rect.Y + b->Rect.H, z.Y) << nom << " over the listing";
    EXPECT_LE(b->Rect.Y + b->Rect.H, RectEntree.Y) << nom << " in the scale summary";
    EXPECT_GE(b->Rect.X, seuil->Rect.X + seuil->Rect.L) << nom << " over the thresholds";
  }
}

}  // namespace
