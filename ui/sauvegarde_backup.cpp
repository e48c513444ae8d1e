// Daily backup: the scheduler job (a crontab line running "/root/backup"), switched on by the
// marker "/root/valid_cron"; the settings window of the configuration page; the script's manual
// run and its editing in a restricted text editor; the network-share checks. Every command goes
// through the command runner (under a sandbox root: file commands act under the root, the
// scheduler, terminal and editor are journalled). Main thread; INIT_CROND(0) also runs once on
// the soft thread at start, before any window can call it.
#include "display/graphe_page.h"
#include "ui/menu_config.h"
#include "ui/sauvegarde_backup.h"

#include <cstdint>
#include <string>
#include <unistd.h>

#include "core/startup_vars.h"
#include "platform/calllog.h"
#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/services.h"
#include "storage/services.h"
#include "ui/contexte_ihm.h"
#include "ui/controles.h"
#include "ui/couleurs.h"
#include "ui/icones.h"
#include "ui/libelle.h"
#include "ui/message_text.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/texte.h"
#include "ui/zones.h"

const char Valid_CRON[] = "/root/valid_cron";

namespace {

constexpr const char* cScript = "/root/backup";
constexpr const char* cTstb = "/root/tstb";

bool Existe(const char* chemin) { return sys_access(chemin, F_OK) == 0; }

bool EcranPresent() { return ImageCairo[cCairo_ZONE_GRAPHIQUE] != nullptr; }

// Presses inside the window that hit no control.
void Rien() {}

void CopierTemplates() {
  System("cp /root/vkr7395/zudazi/cronroot /var/spool/cron/root");
  System("cp /root/vkr7395/zudazi/backup.sav /root/backup");
}

}  // namespace

// ---- Scheduler ----

bool TEST_SI_BACKUP() { return Existe(Valid_CRON); }

char CHECK_BACKUP(tControle*) { return TEST_SI_BACKUP() ? 1 : 0; }

void INIT_CROND(char restart) {
  if (!TEST_SI_BACKUP()) {
    System("service crond stop");
    return;
  }
  // A script of the user's is kept; only a missing one comes with a fresh crontab.
  if (!Existe(cScript)) CopierTemplates();
  if (restart == 1) System("service crond restart ");
}

void RESET_BACKUP() {
  VKR_PROBE("RESET_BACKUP");
  System("service crond stop");
  System("rm -f /root/valid_cron");
  CopierTemplates();
}

void MODIF_BACKUP() {
  if (TEST_SI_BACKUP())
    System("rm -f /root/valid_cron");
  else
    System("echo 1 >>/root/valid_cron");
  INIT_CROND(1);
  APPEL_BACKUP();
}

// ---- Script run and editing ----

void APPEL_BACKUP_MANUEL() {
  System("gnome-terminal --geometry=150x30+20+100   -e  /root/backup");
  T_MENU_NEW();
}

void APPEL_GEDIT(const char* path) {
  if (path == nullptr || path[0] == 0) return;
  // The editor's restricted settings: no file menu or toolbar that leaves the script.
  System("cp /root/vkr7395/zudazi/gedit-2 /root/.gnome2/gedit/gedit-2");
  System("cp /root/vkr7395/zudazi/gedit_ui.xmlbackup /usr/share/gedit-2/ui/gedit-ui.xml");
  System("mkdir -p /root/.gconf/apps/gedit-2/preferences/ui/toolbar/");
  System("cp /root/vkr7395/zudazi/gconftoolbar /root/.gconf/apps/gedit-2/preferences/ui/toolbar/%gconf.xml");
  // The file name is an argument, never shell text; the editor is waited for.
  SystemArgv(std::vector<std::string>{"gedit", path});
  System("cp /root/vkr7395/zudazi/gedit-ui.xml /usr/share/gedit-2/ui/gedit-ui.xml");
}

void APPEL_GEDIT_BACKUP() {
  APPEL_GEDIT(cScript);
  T_MENU_NEW();
}

// ---- Network share ----

bool TESTER_SI_FOLDER_OK() {
  System("rm -f /root/tstb");
  System("/root/vkr7395/zudazi/testfolder &");
  SleepMicros(1000000);
  if (Existe(cTstb)) return true;
  RECUP_OU_FERMER_PROGRAMME(1, "testfolder");
  return false;
}

char Validite_Backup(char) {
  if (Debug_VKR7395 != 0) return 1;
  return testSamba() != 0 ? 1 : 0;
}

// ---- Window ----

void LIGNE_BACKUP(int x, int y, int right) {
  const int h = HauteurCarac;
  CurseurX = static_cast<short>(x);
  CurseurY = static_cast<short>(y);
  AFF_PNG(&XIconecleBackup);
  // The title as the window's other rows have theirs: half a line down, on the window's ground.
  LIBELLE(x + (XIconecleBackup.L > 0 ? XIconecleBackup.L : h) + h / 2, y + h / 2, POS_MESS(&M_Backup),
          COULEUR_TEXTE_FENETRE_RADIO());
  const int l = RECHERCHE_LONG(&M_Appel, 1, 1) + 2 * h;
  AJOUT_BUTTON(right - l, y, l, 2 * h, POS_MESS(&M_Appel), APPEL_BACKUP);
}

void APPEL_BACKUP() {
  Blocage_Fenetre_Cyclique = 1;
  ContexteIHM.TypeIHM = cIHMMenu;
  INIT_CONTROLE_IHM_BASE(&TAB_CONTROLE);
  Ptr_TAB_CONTROLE = &TAB_CONTROLE;
  const bool ecran = EcranPresent();
  if (ecran) {
    CHANGE_CAIRO(cCairo_ZONE_FORME);
    CHANGE_POLICE(cPoliceNormale);
  }
  const int h = HauteurCarac;
  FenetreGlobal.L = static_cast<short>(RECHERCHE_LONG(&M_EditeBackup, 1, 1) + 10 * h);
  FenetreGlobal.H = static_cast<short>(15 * h);
  CENTRE_FENETRE();
  const int X = FenetreGlobal.X, Y = FenetreGlobal.Y, L = FenetreGlobal.L, H = FenetreGlobal.H;
  if (ecran) {
    FENETRE_AVEC_BANDEAU(FenetreGlobal, 2);
    TexteSansFond = 1;
    CoulCar = BLACK;
    CurseurX = static_cast<short>(X + 3 * h / 2);
    CurseurY = static_cast<short>(Y + h / 2);
    ECR_TEXTE(POS_MESS(&M_Backup));
  }
  AJOUT_BUTTON(X + L - 20 - 5 * h, Y + H - 20 - 3 * h / 2, 5 * h, 3 * h / 2, POS_MESS(&M_Retour),
               T_MENU_NEW);
  // Two text lines with a button each, the buttons aligned after the longer text.
  const int lx = X + h, ly = Y + 4 * h;
  const int bx = lx + RECHERCHE_LONG(&M_EditeBackup, 1, 1) + h;
  const int bl = RECHERCHE_LONG(&M_Appel, 1, 1) + 2 * h, bh = 3 * h / 2;
  if (ecran) {
    CurseurX = static_cast<short>(lx);
    CurseurY = static_cast<short>(ly);
    ECR_TEXTE(POS_MESS(&M_EditeBackup));
    CurseurX = static_cast<short>(lx);
    CurseurY = static_cast<short>(ly + 3 * h);
    ECR_TEXTE(POS_MESS(&M_LanceManuel));
  }
  AJOUT_BUTTON(bx, ly - h / 4, bl, bh, POS_MESS(&M_Appel), APPEL_GEDIT_BACKUP);
  AJOUT_BUTTON(bx, ly + 3 * h - h / 4, bl, bh, POS_MESS(&M_Lancer), APPEL_BACKUP_MANUEL);
  static char etat = 0;
  etat = CHECK_BACKUP(nullptr);
  AJOUT_CHECKBOX(lx, ly + 6 * h, &etat, 1, CHECK_BACKUP, POS_MESS(&M_ValiditeBackup), MODIF_BACKUP);
  // Presses inside the window hit nothing; a press outside closes it.
  AJOUT_BUTTON_INVISIBLE(FenetreGlobal, Rien);
  AJOUT_BUTTON_INVISIBLE(0, 0, MaxEcranX, MaxEcranY, T_MENU_NEW);
  ContexteIHM.ValiditeControleFenetre = cFenetreBloque;
  if (!ecran) return;
  AFF_TOUS_CONTROLES(&TAB_CONTROLE);
  TexteSansFond = 0;
  AFFICHER_FENETRE_BANDEAU();
  CHANGE_CAIRO(cCairo_0);
}
