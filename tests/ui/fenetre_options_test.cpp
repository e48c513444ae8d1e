// Options windows without a display: the keyboard-lock countdown and its housekeeping, the
// expert-mode password, the text-export format written at once, the graphics toggles and the
// rows they hide, and the internal disk's erase and write-speed test (with a write fault).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/option_vars.h"
#include "app/ticks.h"
#include "core/type.h"
#include "app/threads.h"
#include "core/varconf.h"
#include "remote/var_itf.h"
#include "settings/services.h"
#include "core/varconfbase.h"
#include "dispatch_fixture.h"
#include "platform/calllog.h"
#include "platform/sysio.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "support/canned.h"
#include "support/temproot.h"
#include "ui/controles.h"
#include "ui/fenetre_options.h"
#include "ui/fenetres.h"
#include "ui/menu_config.h"
#include "ui/menu_couleur.h"
#include "ui/messages.h"
#include "ui/sound.h"

namespace fs = std::filesystem;

namespace {

// Opens the options windows and runs their actions by direct calls, then checks the configuration
// globals, the control table, the requested sound and the files under the test root. An opening
// function either fills the table or sets Fonc_Return to the action awaiting confirmation; the
// tests then call that action as the button would. Some windows refuse to open while a trace or an
// acquisition runs, so both are stopped before and after a test. A refusal shows as a missing
// control or an unchanged Fonc_Return.
class FenetreOptionsTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    // The erase and speed tests work in the disk directory and the text format is saved in the
    // configuration directory, so both must exist first.
    for (const char* d : {"/root/vkr7395/conf", "/var/ftp/HD/essais", "/var/log"}) fs::create_directories(host(d));
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.AcquisTrans = cAcquisTransArret;
    std::memset(&ConfEnSup, 0, sizeof ConfEnSup);
    AttenteBlocageClavier.store(0);
    Appel_Blocage_AUXIL.store(0);
    Speed_HD = 0;
  }
  void TearDown() override {
    ConfBase.EtatTracer = cTracer_Arret;
    ConfBase.AcquisTrans = cAcquisTransArret;
    Speed_HD = 0;
    DispatchTest::TearDown();
  }
  // Returns the first control with this callback, or null, which the tests read as a hidden row or
  // a refused window.
  static const tControle* Controle(void (*f)()) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == f) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
};

TEST_F(FenetreOptionsTest, KeyboardLockBeepsEverySecondThenLocks) {
  ConfBase.BlocageClavier = 0;
  // Starts the countdown. Each turn of the loop then stands for one tick of 5 ms, so 200 turns
  // make a second.
  VALID_BLOCAGE_CLAVIER();
  std::vector<int> bips;
  int fin = -1;
  for (int k = 1; k <= 2100; ++k) {
    // Cleared before each tick, so that a sound seen afterwards was requested by that tick.
    TypeSon.store(0);
    APPEL_ATTENTE_BLOCAGE_CLAVIER();
    if (TypeSon.load() == 1) bips.push_back(k);
    if (TypeSon.load() == 11) fin = k;
    // Before tick 2001 the housekeeping runs too, to prove that it does not lock early. From then
    // on it is held back, so that the pending request can be checked after the loop.
    if (k < 2001) {
      APPEl_AUXIL_BLOCAGE_CLAVIER();
      ASSERT_EQ(ConfBase.BlocageClavier, 0) << k;
    }
  }
  std::vector<int> attendus;
  // Ten beeps, at ticks 1, 201 and so on up to 1801.
  for (int k = 1; k <= 1801; k += 200) attendus.push_back(k);
  EXPECT_EQ(bips, attendus);
  EXPECT_EQ(fin, 2001);   // 10 s after the first beep
  EXPECT_EQ(Appel_Blocage_AUXIL.load(), 1);
  // The lock takes two stages: the tick function raises the request, and this call writes the lock
  // to the configuration and clears the request.
  APPEl_AUXIL_BLOCAGE_CLAVIER();
  EXPECT_EQ(ConfBase.BlocageClavier, MOT_VALIDE);
  EXPECT_EQ(Appel_Blocage_AUXIL.load(), 0);
  ConfBase.BlocageClavier = 0;
  APPEl_AUXIL_BLOCAGE_CLAVIER();   // applied once
  EXPECT_EQ(ConfBase.BlocageClavier, 0);
}

TEST_F(FenetreOptionsTest, ExpertPasswordIsCaseSensitive) {
  ConfBase.ModeExpert = 0;
  ConfBase.EtatTracer = static_cast<tTracer>(1);
  APPEL_MODE_EXPERT();
  EXPECT_NE(Fonc_Return, &VALIDER_MODE_EXPERT);   // refused while a trace runs
  ConfBase.EtatTracer = cTracer_Arret;

  APPEL_MODE_EXPERT();
  EXPECT_EQ(std::string(BufferNom, 6), "******");
  EXPECT_EQ(Fonc_Return, &VALIDER_MODE_EXPERT);
  // Six bytes replace the six stars with no final zero, because the field has a fixed length. This
  // spelling differs from the right one by its first letter alone.
  std::memcpy(BufferNom, "tolbek", 6);
  VALIDER_MODE_EXPERT();
  EXPECT_EQ(ConfBase.ModeExpert, 0);
  EXPECT_EQ(TabMessage, &Tab_Password_False);
  ASSERT_NE(Fonc_Return, nullptr);
  Fonc_Return();   // asks again
  EXPECT_EQ(Fonc_Return, &VALIDER_MODE_EXPERT);
  std::memcpy(BufferNom, "Tolbek", 6);
  TypeSon.store(0);
  VALIDER_MODE_EXPERT();
  EXPECT_EQ(ConfBase.ModeExpert, 1);
  EXPECT_EQ(TypeSon.load(), 11);
  // The same password given in expert mode switches it off again, so validation is a toggle. The
  // buffer is filled again first, so the test does not rely on it surviving the previous call.
  std::memcpy(BufferNom, "Tolbek", 6);
  VALIDER_MODE_EXPERT();
  EXPECT_EQ(ConfBase.ModeExpert, 0);
}

TEST_F(FenetreOptionsTest, TextFormatWrittenAtOnce) {
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
  APPEL_DELIMITEUR_TEXTE();
  EXPECT_EQ(Controle(MODIF_FORMAT_NOMBRE_1), nullptr);   // refused while an acquisition runs
  ConfBase.AcquisTrans = cAcquisTransArret;
  APPEL_DELIMITEUR_TEXTE();
  ASSERT_NE(Controle(MODIF_FORMAT_NOMBRE_1), nullptr);
  MODIF_FORMAT_NOMBRE_1();
  std::string f = ReadHostFile(host(M_ConfEnSup));
  // The file is a full image of the structure; its size is checked before bytes are read by index.
  // Byte 35 is the delimiter and byte 36 the number format.
  ASSERT_EQ(f.size(), sizeof(tConfEnSup));
  EXPECT_EQ(f[36], 1);
  // Choosing the number format must leave the delimiter as it was.
  EXPECT_EQ(f[35], 0);
  MODIF_FORMAT_DELIMITEUR_1();
  f = ReadHostFile(host(M_ConfEnSup));
  EXPECT_EQ(f[35], 1);
  EXPECT_EQ(f[0], 13);
  MODIF_FORMAT_NOMBRE_0();
  MODIF_FORMAT_DELIMITEUR_0();
  f = ReadHostFile(host(M_ConfEnSup));
  EXPECT_EQ(f[36], 0);
  EXPECT_EQ(f[35], 0);
  EXPECT_NE(Controle(MODIF_FORMAT_DELIMITEUR_1), nullptr);   // the window is open again
}

TEST_F(FenetreOptionsTest, GraphicsTogglesAndHiddenRows) {
  // Pairs an action with the field it flips, so that one loop can check settings spread over two
  // structures.
  struct Bascule {
    void (*action)();
    char* champ;
  };
  const Bascule bascules[] = {{MODIF_NOMDEFICHIER, &ConfBase.NomParDate},
                              {MODIF_INVERSIONGRAPHIQUE, &Config.InversionGraphiqueY},
                              {MODIF_VALEUR_SUIT_CURSEUR, &ConfBase.ValeurSuitCurseur},
                              {MODIF_TRANSPARENCE_VALEUR_CURSEUR, &ConfBase.TransparenceValeurCurseur},
                              {MODIF_COULEUR_DEPASSEMENT, &ConfBase.Chg_Couleur_Depassement},
                              {MODIF_INVERSION_BARGRAPHE_GRAPHIQUE, &ConfBase.InversionBarGraphe}};
  for (const Bascule& b : bascules) {
    *b.champ = 0;
    // Two calls take the field from 0 to 1 and back, which shows a toggle rather than a plain set.
    b.action();
    EXPECT_EQ(*b.champ, 1);
    b.action();
    EXPECT_EQ(*b.champ, 0);
  }
  ConfBase.ValeurSuitCurseur = 0;
  Config.ModeVisuLCD = static_cast<tModeVisuLCD>(0);
  // The overrun colour has to be switched on for its colour row to be checked; it stays on below,
  // so the row's later absence has another cause.
  ConfBase.Chg_Couleur_Depassement = 1;
  Config.CoulVoieErreur = 0x123456;
  APPEL_FENETRE_GRAPHIQUE_OPTION();
  EXPECT_NE(Controle(MODIF_TRANSPARENCE_VALEUR_CURSEUR), nullptr);
  const tControle* couleur = Controle(CHANGE_COULEUR_DEPASSEMENT);
  ASSERT_NE(couleur, nullptr);
  EXPECT_EQ(couleur->Rect.Couleur, 0x123456u);
  EXPECT_EQ(couleur->Rect.L, 2 * HauteurCarac);
  // Both settings change together, so the checks prove that the pair hides these three rows, not
  // which setting hides which row.
  ConfBase.ValeurSuitCurseur = 1;
  Config.ModeVisuLCD = static_cast<tModeVisuLCD>(1);
  APPEL_FENETRE_GRAPHIQUE_OPTION();
  EXPECT_EQ(Controle(MODIF_TRANSPARENCE_VALEUR_CURSEUR), nullptr);
  EXPECT_EQ(Controle(MODIF_COULEUR_DEPASSEMENT), nullptr);
  EXPECT_EQ(Controle(CHANGE_COULEUR_DEPASSEMENT), nullptr);
  EXPECT_EQ(FenetreGlobal.L, 40 * HauteurCarac);
  EXPECT_EQ(FenetreGlobal.H, 27 * HauteurCarac);

  // The picker works on the overrun colour; its end stores it and reopens the window.
  Config.ModeVisuLCD = static_cast<tModeVisuLCD>(0);
  CHANGE_COULEUR_DEPASSEMENT();
  // The picker keeps a pointer to the configuration field itself, so the chosen colour goes
  // straight to the overrun setting.
  EXPECT_EQ(SavCoulIHM, reinterpret_cast<uint32_t*>(&Config.CoulVoieErreur));
  // Stands for the user's choice. MOD_RETOURCOULEUR then ends the picker, and ProcFINIHM is the
  // follow-up that returns to the options window.
  CouleurIHMCourante = 0x00FF00;
  MOD_RETOURCOULEUR();
  ASSERT_NE(ProcFINIHM, nullptr);
  ProcFINIHM();
  EXPECT_EQ(Config.CoulVoieErreur, 0x00FF00);
  // The reopened window has a new table, so the control is looked up again instead of using the
  // earlier pointer.
  ASSERT_NE(Controle(CHANGE_COULEUR_DEPASSEMENT), nullptr);
  EXPECT_EQ(Controle(CHANGE_COULEUR_DEPASSEMENT)->Rect.Couleur, 0x00FF00u);
}

TEST_F(FenetreOptionsTest, OptionsWindowRows) {
  APPEL_FENETRE_OPTION();
  const int H = HauteurCarac;
  EXPECT_EQ(FenetreGlobal.L, 25 * H);
  EXPECT_EQ(FenetreGlobal.H, 34 * H);
  using tAction = void (*)();
  for (tAction f : {tAction{APPEL_VNC}, APPEL_MODE_EXPERT, APPEL_BLOCAGE_CLAVIER, APPEL_ETALONNAGE_, APPEL_ADREESSE_EMAIL,
                      APPEL_DELIMITEUR_TEXTE, APPEL_FORMATAGE_DISQUE, APPEL_SERVEUR_SAMBA}) {
    const tControle* c = Controle(f);
    ASSERT_NE(c, nullptr);
    // Rows are two character heights tall and, as checked below, these two start three apart,
    // which leaves a gap of one.
    EXPECT_EQ(c->Rect.H, 2 * H);
  }
  EXPECT_EQ(Controle(APPEL_MODE_EXPERT)->Rect.Y - Controle(APPEL_VNC)->Rect.Y, 3 * H);
}

TEST_F(FenetreOptionsTest, DiskEraseTouchesOnlyTheDisk) {
  // One file in a subdirectory, one at the top of the disk and one outside it: the first two must
  // go and the last must stay.
  WriteHostFile(host("/var/ftp/HD/essais/rec1.rec"), "data");
  WriteHostFile(host("/var/ftp/HD/notes.txt"), "notes");
  WriteHostFile(host("/root/vkr7395/conf/garde.txt"), "keep");
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
  APPEL_FORMATAGE_DISQUE();
  EXPECT_NE(Fonc_Return, &FORMATAGE_DISQUE_INTERNE);
  ConfBase.AcquisTrans = cAcquisTransArret;
  APPEL_FORMATAGE_DISQUE();
  // Opening the window erases nothing yet. The erase waits in Fonc_Return for confirmation, and
  // cancelling leads back to the menu.
  EXPECT_EQ(Fonc_Return, &FORMATAGE_DISQUE_INTERNE);
  EXPECT_EQ(Fonc_Annule, &T_MENU_NEW);
  TypeSon.store(0);
  FORMATAGE_DISQUE_INTERNE();
  EXPECT_TRUE(fs::exists(host("/var/ftp/HD")));
  EXPECT_TRUE(fs::is_empty(host("/var/ftp/HD")));
  EXPECT_EQ(ReadHostFile(host("/root/vkr7395/conf/garde.txt")), "keep");
  EXPECT_EQ(TypeSon.load(), 6);
  EXPECT_TRUE(JournalHas("file", "rm -Rf /var/ftp/HD/*"));
}

TEST_F(FenetreOptionsTest, DiskSpeedTest) {
  // With this flag set, the call that otherwise asks to erase the disk runs the speed test
  // instead.
  Speed_HD = 1;
  APPEL_FORMATAGE_DISQUE();
  // A full run writes 1000 blocks' worth of 1,000,000 bytes, or 1 GB, so the file is removed at
  // once to free the space.
  EXPECT_EQ(fs::file_size(host("/var/ftp/HD/TestVitesse.bin")), 1000u * 1000000u);
  fs::remove(host("/var/ftp/HD/TestVitesse.bin"));
  const std::string texte = TexteVitesseDisque;
  // Searching backwards from position 0 can match at the start only, so this checks how the text
  // begins.
  EXPECT_EQ(texte.rfind("Temps= ", 0), 0u) << texte;
  // The 5 ms ticks do not run here: no time passed, so no rate.
  EXPECT_EQ(texte.find("taux="), std::string::npos) << texte;

  // Writing fails with a full-disk error after 10,000,000 bytes. The file must keep exactly that
  // length and the message must give it as 10.000 MB.
  AddFaultRule("/var/ftp/HD/TestVitesse.bin", FaultOp::Write, ENOSPC, 10000000);
  TEST_VITESSE_DISQUE();
  // Removed at once so that the fault does not reach later writes.
  ClearFaultRules();
  EXPECT_EQ(fs::file_size(host("/var/ftp/HD/TestVitesse.bin")), 10000000u);
  fs::remove(host("/var/ftp/HD/TestVitesse.bin"));
  EXPECT_EQ(std::string(TexteVitesseDisque), std::string("Erreur : ") + std::strerror(ENOSPC) + " (10.000 MB)");

  // With no error, 1,000,000,000 bytes are 1000 MB, and 1000 / 2.5 s gives a rate of 400.000.
  TEXTE_TEST_VITESSE(2.5, 0, 1000000000);
  EXPECT_STREQ(TexteVitesseDisque, "Temps= 2.500   taux=400.000 ");
}

}  // namespace
