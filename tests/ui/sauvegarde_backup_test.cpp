// Daily backup against a sandbox root: the marker and the scheduler commands of each toggle
// (journalled, never run), a user's script kept, the set-up reset, the manual run and the
// restricted editor installed under the root, the network-share test script, the share check,
// and the settings window's controls (headless).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/startup_vars.h"
#include "dispatch_fixture.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "storage/services.h"
#include "ui/menu_config.h"
#include "ui/sauvegarde_backup.h"

namespace {

std::string RacineCourante;

class BackupTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    RacineCourante = root();
    for (const char* d : {"/var/spool/cron", "/root"})
      std::filesystem::create_directories(host(d));
    InstallManualClock(1000000, 1700000000LL * 1000000);
  }
  void TearDown() override {
    SetCommandHook(nullptr);
    DispatchTest::TearDown();
  }
  std::string Lire(const char* chemin) { return ReadHostFile(host(chemin)); }
  std::string Modele(const char* nom) {
    return ReadHostFile(host((std::string("/root/vkr7395/zudazi/") + nom).c_str()));
  }
  // Journal lines "<tag>\t<command>" since the start of the test.
  std::vector<std::string> Journal() {
    std::vector<std::string> out;
    std::istringstream in(Lire("/var/log/commands.log"));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // The lines appear in this order (others may come between).
  static bool DansLOrdre(const std::vector<std::string>& journal, const std::vector<std::string>& lignes) {
    size_t k = 0;
    for (const std::string& l : journal)
      if (k < lignes.size() && l == lignes[k]) ++k;
    return k == lignes.size();
  }
  static int Compte(const std::vector<std::string>& journal, const std::string& fin) {
    int n = 0;
    for (const std::string& l : journal)
      if (l.size() >= fin.size() && l.compare(l.size() - fin.size(), fin.size(), fin) == 0) ++n;
    return n;
  }
};

TEST_F(BackupTest, TogglingTheDailyRunInstallsTheJobAndStopsIt) {
  ASSERT_FALSE(Modele("cronroot").empty());
  ASSERT_FALSE(Modele("backup.sav").empty());
  EXPECT_FALSE(TEST_SI_BACKUP());
  MODIF_BACKUP();
  EXPECT_TRUE(TEST_SI_BACKUP());
  EXPECT_EQ(Lire("/root/valid_cron"), "1\n");
  EXPECT_TRUE(DansLOrdre(Journal(), {"file\tcp /root/vkr7395/zudazi/cronroot /var/spool/cron/root",
                                     "file\tcp /root/vkr7395/zudazi/backup.sav /root/backup",
                                     "skipped\tservice crond restart "}));
  EXPECT_EQ(Lire("/root/backup"), Modele("backup.sav"));
  EXPECT_EQ(Lire("/var/spool/cron/root"), Modele("cronroot"));
  EXPECT_EQ(CHECK_BACKUP(nullptr), 1);

  MODIF_BACKUP();
  EXPECT_FALSE(HostFileExists(host("/root/valid_cron")));
  EXPECT_EQ(Journal().back(), "skipped\tservice crond stop");
  EXPECT_EQ(CHECK_BACKUP(nullptr), 0);
  // Start-up with the run off only stops the scheduler.
  INIT_CROND(0);
  EXPECT_EQ(Journal().back(), "skipped\tservice crond stop");
}

TEST_F(BackupTest, AUsersScriptIsKeptAndTheStartUpDoesNotRestart) {
  const std::string mien = "#!/bin/sh\necho my own backup\n";
  ASSERT_TRUE(WriteHostFile(host("/root/backup"), mien));
  MODIF_BACKUP();
  EXPECT_EQ(Lire("/root/backup"), mien);
  const std::vector<std::string> j = Journal();
  EXPECT_EQ(Compte(j, "cp /root/vkr7395/zudazi/cronroot /var/spool/cron/root"), 0);
  EXPECT_EQ(Compte(j, "service crond restart "), 1);
  // At start with the run on, the job is not restarted (the scheduler starts by itself).
  INIT_CROND(0);
  EXPECT_EQ(Compte(Journal(), "service crond restart "), 1);
  EXPECT_EQ(Compte(Journal(), "service crond stop"), 0);
}

TEST_F(BackupTest, SetUpResetStopsRemovesTheMarkerAndPutsTheTemplatesBack) {
  ASSERT_TRUE(WriteHostFile(host("/root/valid_cron"), "1\n"));
  ASSERT_TRUE(WriteHostFile(host("/root/backup"), "user\n"));
  RESET_BACKUP();
  EXPECT_FALSE(HostFileExists(host("/root/valid_cron")));
  EXPECT_EQ(Lire("/root/backup"), Modele("backup.sav"));
  EXPECT_EQ(Lire("/var/spool/cron/root"), Modele("cronroot"));
  EXPECT_TRUE(DansLOrdre(Journal(), {"skipped\tservice crond stop",
                                     "file\tcp /root/vkr7395/zudazi/cronroot /var/spool/cron/root",
                                     "file\tcp /root/vkr7395/zudazi/backup.sav /root/backup"}));
}

TEST_F(BackupTest, ManualRunAndEditorStayUnderTheRoot) {
  APPEL_BACKUP_MANUEL();
  EXPECT_EQ(Journal().back(), "skipped\tgnome-terminal --geometry=150x30+20+100   -e  /root/backup");
  EXPECT_EQ(CallCount("T_MENU_NEW"), 1);

  for (const char* d : {"/root/.gnome2/gedit", "/usr/share/gedit-2/ui"})
    std::filesystem::create_directories(host(d));
  ClearCalls();
  APPEL_GEDIT_BACKUP();
  EXPECT_EQ(Lire("/root/.gnome2/gedit/gedit-2"), Modele("gedit-2"));
  EXPECT_EQ(Lire("/root/.gconf/apps/gedit-2/preferences/ui/toolbar/%gconf.xml"), Modele("gconftoolbar"));
  // The restricted interface is in place while the editor runs, the normal one after.
  const std::vector<std::string> j = Journal();
  EXPECT_TRUE(DansLOrdre(j, {"file\tcp /root/vkr7395/zudazi/gedit_ui.xmlbackup /usr/share/gedit-2/ui/gedit-ui.xml",
                             "skipped\tgedit /root/backup",
                             "file\tcp /root/vkr7395/zudazi/gedit-ui.xml /usr/share/gedit-2/ui/gedit-ui.xml"}));
  EXPECT_EQ(Lire("/usr/share/gedit-2/ui/gedit-ui.xml"), Modele("gedit-ui.xml"));
  EXPECT_NE(Modele("gedit-ui.xml"), Modele("gedit_ui.xmlbackup"));
  EXPECT_EQ(CallCount("T_MENU_NEW"), 1);
}

// Plays the share test script: it creates /root/tstb when its start is journalled.
void ScriptPartage(const char*, const char* commande) {
  if (std::string(commande) == "/root/vkr7395/zudazi/testfolder &")
    WriteHostFile(RacineCourante + "/root/tstb", "");
}

TEST_F(BackupTest, ShareTestScriptAnswersWithinASecond) {
  // Nothing answers: false after 1 s, and the script still running is stopped.
  ASSERT_TRUE(WriteHostFile(host("/root/tstb"), ""));   // left from an earlier test: removed first
  std::filesystem::create_directories(host("/platform/canned"));
  ASSERT_TRUE(WriteHostFile(host("/platform/canned/ps"),
                            "---\n 4242 ?        00:00:00   testfolder\n"));
  ClearManualSleeps();
  EXPECT_FALSE(TESTER_SI_FOLDER_OK());
  EXPECT_EQ(ManualSleeps(), std::vector<int64_t>{1000000});
  const std::vector<std::string> j = Journal();
  EXPECT_TRUE(DansLOrdre(j, {"skipped\t/root/vkr7395/zudazi/testfolder &", "skipped\tkill -9 4242"}));

  SetCommandHook(ScriptPartage);
  EXPECT_TRUE(TESTER_SI_FOLDER_OK());
  EXPECT_EQ(Compte(Journal(), "kill -9 4242"), 1);
}

TEST_F(BackupTest, ShareIsUsableInDebugModeOrWhenItAnswers) {
  Debug_VKR7395 = 1;
  EXPECT_EQ(Validite_Backup(1), 1);
  Debug_VKR7395 = 0;
  EXPECT_EQ(Validite_Backup(1), 0);   // the share's check answers "not mounted"
}

TEST_F(BackupTest, SettingsLineOpensTheWindow) {
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  LIGNE_BACKUP(400, 300, 900);
  ASSERT_EQ(TAB_CONTROLE.CompteurControle, 1);
  const tControle& b = TAB_CONTROLE.Controle[0];
  EXPECT_EQ(b.Appuie, APPEL_BACKUP);
  EXPECT_EQ(b.Rect.X + b.Rect.L, 900);
  EXPECT_EQ(b.Rect.Y, 300);
  EXPECT_EQ(b.Rect.H, 2 * HauteurCarac);
}

TEST_F(BackupTest, WindowControlsAndAPressOutsideClosesIt) {
  APPEL_BACKUP();
  const int h = HauteurCarac;
  EXPECT_EQ(FenetreGlobal.H, 15 * h);
  const int q = MaxEcranX / 4 - 5;
  EXPECT_EQ(FenetreGlobal.X, q + (MaxEcranX - q) / 2 - FenetreGlobal.L / 2);
  EXPECT_EQ(FenetreGlobal.Y, HautTouche + (MaxEcranY - HautTouche) / 2 - FenetreGlobal.H / 2);
  EXPECT_EQ(ContexteIHM.TypeIHM, cIHMMenu);
  EXPECT_EQ(ContexteIHM.ValiditeControleFenetre, cFenetreBloque);
  std::vector<void (*)()> actions;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) actions.push_back(TAB_CONTROLE.Controle[i].Appuie);
  ASSERT_EQ(actions.size(), 6u);
  EXPECT_EQ(actions[0], T_MENU_NEW);
  EXPECT_EQ(actions[1], APPEL_GEDIT_BACKUP);
  EXPECT_EQ(actions[2], APPEL_BACKUP_MANUEL);
  EXPECT_EQ(actions[3], MODIF_BACKUP);
  EXPECT_EQ(TAB_CONTROLE.Controle[3].type, cControleCheckBox);
  EXPECT_EQ(actions[5], T_MENU_NEW);
  const tRectangle retour = TAB_CONTROLE.Controle[0].Rect;
  EXPECT_EQ(retour.X + retour.L, FenetreGlobal.X + FenetreGlobal.L - 20);
  EXPECT_EQ(retour.Y + retour.H, FenetreGlobal.Y + FenetreGlobal.H - 20);
  EXPECT_EQ(TAB_CONTROLE.Controle[1].Rect.X, TAB_CONTROLE.Controle[2].Rect.X);
  EXPECT_EQ(TAB_CONTROLE.Controle[2].Rect.Y - TAB_CONTROLE.Controle[1].Rect.Y, 3 * h);

  // A press inside the window off the controls does nothing; one outside closes it.
  ClearCalls();
  Pointeur(FenetreGlobal.X + 5, FenetreGlobal.Y + FenetreGlobal.H - 5);
  SOURIS_GD(0);
  EXPECT_EQ(CallCount("T_MENU_NEW"), 0);
  Pointeur(FenetreGlobal.X - 30, FenetreGlobal.Y + 10);
  SOURIS_GD(0);
  EXPECT_EQ(CallCount("T_MENU_NEW"), 1);
}

}  // namespace
