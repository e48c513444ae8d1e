// Start-up and stop, without the screen: command-line letters, processor family and the
// start-script repair, the power-loss resume decision, the orderly end, the crash handler and
// the hand-over between the initialisation and the corner-touch reset.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/board_tables.h"
#include "acquisition/mapping.h"
#include "acquisition/vareepr.h"
#include "core/config_store.h"
#include "app/demarrage.h"
#include "core/startup_vars.h"
#include "app/threads.h"
#include "core/variable.h"
#include "platform/clock.h"
#include "ui/page_garde.h"
#include "customer/diri.h"
#include "customer/services.h"
#include "remote/reseau.h"
#include "support/assets.h"
#include "support/canned.h"
#include "support/temproot.h"
#include "ui/couleurs.h"
#include "ui/message_text.h"
#include "ui/texte.h"
#include "ui/zones.h"

namespace {

class startupTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::memset(&Config, 0, sizeof Config);
    std::memset(&ConfBase, 0, sizeof ConfBase);
    OnDemandeLeReset = 0;
    DemandeReinitialisation.store(0);
    OnAAppuyerSurF7PuisF3 = 0;
    MiseSousTension = 0;
    FinProgramme.store(0);
    RAZ_ETAT_DEMARRAGE();
  }
  void TearDown() override {
    FinProgramme.store(0);
    DemandeReinitialisation.store(0);
    OnDemandeLeReset = 0;
    RAZ_ETAT_DEMARRAGE();
    TempRootTest::TearDown();
  }
};

TEST_F(startupTest, LettersOfTheFirstArgument) {
  struct Cas {
    std::vector<const char*> args;
    tLettres attendu;   // Debug, TypeEcr, EmulPapier, Forcer
  };
  const Cas cas[] = {
      {{"vkr7395"}, {0, 3, 0, 0}},
      {{"vkr7395", ""}, {0, 3, 0, 0}},
      {{"vkr7395", "DV"}, {1, 0, 1, 0}},
      {{"vkr7395", "SW"}, {0, 3, 0, 0}},
      {{"vkr7395", "WS"}, {0, 1, 0, 0}},
      {{"vkr7395", "AX"}, {0, 2, 0, 0}},
      {{"vkr7395", "U"}, {0, 4, 0, 0}},
      {{"vkr7395", "E"}, {0, 3, 1, 0}},
      {{"vkr7395", "1"}, {0, 3, 0, '1'}},
      {{"vkr7395", "6"}, {0, 3, 0, 'D'}},
      {{"vkr7395", "8"}, {0, 3, 0, '8'}},
      {{"vkr7395", "Z?"}, {0, 3, 0, 0}},
      {{"vkr7395", "D", "V"}, {1, 3, 0, 0}},   // only the first argument counts
  };
  for (const Cas& c : cas) {
    const tLettres l = LETTRES_COMMANDE(static_cast<int>(c.args.size()), c.args.data());
    const std::string nom = c.args.size() > 1 ? c.args[1] : "(none)";
    EXPECT_EQ(l.Debug, c.attendu.Debug) << nom;
    EXPECT_EQ(l.TypeEcr, c.attendu.TypeEcr) << nom;
    EXPECT_EQ(l.EmulPapier, c.attendu.EmulPapier) << nom;
    EXPECT_EQ(l.Forcer, c.attendu.Forcer) << nom;
  }
}

TEST_F(startupTest, ProcessorFamilyFromTheProbes) {
  auto bit = [](const char* mot) {
    for (int k = 0; k < 7; ++k)
      if (std::strcmp(MotsProcesseur[k], mot) == 0) return 1u << k;
    return 0u;
  };
  EXPECT_EQ(FAMILLE_PROCESSEUR(0), 0);
  EXPECT_EQ(FAMILLE_PROCESSEUR(bit("N2600")), 1);
  EXPECT_EQ(FAMILLE_PROCESSEUR(bit("N2600") | bit("J1900")), 4);
  EXPECT_EQ(FAMILLE_PROCESSEUR(bit("E3825")), 3);
  EXPECT_EQ(FAMILLE_PROCESSEUR(bit("N2800") | bit("D525")), 0);   // a later hit overrides

  // The probes read the root's cpuinfo; no file means no hit.
  EXPECT_EQ(DETECTION_PROCESSEUR(), 0);
  ASSERT_TRUE(WriteHostFile(host("/proc/cpuinfo"),
                            "processor\t: 0\nmodel name\t: Intel(R) Atom(TM) CPU E3825 @ 1.33GHz\n"));
  EXPECT_EQ(DETECTION_PROCESSEUR(), 3);
  int probes = 0;
  for (const std::string& l : ReadJournal())
    if (l.find("less /proc/cpuinfo |grep ") != std::string::npos) ++probes;
  EXPECT_EQ(probes, 14);
}

TEST_F(startupTest, StartScriptRepairedOnlyWithoutTheRestartWord) {
  struct Cas {
    const char* actuel;   // planted start script (nullptr: none)
    bool etape7;
    char famille;
    const char* attendu;
  };
  const Cas cas[] = {
      {"sh /root/relance &\n", true, 4, "sh /root/relance &\n"},
      {"old script\n", false, 4, "standard relance\n"},
      {"old script\n", true, 0, "standard relance\n"},
      {"old script\n", true, 4, "v2 relance\n"},
      {nullptr, true, 1, "standard relance\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << (c.actuel ? c.actuel : "(none)") << " step7 " << c.etape7
                                    << " family " << int(c.famille));
    ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/rc.local"), "standard relance\n"));
    ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/zudazi/rc.localvkr7396v2"), "v2 relance\n"));
    if (c.actuel) {
      ASSERT_TRUE(WriteHostFile(host("/etc/rc.d/rc.local"), c.actuel));
    } else {
      std::remove(host("/etc/rc.d/rc.local").c_str());
      ASSERT_TRUE(WriteHostFile(host("/etc/rc.d/.keep"), ""));
    }
    REPARER_SCRIPT_DEMARRAGE(c.etape7, c.famille);
    EXPECT_EQ(ReadHostFile(host("/etc/rc.d/rc.local")), c.attendu);
  }
}

TEST_F(startupTest, PowerLossResumeDecision) {
  struct Cas {
    bool reset;
    int trace;
    char mode;
    int acquis;
    int64_t espace;
    int apres;
    tResultatReprise resultat;
    bool appels, forcer;
  };
  const Cas cas[] = {
      {true, 1, 0, 3, 1000000000, 0, cRepriseReset, false, false},
      {false, 0, 0, 0, 0, 0, cRepriseRien, false, false},
      {false, 0, 1, 0, 0, 0, cRepriseRien, false, false},
      {false, 1, 0, 0, 0, 0, cRepriseTrace, true, false},
      {false, 1, 0, 3, -1, 0, cRepriseTrace, true, false},
      {false, 1, 1, 0, 1000000000, 0, cRepriseRien, false, false},
      {false, 1, 1, 3, 2000, 1, cRepriseAcquisition, true, true},
      {false, 0, 0, 3, 2000, 3, cRepriseAcquisition, true, false},
      {false, 0, 0, 2, 1001, 1, cRepriseAcquisition, true, false},
      {false, 0, 0, 3, 1000, 0, cReprisePlace, false, false},
      {false, 0, 0, 3, -1, 0, cReprisePlace, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "reset " << c.reset << " trace " << c.trace << " mode "
                                    << int(c.mode) << " acq " << c.acquis << " space "
                                    << c.espace << " after " << c.apres);
    const tReprise r =
        DECISION_REPRISE(c.reset, c.trace, c.mode, c.acquis, c.espace, c.apres, 12, 20);
    EXPECT_EQ(r.Resultat, c.resultat);
    EXPECT_EQ(r.RazPage, c.appels);
    EXPECT_EQ(r.Tracer, c.appels);
    EXPECT_EQ(r.Forcer, c.forcer);
    EXPECT_EQ(r.FinPageGarde, c.appels ? 0u : 20u);
  }
  // The trace branch limits the main paper speed to 50 mm/s.
  for (const auto& v : {std::pair<int32_t, int32_t>{18, 16}, {128, 16}, {12, 12}, {16, 16}})
    EXPECT_EQ(DECISION_REPRISE(false, 1, 0, 0, 0, 0, v.first, 20).VitessePrinc, v.second);
  EXPECT_EQ(DECISION_REPRISE(false, 0, 0, 3, 5000, 0, 128, 20).VitessePrinc, 128);
}

TEST_F(startupTest, OrderlyEndWritesTheWatchdogMarkers) {
  InstallManualClock();
  for (int sequence : {0, 3}) {
    SCOPED_TRACE(sequence);
    ASSERT_TRUE(WriteHostFile(host("/root/relance"), ""));
    std::remove(host("/var/log/ret").c_str());
    OnAAppuyerSurF7PuisF3 = sequence;
    const char avant = MiseSousTension;
    FIN_ORDONNEE();
    EXPECT_EQ(MiseSousTension, avant + 1);
    EXPECT_FALSE(HostFileExists(host("/root/relance")));
    if (sequence == 3)
      EXPECT_FALSE(HostFileExists(host("/var/log/ret")));
    else
      EXPECT_EQ(ReadHostFile(host("/var/log/ret")), "2\n");
  }
}

TEST(startupCrashDeathTest, SignalEndsWithStatusOneAndTheHeader) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        INSTALLER_HANDLER();
        raise(SIGFPE);
      },
      testing::ExitedWithCode(1), "Error: signal 8:\n");
}

// Endless recursion: the frame is kept alive by the use after the call.
int Descendre(volatile int* profondeur) {
  volatile char cadre[512];
  cadre[0] = static_cast<char>(*profondeur);
  ++*profondeur;
  return Descendre(profondeur) + cadre[0];
}

// A stack overflow reaches the handler too (it runs on its own stack): the signal line, a
// backtrace and status 1.
TEST(startupCrashDeathTest, StackOverflowIsReportedWithItsBacktrace) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        INSTALLER_HANDLER();
        volatile int profondeur = 0;
        Descendre(&profondeur);
      },
      testing::ExitedWithCode(1), "Error: signal 11:\n(.*\n)*.*\\[0x[0-9a-f]+\\]");
}

void DescendreSansFin() {
  volatile int profondeur = 0;
  Descendre(&profondeur);
}

// The same in a thread the program starts, by either starter: the IHM thread (a pthread) runs
// its deferred procedure, or a std::thread of its own; each thread has its own handler stack.
// The sanitizer's own alternate stacks are switched off in the child (it gives every thread one,
// which the recorder's build does not have).
TEST(startupCrashDeathTest, StackOverflowInAnotherThreadIsReportedWithItsBacktrace) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  const char* avant = getenv("ASAN_OPTIONS");
  const std::string options = avant != nullptr ? avant : "";
  setenv("ASAN_OPTIONS", (options + (options.empty() ? "" : ":") + "use_sigaltstack=0").c_str(), 1);
  for (const bool pthread : {true, false}) {
    SCOPED_TRACE(pthread ? "pthread" : "std::thread");
    EXPECT_EXIT(
        {
          INSTALLER_HANDLER();
          std::thread fil;
          if (pthread) {
            ProcIHM = DescendreSansFin;
            AppelProcIHM = 1;
            OUVERTURE_TACHE_IHM();
          } else {
            fil = FIL(DescendreSansFin);
          }
          for (int s = 0; s < 600; ++s) sleep(1);
          exit(0);
        },
        testing::ExitedWithCode(1), "Error: signal 11:\n(.*\n)*.*\\[0x[0-9a-f]+\\]");
  }
  if (avant != nullptr)
    setenv("ASAN_OPTIONS", options.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
}

TEST_F(startupTest, LoadWaitsForTheGrantAndALaterPressIsIgnored) {
  std::atomic<bool> charge{false};
  std::thread initialisation([&] {
    ATTENDRE_AUTORISATION_CHARGEMENT();
    charge = true;
  });
  while (PretACharger.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(charge.load());   // no load before the grant
  EXPECT_FALSE(TOUR_ATTENTE_DEMARRAGE([] { return false; }));
  initialisation.join();
  EXPECT_TRUE(charge.load());
  // The corner is no longer polled: a press now runs no reset.
  EXPECT_FALSE(TOUR_ATTENTE_DEMARRAGE([] { return true; }));
  EXPECT_EQ(DemandeReinitialisation.load(), 0);
  EXPECT_EQ(OnDemandeLeReset, 0);
}

// The start-up wait ends on the signal of the flag it waits for, long before its deadline (a
// lost wake-up would hold it for ten minutes); with the manual clock, a wait whose flag stays
// down is a sleep of that clock to the deadline.
TEST_F(startupTest, StartUpWaitEndsOnTheSignalOrAtItsDeadline) {
  auto fini = [] { return FinDemarrage.load() != 0; };
  FinDemarrage.store(0);
  std::thread initialisation([] {
    FinDemarrage.store(1);
    SIGNALER_DEMARRAGE();
  });
  EXPECT_TRUE(ATTENDRE_DEMARRAGE_JUSQUA(MonoMicros() + 600000000LL, fini));
  initialisation.join();

  InstallManualClock(5000, 0);
  FinDemarrage.store(0);
  EXPECT_FALSE(ATTENDRE_DEMARRAGE_JUSQUA(105000, fini));
  EXPECT_EQ(MonoMicros(), 105000);
  EXPECT_EQ(ManualSleeps(), std::vector<int64_t>{100000});
  InstallRealClock();
}

TEST_F(startupTest, CornerPressBeforeTheLoadSavesWipesAndRestoresTheLanguage) {
  InstallManualClock(0, (static_cast<int64_t>(1709647629) /* 14:07:09 UTC */) * 1000000);
  setenv("TZ", "UTC", 1);
  tzset();
  std::string base(1140, '\0');
  base[0] = 'F';
  base[1] = 2;   // German
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/confbase.bin"), base));
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/conf_vkr7395.cnf"), std::string(17000, 'c')));
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/scripts.sc"), "scripts"));
  ASSERT_TRUE(WriteHostFile(host("/var/ftp/HD/.keep"), ""));
  ConfBase.Langue = 0;

  std::atomic<int> reinitAuChargement{-1};
  std::thread initialisation([&] {
    ATTENDRE_AUTORISATION_CHARGEMENT();
    reinitAuChargement = DemandeReinitialisation.load();
  });
  while (PretACharger.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(TOUR_ATTENTE_DEMARRAGE([] { return true; }));
  initialisation.join();
  EXPECT_EQ(reinitAuChargement.load(), 1);   // the reset was complete before the load

  // S is the time of day of the press: the waiting side's sleeps move the manual clock on, so
  // the files are found by their prefix.
  std::string dossier;
  for (const auto& e : std::filesystem::directory_iterator(host("/var/ftp/HD")))
    if (e.path().extension() == ".cnf") dossier = e.path().string().substr(0, e.path().string().size() - 4);
  ASSERT_FALSE(dossier.empty()) << "no SetupError<S>.cnf";
  const std::string nom = std::filesystem::path(dossier).filename().string();
  ASSERT_EQ(nom.rfind("SetupError", 0), 0u) << nom;
  const long s = std::stol(nom.substr(10));
  EXPECT_GE(s, 14 * 3600 + 7 * 60 + 9);
  EXPECT_TRUE(ReadHostFile(dossier + ".bin") == base);
  EXPECT_TRUE(ReadHostFile(dossier + ".cnf") == std::string(17000, 'c'));
  EXPECT_EQ(ReadHostFile(dossier + ".sc"), "scripts");
  EXPECT_FALSE(HostFileExists(host("/root/vkr7395/confbase.bin")));
  EXPECT_FALSE(HostFileExists(host("/root/vkr7395/conf_vkr7395.cnf")));
  EXPECT_EQ(ConfBase.Langue, 2);
  EXPECT_EQ(OnDemandeLeReset, 1);
  bool wlan = false;
  for (const std::string& l : ReadJournal()) wlan |= l.find("/root/RAZ_WLAN") != std::string::npos;
  EXPECT_TRUE(wlan);
  // A second press is ignored.
  EXPECT_FALSE(TOUR_ATTENTE_DEMARRAGE([] { return true; }));
}

}  // namespace

namespace {

TEST_F(startupTest, MissingFontFileIsShownOverARedBand) {
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  INIT_ECRAN_SANS_X();
  DEFINI_COULEUR();
  INIT_GLOBAL_UTF_8();
  ErreurManqueFichier = LEC_POLICE() ? 1 : 0;
  EXPECT_EQ(ErreurManqueFichier, 0);
  std::remove(host("/root/vkr7395/zudazi/police.bin").c_str());
  ErreurManqueFichier = LEC_POLICE() ? 1 : 0;
  EXPECT_EQ(ErreurManqueFichier, 1);

  CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
  ECR_ERREUR();
  FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
  const int largeur = Stride / 4;
  const uint32_t bande = ImageCairo[cCairo_ZONE_GRAPHIQUE][1 * largeur + MaxEcranX / 2 - 2];
  EXPECT_EQ(bande & 0xFFFFFFu, RED & 0xFFFFFFu);
  // Nothing is painted below the error lines.
  const uint32_t dessous = ImageCairo[cCairo_ZONE_GRAPHIQUE][(4 * HauteurCarac) * largeur + 5];
  EXPECT_NE(dessous & 0xFFFFFFu, RED & 0xFFFFFFu);
  ErreurManqueFichier = 0;
  LIBERER_ECRAN();
}

// An input in error alone: its two lines ("Errors :" and the channel list) are written over a
// band as high as they are.
TEST_F(startupTest, InputErrorsAreListedOverTheBand) {
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  INIT_ECRAN_SANS_X();
  DEFINI_COULEUR();
  INIT_GLOBAL_UTF_8();
  ASSERT_FALSE(LEC_POLICE()) << "the font file is read";
  ErreurManqueFichier = 0;
  ConfApp.NumSerieAppareil = 1;
  ErrorTCPIP = 0;
  ErreurXilinx = 0;
  std::memset(ErreurEeprom, 0, sizeof ErreurEeprom);
  std::memset(EtatErreurEntree, 0, sizeof EtatErreurEntree);
  EtatErreurEntree[1] = 4;
  CHANGE_CAIRO(cCairo_ZONE_GRAPHIQUE);
  ECR_ERREUR();
  FLUSH_ZONE(cCairo_ZONE_GRAPHIQUE);
  const int largeur = Stride / 4;
  const auto pixel = [&](int x, int y) { return ImageCairo[cCairo_ZONE_GRAPHIQUE][y * largeur + x] & 0xFFFFFFu; };
  EXPECT_EQ(pixel(MaxEcranX / 2 - 2, 1), RED & 0xFFFFFFu);
  EXPECT_EQ(pixel(MaxEcranX / 2 - 2, 2 * HauteurCarac - 2), RED & 0xFFFFFFu) << "the channel line's band";
  EXPECT_NE(pixel(MaxEcranX / 2 - 2, 2 * HauteurCarac + 2), RED & 0xFFFFFFu) << "nothing below the two lines";
  // Text written over the band on the channel line.
  bool texte = false;
  for (int x = 0; x < MaxEcranX / 2 && !texte; ++x)
    for (int y = HauteurCarac; y < 2 * HauteurCarac && !texte; ++y) texte = pixel(x, y) != (RED & 0xFFFFFFu);
  EXPECT_TRUE(texte);
  EtatErreurEntree[1] = 0;
  LIBERER_ECRAN();
}

}  // namespace

namespace {

TEST_F(startupTest, MenuPageNetworkLines) {
  ASSERT_TRUE(CopyAssetsToRoot(root()));
  ConfBase.Langue = 1;
  const uint8_t fixe[8] = {192, 168, 1, 10, 255, 255, 255, 0};
  std::memcpy(Adr_TCPIP, fixe, sizeof fixe);
  const uint8_t bail[4] = {10, 0, 0, 5};
  std::memcpy(Adr_DHCP, bail, sizeof bail);
  struct Cas {
    char attente;   // UsbEthernet
    int erreur;     // ErrorTCPIP
    char dhcp;
    const char* texte;
    bool rouge;
  } cas[] = {
      {0, 2, 1, "Waiting for Ethernet . . .", true},
      {1, 2, 1, "Erreurs :Network Error TCPIP =2", false},
      {1, 0, 1, "DHCP : 10.0.0.5", false},
      {1, 0, 0, "192.168.1.10", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    UsbEthernet = c.attente;
    ErrorTCPIP = c.erreur;
    OnEstEnDHCP = c.dhcp;
    const tLignesReseauPageGarde l = LIGNES_RESEAU_PAGE_GARDE();
    EXPECT_STREQ(l.Reseau, c.texte);
    EXPECT_EQ(l.Rouge, c.rouge);
    EXPECT_STREQ(l.Telecommande, "");
  }
  // The Diri logic-input remote, once its configuration is chosen.
  DiriVudi = 1;
  EXPECT_STREQ(LIGNES_RESEAU_PAGE_GARDE().Telecommande, "");
  Config.ChoixConfigDIRI = 1;
  PresenceTelecomDiri = 1;
  EXPECT_STREQ(LIGNES_RESEAU_PAGE_GARDE().Telecommande, "Remote control: On");
  PresenceTelecomDiri = 0;
  EXPECT_STREQ(LIGNES_RESEAU_PAGE_GARDE().Telecommande, "Remote control: Off");
  DiriVudi = 0;
  OnEstEnDHCP = 0;
  ErrorTCPIP = 0;
  UsbEthernet = 0;
}

}  // namespace
