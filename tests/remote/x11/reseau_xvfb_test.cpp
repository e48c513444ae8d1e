// The network windows on a private Xvfb, driven through XTest presses on their controls: the
// network panel and the wired-network window with its address editor, the VNC/FTP window, the
// network-share window with its mount step, and the e-mail settings window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../../ui/x11/xvfb_dispatch_fixture.h"
#include "core/varconf.h"
#include "core/option_vars.h"
#include "core/startup_vars.h"
#include "core/varconfbase.h"
#include "platform/clock.h"
#include "platform/calllog.h"
#include "remote/reseau.h"
#include "remote/services.h"
#include "remote/var_itf.h"
#include "support/canned.h"
#include "support/recorder.h"
#include "ui/menu_config.h"
#include "ui/messages.h"
#include "ui/fenetres.h"
#include "ui/texte_nom.h"
#include "ui/zones.h"
#include "xharness/xcapture.h"
#include "xharness/process.h"
#include "xharness/xinput.h"

namespace fs = std::filesystem;

namespace {

class ReseauXvfb : public XvfbDispatchTest {
 protected:
  void SetUp() override {
    XvfbDispatchTest::SetUp();
    for (const char* d : {"/root/vkr7395/zudazi", "/etc/sysconfig/network-scripts", "/etc/sysconfig/networking/devices",
                          "/platform/canned", "/var/log", "/folderServer"})
      fs::create_directories(host(d));
    ConfBase.Langue = 0;
    ConfBase.AcquisTrans = cAcquisTransArret;
    ConfBase.EtatTracer = cTracer_Arret;
    std::memset(Config.NomAppareil, 0, sizeof Config.NomAppareil);
    std::strcpy(Config.NomAppareil, "VKR7395");
    TypeMicro = 0;
    OnEstEnDHCP = 0;
    ModifEther = 0;
    Mes_AdrMac[0] = '\0';
    sambaState = false;
    Pump(50);
  }
  void TearDown() override {
    xvfb_.SaveScreenIfFailed();
    sambaState = false;
    XvfbDispatchTest::TearDown();
  }
  static const tControle* Controle(void (*f)(), int k = 0) {
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
      if (TAB_CONTROLE.Controle[i].Appuie == f && k-- == 0) return &TAB_CONTROLE.Controle[i];
    return nullptr;
  }
  void Click(const tControle* c) {
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(xh::Click(xvfb_.Injector(), c->Rect.X + c->Rect.L / 2, c->Rect.Y + c->Rect.H / 2));
    Pump(150);
  }
  // Types a text into the open editor and presses its OK key.
  void Saisir(const char* texte) {
    std::memset(BufferNom, ' ', static_cast<size_t>(LongBufferNom));
    std::memcpy(BufferNom, texte, std::strlen(texte));
    BufferNom[LongBufferNom] = '\0';
    Click(Controle(VALIDER_TEXTE));
  }
  bool Journal(const std::string& commande) {
    for (const std::string& l : ReadJournal())
      if (l.size() > commande.size() && l.compare(l.size() - commande.size(), std::string::npos, commande) == 0)
        return true;
    return false;
  }
  // Colours drawn through cairo may come one step under their channels.
  static bool Proche(uint32_t a, uint32_t b) {
    for (int k = 0; k < 24; k += 8) {
      const int d = static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF);
      if (d < -1 || d > 1) return false;
    }
    return true;
  }
  uint32_t Pixel(int x, int y) {
    uint32_t rgb = 0;
    EXPECT_TRUE(xh::ReadPixel(xvfb_.Injector(), x, y, &rgb));
    return rgb & 0xFFFFFF;
  }
};

TEST_F(ReseauXvfb, WiredWindowShowsAndChangesTheAddress) {
  ASSERT_TRUE(WriteHostFile(host("/platform/canned/ifaddrs"), "eth0 inet 192.168.1.20\neth0 packet 00:11:22:33:44:55\n"));
  ASSERT_TRUE(WriteHostFile(host("/etc/sysconfig/network-scripts/ifcfg-eth0"),
                            "DEVICE=eth0\nBOOTPROTO=static\nIPADDR=192.168.1.20\nNETMASK=255.255.255.0\n"
                            "BROADCAST=192.168.1.255\nNETWORK=192.168.1.0\nGATEWAY=192.168.1.1\n"));
  RECHERCHE_NUMERO_ETHER();
  RECUP_ADR_DHCP();
  T_MENU_NEW();
  Pump(50);
  EXPECT_EQ(Adr_DHCP[3], 20);
  Click(Controle(T_ETHERNET_));
  const int H = HauteurCarac;
  EXPECT_EQ(FenetreGlobal.L, 40 * H);
  EXPECT_EQ(FenetreGlobal.H, 25 * H);
  EXPECT_STREQ(Mes_AdrMac, "00:11:22:33:44:55 ");

  Click(Controle(MOD_TCPIP_0));
  EXPECT_EQ(std::string(BufferNom, 15), "192.168.001.020");
  EXPECT_EQ(LongBufferNom, 16);
  Saisir("192.168.001.050");
  const std::string f = ReadHostFile(host("/etc/sysconfig/network-scripts/ifcfg-eth0"));
  EXPECT_NE(f.find("IPADDR=192.168.1.50\n"), std::string::npos) << f;
  EXPECT_NE(f.find("BROADCAST=192.168.1.255\n"), std::string::npos) << f;
  EXPECT_NE(f.find("NETWORK=192.168.1.0\n"), std::string::npos) << f;
  EXPECT_TRUE(HostFileExists(host("/etc/resolv.conf")));
  EXPECT_TRUE(HostFileExists(host("/etc/sysconfig/network")));
  EXPECT_TRUE(Journal("/sbin/ifconfig eth0 192.168.1.50"));
  EXPECT_TRUE(Journal("/sbin/ifconfig eth0 netmask 255.255.255.0"));
  EXPECT_EQ(ModifEther, 1);
  ASSERT_NE(Controle(MOD_TCPIP_0), nullptr) << "back in the window";

  // Accepted texts: a last group of one to three digits, each read with its bytes.
  struct Bon {
    const char* texte;
    uint8_t dernier;
  };
  for (const Bon& b : {Bon{"192.168.001.010", 10}, Bon{"192.168.001.10", 10}, Bon{"192.168.001.1", 1},
                       Bon{"192.168.001.50", 50}}) {
    Click(Controle(MOD_TCPIP_0));
    EFFACER_MESSAGES_RETOUR();
    Saisir(b.texte);
    EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), "") << b.texte;
    EXPECT_EQ(NewAdr_TCPIP[0], 192) << b.texte;
    EXPECT_EQ(NewAdr_TCPIP[1], 168) << b.texte;
    EXPECT_EQ(NewAdr_TCPIP[2], 1) << b.texte;
    EXPECT_EQ(NewAdr_TCPIP[3], b.dernier) << b.texte;
    EXPECT_EQ(Adr_TCPIP[3], b.dernier) << b.texte;
    ASSERT_NE(Controle(MOD_TCPIP_0), nullptr) << "back in the window after " << b.texte;
  }

  // Refused texts: the error box, nothing applied.
  for (const char* faux : {"192.168.1.10", "300.001.001.001", "192.168.001a010", "192.168.001.256",
                           "192.168.0015"}) {
    Click(Controle(MOD_TCPIP_0));
    Saisir(faux);
    EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), "Erreur Message") << faux;
    EXPECT_EQ(Adr_TCPIP[3], 50) << faux;
    T_ETHERNET_();
    Pump(20);
  }

  // The reset buttons (option RESETETHER) write the interface file whole.
  RESETETHER = 1;
  T_ETHERNET_();
  Pump(20);
  Click(Controle(reset_ether_IPFIX));
  const std::string fixe = ReadHostFile(host("/etc/sysconfig/network-scripts/ifcfg-eth0"));
  EXPECT_EQ(fixe.compare(0, 29, "DEVICE=eth0\nBOOTPROTO=static\n"), 0) << fixe;
  EXPECT_NE(fixe.find("NAME=VKR7395\nIPADDR=192.168.1.50\nNETMASK=255.255.255.0\n"), std::string::npos) << fixe;
  EXPECT_EQ(OnEstEnDHCP, 0);
  Click(Controle(reset_ether_DHCP));
  const std::string dhcp = ReadHostFile(host("/etc/sysconfig/network-scripts/ifcfg-eth0"));
  EXPECT_EQ(dhcp, "DEVICE=eth0\nBOOTPROTO=dhcp\nTYPE=Ethernet\nONBOOT=yes\nUSERCTL=yes\nIPV6INIT=no\n"
                  "NM_CONTROLLED=no\nDEFROUTE=yes\nIPV4_FAILURE_FATAL=yes\nNAME=VKR7395\n");
  EXPECT_EQ(OnEstEnDHCP, 1);
  EXPECT_TRUE(Journal("rm /etc/sysconfig/network-scripts/ifcfg-eth0"));
  RESETETHER = 0;
}

// The panel's Wi-Fi row: a button for an adapter (with or without address), nothing without
// one, and only the restart text once a new adapter was seen.
TEST_F(ReseauXvfb, WifiRowAndNetworkTool) {
  struct Cas {
    const char* interfaces;
    bool bouton;
    uint8_t premier;
  };
  const Cas cas[] = {{"wlan0 inet 10.1.2.3\n", true, 10}, {"wlan0 packet 00:11:22:33:44:66\n", true, 0}, {"", false, 0}};
  for (const Cas& c : cas) {
    ASSERT_TRUE(WriteHostFile(host("/platform/canned/ifaddrs"), c.interfaces));
    NbF = 1;
    OnDoitRedemarrerLeWifi = 0;
    T_MENU_NEW();
    Pump(20);
    EXPECT_EQ(Controle(T_WIFI) != nullptr, c.bouton) << c.interfaces;
    EXPECT_EQ(Adr_Wifi[0].load(), c.premier) << c.interfaces;
  }
  ASSERT_TRUE(WriteHostFile(host("/platform/canned/ifaddrs"), "wlan0 inet 10.1.2.3\n"));
  WriteCanned("ifconfig", "--- wlan1\nwlan1: flags=4163\n");
  TEST_NOUVELLECLEWIFI();
  NbF = 1;
  T_MENU_NEW();
  Pump(20);
  EXPECT_EQ(OnDoitRedemarrerLeWifi.load(), 1);
  EXPECT_EQ(Controle(T_WIFI), nullptr);
  OnDoitRedemarrerLeWifi = 0;
  fs::remove(host("/platform/canned/ifconfig"));

  // Processor type 4: the access point's name follows the recorder's, NetworkManager restarts
  // and its tool opens; the next touch closes the tool and reopens the page.
  TypeMicro = 4;
  fs::create_directories(host("/etc/NetworkManager/system-connections"));
  ASSERT_TRUE(WriteHostFile(host("/etc/NetworkManager/system-connections/Hotspot"), "[wifi]\nssid=ancien\nmode=ap\n"));
  InstallManualClock();
  T_WIFI();
  InstallRealClock();
  EXPECT_EQ(ReadHostFile(host("/etc/NetworkManager/system-connections/Hotspot")), "[wifi]\nssid=VKR7395\nmode=ap\n");
  EXPECT_TRUE(Journal("systemctl restart NetworkManager"));
  EXPECT_TRUE(Journal("gnome-control-center network"));
  EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), "Attendez svp . . .");
  EXPECT_EQ(OnVienDelancerconfigWifi, 1);
  ClearCalls();
  ASSERT_TRUE(xh::Click(xvfb_.Injector(), 640, 400));
  Pump(150);
  EXPECT_EQ(OnVienDelancerconfigWifi, 0);
  EXPECT_TRUE(Journal("ps -eH |grep system-config-n"));   // the 15 characters ps shows
  EXPECT_GE(CallCount("T_MENU_NEW"), 1);
  TypeMicro = 0;
}

TEST_F(ReseauXvfb, VncWindowSwitchesThePassword) {
  fs::remove(host("/root/vnc"));
  APPEL_VNC();
  Pump(50);
  EXPECT_EQ(FenetreGlobal.L, 25 * HauteurCarac);
  EXPECT_EQ(Controle(APPEL_PASSWORD_VNC), nullptr);
  Click(Controle(MODIF_ValiditePasswordVNC));
  EXPECT_EQ(ReadHostFile(host("/root/vnc")), "1\n");
  EXPECT_TRUE(Journal("cp /etc/vsftpd.conf1 /etc/vsftpd.conf"));
  EXPECT_TRUE(Journal("/etc/init.d/vsftpd stop"));
  EXPECT_TRUE(Journal("vsftpd &"));
  ASSERT_NE(Controle(APPEL_PASSWORD_VNC), nullptr);
  Click(Controle(APPEL_PASSWORD_VNC));
  EXPECT_EQ(LongBufferNom, 10);
  Saisir("ab cd");
  EXPECT_EQ(ReadHostFile(host("/root/passvnc2")), "3330b4373640f9e4604991e73c7e86bfd8da2dc3  /root/passvnc1\n");
  Click(Controle(MODIF_ValiditePasswordVNC));
  EXPECT_FALSE(HostFileExists(host("/root/vnc")));
  EXPECT_TRUE(Journal("cp /etc/vsftpd.conf0 /etc/vsftpd.conf"));
  EXPECT_TRUE(HostFileExists(host("/root/passvnc2")));
}

TEST_F(ReseauXvfb, ShareWindowStoresSettingsAndMounts) {
  APPEL_SERVEUR_SAMBA();
  Pump(50);
  Click(Controle(APPEL_ADRESSE_SAMBA));
  EXPECT_EQ(LongBufferNom, 64);
  Saisir("//srv/share/dir");
  Click(Controle(APPEL_NOM_SAMBA));
  Saisir("u");
  Click(Controle(APPEL_PASSWORD_SAMBA));
  Saisir("p a,ss");
  EXPECT_EQ(ReadHostFile(host("/root/ADRESSE_SAMBA")), "//srv/share/dir\n");
  EXPECT_EQ(ReadHostFile(host("/root/PASSWORD_SAMBA")), "pa,ss\n");
  // A comma in the user name is refused, the stored value kept.
  Click(Controle(APPEL_NOM_SAMBA));
  Saisir("a,b");
  EXPECT_EQ(ReadHostFile(host("/root/NOM_SAMBA")), "u\n");
  APPEL_SERVEUR_SAMBA();
  Pump(20);

  Click(Controle(APPEL_TESTER_SAMBA));
  EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), "Tester le montage du disque r\xE9seau :");
  EXPECT_EQ(TestSambaAuxil, 30);
  for (int i = 0; i < 30 && TestSambaAuxil != 0; ++i) TEST_SAMBA_AUXIL();
  EXPECT_TRUE(Journal("umount2(2) /folderServer 0x1"));
  EXPECT_TRUE(Journal("mount(2) \\\\srv\\share\\dir /folderServer/ cifs 0xc0ed0000 "
                      "sec=ntlm,unc=\\\\srv\\share\\dir,username=u,password=pa,,ss"));
  EXPECT_STREQ(DERNIER_MESSAGE_RETOUR(), "Le disque est mont\xE9");

  WriteCanned("mount.2", "--- status=13 mount(2)\n");
  sambaState = false;
  APPEL_TESTER_SAMBA();
  for (int i = 0; i < 30 && TestSambaAuxil != 0; ++i) TEST_SAMBA_AUXIL();
  EXPECT_EQ(std::string(DERNIER_MESSAGE_RETOUR()), "Le disque est d\xE9mont\xE9\nError : Permission denied");
}

TEST_F(ReseauXvfb, MailWindowEditsAndSaves) {
  LECTURECONFMAIL();
  T_FENETRE_CONFMAIL();
  Pump(50);
  // Subject off: its button is greyed and keeps its text.
  std::strcpy(OBJETPERSO, "Four");
  ACTIVEROBJETPERSO = 1;
  T_FENETRE_CONFMAIL_RECUP();
  Pump(20);
  const tControle* objet = nullptr;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i)
    if (std::strcmp(TAB_CONTROLE.Controle[i].Message1, "Four") == 0) objet = &TAB_CONTROLE.Controle[i];
  ASSERT_NE(objet, nullptr);
  const tRectangle r = objet->Rect;
  const uint32_t actif = Pixel(r.X + 4, r.Y + r.H / 2);
  ACTIVEROBJETPERSO = 0;
  T_FENETRE_CONFMAIL_RECUP();
  Pump(20);
  EXPECT_TRUE(Proche(Pixel(r.X + 4, r.Y + r.H / 2), 0xA0A0A0u));
  EXPECT_FALSE(Proche(actif, 0xA0A0A0u));
  EXPECT_STREQ(OBJETPERSO, "Four");

  // The port loses its blank; a security mode chosen without a save is gone after a restart.
  // The value buttons span the window's width, in the order of the rows: the port is the fourth.
  int k = 0;
  for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
    const tControle& c = TAB_CONTROLE.Controle[i];
    if (c.type != objet->type || c.Rect.L != r.L || c.Rect.X != r.X) continue;
    if (k++ == 3) {
      Click(&c);
      break;
    }
  }
  EXPECT_EQ(LongBufferNom, 10);
  Saisir("25 0");
  EXPECT_STREQ(PORTSERVEURENVOI, "250");
  AuthMail = 1;
  ECRCONFMAIL();
  AuthMail = 2;   // "SLLTRY" ticked, nothing saved
  LECTURECONFMAIL();
  EXPECT_EQ(AuthMail, 1);
  EXPECT_STREQ(PORTSERVEURENVOI, "250");

  // A test mail to a closed port: the result box says so; a touch reopens the window.
  std::strcpy(ADRRSERVEURENVOI, "127.0.0.1");
  std::snprintf(PORTSERVEURENVOI, sizeof PORTSERVEURENVOI, "%d", FreeTcpPort());
  std::strcpy(FROMADDRMAIL, "a@b.c");
  std::strcpy(TOADRRMAIL, "c@d.e");
  T_FENETRE_CONFMAIL_RECUP();
  Pump(20);
  ResultatMailTest = nullptr;
  Click(Controle(T_BUTTON_ENVOIMAIL));
  EXPECT_EQ(ResultatMailTest, &M_MAILNONENVOYER);
  EXPECT_EQ(Controle(T_BUTTON_ENVOIMAIL), nullptr);
  ASSERT_TRUE(xh::Click(xvfb_.Injector(), 900, 700));
  Pump(150);
  EXPECT_NE(Controle(T_BUTTON_ENVOIMAIL), nullptr);
}

// Recipients, subject and text typed with blanks in the window, then the test mail sent to a
// local sink: the recipients lose every blank (both receive the mail), the subject and the text
// only the blanks around them.
TEST_F(ReseauXvfb, MailWindowBlanksOfRecipientsSubjectAndText) {
  const int port = FreeTcpPort();
  const std::string sortie = root() + "/envelopes.jsonl";
  xh::ProcSpec spec;
  const char* src = std::getenv("VKR_SOURCE_DIR");
  spec.argv = {"/usr/bin/python3", std::string(src ? src : VKR_SOURCE_DIR) + "/tests/remote/smtp_sink.py",
               std::to_string(port), sortie};
  spec.stdout_path = root() + "/sink.out";
  xh::Proc puits;
  std::string err;
  ASSERT_TRUE(xh::Spawn(spec, &puits, &err)) << err;
  struct Arret {
    xh::Proc* p;
    ~Arret() { xh::StopProc(p); }
  } arret{&puits};
  ASSERT_TRUE(WaitUntil([&] { return ReadHostFile(root() + "/sink.out").find("ready") != std::string::npos; }, 30000));
  LECTURECONFMAIL();
  std::snprintf(ADRRSERVEURENVOI, sizeof ADRRSERVEURENVOI, "127.0.0.1");
  std::snprintf(PORTSERVEURENVOI, sizeof PORTSERVEURENVOI, "%d", port);
  std::snprintf(FROMADDRMAIL, sizeof FROMADDRMAIL, "rec@lab.fr");
  ACTIVERMOTPASSEMAIL = 0;
  ACTIVEROBJETPERSO = 1;
  AuthMail = 1;
  T_FENETRE_CONFMAIL();
  Pump(50);
  // The value buttons in the order of the rows: recipients fifth, subject sixth, text seventh.
  auto valeur = [&](int rang) -> const tControle* {
    const tControle* de = nullptr;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle && de == nullptr; ++i)
      if (std::strcmp(TAB_CONTROLE.Controle[i].Message1, "rec@lab.fr") == 0) de = &TAB_CONTROLE.Controle[i];
    if (de == nullptr) return nullptr;
    int k = 0;
    for (int i = 0; i < TAB_CONTROLE.CompteurControle; ++i) {
      const tControle& c = TAB_CONTROLE.Controle[i];
      if (c.type != de->type || c.Rect.L != de->Rect.L || c.Rect.X != de->Rect.X) continue;
      if (k++ == rang) return &c;
    }
    return nullptr;
  };
  Click(valeur(4));
  Saisir("a@x.fr; b@y.fr");
  EXPECT_STREQ(TOADRRMAIL, "a@x.fr;b@y.fr");
  Click(valeur(5));
  Saisir("  Alarm on line 3 ");
  EXPECT_STREQ(OBJETPERSO, "Alarm on line 3");
  Click(valeur(6));
  Saisir(" Level high on input 2  ");
  EXPECT_STREQ(CONTENUMAIL, "Level high on input 2");

  ResultatMailTest = nullptr;
  Click(Controle(T_BUTTON_ENVOIMAIL));
  EXPECT_EQ(ResultatMailTest, &M_MAILENVOYER);
  const std::string env = ReadHostFile(sortie);
  EXPECT_NE(env.find("\"to\": [\"a@x.fr\", \"b@y.fr\"]"), std::string::npos) << env;
  EXPECT_NE(env.find("Alarm on line 3"), std::string::npos) << env;
  EXPECT_NE(env.find("Level high on input 2"), std::string::npos) << env;
}

}  // namespace
