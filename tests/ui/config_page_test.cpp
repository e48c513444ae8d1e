// Configuration page without a display: the operating system's locale and keyboard layout of
// each language, the screen-off delay field, the bounds of the date being edited, the layout of
// the page's boxes, the factory reset of the set-up and the fault summary of the version row.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "core/date_heure.h"
#include "core/startup_vars.h"
#include "display/graphe_page.h"
#include "storage/services.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "dispatch_fixture.h"
#include "platform/calllog.h"
#include "remote/reseau.h"
#include "ui/controles.h"
#include "ui/fenetre_options.h"
#include "ui/fenetres.h"
#include "ui/menu_config.h"
#include "ui/messages.h"
#include "ui/sound.h"
#include "ui/texte.h"
#include "ui/zones.h"
#include "support/canned.h"
#include "support/temproot.h"

namespace fs = std::filesystem;

namespace {

// Calls the configuration page's handlers directly and checks what they leave in host files, in
// the Config and ConfBase globals and in the control table. T_MENU_NEW_1 builds the page, after
// which Controle finds an entry by its press handler so that its rectangle or text can be read.
// Handlers take no arguments: tests put their input in globals such as VariableIncDec,
// ControleAppuyer or the pointer position before the call. The command journal and the call log
// show which commands and functions ran.
class ConfigPageTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    for (const char* d : {"/etc/sysconfig", "/etc/X11/xorg.conf.d", "/var/log"}) fs::create_directories(host(d));
    // Tracing and acquisition start out stopped; the factory reset, for one, is refused while an
    // acquisition runs.
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.AcquisTrans = cAcquisTransArret;
  }
  // Both globals steer CHANGER_KEYBOARD: a debug flag left at 1 would turn it into a no-op in
  // later tests, and a processor type left at 4 would send it to /etc/locale.conf.
  void TearDown() override {
    Debug_VKR7395 = 0;
    TypeMicro = 0;
    DispatchTest::TearDown();
  }
  // Returns the first entry with this press handler, or null if there is none. The pointer refers
  // to the live table, so look the control up again after anything that rebuilds the page.
  static const tControle* Controle(void (*f)()) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == f) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
};

TEST_F(ConfigPageTest, LocaleAndKeyboardOfEachLanguage) {
  struct Cas {
    const char* nom;
    char langue;
    char micro;
    const char* fichier;
    std::string avant, apres;
    const char* clavier;
  };
  // Only the value of LANG changes: quotes, an encoding suffix and other lines survive, so "fr_FR"
  // becomes "sv_SE" without gaining .UTF-8. Without a LANG line the file stays as it is, yet the
  // keyboard file is still installed. Russian gets the en_US locale, and Russian and Polish both
  // use the English layout.
  const Cas cas[] = {
      {"english", 1, 0, "/etc/sysconfig/i18n", "LANG=\"fr_FR.UTF-8\"\nSYSFONT=\"latarcyrheb-sun16\"\n",
       "LANG=\"en_US.UTF-8\"\nSYSFONT=\"latarcyrheb-sun16\"\n", "Ken"},
      {"processor 4", 2, 4, "/etc/locale.conf", "LANG=en_US.UTF-8\n", "LANG=de_DE.UTF-8\n", "Kde"},
      {"swedish", 5, 0, "/etc/sysconfig/i18n", "LANG=\"fr_FR\"", "LANG=\"sv_SE\"", "Ksk"},
      {"russian", 7, 0, "/etc/sysconfig/i18n", "LANG=C\n", "LANG=en_US\n", "Ken"},
      {"polish", 6, 0, "/etc/sysconfig/i18n", "X=1\nLANG=it_IT", "X=1\nLANG=pl_PL", "Ken"},
      {"no LANG", 3, 0, "/etc/sysconfig/i18n", "SYSFONT=\"x\"\n", "SYSFONT=\"x\"\n", "Kes"},
      // 50 bytes stay 50 bytes: nothing read past the end is written back.
      {"short file", 4, 0, "/etc/sysconfig/i18n", std::string("LANG=\"fr_FR.UTF-8\"\n") + std::string(31, '#'),
       std::string("LANG=\"it_IT.UTF-8\"\n") + std::string(31, '#'), "Kit"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The journal is emptied for each row, because several rows share the Ken layout and an older
    // entry would satisfy the checks below.
    fs::remove(host("/var/log/commands.log"));
    WriteHostFile(host("/etc/X11/xorg.conf.d/00-old.conf"), "old");
    WriteHostFile(host(c.fichier), c.avant);
    ConfBase.Langue = c.langue;
    TypeMicro = c.micro;
    CHANGER_KEYBOARD();
    EXPECT_EQ(ReadHostFile(host(c.fichier)), c.apres);
    EXPECT_FALSE(HostFileExists(host("/etc/X11/xorg.conf.d/00-old.conf")));
    EXPECT_TRUE(JournalHas("file", "rm /etc/X11/xorg.conf.d/*"));
    const std::string cp = std::string("cp /root/vkr7395/zudazi/") + c.clavier +
                           ".conf /etc/X11/xorg.conf.d/01-keyboard-layout.conf";
    EXPECT_TRUE(JournalHas("file", cp));
    // The removal has to come before the copy, otherwise it would delete the new layout file as
    // well.
    EXPECT_EQ(ReadHostFile(host("/etc/X11/xorg.conf.d/01-keyboard-layout.conf")),
              ReadHostFile(host((std::string("/root/vkr7395/zudazi/") + c.clavier + ".conf").c_str())));
  }
  // Debug mode: nothing at all.
  fs::remove(host("/var/log/commands.log"));
  WriteHostFile(host("/etc/sysconfig/i18n"), "LANG=\"fr_FR.UTF-8\"\n");
  Debug_VKR7395 = 1;
  ConfBase.Langue = 1;
  TypeMicro = 0;
  CHANGER_KEYBOARD();
  EXPECT_EQ(ReadHostFile(host("/etc/sysconfig/i18n")), "LANG=\"fr_FR.UTF-8\"\n");
  EXPECT_TRUE(ReadJournal().empty());
}

TEST_F(ConfigPageTest, ScreenOffDelayField) {
  struct Pas {
    signed char sens;
    char valide, temps;
  };
  ConfBase.ValidLumiere = 1;
  ConfBase.TempsLumiere = 1;
  // Starting enabled at 1 minute: the first step down disables the delay but keeps the 1, the
  // second changes nothing, the first step up only enables it again, and the next one reaches 2.
  const Pas pas[] = {{-1, 0, 1}, {-1, 0, 1}, {1, 1, 1}, {1, 1, 2}};
  for (const Pas& p : pas) {
    VariableIncDec = p.sens;
    MODIF_LUMIERE();
    EXPECT_EQ(ConfBase.ValidLumiere, p.valide);
    EXPECT_EQ(ConfBase.TempsLumiere, p.temps);
  }
  // 15 minutes is the ceiling, so a further step up has no effect.
  ConfBase.TempsLumiere = 15;
  VariableIncDec = 1;
  MODIF_LUMIERE();
  EXPECT_EQ(ConfBase.TempsLumiere, 15);
  // The field shows "sans" while disabled, else the minutes.
  ConfBase.ValidLumiere = 0;
  T_MENU_NEW_1();
  const tControle* c = Controle(MODIF_LUMIERE);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->Message2, "sans");
  ConfBase.ValidLumiere = 1;
  ConfBase.TempsLumiere = 7;
  // The field's text is composed while the page is built, so a changed value shows only after a
  // rebuild.
  T_MENU_NEW_1();
  EXPECT_STREQ(Controle(MODIF_LUMIERE)->Message2, "7 min");
  // The soft-key form brings a stored value back into range.
  for (char t : {0, 40}) {
    // 0 is raised to 1 and 40 is lowered to 15, the same limits the step handler keeps.
    ConfBase.TempsLumiere = t;
    MOD_LUMIERE();
    EXPECT_EQ(ConfBase.TempsLumiere, t == 0 ? 1 : 15);
  }
}

TEST_F(ConfigPageTest, DateBoundsReadFieldsAsBytes) {
  struct Cas {
    tDate avant, apres;
  };
  // Seconde, Minute, Heure, Jour, Mois, Annee, Millisec
  const Cas dates[] = {
      {{0, 0, 0, 31, 1, 24, 0}, {0, 0, 0, 31, 1, 24, 0}},        // Feb 31 passes
      {{0, 0, 0, 0, -1, 14, 0}, {0, 0, 0, 1, 0, 15, 0}},         // below every floor
      {{0, 0, 0, 32, 12, 56, 0}, {0, 0, 0, 31, 11, 55, 0}},      // above every ceiling
      {{0, 0, 0, -1, 5, -1, 0}, {0, 0, 0, 1, 5, 55, 0}},         // 255 day, 255 year
  };
  // Days stay within 1 to 31, months within 0 to 11 and years within 15 to 55. Year -1 ends at the
  // ceiling 55 because it counts as 255, while day and month -1 end at their floors.
  for (const Cas& c : dates) {
    tDate d = c.avant;
    BORNER_DATE(&d);
    // The whole structure is compared, so the time fields must come through untouched too.
    EXPECT_EQ(std::memcmp(&d, &c.apres, sizeof d), 0)
        << int(c.avant.Jour) << "/" << int(c.avant.Mois) << "/" << int(c.avant.Annee) << " -> " << int(d.Jour) << "/"
        << int(d.Mois) << "/" << int(d.Annee);
  }
  const Cas heures[] = {
      {{0, -1, -1, 1, 0, 20, 0}, {0, 0, 0, 1, 0, 20, 0}},
      {{0, 60, 24, 1, 0, 20, 0}, {0, 59, 23, 1, 0, 20, 0}},
      {{0, 59, 23, 1, 0, 20, 0}, {0, 59, 23, 1, 0, 20, 0}},
  };
  // Here -1 goes to 0 for both fields, 60 minutes become 59 and hour 24 becomes 23.
  for (const Cas& c : heures) {
    tDate d = c.avant;
    BORNER_HEURE(&d);
    EXPECT_EQ(d.Heure, c.apres.Heure) << int(c.avant.Heure);
    EXPECT_EQ(d.Minute, c.apres.Minute) << int(c.avant.Minute);
  }
  DateModifier = {12, 30, 10, 5, 2, 24, 345};
  // Opening the time form drops the seconds and milliseconds, so 10:30:12.345 is edited as
  // 10:30:00.000.
  MOD_HEURE();
  EXPECT_EQ(DateModifier.Seconde, 0);
  EXPECT_EQ(DateModifier.Millisec, 0);
  EXPECT_EQ(ContexteIHM.Auto_Repeat, 1);
}

TEST_F(ConfigPageTest, PageLayout) {
  // The same geometry must hold with Valid_Epa_1000 off and on. The call log is cleared on each
  // pass so that the count of FENETRE_RESEAU covers one build only.
  for (char epa : {0, 1}) {
    Config.Valid_Epa_1000 = epa;
    ClearCalls();
    T_MENU_NEW_1();
    const int H = HauteurCarac;
    const tRectangle& p = FenetreGlobal;
    EXPECT_EQ(p.X, MaxEcranX / 4 - 5);
    EXPECT_EQ(RectInterne.X, p.X + H);
    EXPECT_EQ(RectInterne.Y, p.Y + 3 * H);
    EXPECT_EQ(RectInterne.H, 17 * H);
    // The left box takes half of what remains after three margins of H, plus 5: with p.L = 640 and
    // H = 20 that is 580 / 2 + 5 = 295.
    EXPECT_EQ(RectInterne.L, (p.L - 3 * H) / 2 + 5);
    const tControle* langue = Controle(CHANGE_LANGUE);
    ASSERT_NE(langue, nullptr);
    // The language button is right-aligned: its right edge stays H inside the box whatever its
    // width.
    EXPECT_EQ(langue->Rect.X + langue->Rect.L, RectInterne.X + RectInterne.L - H);
    const tControle* date = Controle(PREMIER_APPEL_DATE);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->Rect.L, 250);
    EXPECT_EQ(date->Rect.H, 2 * H);
    const tControle* reset = Controle(CHOIX_INIT_CONFIG);
    const tControle* sauve = Controle(CHOIX_SAUVE_CONFIG);
    const tControle* recup = Controle(CHOIX_RECUP_CONFIG);
    ASSERT_TRUE(reset && sauve && recup);
    EXPECT_EQ(reset->Rect.X, RectInterne.X + RectInterne.L + 2 * H);
    // Reset and recall share a row, with save three text heights below the reset button.
    EXPECT_EQ(sauve->Rect.Y, reset->Rect.Y + 3 * H);
    EXPECT_EQ(recup->Rect.Y, reset->Rect.Y);
    EXPECT_GT(recup->Rect.X, reset->Rect.X + reset->Rect.L);
    EXPECT_NE(Controle(APPEL_FENETRE_OPTION), nullptr);
    EXPECT_NE(Controle(APPEL_FENETRE_GRAPHIQUE_OPTION), nullptr);
    EXPECT_EQ(CallCount("FENETRE_RESEAU"), 1);
    // The network box under the set-up box (8H high from the left box's top), above the alarm
    // box; the page's box is the left one again.
    const tControle* reseau = Controle(T_ETHERNET_);
    ASSERT_NE(reseau, nullptr);
    EXPECT_GT(reseau->Rect.X, RectInterne.X + RectInterne.L);
    EXPECT_GT(reseau->Rect.Y, RectInterne.Y + 8 * H);
    EXPECT_LT(reseau->Rect.Y + reseau->Rect.H, p.Y + 22 * H);
    EXPECT_LT(reseau->Rect.X + reseau->Rect.L, p.X + p.L - H);
    EXPECT_EQ(RectInterne.Y, p.Y + 3 * H);
  }
}

TEST_F(ConfigPageTest, LanguageChooserAndItsChoice) {
  ConfBase.Langue = 0;
  T_MENU_NEW_1();
  // The width is copied as a number because the table entry is rewritten when the language
  // changes.
  const int largeurFr = Controle(CHANGE_LANGUE)->Rect.L;
  PositionSourisX = 500;
  PositionSourisY = 200;
  // The chooser opens at the pointer, and its rows are one and a half text heights apart: with H =
  // 20 they start at y 220, 250, 280.
  CHANGE_LANGUE();
  EXPECT_EQ(Blocage_Fenetre_Cyclique, 1);
  int radios = 0;
  const tControle* anglais = nullptr;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    if (c.Appuie != MODIF_LANGUE) continue;
    EXPECT_EQ(c.Rect.X, 500 + HauteurCarac);
    EXPECT_EQ(c.Rect.Y, 200 + HauteurCarac + radios * 3 * HauteurCarac / 2);
    // ValeurMax holds the language number of each row, so only the row of the current language, 0,
    // reads as checked.
    EXPECT_EQ(CHECK_LANGUE(const_cast<tControle*>(&c)), c.ValeurMax == 0 ? 1 : 0);
    if (c.ValeurMax == 1) anglais = &c;
    ++radios;
  }
  EXPECT_EQ(radios, 7);   // Russian is not offered
  ASSERT_NE(anglais, nullptr);
  WriteHostFile(host("/etc/sysconfig/i18n"), "LANG=\"fr_FR.UTF-8\"\n");
  // MODIF_LANGUE learns the choice from ControleAppuyer, which must therefore point at the chosen
  // row before the call.
  ControleAppuyer = const_cast<tControle*>(anglais);
  MODIF_LANGUE();
  EXPECT_EQ(ConfBase.Langue, 1);
  EXPECT_EQ(ReadHostFile(host("/etc/sysconfig/i18n")), "LANG=\"en_US.UTF-8\"\n");
  // The page has been rebuilt by now, so the button is looked up afresh; its width follows the new
  // name.
  const tControle* bouton = Controle(CHANGE_LANGUE);
  ASSERT_NE(bouton, nullptr);
  EXPECT_STREQ(bouton->Message1, " English");
  EXPECT_NE(bouton->Rect.L, largeurFr);
  EXPECT_STREQ(NOM_LANGUE(7), "Russe");
  // A number outside the known languages falls back to the English name.
  EXPECT_STREQ(NOM_LANGUE(42), " English");
}

TEST_F(ConfigPageTest, FactoryResetAskedRefusedOrDone) {
  // Refused while an acquisition runs.
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
  CHOIX_INIT_CONFIG();
  EXPECT_NE(TabMessage, &Tab_Mes_init_config);
  ConfBase.AcquisTrans = cAcquisTransArret;

  Config.FormatDate = 2;
  std::strcpy(Config.NomAppareil, "BANC 4");
  tConfig_7381_1 avant;
  // A byte copy of the whole set-up lets the test detect a change in any field.
  std::memcpy(&avant, &Config, sizeof avant);
  CHOIX_INIT_CONFIG();
  EXPECT_EQ(TabMessage, &Tab_Mes_init_config);
  EXPECT_EQ(Fonc_Annule, &FIN_INIT_CONFIG);
  EXPECT_EQ(Fonc_Return, &VALID_INIT_CONFIG_NEW);
  // Asking and then cancelling must leave every byte as it was; only the confirmation below resets
  // the set-up.
  FIN_INIT_CONFIG();
  EXPECT_EQ(std::memcmp(&avant, &Config, sizeof avant), 0);
  // Cleared first, so that the 11 read afterwards can only come from the confirmation.
  TypeSon = 0;
  VALID_INIT_CONFIG_NEW();
  EXPECT_NE(std::memcmp(&avant, &Config, sizeof avant), 0);
  EXPECT_EQ(TypeSon.load(), 11);
}

TEST_F(ConfigPageTest, FaultSummaryOfTheVersionRow) {
  const uint8_t sauveEntrees = EntreeTotal;
  // Six inputs are fitted, so flag 5 is the last that counts and flag 10 is ignored.
  EntreeTotal = 6;
  std::memset(EtatErreurEntree, 0, sizeof EtatErreurEntree);
  PresenceXilinx = 1;
  VersionXilinx = VersionXilinxOK;
  ErreurXilinx = 0;
  ErrorTCPIP = 0;
  EXPECT_EQ(RECUP_ERREUR(), 0);
  EtatErreurEntree[10] = 1;   // not a fitted input
  EXPECT_EQ(RECUP_ERREUR(), 0);
  EtatErreurEntree[5] = 1;
  EXPECT_EQ(RECUP_ERREUR(), 1);
  EtatErreurEntree[5] = 0;
  struct Faute {
    const char* nom;
    void (*poser)();
    void (*enlever)();
  };
  const Faute fautes[] = {
      {"absent", [] { PresenceXilinx = 0; }, [] { PresenceXilinx = 1; }},
      {"old", [] { VersionXilinx = VersionXilinxOK - 1; }, [] { VersionXilinx = VersionXilinxOK; }},
      {"load error", [] { ErreurXilinx = 2; }, [] { ErreurXilinx = 0; }},
      {"server", [] { ErrorTCPIP = 1; }, [] { ErrorTCPIP = 0; }},
  };
  // Each fault is set alone and undone before the next, so every cause is shown to raise the
  // summary by itself. The final check for 0 confirms that all were undone.
  for (const Faute& f : fautes) {
    f.poser();
    EXPECT_EQ(RECUP_ERREUR(), 1) << f.nom;
    f.enlever();
  }
  EXPECT_EQ(RECUP_ERREUR(), 0);
  // These are globals, so the stray flag is cleared and the input count put back for the tests
  // that follow.
  EtatErreurEntree[10] = 0;
  EntreeTotal = sauveEntrees;
}

}  // namespace
