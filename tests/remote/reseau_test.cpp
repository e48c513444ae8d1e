// Network services against a sandbox root: the supplementary settings and running-hours files,
// the Ethernet settings applied through the journal and the interface file, the access point's
// files, the access password, the share's mount line and the copy of a recording to the share.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "acquisition/etat_partage.h"
#include "acquisition/fin_acquisition.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "app/ticks.h"
#include "core/varconf.h"
#include "core/varconfbase.h"
#include "platform/runner.h"
#include "platform/sysio.h"
#include "remote/password.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "storage/services.h"
#include "support/canned.h"
#include "support/temproot.h"
#include "xharness/process.h"
#include "ui/zones.h"

namespace fs = std::filesystem;

namespace {

class ReseauTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    for (const char* d : {"/root/vkr7395/conf", "/root/vkr7395/zudazi", "/etc/sysconfig/network-scripts",
                          "/etc/sysconfig/networking/devices", "/etc/hostapd", "/var/log", "/folderServer",
                          "/var/ftp/HD/essais", "/platform/canned"})
      fs::create_directories(host(d));
    std::memset(&ConfEnSup, 0, sizeof ConfEnSup);
    std::memset(Config.NomAppareil, 0, sizeof Config.NomAppareil);
    std::strcpy(Config.NomAppareil, "VKR7395");
    ConfBase.AcquisTrans = cAcquisTransArret;
    TypeMicro = 0;
    OnEstEnDHCP = 0;
    std::memset(Adr_TCPIP, 0, sizeof Adr_TCPIP);
    std::memset(NewAdr_TCPIP, 0, sizeof NewAdr_TCPIP);
  }
  bool Journal(const std::string& commande) {
    for (const std::string& l : ReadJournal())
      if (l.size() > commande.size() && l.compare(l.size() - commande.size(), std::string::npos, commande) == 0 &&
          l[l.size() - commande.size() - 1] == '\t')
        return true;
    return false;
  }
};

// ---- Supplementary settings ----

TEST_F(ReseauTest, ConfSupMissingShortAndWhole) {
  ConfEnSup.Hotspot = 7;
  OUVRIR_CONF_SUP();   // missing: unchanged
  EXPECT_EQ(ConfEnSup.Hotspot, 7);
  std::memset(&ConfEnSup, 0, sizeof ConfEnSup);

  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/conf/confnsup"), std::string(30, '\x01')));
  OUVRIR_CONF_SUP();   // a short file is ignored
  EXPECT_EQ(ConfEnSup.Heurentp, 0);

  std::string whole(42, '\0');
  whole[1] = 1;
  for (int i = 3; i < 35; ++i) whole[i] = 'n';   // server name without NUL
  whole[35] = 1;
  whole[41] = 1;
  ASSERT_TRUE(WriteHostFile(host("/root/vkr7395/conf/confnsup"), whole));
  OUVRIR_CONF_SUP();
  EXPECT_EQ(ConfEnSup.Heurentp, 1);
  EXPECT_EQ(std::string(ConfEnSup.NomServeurNTP), std::string(31, 'n'));
  EXPECT_EQ(ConfEnSup.DelimiteurCSV, 1);
  EXPECT_EQ(ConfEnSup.Hotspot, 1);
}

TEST_F(ReseauTest, ConfSupSaveIsByteExactAndSurvivesAWriteFault) {
  ConfEnSup.Vers = 2;
  ConfEnSup.FormatNombre = 1;
  ConfEnSup.LongueurCable = 0x1234;
  ConfEnSup.OffsetIrig = -3;
  SAUVE_CONF_SUP();
  const std::string a = ReadHostFile(host("/root/vkr7395/conf/confnsup"));
  ASSERT_EQ(a.size(), 42u);
  EXPECT_EQ(a[0], 13);
  EXPECT_EQ(a[36], 1);
  EXPECT_EQ(static_cast<unsigned char>(a[38]), 0x34);
  EXPECT_EQ(static_cast<unsigned char>(a[39]), 0x12);
  EXPECT_EQ(static_cast<signed char>(a[40]), -3);

  ConfEnSup.FormatNombre = 0;
  AddFaultRule("confnsup", FaultOp::Write, ENOSPC, 10);
  SAUVE_CONF_SUP();
  ClearFaultRules();
  EXPECT_EQ(ReadHostFile(host("/root/vkr7395/conf/confnsup")), a);
}

// ---- Running hours ----

TEST_F(ReseauTest, RunningHoursReadWrittenOncePerMinuteAndNotDuringAcquisition) {
  ASSERT_TRUE(WriteHostFile(host("/root/sniffeur"), "Temps_total: 12.5\nBatterie: 3.25\n"));
  LEC_SNIFFEUR();
  EXPECT_DOUBLE_EQ(TempsDemarrage, 12.5);
  EXPECT_DOUBLE_EQ(TempsDemarrageBatterie, 3.25);

  TempsDepuisDepart = 0;
  TempsTotal_DepuisDepart = 0;
  TempsBatterieDepuisDepart = 0;
  fs::remove(host("/root/sniffeur"));
  TempsTotal_DepuisDepart = 11999;   // 59.995 s
  AJOUT_SNIFFEUR();
  EXPECT_FALSE(HostFileExists(host("/root/sniffeur")));
  TempsTotal_DepuisDepart = 12000;
  TempsBatterieDepuisDepart = 720;   // 3.6 s on battery
  AJOUT_SNIFFEUR();
  EXPECT_EQ(ReadHostFile(host("/root/sniffeur")), "Temps_total: 12.516667\nBatterie: 3.251000\n");

  // During an acquisition nothing is written; the hours are caught up afterwards.
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
  TempsTotal_DepuisDepart = 12000 + 3 * 12000;
  AJOUT_SNIFFEUR();
  EXPECT_EQ(ReadHostFile(host("/root/sniffeur")), "Temps_total: 12.516667\nBatterie: 3.251000\n");
  ConfBase.AcquisTrans = cAcquisTransArret;
  AJOUT_SNIFFEUR();
  EXPECT_EQ(ReadHostFile(host("/root/sniffeur")), "Temps_total: 12.566667\nBatterie: 3.251000\n");
}

// ---- Ethernet ----

TEST_F(ReseauTest, AddressTextIsThreeDottedGroupsAndALastOfOneToThreeDigits) {
  struct Cas {
    const char* texte;
    bool ok;
  };
  const Cas cas[] = {{"192.168.001.050", true}, {"192.168.1.10", false},     {"300.001.001.001", false},
                     {"192.168.001a010", false}, {"192.168.001.256", false}, {"192.168.001.05x", false},
                     {"255.255.255.000", true},  {"192.168.001.10", true},  {"192.168.001.1", true},
                     {"192.168.0015", false},    {"192.168.001.", false},   {"192.168.001.1000", false}};
  for (const Cas& c : cas) {
    uint8_t v[4] = {9, 9, 9, 9};
    EXPECT_EQ(TEXTE_TCPIP_VALIDE(c.texte, v), c.ok) << c.texte;
    if (!c.ok) {
      EXPECT_EQ(v[0], 9) << c.texte;
    }
  }
}

TEST_F(ReseauTest, KeyEditsOfTheInterfaceText) {
  struct Cas {
    const char* avant;
    const char* cle;
    size_t debut;
    const char* ajout;
    const char* apres;
  };
  const Cas cas[] = {
      {"DNS1=1.1.1.1\n", "DNS2=", 5, "\nDNS2=", "DNS1=1.1.1.1\n\nDNS2=9.9.9.9\n"},
      {"DEVICE=eth0\n", "BOOTPROTO=", 10, nullptr, "DEVICE=eth0\n"},
      {"A=1\nIPADDR=10.0.0.1", "IPADDR=", 7, "\nIPADDR=", "A=1\nIPADDR=9.9.9.9"},
      {"BROADCAST=1.2.3.4\nX=1\n", "BROAD", 10, nullptr, "BROADCAST=9.9.9.9\nX=1\n"},
  };
  for (const Cas& c : cas) {
    std::string t = c.avant;
    REMPLACE_CLE_ETHER(t, c.cle, c.debut, "9.9.9.9", c.ajout);
    EXPECT_EQ(t, c.apres) << c.avant;
  }
}

TEST_F(ReseauTest, FixedAddressThroughTheNetworkScripts) {
  ASSERT_TRUE(WriteHostFile(host("/etc/sysconfig/network-scripts/ifcfg-eth0"),
                            "DEVICE=eth0\nBOOTPROTO=static\nIPADDR=192.168.1.20\nNETMASK=255.255.255.0\n"
                            "BROADCAST=192.168.1.255\nNETWORK=192.168.1.0\nGATEWAY=192.168.1.1\nDNS1=8.8.8.8\n"));
  RECHERCHE_NUMERO_ETHER();
  EXPECT_EQ(Adr_TCPIP[3], 20);
  EXPECT_EQ(Adr_TCPIP[6], 255);
  std::memcpy(NewAdr_TCPIP, Adr_TCPIP, 8);
  RECHERCHE_PASSERELLE();
  RECHERCHE_DNS();
  EXPECT_EQ(NewAdr_TCPIP[11], 1);
  EXPECT_EQ(NewAdr_TCPIP[12], 8);
  ASSERT_TRUE(TEXTE_TCPIP_VALIDE("010.000.005.050", NewAdr_TCPIP));
  NewAdr_TCPIP[4] = 255;
  NewAdr_TCPIP[5] = 0;
  NewAdr_TCPIP[6] = 0;
  NewAdr_TCPIP[7] = 0;
  CHANGE_ETHERNET();
  const std::string f = ReadHostFile(host("/etc/sysconfig/network-scripts/ifcfg-eth0"));
  EXPECT_NE(f.find("IPADDR=10.0.5.50\n"), std::string::npos) << f;
  EXPECT_NE(f.find("NETMASK=255.0.0.0\n"), std::string::npos) << f;
  EXPECT_NE(f.find("BROADCAST=10.255.255.255\n"), std::string::npos) << f;
  EXPECT_NE(f.find("NETWORK=10.0.0.0\n"), std::string::npos) << f;
  EXPECT_NE(f.find("\nDNS2=0.0.0.0\n"), std::string::npos) << f;
  EXPECT_NE(f.find("\nNAME=VKR7395\n"), std::string::npos) << f;
  EXPECT_TRUE(Journal("/sbin/ifconfig eth0 10.0.5.50"));
  EXPECT_TRUE(Journal("/sbin/ifconfig eth0 netmask 255.0.0.0"));
  EXPECT_EQ(ReadHostFile(host("/etc/sysconfig/networking/devices/ifcfg-eth0")), f);
  EXPECT_EQ(ReadHostFile(host("/etc/resolv.conf")), "nameserver 8.8.8.8\nnameserver 0.0.0.0\n");
  EXPECT_EQ(ReadHostFile(host("/etc/sysconfig/network")), "NETWORKING=yes\nHOSTNAME=VKR7395\nGATEWAY=192.168.1.1\n");
}

TEST_F(ReseauTest, NetworkManagerFixedAddressAndPrefix) {
  TypeMicro = 4;
  ASSERT_TRUE(WriteHostFile(host("/etc/sysconfig/network-scripts/ifcfg-ethernet"), "IPADDR=192.168.1.20\nPREFIX=24\n"));
  RECHERCHE_NUMERO_ETHER();
  EXPECT_EQ(Adr_TCPIP[4], 255);
  EXPECT_EQ(Adr_TCPIP[6], 255);
  EXPECT_EQ(Adr_TCPIP[7], 0);
  std::memcpy(NewAdr_TCPIP, Adr_TCPIP, 8);
  NewAdr_TCPIP[3] = 50;
  const uint8_t reste[12] = {192, 168, 1, 1, 8, 8, 8, 8, 8, 8, 4, 4};
  std::memcpy(NewAdr_TCPIP + 8, reste, 12);
  CHANGE_ETHERNET();
  EXPECT_TRUE(Journal("nmcli con del 'ethernet'"));
  EXPECT_TRUE(Journal("nmcli con add con-name 'ethernet' ifname eth0 type ethernet ip4 192.168.1.50/24 gw4 192.168.1.1"));
  EXPECT_TRUE(Journal("nmcli con modify ethernet ipv4.dns '8.8.8.8,8.8.4.4'"));
  EXPECT_TRUE(Journal("nmcli con modify ethernet ipv4.ignore-auto-dns yes"));
}

TEST_F(ReseauTest, CannedInterfacesGiveAddressAndHardwareAddress) {
  WriteCanned("ifconfig", "---\neth0 wlan0\n");
  ASSERT_TRUE(WriteHostFile(host("/platform/canned/ifaddrs"),
                            "eth0 inet 192.168.1.20\neth0 packet 00:11:22:33:44:55\nwlan0 inet 0.0.0.0\n"));
  RECUP_ADR_DHCP();
  EXPECT_EQ(Adr_DHCP[0], 192);
  EXPECT_EQ(Adr_DHCP[3], 20);
  EXPECT_STREQ(macAddresse, "00:11:22:33:44:55 ");
}

// ---- Wi-Fi ----

TEST_F(ReseauTest, AccessPointFilesAndSupervision) {
  ConfEnSup.Hotspot = 0;
  CptAttenteTestHotspot = 0;
  REBOOT_WIFI_HOTSPOT();
  EXPECT_TRUE(ReadJournal().empty());

  fs::remove(host("/etc/hostapd"));
  ACTIVER_HOTSPOT();
  EXPECT_EQ(ReadHostFile(host("/etc/hostapd/hostapd.conf")),
            "ctrl_interface=/var/run/hostapd\nctrl_interface_group=wheel\nmacaddr_acl=0\nauth_algs=1\n"
            "ignore_broadcast_ssid=0\ndriver=nl80211\ninterface=wlan0\ndriver=nl80211\nssid=RecorderQUENOR\n"
            "hw_mode=g\nchannel=6\nwpa=2\nwpa_passphrase=tulvax47\n");
  EXPECT_EQ(ReadHostFile(host("/etc/dnsmasq.conf")),
            "conf-dir=/etc/dnsmasq.d\nbind-interfaces\ninterface=wlan0\ndhcp-range=192.168.150.2, 192.168.150.10\n");
  ASSERT_TRUE(WriteHostFile(host("/etc/hostapd/hostapd.conf"), "wpa_passphrase=mien\n"));
  ACTIVER_HOTSPOT();
  EXPECT_EQ(ReadHostFile(host("/etc/hostapd/hostapd.conf")), "wpa_passphrase=mien\n");

  // An adapter without address is restarted once per 12,000 ticks, never during an acquisition.
  ASSERT_TRUE(WriteHostFile(host("/platform/canned/ifaddrs"), "wlan0 inet 0.0.0.0\n"));
  fs::remove(host("/var/log/commands.log"));
  ConfEnSup.Hotspot = 1;
  NbF = 1;
  CptAttenteTestHotspot = 0;
  ConfBase.AcquisTrans = static_cast<tAcquisTrans>(1);
  REBOOT_WIFI_HOTSPOT();
  EXPECT_FALSE(Journal("/root/bash_hotspot_start &"));
  ConfBase.AcquisTrans = cAcquisTransArret;
  REBOOT_WIFI_HOTSPOT();
  EXPECT_TRUE(Journal("/root/bash_hotspot_start &"));
  EXPECT_EQ(CptAttenteTestHotspot.load(), 12000u);
  for (int i = 0; i < 11999; ++i) TEST_WIFI_HOTSPOT();
  fs::remove(host("/var/log/commands.log"));
  REBOOT_WIFI_HOTSPOT();
  EXPECT_TRUE(ReadJournal().empty());
}

TEST_F(ReseauTest, NewAdapterAsksForARestart) {
  OnDoitRedemarrerLeWifi = 0;
  TEST_NOUVELLECLEWIFI();
  EXPECT_EQ(OnDoitRedemarrerLeWifi.load(), 0);
  WriteCanned("ifconfig", "--- wlan1\nwlan1: flags=4163\n");
  TEST_NOUVELLECLEWIFI();
  EXPECT_EQ(OnDoitRedemarrerLeWifi.load(), 1);
  EXPECT_TRUE(Journal("/root/RAZ_WLAN"));
  OnDoitRedemarrerLeWifi = 0;
}

// ---- VNC/FTP access password ----

TEST_F(ReseauTest, AccessPasswordStoredAsDigestOnly) {
  std::strcpy(BufferNom, "ab cd     ");
  Debug_VKR7395 = 1;
  VALIDER_PASSWORD_VNC();
  const std::string ref = ReadHostFile(host("/root/passvnc2"));
  // The line coreutils' sha1sum prints for a file /root/passvnc1 holding "abcd\n".
  std::string sortie;
  ASSERT_EQ(xh::RunCapture({"/bin/sh", "-c", "printf 'abcd\\n' | sha1sum"}, {}, 10000, &sortie, nullptr), 0);
  ASSERT_GE(sortie.size(), 40u);
  EXPECT_EQ(ref, sortie.substr(0, 40) + "  /root/passvnc1\n");
  for (const auto& e : fs::recursive_directory_iterator(root())) {
    // The journal of the sandbox shows the x11vnc line, whose argument is the password.
    if (!e.is_regular_file() || e.path().filename() == "commands.log") continue;
    EXPECT_EQ(ReadHostFile(e.path().string()).find("abcd"), std::string::npos) << e.path();
  }
  EXPECT_TRUE(Journal("x11vnc -storepasswd 'abcd' /root/passvnc"));
  EXPECT_TRUE(Journal("passwd --stdin ftp"));
  std::strcpy(BufferNom, "abcd");
  EXPECT_EQ(TEST_PASSWORD(), 0);
  std::strcpy(BufferNom, "ab cd");
  EXPECT_NE(TEST_PASSWORD(), 0);
}

TEST_F(ReseauTest, VncStartLineFollowsThePasswordSwitchAndScreen) {
  const char saveDebug = Debug_VKR7395, saveGnome = OnEstDansGnome;
  const char saveEmul = Emulation;
  Debug_VKR7395 = 0;
  OnEstDansGnome = 0;
  Emulation = 0;
  struct Cas {
    char variante;
    bool vnc;
    const char* ligne;
  };
  const Cas cas[] = {{0, true, "x11vnc -clip 1280x800+0+0  -rfbauth /root/passvnc -forever -o NULL &"},
                     {1, true, "x11vnc -clip 1280x1024+0+0  -rfbauth /root/passvnc -forever -o NULL &"},
                     {2, false, "x11vnc -clip 1366x768+0+0 -forever -o NULL &"}};
  for (const Cas& c : cas) {
    Appareil_VKR7396 = c.variante;
    if (c.vnc)
      WriteHostFile(host("/root/vnc"), "1\n");
    else
      fs::remove(host("/root/vnc"));
    LANCER_VNC();
    EXPECT_TRUE(Journal(c.ligne)) << c.ligne;
  }
  Appareil_VKR7396 = 0;
  Debug_VKR7395 = saveDebug;
  OnEstDansGnome = saveGnome;
  Emulation = saveEmul;
}

// ---- Network share ----

TEST_F(ReseauTest, ShareMountLineAndState) {
  WriteHostFile(host("/root/ADRESSE_SAMBA"), "//srv/share/dir\n");
  WriteHostFile(host("/root/NOM_SAMBA"), "u\n");
  WriteHostFile(host("/root/PASSWORD_SAMBA"), "pa,ss\n");
  MOUNT_SAMBA();
  EXPECT_TRUE(Journal("mount(2) \\\\srv\\share\\dir /folderServer/ cifs 0xc0ed0000 "
                      "sec=ntlm,unc=\\\\srv\\share\\dir,username=u,password=pa,,ss"));
  EXPECT_TRUE(sambaState.load());
  EXPECT_EQ(TESTER_SI_SAMBA(), 1);
  EXPECT_EQ(testSamba(), 1u);
  EXPECT_TRUE(Journal("mount(2) \\\\srv\\share\\dir /folderServer/ cifs 0xc0ed8000 "
                      "sec=ntlm,unc=\\\\srv\\share\\dir,username=u,password=pa,,ss"));

  struct Cas {
    int err;
    bool monte;
  };
  for (const Cas c : {Cas{EBUSY, true}, Cas{EACCES, false}}) {
    WriteCanned("mount.2", "--- status=" + std::to_string(c.err) + " mount(2)\n");
    UMOUNT_SAMBA();
    MOUNT_SAMBA();
    EXPECT_EQ(sambaState.load(), c.monte) << c.err;
    EXPECT_EQ(sambaError.load(), c.err);
  }
  EXPECT_TRUE(Journal("umount2(2) /folderServer 0x1"));
  sambaState = false;
}

// ---- Copy of a recording to the share ----

TEST_F(ReseauTest, RecordingCopiedWithItsSiblingsToTheShare) {
  for (const char* n : {"ESSAI0001.rec", "ESSAI0001.txt", "ESSAI0001_h.txt"})
    WriteHostFile(host((std::string("/var/ftp/HD/essais/") + n).c_str()), n);
  std::snprintf(NomFichierCourantAvecDrive, sizeof NomFichierCourantAvecDrive, "/var/ftp/HD/essais/ESSAI0001.rec");
  struct Cas {
    const char* dossier;
    const char* cible;
  };
  for (const Cas c : {Cas{"essais", "/folderServer/essais"}, Cas{"", "/folderServer"},
                      Cas{"mes d'essais", "/folderServer/mes d'essais"}}) {
    std::memset(Config.DirectoryRECTempsReel, 0, sizeof Config.DirectoryRECTempsReel);
    std::strcpy(Config.DirectoryRECTempsReel, c.dossier);
    DemandeSauveFileServeurAuxil = 1;
    DEMARRE_SAUVE_SERVEUR();
    EXPECT_EQ(DemandeSauveFileServeurAuxil.load(), 0);
    EXPECT_TRUE(Journal("gnome-terminal --geometry=100x30+100+200   -e  /root/TE"));
    EXPECT_TRUE(HostFileExists(host((std::string(c.cible) + "/ESSAI0001.rec").c_str()))) << c.dossier;
    EXPECT_TRUE(HostFileExists(host((std::string(c.cible) + "/ESSAI0001.txt").c_str()))) << c.dossier;
    EXPECT_FALSE(HostFileExists(host((std::string(c.cible) + "/ESSAI0001_h.txt").c_str()))) << c.dossier;
  }
  // Through the end of a file-mode recording with the copy option on: the follow-on goes on.
  Config.ModeFichier = 1;
  Config.SauveFichierServeur = 1;
  SauveursAcquisition = SAUVEURS_PAR_DEFAUT();
  SAUVE_FICHIER_SERVEUR();
  SUITE_SAUVE_FICHIER_SERVEUR();
  EXPECT_EQ(SuiteAcquisition.load(), 10);
  Config.SauveFichierServeur = 0;

  struct stat st;
  ASSERT_EQ(stat(host("/root/TE").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadHostFile(host("/root/TE")),
            "echo TRANSFERT \nrsync  --progress '/var/ftp/HD/essais/ESSAI0001'.* '/folderServer/mes d'\\''essais' ");
}

TEST_F(ReseauTest, RsyncRefusesRemoteFormsAndOtherShells) {
  for (const char* c : {"rsync -a /var/ftp/HD/x host:/tmp/", "rsync -a /var/ftp/HD/x srv::mod/",
                        "rsync -e ssh /var/ftp/HD/x /folderServer/", "rsync --rsh=ssh /var/ftp/HD/x /folderServer/",
                        "rsync --rsync-path=evil /var/ftp/HD/x /folderServer/"}) {
    EXPECT_EQ(System(c), 1) << c;
    EXPECT_TRUE(JournalHas("refused", c)) << c;
  }
}

}  // namespace
