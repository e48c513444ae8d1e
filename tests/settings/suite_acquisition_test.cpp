// Follow-on acquisition options headless: the rows the "Next" window offers per mode and
// option, the total-time clamps (a step below 0 reads as 255), the math-file name trimmed, the
// strip's icons per flag set, and the next set-up taken only from a file under the internal
// disk's base folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../ui/softkey_fixture.h"
#include "acquisition/etat_partage.h"
#include "core/onoff.h"
#include "core/option_vars.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/calllog.h"
#include "remote/reseau.h"
#include "remote/var_itf.h"
#include "settings/services.h"
#include "settings/suite_acquisition.h"
#include "storage/services.h"
#include "ui/controles.h"
#include "ui/message_text.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"

namespace {

class SuiteAcqTest : public SoftkeyTest {
 protected:
  void SetUp() override {
    SoftkeyTest::SetUp();
    ConfBase.Langue = 1;
    TOADRRMAIL[0] = 0;
    File_Math = 0;
    Csv_Max = 0;
    Config.ModeAcqui = 1;
    Config.ModeFichier = 0;
    Config.DeclRearme = 0;
    Config.SauveDisquette = 0;
    Config.SauveFichier_csv = 0;
    Config.EnvoieEmaiFinRecord = 0;
    Config.Valid_TempsTotalAcq = 0;
  }
  // Callbacks of the window's controls.
  static std::vector<void (*)()> Actions() {
    std::vector<void (*)()> a;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) a.push_back(TAB_CONTROLE.Controle[i].Appuie);
    return a;
  }
  static bool Offert(void (*f)()) {
    const auto a = Actions();
    return std::find(a.begin(), a.end(), f) != a.end();
  }
};

TEST_F(SuiteAcqTest, RowsFollowTheModeAndTheOptions) {
  struct Cas {
    char acqui, fichier, csv;
    bool sauve, trace, csvOffert, horodatage;
  };
  const Cas cas[] = {
      {1, 0, 0, true, true, false, false},   // memory mode
      {0, 1, 0, false, false, true, false},  // file mode, CSV off
      {0, 1, 1, false, false, true, true},   // file mode, CSV on: time stamps
      {0, 0, 0, false, false, false, false}, // direct mode
  };
  for (const Cas& c : cas) {
    Config.ModeAcqui = c.acqui;
    Config.ModeFichier = c.fichier;
    Config.SauveFichier_csv = c.csv;
    MODIF_SUITE_ACQ();
    SCOPED_TRACE(int(c.acqui) * 10 + c.fichier + c.csv * 100);
    EXPECT_EQ(Offert(MOD_SAV_FICHIER_DIFFERER), c.sauve);
    EXPECT_EQ(Offert(MOD_TRACE_AUTO), c.trace);
    EXPECT_EQ(Offert(MOD_CSV_AUTO), c.csvOffert);
    EXPECT_EQ(Offert(MOD_HORODATAGE_CSV), c.horodatage);
    EXPECT_FALSE(Offert(MOD_FILE_MATHEMATIQUE));
    EXPECT_FALSE(Offert(MODIF_TEMPS_MAX));  // "Stop": no total time
  }
  // The mail row needs a valid address; the flag is kept without it.
  Config.EnvoieEmaiFinRecord = 1;
  MODIF_SUITE_ACQ();
  EXPECT_FALSE(Offert(MOD_ENVOIE_EMAIL));
  EXPECT_EQ(Config.EnvoieEmaiFinRecord, 1);
  std::snprintf(TOADRRMAIL, sizeof TOADRRMAIL, "%s", "a@b.c");
  MODIF_SUITE_ACQ();
  EXPECT_TRUE(Offert(MOD_ENVOIE_EMAIL));
  TOADRRMAIL[0] = 0;
  // Re-arming offers the total time, and its fields once it is on.
  Config.DeclRearme = 1;
  Config.Valid_TempsTotalAcq = 1;
  MODIF_SUITE_ACQ();
  EXPECT_TRUE(Offert(MODIF_TEMPS_MAX));
  EXPECT_TRUE(Offert(MODIF_JOUR_0));
  File_Math = 1;
  MODIF_SUITE_ACQ();
  EXPECT_TRUE(Offert(MOD_FILE_MATHEMATIQUE));
}

// The day, hour and minute fields of the total time stay inside the window in every language,
// with two-digit values.
TEST_F(SuiteAcqTest, TotalTimeFieldsStayInsideTheWindow) {
  Config.DeclRearme = 1;
  Config.Valid_TempsTotalAcq = 1;
  Config.TempsTotalAcq = {};
  Config.TempsTotalAcq.Jour = 30;
  Config.TempsTotalAcq.Heure = 23;
  Config.TempsTotalAcq.Minute = 59;
  for (int langue = 0; langue < 8; ++langue) {
    ConfBase.Langue = static_cast<char>(langue);
    MODIF_SUITE_ACQ();
    int droite = 0, vus = 0;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      const tControle& c = TAB_CONTROLE.Controle[i];
      if (c.Appuie != MODIF_JOUR_0 && c.Appuie != MODIF_HEURE_0 && c.Appuie != MODIF_MINUTE_0) continue;
      ++vus;
      ASSERT_GT(LongMessX(c.Message2), 0) << "no font";
      droite = std::max(droite, c.Rect.X + c.Rect.L);
    }
    EXPECT_EQ(vus, 3) << "language " << langue;
    EXPECT_LE(droite, FenetreGlobal.X + FenetreGlobal.L - HauteurCarac) << "language " << langue;
  }
  ConfBase.Langue = 1;
}

TEST_F(SuiteAcqTest, TotalTimeSteps) {
  struct Cas {
    char tDate::*champ;
    void (*action)();
    int depart, pas, attendu;
  };
  const Cas cas[] = {
      {&tDate::Jour, MODIF_JOUR_0, 0, -1, 0},     {&tDate::Jour, MODIF_JOUR_0, 30, 1, 31},
      {&tDate::Jour, MODIF_JOUR_0, 31, 1, 31},    {&tDate::Heure, MODIF_HEURE_0, 0, -1, 0},
      {&tDate::Heure, MODIF_HEURE_0, 23, 1, 23},  {&tDate::Minute, MODIF_MINUTE_0, 59, 1, 59},
      {&tDate::Minute, MODIF_MINUTE_0, 0, -1, 0}, {&tDate::Minute, MODIF_MINUTE_0, 10, 1, 11},
  };
  Config.DeclRearme = 1;
  Config.Valid_TempsTotalAcq = 1;
  for (const Cas& c : cas) {
    Config.TempsTotalAcq = {};
    Config.TempsTotalAcq.*c.champ = static_cast<char>(c.depart);
    VariableIncDec = static_cast<signed char>(c.pas);
    c.action();
    EXPECT_EQ(static_cast<uint8_t>(Config.TempsTotalAcq.*c.champ), c.attendu) << c.depart << " " << c.pas;
  }
}

TEST_F(SuiteAcqTest, MathFileNameIsTrimmed) {
  File_Math = 1;
  ConfBase.Sauve_FILE_MATH = 1;
  MODIF_SUITE_ACQ();
  MOD_NOM_FILE_MATH();
  EXPECT_EQ(LongBufferNom, 16);
  std::memset(BufferNom, ' ', 16);
  std::memcpy(BufferNom, "  ab  ", 6);
  ClearCalls();
  VALID_MOD_NOM_FILE_MATH();
  EXPECT_STREQ(NomFileMath, "ab");
  EXPECT_EQ(CallCount("SAUVE_CONF_MATHFILE"), 1);
}

TEST_F(SuiteAcqTest, StripIconsPerFlagSet) {
  tPNG* i[12];
  Config.ModeAcqui = 1;
  EXPECT_TRUE(VALID_SAUVEGARDE_MEM());
  EXPECT_EQ(ICONES_SUITE_ACQ(i, 12), 2);  // arrow, stop
  EXPECT_EQ(i[1], &XIconeStop);
  Config.TraceAuto = 1;
  Config.SauveDisquette = 1;
  Config.DeclRearme = 1;
  Config.Valid_TempsTotalAcq = 1;
  ASSERT_EQ(ICONES_SUITE_ACQ(i, 12), 5);
  EXPECT_EQ(i[1], &XIconePrinterft);
  EXPECT_EQ(i[2], &XIconeDisque);
  EXPECT_EQ(i[3], &XIconeretour);
  EXPECT_EQ(i[4], &XIconecafe);
  // The disk only when the end of the acquisition saves: with the real-time save to disk
  // chosen, not at a rate too fast for the medium.
  Config.ChoixSauveSurDisque = 1;
  ASSERT_EQ(VALIDITE_ECHANT_FLOPPY(), 0);
  ASSERT_EQ(ICONES_SUITE_ACQ(i, 12), 5);
  EXPECT_EQ(i[2], &XIconeDisque);
  const tTemps echant = VraiEchantRec;
  for (int v = 0; v < 10; ++v) AJOUT_ONOFF(&Config.OnOffPap, static_cast<uint8_t>(v));
  VraiEchantRec = c1usec;
  ASSERT_NE(VALIDITE_ECHANT_FLOPPY(), 0);
  ASSERT_EQ(ICONES_SUITE_ACQ(i, 12), 4);
  EXPECT_EQ(i[2], &XIconeretour);
  VraiEchantRec = echant;
  VIDE_ONOFF(&Config.OnOffPap);
  Config.ChoixSauveSurDisque = 0;
  Config.ModeAcqui = 0;
  Config.TrigDepart.Type = 0;
  EXPECT_FALSE(VALID_SAUVEGARDE_MEM());
  Config.TraceAuto = 0;
  Config.SauveDisquette = 0;
  Config.Valid_TempsTotalAcq = 0;
}

TEST_F(SuiteAcqTest, NextSetupOnlyFromTheInternalDisk) {
  struct Cas {
    const char* chemin;
    bool pris;
    const char* dir;
    const char* nom;
  };
  const Cas cas[] = {
      {"/var/ftp/HD/essais/config1.cnf", true, "/essais/", "config1"},
      {"/var/ftp/HD/a.cnf", true, "/", "a"},
      {"/cle/x.cnf", false, "", ""},
      {"/var/ftp/HD/../etc/x.cnf", false, "", ""},
      {"/var/ftp/HDx/y.cnf", false, "", ""},
      {"/var/ftp/HD/essais/", false, "", ""},
  };
  for (const Cas& c : cas) {
    std::snprintf(Config.DirectoryConfigSuiv, sizeof Config.DirectoryConfigSuiv, "%s", "/ancien/");
    std::snprintf(Config.NomConfigSuiv, sizeof Config.NomConfigSuiv, "%s", "garde");
    std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "%s", c.chemin);
    DEMANDE_CNF_SUITE();
    EXPECT_STREQ(Config.DirectoryConfigSuiv, c.pris ? c.dir : "/ancien/") << c.chemin;
    EXPECT_STREQ(Config.NomConfigSuiv, c.pris ? c.nom : "garde") << c.chemin;
  }
}

}  // namespace
