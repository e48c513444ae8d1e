// Pages printed across the paper on the simulated head: the text (logger) mode, the set-up
// printout with its page builder and text file, one-line messages and recording annotations, and
// a monochrome BMP picture. Glyph dots are checked against a font whose every column differs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "paper/erreur_papier.h"
#include "core/echelle_voie.h"
#include "core/onoff.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "display/tabcyc.h"
#include "paper/cartouche.h"
#include "paper/chaines.h"
#include "paper/mode_texte.h"
#include "paper/services.h"
#include "paper/tete.h"
#include "paper/textes.h"
#include "paper/tracer.h"
#include "paper/tracer_memoire.h"
#include "remote/var_itf.h"
#include "storage/fichiers.h"
#include "storage/services.h"
#include "support/temproot.h"
#include "tete_fixture.h"
#include "ui/logo_bmp.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/texte.h"

namespace {

// Code and column are both mixed in, so a wrong character, a wrong column order or a shifted cell
// gives other dots. The products wrap modulo 2^32, and k + 1 keeps column 0 from losing its term.
uint32_t Glyphe(int c, int k) {
  uint32_t x = static_cast<uint32_t>(c) * 2654435761u ^ static_cast<uint32_t>(k + 1) * 40503u;
  return x ^ (x >> 13) ^ 0x01000001u;   // never blank
}

// A 32-bit head word holds two 16-dot cells, the even one in the low half: cell 10 is the low half
// of word 5, cell 127 the high half of word 63.
uint16_t Cellule(const SimTeteLigne& l, int i) { return static_cast<uint16_t>(l.mots[i / 2] >> (16 * (i % 2))); }

// Text mode cell: bit k = glyph column k, bit 31 - r.
uint16_t CelluleTexte(int c, int r) {
  // A printed row takes the same bit out of each of the 16 column words, so r = 7 gathers bit 24
  // of every column.
  uint16_t m = 0;
  for (int k = 0; k < 16; ++k)
    if ((COLONNE_POLICE(static_cast<uint8_t>(c), k) >> (31 - r)) & 1u) m = static_cast<uint16_t>(m | (1u << k));
  return m;
}
// Printout and message cell: bit j = glyph column 15 - j, bit r.
uint16_t CelluleRetournee(int c, int r) {
  // Both axes are reversed against CelluleTexte, a half turn: the dot in bit 31 of column 15 is
  // bit 15 of row 0 there, and bit 0 of row 31 here.
  uint16_t m = 0;
  for (int j = 0; j < 16; ++j)
    if ((COLONNE_POLICE(static_cast<uint8_t>(c), 15 - j) >> r) & 1u) m = static_cast<uint16_t>(m | (1u << j));
  return m;
}

// Fixture that swaps the vertical font for a generated one and puts the page, trace and cartouche
// globals into a known idle state. The tests then call the printing code directly and compare what
// the simulated head recorded with cells computed from the same font.
class Pages : public TeteTest {
 protected:
  void SetUp() override {
    TeteTest::SetUp();
    ancienne_ = PoliceVer;
    ancienneTaille_ = TaillePoliceVer;
    // 224 glyphs of 16 columns cover codes 32 to 255. Code c starts at (c - 32) * 16, so the last
    // column of code 255 is entry 3583.
    police_.assign(224 * 16, 0);
    for (int c = 32; c < 256; ++c)
      for (int k = 0; k < 16; ++k) police_[static_cast<size_t>(c - 32) * 16 + k] = Glyphe(c, k);
    // The global points into the vector's own storage, so police_ must not be resized while the
    // font is in use. The size beside it is in bytes: 3584 words give 14336.
    PoliceVer = police_.data();
    TaillePoliceVer = police_.size() * sizeof(uint32_t);
    DosPossible = 0;
    Config.ModeAcqui = 0;
    Config.ModeMixte = 0;
    Config.ModePapier = 0;
    Config.VarBorne = 0;
    Config.Valid_Epa_1000 = 0;
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.ChoixImprimante = 0;
    ErreurPapier = 0;
    // Cleared so that the bit of value 4 looked for after a printout can only come from that
    // printout.
    RegEtatAlarm = 0;
    Verif_Cartouche = 0;
    // The print loops below run while this is 0.
    DemandeAbortCartouche = 0;
    CartoucheEnCours = 0;
    TypeCartouche = 0;
    DemandeTracerMem = 0;
    // The tests only add channels, so the layouts they expect depend on starting from an empty
    // set.
    VIDE_ONOFF(&Config.OnOffPap);
  }
  void TearDown() override {
    // The font has to be put back here, as police_ is destroyed right after TearDown and the
    // global would be left dangling.
    PoliceVer = ancienne_;
    TaillePoliceVer = ancienneTaille_;
    LIBERER_TabTexte();
    ConfBase.EtatTracer = cTracer_Arret;
    TypeTracerEnCours = 1;
    Mot_Message = nullptr;
    TeteTest::TearDown();
  }
  // Page lines are fixed-width and have no terminator, hence the explicit length. The result is a
  // copy, so it stays valid once the page is rebuilt or released, and without a page it is empty.
  // The index l is not checked.
  static std::string Ligne(int l) {
    const char* page = TabTexte.load();
    return page == nullptr ? std::string() : std::string(page + l * cColonnesTexte, cColonnesTexte);
  }
  // The lines whose builder ran (first dot line of each content line at 10 mm/s).
  static std::vector<SimTeteLigne> Contenu() {
    // At 10 mm/s each content row takes two dot lines, so the even entries are kept: 1344 dot
    // lines give 672 rows, which is 21 text lines of 32. This only lines up when the recording
    // starts on the first dot line of a row, so the tests reset the head before printing.
    std::vector<SimTeteLigne> r;
    const auto l = SimTeteLignes();
    for (size_t i = 0; i < l.size(); i += 2) r.push_back(l[i]);
    return r;
  }

  uint32_t* ancienne_ = nullptr;
  size_t ancienneTaille_ = 0;
  // Storage behind PoliceVer for the length of one test.
  std::vector<uint32_t> police_;
};

// ---- Text mode ----

TEST_F(Pages, ValueBlockLaysOutSevenChannelsAndPrintsAcrossThePaperThenStops) {
  // Values sit 18 columns apart from column 10, so six fit on a line of 128. A seventh would start
  // at 118 and run to 135, and has to wrap.
  for (int ch = 0; ch < 7; ++ch) AJOUT_ONOFF(&Config.OnOffPap, ch);
  Config.ModePapier = 1;
  LANCEMENT_TEXTE(0);
  EXPECT_EQ(PtLigneTexte.load(), 2) << "header: date and title line, separator";
  EXPECT_EQ(AvanceMoteur.load(), 0) << "the header does not start the paper by itself";
  // The speed is set by hand to 10 mm/s, where Contenu finds its two dot lines per row.
  VitMoteur = c10mmSec_mot;
  LANCEMENT_TEXTE(1);
  // Copied before the ticks run, to have the page as it was composed to compare with the printed
  // dots.
  const std::string l0 = Ligne(0), l1 = Ligne(1), l2 = Ligne(2);
  // The cast matters where char is signed: code 179 would otherwise compare as -77.
  EXPECT_EQ(static_cast<uint8_t>(l0[8]), 179);
  for (int c : {10, 28, 46, 64, 82, 100}) EXPECT_NE(l0[c], ' ') << "value at column " << c;
  EXPECT_NE(l1[10], ' ') << "the seventh value goes to the next line";
  // The seventh value has the first cell of this line to itself, so everything from column 28,
  // where a second value would start, stays blank.
  EXPECT_EQ(l1.find_first_not_of(' ', 28), std::string::npos) << l1;
  EXPECT_EQ(l2, std::string(128, static_cast<char>(196)));
  // Three and not five: the block starts again at the top of the page instead of following the two
  // header lines.
  EXPECT_EQ(PtLigneTexte.load(), 3);
  EXPECT_EQ(AvanceMoteur.load(), 1) << "a value block starts the paper";
  TypeTracerEnCours = 3;
  SimTeteReset();
  // A dot line takes 10 head ticks at this speed, so three text lines of 32 rows need 1920 ticks.
  // The 40 extra leave time for four more dot lines, which would show up if the paper did not
  // stop.
  Ticks(10 * 2 * 3 * 32 + 40);
  const auto lignes = Contenu();
  // Fatal on failure, because the checks below index up to row 2 * 32 + 31 = 95.
  ASSERT_GE(lignes.size(), 96u);
  EXPECT_EQ(AvanceMoteur.load(), 0) << "the paper stops after the block";
  // The block is 192 dot lines, with one more tolerated for the stop itself.
  EXPECT_LE(SimTeteNombreLignes(), 3u * 32 * 2 + 1);
  const std::string page[3] = {l0, l1, l2};
  for (int line = 0; line < 3; ++line)
    for (int r : {0, 7, 31})
      for (int i : {0, 8, 10, 63, 100, 127})
        EXPECT_EQ(Cellule(lignes[static_cast<size_t>(line * 32 + r)], i),
                  CelluleTexte(static_cast<uint8_t>(page[line][static_cast<size_t>(i)]), r))
            << "line " << line << " row " << r << " char " << i;
}

TEST_F(Pages, NextBlockStartsOnTheFirstTickAfterThePaperStopsAndLongTextsAreCut) {
  // A single channel gives a block of two lines, its values and the separator.
  AJOUT_ONOFF(&Config.OnOffPap, 0);
  Config.ModePapier = 1;
  Config.VitessePapierExt = 0;
  Config.VitesseText = c1sec;
  LANCEMENT_TEXTE(0);
  VitMoteur = c10mmSec_mot;
  TypeTracerEnCours = 3;
  CompteurTexte = 0;
  // Each call stands for one 5 ms tick, so the 1 s period is 200 calls and the start must come on
  // the last of them.
  for (int t = 0; t < 199; ++t) TEST_DECL_TEXTE();
  EXPECT_EQ(AvanceMoteur.load(), 0) << "one tick short of the period";
  TEST_DECL_TEXTE();
  EXPECT_EQ(AvanceMoteur.load(), 1);
  // Printing the block (2 lines) takes longer than the 20 us period: the next block waits for
  // the paper to stop and starts on the first 5 ms tick after it.
  Config.VitesseText = c20usec;
  // The bound keeps a paper that never stops from hanging the test; the assertion after the loop
  // tells the two exits apart.
  int n = 0;
  while (AvanceMoteur.load() == 1 && n < 100000) {
    Ticks(1);
    ++n;
  }
  ASSERT_EQ(AvanceMoteur.load(), 0);
  TEST_DECL_TEXTE();
  EXPECT_EQ(AvanceMoteur.load(), 1);
  // The period counter starts again with the block, so time spent waiting for the paper is not
  // carried into the next period.
  EXPECT_EQ(CompteurTexte, 0u);
  EXPECT_EQ(PtLigneTexte.load(), 2);

  // From column 120 only 8 of the 16 characters fit in the 128 columns.
  PAGE_TEXTE_VIERGE();
  ECR_TAB_STRING(120, 0, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(Ligne(0).substr(120), "ABCDEFGH");
  EXPECT_EQ(Ligne(1), std::string(128, ' ')) << "nothing runs over into the next line";
}

// ---- Printout ----

TEST_F(Pages, TwentyLinePagePrintsLastLineFirstUpsideDownThenFeedsAndRaisesAlarmFour) {
  char* page = PAGE_TEXTE_VIERGE();
  for (int l = 0; l < 20; ++l)
    for (int c = 0; c < 128; ++c) page[l * 128 + c] = static_cast<char>(33 + (l * 7 + c) % 90);
  // The page was filled directly, so its line count has to be given before the launch.
  NbLigneTexte = 20;
  // Both lines are copied now because the page is gone once the printout is closed.
  const std::string l19 = Ligne(19), l0 = Ligne(0);
  LANCE_CARTOUCHE(0);
  EXPECT_EQ(TypeTracerEnCours.load(), 4);
  EXPECT_EQ(PtLigneTexte.load(), 21);
  EXPECT_EQ(VitMoteur.load(), c10mmSec_mot);
  SimTeteReset();
  int n = 0;
  // 21 lines of 32 rows, two dot lines each and 10 ticks per dot line, come to 13440 ticks, well
  // under the bound.
  while (DemandeAbortCartouche.load() == 0 && n < 30000) {
    Ticks(1);
    ++n;
  }
  const auto lignes = Contenu();
  ASSERT_EQ(lignes.size(), 21u * 32);
  // The first line printed is line 20 (the blank line after the page), then 19 ... 0.
  for (int r : {0, 5, 31})
    for (int i : {0, 1, 64, 127}) {
      EXPECT_EQ(Cellule(lignes[static_cast<size_t>(32 + r)], i), CelluleRetournee(static_cast<uint8_t>(l19[127 - i]), r));
      EXPECT_EQ(Cellule(lignes[static_cast<size_t>(20 * 32 + r)], i), CelluleRetournee(static_cast<uint8_t>(l0[127 - i]), r));
    }
  // The ticks only raise DemandeAbortCartouche. The closing work is this separate call, which the
  // test has to make itself: it clears CartoucheEnCours, sets the alarm bit, starts the feed and
  // drops the page.
  FIN_CARTOUCHE_AUXIL();
  EXPECT_EQ(CartoucheEnCours.load(), 0);
  EXPECT_NE(RegEtatAlarm.load() & 4, 0);
  EXPECT_TRUE(AvancePapierRapide.load()) << "ends like a trace, with the end feed";
  EXPECT_EQ(TabTexte.load(), nullptr);
}

TEST_F(Pages, PageBuilderZonesTitleContinuationAndTheEightyColumnFile) {
  Config.ModeAcqui = 0;
  Config.ModePapier = 0;
  // 120 characters on a page 78 wide split into 78 and 42. The final E marks the end of the title,
  // at column 41 of the second line.
  std::string titre(120, 'T');
  titre[119] = 'E';
  std::snprintf(Config.MessTitre, sizeof Config.MessTitre, "%s", titre.c_str());
  // Argument 1 builds the page meant for the text file: 78 columns, with plain slashes in place of
  // the paper font's arrow symbols.
  CALCUL_CARTOUCHE(1);
  EXPECT_EQ(MaxColonne, 78);
  EXPECT_EQ(Fleche_Montante, '/');
  EXPECT_EQ(Fleche_Descendante, '\\');
  // No channel: title zone (2 blank lines, rule, date line, rule), blank, mode line, zone.
  EXPECT_EQ(Ligne(2).substr(0, 78), std::string(78, '_'));
  EXPECT_EQ(Ligne(4).substr(0, 78), std::string(78, '_'));
  // rfind with position 0 is a starts-with test: it returns 0 when the line begins with the text
  // and npos otherwise.
  EXPECT_EQ(Ligne(6).rfind(POS_MESS(&M_Mode), 0), 0u) << Ligne(6);
  EXPECT_EQ(Ligne(7).substr(0, 78), titre.substr(0, 78)) << "the title fills the line";
  EXPECT_EQ(Ligne(8).substr(0, 42), titre.substr(78)) << "and continues on the next";
  EXPECT_EQ(Ligne(8).substr(0, 78).find('_'), std::string::npos);

  std::filesystem::create_directories(host("/var/ftp/HD"));
  std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/cart.txt");
  // SAUVE_FIC_CART takes no argument and writes the page just built to FichierREC, so the file
  // must be open before it and closed before the content is read back.
  ASSERT_EQ(creatnew_Floppy(NomFichierCourantAvecDrive, 0, &FichierREC), 0);
  SAUVE_FIC_CART();
  CLOSE_FLOPPY(&FichierREC);
  const std::string f = ReadHostFile(host("/var/ftp/HD/cart.txt"));
  ASSERT_FALSE(f.empty());
  // Each record is 78 characters plus CR and LF, so line n starts at byte n * 80 and the title
  // line at 560.
  ASSERT_EQ(f.size() % 80, 0u);
  for (size_t i = 0; i < f.size(); i += 80) {
    EXPECT_EQ(f[i + 78], '\r');
    EXPECT_EQ(f[i + 79], '\n');
  }
  EXPECT_EQ(f.substr(7 * 80, 78), titre.substr(0, 78)) << "a 78-character text line keeps all 78";
}

TEST_F(Pages, ComplexTriggerOfNineChannelsPrintsFourThresholdsALineWithItsEdgeSymbols) {
  Config.ModeAcqui = 1;
  Config.ModeFichier = 0;
  Config.ValidGabarit = 0;
  Config.TrigDepart.Type = 1;
  Config.TrigArret.Type = 0;
  tTrigger_7381_1& t = Config.TrigDepart.Trigger;
  // The channel and edge sets are only added to below, so they must start empty.
  std::memset(&t, 0, sizeof t);
  t.VoieTriggerSimple = 1;
  t.PlusOuEt = 0;
  for (int ch = 0; ch < 9; ++ch) AJOUT_ONOFF(&t.TrigComplexe[0], ch);
  // A channel in this set falls and one left out of it rises, hence one falling symbol and eight
  // rising ones among the nine thresholds.
  AJOUT_ONOFF(&t.FrontTrigComplexe[0], 4);   // channel 4 falls
  const std::string seuil = POS_MESS(&M_DeclSeuil);
  auto Compte = [](const std::string& l, const std::string& m) {
    int n = 0;
    for (size_t p = l.find(m); p != std::string::npos; p = l.find(m, p + 1)) ++n;
    return n;
  };
  // The same trigger is laid out for the paper (0) and for the file (1), because the width sets
  // the thresholds per line and the target sets the edge symbols.
  for (uint8_t fichier : {0, 1}) {
    CALCUL_CARTOUCHE(fichier);
    // Only lines holding at least one threshold are kept, so the vector gives the grouping
    // whatever else the page contains.
    std::vector<int> parLigne;
    std::string tout;
    for (int l = 0; l < NbLigneTexte.load(); ++l) {
      const int n = Compte(Ligne(l), seuil);
      if (n > 0) parLigne.push_back(n);
      tout += Ligne(l);
    }
    if (fichier == 0) {
      EXPECT_EQ(parLigne, (std::vector<int>{4, 4, 1}));
      EXPECT_EQ(Compte(tout, std::string(1, static_cast<char>(188))), 1);
      EXPECT_EQ(Compte(tout, std::string(1, static_cast<char>(187))), 8);
    } else {
      EXPECT_EQ(parLigne, (std::vector<int>{2, 2, 2, 2, 1})) << "(78 - 5) / 29 = 2 on the file page";
      EXPECT_EQ(Compte(tout, "1\\):"), 1);
      EXPECT_EQ(Compte(tout, "1/):"), 8);
    }
  }
  // The trigger is not among the settings SetUp resets, so it is put back by hand.
  Config.ModeAcqui = 0;
  Config.TrigDepart.Type = 3;
  std::memset(&t, 0, sizeof t);
}

// The page's text, line by line, and the index of the first line holding `m` (-1: none).
int LigneAvec(const std::string& m, int depuis = 0) {
  // The search starts at depuis itself and looks at one line at a time, so a text broken over two
  // lines is not found. A page must be in place whenever NbLigneTexte is above zero.
  for (int l = depuis; l < NbLigneTexte.load(); ++l) {
    const char* page = TabTexte.load();
    if (std::string(page + l * cColonnesTexte, cColonnesTexte).find(m) != std::string::npos) return l;
  }
  return -1;
}

TEST_F(Pages, InputZonesGiveKindFilterScalingAndTheFunctionChannelsScript) {
  // One input channel with the settings that vary and the texts expected in its zone, entry k
  // being searched on the zone's line k.
  struct Cas {
    int ch;
    char type, mode, fonction;
    std::vector<std::string> attendus;   // on the zone's first line, then on the next one
  };
  // The expected words are taken from the message catalogue, so the checks hold in whatever
  // language is set.
  const std::string tension = POS_MESS(&M_TypeEnt_Tens), courant = POS_MESS(&M_TypeEnt_Courant);
  const std::vector<Cas> cas = {
      {0, cTension, 1, 0, {tension + " " + POS_MESS(&M_RMS) + "   " + POS_MESS(&M_Filtre) + " " + POS_MESS_C(&M_FiltreFenetre, 1)}},
      {1, cShunt, 0, 0, {courant + " " + POS_MESS(&M_Direct) + " (10.00 Ohm)"}},
      {2, cTension, 2, 0, {std::string(POS_MESS(&M_Deriver)) + " (\xB1"}},
      {3, cTension, 3, 0, {POS_MESS(&M_Integre)}},
      {4, cThermocouple, 0, 0, {std::string(POS_MESS(&M_typeEnt_Therm)) + " K " + POS_MESS_C(&M_Compense, 0)}},
      {5, cPT100, 0, 0, {std::string(POS_MESS(&M_typeEnt_PT100)) + " " + POS_MESS_C(&M_PT100, 1)}},
      // The function's name is kept as UTF-8 in the catalogue; the page holds its Latin-1 codes.
      {6, cTension, 0, 4, {POS_MESS(&M_Direct), "aX\xB2+bX+c  a=2  b=3  c=4"}},
      {7, cTension, 0, 6, {POS_MESS(&M_Direct), "a=2  b=3  c=4  d=5"}},
      {8, cTension, 0, 2, {POS_MESS(&M_Direct), "a=2  b=3"}},
      {9, cTension, 0, 1, {POS_MESS(&M_Direct), std::string(POS_MESS(&M_CoefX1)) + "3  " + POS_MESS(&M_CoefY1) + "4"}},
  };
  Config.ModeAcqui = 0;
  for (const Cas& c : cas) {
    // Every channel gets the same full set of parameters, so only kind, mode and function decide
    // what is printed. The four coefficients all differ, so a swapped pair shows.
    AJOUT_ONOFF(&Config.OnOffPap, c.ch);
    Config.TypeEntree[c.ch] = c.type;
    Config.Dc_Rms_DI[c.ch] = c.mode;
    Config.TypeFonction[c.ch] = c.fonction;
    Config.Shunt_New[c.ch] = 10.0f;
    Config.Thermocouple[c.ch] = 1;
    Config.Compense[c.ch] = 0;
    Config.PT100_123[c.ch] = 1;
    Config.TabFiltre[c.ch] = 1;
    Config.CoeffFoncA[c.ch] = 2;
    Config.CoeffFoncB[c.ch] = 3;
    Config.CoeffFoncC[c.ch] = 4;
    Config.CoeffFoncD[c.ch] = 5;
  }
  // A function channel prints its script's non-empty lines between the two marks.
  Config.OnOffPap.ValiditeFonction = 1;
  // Channel 72 is the function channel that prints Script[0].
  AJOUT_ONOFF(&Config.OnOffPap, 72);
  std::memset(Script[0], 0, sizeof Script[0]);
  std::snprintf(Script[0][0], LONG_LIGNE_SCRIPT, "double x = 'V1';");
  std::snprintf(Script[0][3], LONG_LIGNE_SCRIPT, "return x * 2;");
  CALCUL_CARTOUCHE(0);
  for (const Cas& c : cas) {
    char court[40] = {};
    Mess_Voie(court, static_cast<char>(c.ch));
    // The colon and space keep a short channel name from matching a longer one that begins with
    // it.
    const int l = LigneAvec(std::string(court) + ": ");
    ASSERT_GE(l, 0) << "channel " << c.ch;
    for (size_t k = 0; k < c.attendus.size(); ++k)
      EXPECT_NE(Ligne(l + static_cast<int>(k)).find(c.attendus[k]), std::string::npos)
          << "channel " << c.ch << " line " << k << ": " << Ligne(l + static_cast<int>(k));
    // Without a scaling function the next line is the range line.
    if (c.fonction == 0) {
      // A scaling function puts its own line between the kind and the range, so this check only
      // applies without one.
      EXPECT_EQ(Ligne(l + 1).rfind(POS_MESS(&M_Min), 0), 0u) << Ligne(l + 1);
    }
  }
  const int debut = LigneAvec("##########Script##########");
  ASSERT_GE(debut, 0);
  EXPECT_EQ(Ligne(debut + 1).rfind("double x = 'V1';", 0), 0u);
  EXPECT_EQ(Ligne(debut + 2).rfind("return x * 2;", 0), 0u) << "empty script lines are left out";
  EXPECT_EQ(Ligne(debut + 3).rfind("#########EndScript########", 0), 0u);
  EXPECT_EQ(Ligne(debut + 4).rfind(POS_MESS(&M_Min), 0), 0u);
  Config.OnOffPap.ValiditeFonction = 0;
  std::memset(Script[0], 0, sizeof Script[0]);
  for (const Cas& c : cas) Config.TypeFonction[c.ch] = 0;
}

// The start and stop kinds are printed in the printout's language, like the rest of the page.
TEST_F(Pages, StartAndStopKindsInThePrintoutsLanguage) {
  const char langue = ConfBase.Langue;
  ConfBase.Langue = 0;
  Config.ModeAcqui = 1;
  Config.ModeFichier = 0;
  Config.TrigDepart.Type = 0;
  Config.TrigArret.Type = 1;
  CALCUL_CARTOUCHE(0);
  // "Manuel" and "Sur seuil": texts without accents, as the paper's character set keeps them.
  const int depart = LigneAvec(POS_MESS_C(&M_TriggerRecord, 0));
  // POS_MESS_C follows the current language, so the French texts are looked up before Langue
  // changes.
  const int arret = LigneAvec(POS_MESS_C(&M_TriggerBegin, 1));
  ConfBase.Langue = 1;
  // The page is not rebuilt after the switch: the English text is searched in the page composed in
  // French and must be missing.
  const int anglais = LigneAvec(POS_MESS_C(&M_TriggerRecord, 0));
  ConfBase.Langue = langue;
  EXPECT_GE(depart, 0);
  EXPECT_GE(arret, 0);
  // The streamed Ligne(anglais) is only evaluated when the check fails, so the expected -1 is
  // never used as an index.
  EXPECT_LT(anglais, 0) << Ligne(anglais);
  // A stop on paper length: the length is kept in tens of millimetres and printed in millimetres.
  Config.ModeAcqui = 0;
  Config.TrigArret.Type = 3;
  // 1 gives 10 mm and 50 gives 500 mm. The leading space in the first text keeps a longer number
  // such as 110 mm from matching.
  for (const auto& [dizaines, texte] : {std::pair<int, const char*>{1, " 10 mm"}, {50, "500 mm"}}) {
    Config.TrigArret.DeclLongueurPapier = static_cast<decltype(Config.TrigArret.DeclLongueurPapier)>(dizaines);
    CALCUL_CARTOUCHE(0);
    const int l = LigneAvec(std::string(POS_MESS(&M_Arret)) + POS_MESS_C(&M_TriggerBegin, 3));
    ASSERT_GE(l, 0);
    EXPECT_NE(Ligne(l).find(texte), std::string::npos) << Ligne(l);
  }
  Config.TrigArret.Type = 0;
}

// The start line names the start as the trigger page shows it: the automatic start (the set-up's
// default) exists only in the memory modes, and in the direct mode it is the manual start, never the
// fourth stop kind "Longueur papier".
TEST_F(Pages, StartLineNamesTheStartAsTheTriggerPageDoes) {
  const char langue = ConfBase.Langue;
  ConfBase.Langue = 0;
  struct Cas {
    char modeAcqui, type;
    const tMessage* texte;
    int indice;
  };
  // Kinds 0 to 2 use their own index in both tables. Kind 3 is index 3 in the memory mode but
  // falls back to index 0 in the direct mode, where index 3 would name a paper length.
  const Cas cas[] = {{0, 0, &M_TriggerBegin, 0},  {0, 1, &M_TriggerBegin, 1},  {0, 2, &M_TriggerBegin, 2},
                     {0, 3, &M_TriggerBegin, 0},  {1, 0, &M_TriggerRecord, 0}, {1, 3, &M_TriggerRecord, 3}};
  Config.ModeFichier = 0;
  Config.ValidGabarit = 0;
  Config.TrigArret.Type = 0;
  for (const Cas& c : cas) {
    Config.ModeAcqui = c.modeAcqui;
    Config.TrigDepart.Type = c.type;
    CALCUL_CARTOUCHE(0);
    const int l = LigneAvec(POS_MESS(&M_Depart));
    ASSERT_GE(l, 0) << int(c.modeAcqui) << "/" << int(c.type);
    const std::string attendu = std::string(POS_MESS(&M_Depart)) + POS_MESS_C(c.texte, c.indice);
    // The label and the kind must open the line together, so the right kind printed after
    // something else does not pass.
    EXPECT_EQ(Ligne(l).rfind(attendu, 0), 0u) << "mode " << int(c.modeAcqui) << " start " << int(c.type) << ": "
                                               << Ligne(l);
    EXPECT_EQ(Ligne(l).find(POS_MESS_C(&M_TriggerBegin, 3)), std::string::npos) << Ligne(l);
  }
  ConfBase.Langue = langue;
  Config.ModeAcqui = 0;
  Config.TrigDepart.Type = 3;
}

TEST_F(Pages, ModeZonesGiveTheMixedMemoryTheFileAndTheFollowOn) {
  // Common baseline for the sections below, so each sets only what it is about. It leaves the file
  // and set-up names, DeclenTrigger and PreTriggerFile alone.
  auto Raz = [] {
    Config.ModeAcqui = 0;
    Config.ModeFichier = 0;
    Config.ModeMixte = 0;
    Config.ValidGabarit = 0;
    Config.TrigDepart.Type = 3;
    Config.TrigArret.Type = 0;
    Config.DeclRearme = 0;
    Config.TraceAuto = 0;
    Config.SauveDisquette = 0;
    Config.ChoixSauveSurDisque = 0;
    Config.TrigMixte = 0;
  };
  Raz();
  std::snprintf(Config.NomFicAuto, sizeof Config.NomFicAuto, "ESSAI");
  std::snprintf(Config.DirectoryConfigSuiv, sizeof Config.DirectoryConfigSuiv, "/var/ftp/HD/");
  std::snprintf(Config.NomConfigSuiv, sizeof Config.NomConfigSuiv, "SUIVANTE.CNF");

  // Direct mode, triggered start and a stop: re-arm with the next set-up; the mixed mode's
  // memory part with a manual trigger, its save to file, the automatic trace and the re-arm.
  Config.TrigDepart.Type = 1;
  Config.TrigArret.Type = 3;
  Config.DeclRearme = 2;
  Config.ModeMixte = 1;
  Config.TrigMixte = 2;
  Config.SauveDisquette = 1;
  Config.TraceAuto = 1;
  Config.DeclenTrigger = 25;
  CALCUL_CARTOUCHE(0);
  int l = LigneAvec(POS_MESS(&M_VitBase));
  EXPECT_GE(l, 0) << "speed before the trigger";
  l = LigneAvec(POS_MESS_C(&M_ContMenu, 2));
  ASSERT_GE(l, 0);
  EXPECT_NE(Ligne(l).find("/var/ftp/HD/SUIVANTE.CNF"), std::string::npos) << Ligne(l);
  // This and the next searches start from the previous find, so a like text in the direct mode's
  // own part cannot satisfy a check on the mixed part.
  const int sauvegarde = LigneAvec(POS_MESS(&M_Sauvegarde), l);
  ASSERT_GT(sauvegarde, l) << "the mixed part follows the re-arm";
  EXPECT_EQ(LigneAvec(POS_MESS(&M_Memoire), sauvegarde), sauvegarde + 1);
  EXPECT_GE(LigneAvec(std::string(POS_MESS(&M_PreTriggerCpt)) + " : 25", sauvegarde), 0);
  EXPECT_GE(LigneAvec(POS_MESS(&M_TrigMixteManuel), sauvegarde), 0);
  EXPECT_GE(LigneAvec(std::string(POS_MESS(&M_SavSurDisque)) + " ESSAI", sauvegarde), 0);
  EXPECT_GE(LigneAvec(std::string(POS_MESS(&M_EtPuis)) + POS_MESS(&M_TraceMemAuto), sauvegarde), 0);
  EXPECT_GE(LigneAvec(std::string(POS_MESS(&M_EtPuis)) + POS_MESS(&M_RearmMem), sauvegarde), 0);
  // Without a stop condition there is nothing to re-arm; without the mixed mode no save zone.
  Config.TrigArret.Type = 0;
  Config.ModeMixte = 0;
  CALCUL_CARTOUCHE(0);
  EXPECT_LT(LigneAvec(POS_MESS_C(&M_ContMenu, 2)), 0);
  EXPECT_LT(LigneAvec(POS_MESS(&M_Sauvegarde)), 0);

  // Memory mode: pre-trigger, the real-time file, then the automatic trace and the re-arm.
  Raz();
  Config.ModeAcqui = 1;
  Config.ChoixSauveSurDisque = 1;
  Config.TraceAuto = 1;
  Config.DeclRearme = 1;
  CALCUL_CARTOUCHE(0);
  l = LigneAvec(POS_MESS(&M_SavTempsReel));
  ASSERT_GE(l, 0);
  EXPECT_NE(Ligne(l).find("ESSAI"), std::string::npos);
  EXPECT_NE(Ligne(l).find(POS_MESS(&M_LongueurFichier)), std::string::npos);
  // The search includes line l, so getting l + 1 shows both that the trace line comes next and
  // that its text is not on the file line itself.
  EXPECT_EQ(LigneAvec(POS_MESS(&M_TraceMemAuto), l), l + 1);
  EXPECT_EQ(LigneAvec(std::string(POS_MESS(&M_EtPuis)) + POS_MESS_C(&M_ContMenu, 1), l), l + 2);

  // File mode: name, period, manual stop, pre-trigger in thousands and the file length.
  Raz();
  Config.ModeAcqui = 1;
  Config.ModeFichier = 1;
  Config.TrigDepart.Type = 1;
  // The value counts hundreds: 25 is 2500 and must be printed as 2.5 k.
  Config.PreTriggerFile = 25;
  CALCUL_CARTOUCHE(0);
  l = LigneAvec("     ESSAI    ");
  ASSERT_GE(l, 0);
  EXPECT_NE(Ligne(l).find(POS_MESS(&M_PeriodeMem)), std::string::npos) << Ligne(l);
  EXPECT_GE(LigneAvec(std::string(POS_MESS(&M_Arret)) + POS_MESS(&M_Manuel), l), 0);
  char pre[64];
  std::snprintf(pre, sizeof pre, "%s  2.5 k%s", POS_MESS(&M_PreTrigger_File), POS_MESS(&M_UniteLongFic));
  const int lp = LigneAvec(pre, l);
  ASSERT_GE(lp, 0);
  EXPECT_EQ(LigneAvec(POS_MESS(&M_LongueurFichier), lp), lp + 1);
  // A start on a stop condition of its own (kind 3) prints no stop line.
  Config.TrigDepart.Type = 3;
  CALCUL_CARTOUCHE(0);
  EXPECT_LT(LigneAvec(std::string(POS_MESS(&M_Arret)) + POS_MESS(&M_Manuel)), 0);
  Raz();
  // Raz does not touch these two, so they are cleared here for the tests that follow.
  Config.DeclenTrigger = 0;
  Config.PreTriggerFile = 0;
}

// ---- Messages ----

TEST_F(Pages, MessageDuringARunningTracePrintsThirtyTwoLinesOfItsBitmap) {
  // With a trace running the message is laid over it: TypeTracerEnCours stays 1 and the text goes
  // into a bitmap that AJOUT_MESSAGE_FT uses up line by line.
  ConfBase.EtatTracer = cTracer_EnCours;
  VitMoteur = c10mmSec_mot;
  INIT_MOTEUR();
  ECRITURE_MESSAGE("Hello paper", 11);
  EXPECT_EQ(PtLigneMess.load(), 32);
  EXPECT_EQ(TypeTracerEnCours.load(), 1) << "the trace goes on";
  const std::string l0 = Ligne(0);
  EXPECT_EQ(l0.substr(4, 11), "Hello paper");
  // Bitmap line 31 - r holds glyph row r; cell i is character 127 - i.
  for (int r : {0, 13, 31})
    for (int i : {0, 116, 123, 127}) {
      // The text starts at column 4, so cell 123 is the H, cell 116 the a of paper, and cells 127
      // and 0 the blanks at either end of the line.
      const uint16_t cell = static_cast<uint16_t>(Mot_Message[31 - r][i / 2] >> (16 * (i % 2)));
      EXPECT_EQ(cell, CelluleRetournee(static_cast<uint8_t>(l0[static_cast<size_t>(127 - i)]), r)) << r << "/" << i;
    }
  // Each call uses up one of the 32 bitmap lines, which brings the counter back to 0.
  for (int k = 0; k < 32; ++k) AJOUT_MESSAGE_FT();
  EXPECT_EQ(PtLigneMess.load(), 0);
}

TEST_F(Pages, MessageWhileStoppedPrintsAloneAndRestoresTheStoppedState) {
  ConfBase.EtatTracer = cTracer_Arret;
  TypeTracerEnCours = 1;
  // Differs from the speed the message prints at, so the check at the end shows that the old speed
  // really was restored.
  VitMoteur = c5mmSec_mot;
  SimTeteReset();
  ECRITURE_MESSAGE("alone", 5);
  EXPECT_EQ(TypeCartouche, 1);
  EXPECT_EQ(TypeTracerEnCours.load(), 4);
  EXPECT_EQ(AvanceMoteur.load(), 1) << "the message starts the paper";
  int n = 0;
  // 32 rows of two dot lines at 10 ticks each need 640 ticks.
  while (DemandeAbortCartouche.load() == 0 && n < 10000) {
    Ticks(1);
    ++n;
  }
  EXPECT_EQ(Contenu().size(), 32u);
  FIN_CARTOUCHE_AUXIL();
  EXPECT_EQ(AvanceMoteur.load(), 0);
  EXPECT_EQ(VitMoteur.load(), c5mmSec_mot);
  EXPECT_EQ(ConfBase.EtatTracer, cTracer_Arret);
  EXPECT_EQ(TypeTracerEnCours.load(), 1);
  EXPECT_FALSE(AvancePapierRapide.load()) << "no end feed for a message on its own";
}

TEST_F(Pages, MessageWithAPaperErrorChangesNothing) {
  // This status bit is set before the call, and the message must then be dropped before it touches
  // the page, the speed or the trace type.
  SimTeteSetStatus(1u << 26);
  VitMoteur = c5mmSec_mot;
  TypeTracerEnCours = 1;
  ECRITURE_MESSAGE("lost", 4);
  EXPECT_EQ(CartoucheEnCours.load(), 0);
  EXPECT_EQ(TypeTracerEnCours.load(), 1);
  EXPECT_EQ(AvanceMoteur.load(), 0);
  EXPECT_EQ(TabTexte.load(), nullptr);
  SimTeteSetStatus(0);
}

TEST_F(Pages, UntrustedLongMessageStaysInsideItsPageAndBitmap) {
  ConfBase.EtatTracer = cTracer_EnCours;
  VitMoteur = c10mmSec_mot;
  INIT_MOTEUR();
  std::string t;
  // 31 control bytes come first, then codes from 0x80 up. The 124 characters that fit end at 0xDC;
  // the codes wrap to a zero byte only at position 159, past the cut.
  for (int b = 1; b < 0x20; ++b) t.push_back(static_cast<char>(b));
  for (int b = 0x80; t.size() < 200; ++b) t.push_back(static_cast<char>(b));
  ECRITURE_MESSAGE(t.c_str(), 200);
  const std::string l0 = Ligne(0);
  EXPECT_EQ(l0.substr(0, 4), "    ");
  // Four blank columns and 124 characters fill the 128 columns exactly.
  EXPECT_EQ(l0.substr(4, 124), t.substr(0, 124)) << "at most 124 characters";
  EXPECT_EQ(Ligne(1), std::string(128, ' '));
}

TEST_F(Pages, RecordingAnnotationReadsTheOtherWayUp) {
  AFFICH_MESS_MEMOIRE("ab", 3);
  EXPECT_EQ(PtLigneMess.load(), 32);
  for (int r : {0, 9, 31})
    for (int i : {0, 1}) {
      const uint16_t cell = static_cast<uint16_t>(Mot_Message[r + 1][i / 2] >> (16 * (i % 2)));
      uint16_t attendu = 0;
      for (int j = 0; j < 16; ++j)
        if ((COLONNE_POLICE(static_cast<uint8_t>("ab"[i]), j) >> r) & 1u) attendu = static_cast<uint16_t>(attendu | (1u << j));
      EXPECT_EQ(cell, attendu) << r << "/" << i;
    }
  EXPECT_EQ(Mot_Message[0][0], 0u);
}

// ---- BMP picture ----

class PagesBmp : public Pages {
 protected:
  // A picture from netpbm: `rows` rows along the paper of `dots` dots across; dot d of row r is
  // black when (r + d) % 7 == 0. Written as the logo "/var/ftp/HD/logos/<nom>.bmp".
  void Poser(int dots, int rows, bool couleur, const char* nom = "pic") {
    std::filesystem::create_directories(host("/var/ftp/HD/logos"));
    // Plain netpbm text: in P1 a 1 is black, while P3 gives three values per dot and needs the
    // maximum value line after the size.
    std::string pnm = couleur ? "P3\n" : "P1\n";
    pnm += std::to_string(dots) + " " + std::to_string(rows) + "\n" + (couleur ? "255\n" : "");
    // BMP row 0 is the bottom row of the image: image row y is BMP row rows - 1 - y.
    for (int y = 0; y < rows; ++y) {
      const int r = rows - 1 - y;
      for (int d = 0; d < dots; ++d) pnm += couleur ? ((r + d) % 7 == 0 ? "255 0 0 " : "0 0 255 ") : ((r + d) % 7 == 0 ? "1 " : "0 ");
      pnm += "\n";
    }
    const std::string src = host("/tmp.pnm");
    // A fatal assertion in a helper only leaves the helper, so the calling test still runs on
    // after a failure here.
    ASSERT_TRUE(WriteHostFile(src, pnm));
    const std::string dst = host((std::string("/var/ftp/HD/logos/") + nom + ".bmp").c_str());
    // Needs ppmtobmp on the host. Its messages are discarded, so a missing tool shows only as a
    // non-zero status.
    const std::string cmd = std::string("ppmtobmp ") + (couleur ? "-bpp=24 " : "-bpp=1 ") + "'" + src + "' > '" + dst + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The picture is found through the base directory, the logo folder and the name; the .bmp
    // ending is not part of the stored name.
    std::snprintf(RepertoireBase[0], sizeof RepertoireBase[0], "%s", "/var/ftp/HD");
    std::snprintf(Config.DirectoryBMP, sizeof Config.DirectoryBMP, "/logos/");
    std::snprintf(Config.NomFichierBMP, sizeof Config.NomFichierBMP, "%s", nom);
  }
  // Since 7 divides neither 16 nor 32, a picture shifted by one dot, one row, one cell or one word
  // no longer matches.
  static bool Noir(int r, int d) { return (r + d) % 7 == 0; }
};

TEST_F(PagesBmp, PicturePrintsFromItsLastRowOneRowPerContentLine) {
  Poser(256, 40, false);
  SimTeteReset();
  CARTOUCHE_BMP();
  ASSERT_EQ(CartoucheTexteOuBMP.load(), 1);
  int n = 0;
  while (DemandeAbortCartouche.load() == 0 && n < 10000) {
    Ticks(1);
    ++n;
  }
  const auto lignes = Contenu();
  ASSERT_GE(lignes.size(), 40u);
  for (int k = 0; k < 40; ++k) {
    // Content row 0 is picture row 39, where 39 + 255 = 294 is a multiple of 7: the picture's last
    // dot is black there, and dots 256 and 300 beyond its edge must stay white.
    const int r = 39 - k;
    for (int d : {0, 1, 6, 7, 100, 255, 256, 300})
      EXPECT_EQ(TeteTest::Point(lignes[static_cast<size_t>(k)], d), d < 256 && Noir(r, d)) << "row " << r << " dot " << d;
  }
  FIN_CARTOUCHE_AUXIL();
  EXPECT_NE(RegEtatAlarm.load() & 4, 0);
}

TEST_F(PagesBmp, ColourPictureIsRefusedAndTallPictureIsClippedAtTheLastDot) {
  Poser(64, 8, true, "col");
  SimTeteReset();
  CARTOUCHE_BMP();
  EXPECT_EQ(CartoucheTexteOuBMP.load(), 0);
  EXPECT_EQ(TabMessage, &Tab_bmp_mono_faux);
  // Time enough for 200 dot lines at 10 mm/s, so a refused picture that still started the paper
  // would be seen.
  Ticks(2000);
  EXPECT_EQ(SimTeteNombreLignes(), 0u);

  Poser(2400, 4, false, "tall");
  // The head is not reset again: the refused picture left no dot line, so the first row recorded
  // belongs to this one.
  CARTOUCHE_BMP();
  ASSERT_EQ(CartoucheTexteOuBMP.load(), 1);
  int n = 0;
  while (DemandeAbortCartouche.load() == 0 && n < 10000) {
    Ticks(1);
    ++n;
  }
  const auto lignes = Contenu();
  ASSERT_GE(lignes.size(), 4u);
  // The picture is 2400 dots across but the head has 2048, so dot 2047 is the last that can be
  // compared.
  EXPECT_EQ(TeteTest::Point(lignes[0], 2047), Noir(3, 2047));
  FIN_CARTOUCHE_AUXIL();
}

TEST_F(PagesBmp, PictureAddedToALiveTraceRestartsWithTheTexts) {
  Poser(64, 3, false, "live");
  Config.ValidBMPDirect = 1;
  Config.VarAnnotPapierDepart = 1;
  OUVERTURE_FICHIER_BMP_TR();
  ASSERT_EQ(AffBMP_TR.load(), 1);
  std::vector<std::vector<bool>> vu;
  // Rows are fetched by direct calls without the paper moving: three calls give rows 2, 1 and 0,
  // and the fourth has nothing left to add.
  for (int k = 0; k < 4; ++k) {
    // A fresh blank line per call, so a call that adds nothing reads back as white.
    tPapier l = {};
    AJOUT_LIGNE_BMP(l);
    std::vector<bool> v;
    for (int d = 0; d < 64; ++d) v.push_back(((l[d / 32] >> (d % 32)) & 1u) != 0);
    vu.push_back(v);
  }
  for (int d = 0; d < 64; ++d) {
    EXPECT_EQ(vu[0][static_cast<size_t>(d)], Noir(2, d));
    EXPECT_EQ(vu[2][static_cast<size_t>(d)], Noir(0, d));
    EXPECT_FALSE(vu[3][static_cast<size_t>(d)]) << "three rows only";
  }
  // After all three rows have been used, this brings the count back to 3 and the picture can be
  // printed again.
  INIT_FIC_BMP();
  EXPECT_EQ(NbLigneBMP.load(), 3);
  Config.ValidBMPDirect = 0;
  Config.VarAnnotPapierDepart = 0;
  AffBMP_TR = 0;
}

}  // namespace
