// Network services of the recorder beyond the remote language: supplementary settings and
// running hours, wired Ethernet, Wi-Fi and access point, VNC/FTP access, network share, e-mail
// and the copy of a recording to the share. The entries the rest of the program calls are in
// remote/services.h; this header holds their globals and the functions of their windows.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// ---- Supplementary settings and running hours (remote/conf_sup.cpp) ----

constexpr const char* M_ConfEnSup = "/root/vkr7395/conf/confnsup";
constexpr const char* M_Sniffeur = "/root/sniffeur";
constexpr const char* M_TempsTotal = "Temps_total:";
constexpr const char* M_TempsBatterie = "Batterie:";

extern double TempsDemarrage;           // total running hours read at start
extern double TempsDemarrageBatterie;   // battery running hours read at start
extern double TempsDepuisDepart;        // seconds of this run already written (soft thread)

// ---- Wired Ethernet (remote/ethernet.cpp, window in remote/fenetre_ethernet.cpp) ----

extern uint8_t Adr_TCPIP[8];        // address in force (0-3) and mask (4-7)
extern uint8_t NewAdr_TCPIP[20];    // edited: address, mask, gateway, DNS 1, DNS 2
extern uint8_t Adr_DHCP[4];         // address the interface holds
extern char OnEstEnDHCP;            // 1: the address comes from DHCP
extern char ModifEther;             // 1 once a setting changed in this run
extern char BufEthernet[10000];     // configuration texts being read or composed
extern char macAddresse[100];       // hardware address of eth0
extern char Mes_AdrMac[32];         // its copy shown in the window
extern uint8_t NumModTcpip;         // group being edited (0, 4, 8, 12, 16)
extern char file_network_script[70];

// Dotted form of four bytes: pad 0 "192.168.1.10", pad 1 "192.168.001.010".
void CALCUL_MESS_ADRTCPIP(char* text, const uint8_t* bytes, int pad);
void RECHERCHE_NUMERO_ETHER();
void RECUP_ADR_DHCP();
void RECHERCHE_PASSERELLE();
void RECHERCHE_DNS();
void CHANGE_ETHERNET();
void SAUVE_DNS();
void CHANGE_NETMASK();
int CAL_PREFIX_NETMASK();
void LECTURE_MAC();
// Edits one key of an interface text: the value (from `debut` characters after the start of
// the first occurrence of the key up to its line feed, or the end of the text) is replaced;
// a missing key appends `ajout` + value + "\n" when ajout is not null.
void REMPLACE_CLE_ETHER(std::string& texte, const char* cle, size_t debut, const char* valeur,
                        const char* ajout);
// Accepts "ddd.ddd.ddd.ddd" with each group at most 255 into four bytes.
bool TEXTE_TCPIP_VALIDE(const char* texte, uint8_t out[4]);
void reset_ether_DHCP();
void reset_ether_IPFIX();

void T_ETHERNET_();
void MODIF_DHCP_();
void MOD_TCPIP_0();
void MOD_TCPIP_1();
void MOD_TCPIP_2();
void MOD_TCPIP_3();
void MOD_TCPIP_4();
void VALIDER_TEXTE_TCPIP();
void RETOUR_TEXTE_TCPIP();

// ---- Wi-Fi and access point (remote/wifi.cpp) ----

extern std::atomic<char> PresenceWifi;          // 1 when an interface named wlan0 exists
extern std::atomic<uint8_t> Adr_Wifi[4];        // address of wlan0
extern std::atomic<uint8_t> NbF;                // countdown of interface scans
extern std::atomic<uint32_t> CptAttenteTestHotspot;   // 5 ms ticks to the next check
extern std::atomic<char> OnDoitRedemarrerLeWifi;      // a new adapter: restart the recorder

void RECHERCHE_WIFI();
void RECUP_ADR_WIFI();
void RECREATE_HOSTAPD();
void RECREATE_DNSMASQ();
void T_WIFI();

// ---- VNC and FTP access (remote/vnc.cpp) ----

extern char ValiditePasswordVNC;   // 1 when /root/vnc exists

void LANCER_VNC();
// Stores a new access password: x11vnc's file, the reference digest, the FTP account.
void ENREGISTRER_PASSWORD_VNC(const char* password);
void MODIF_ValiditePasswordVNC();
void APPEL_PASSWORD_VNC();
void VALIDER_PASSWORD_VNC();
void RETOUR_VNC();

// ---- Network share (remote/samba.cpp, window in remote/fenetre_samba.cpp) ----

extern std::atomic<int> sambaError;          // errno of the last mount or unmount
extern std::atomic<char> MontageReseauOK;    // state published to the storage pages
extern uint8_t TestSambaAuxil;               // housekeeping passes before the window's mount

void UMOUNT_SAMBA();
void LIRE_NOM_SAMBA(char* text);
void LIRE_PASSWORD_SAMBA(char* text);
void formatSambaAddress(char* text);
// The mount options: "sec=ntlm,unc=<source>,username=<user>,password=<password>", a ',' of the
// password doubled.
void OPTIONS_SAMBA(char* out, size_t size, const char* source, const char* nom, const char* password);
void APPEL_ADRESSE_SAMBA();
void APPEL_NOM_SAMBA();
void APPEL_PASSWORD_SAMBA();
void APPEL_TESTER_SAMBA();
void FIN_DE_TESTER_SAMBA();
void RETOUR_SAMBA();

// ---- E-mail (remote/mail.cpp, window in remote/fenetre_mail.cpp) ----

enum typemail { alarme = 0, declenchementacq = 1, arretacq = 2, testmail = 3 };

extern char FROMADDRMAIL[100];
extern char TOADRRMAIL[200];
extern char MOTPASSEADDRMAILENVOI[100];
extern char ADRRSERVEURENVOI[100];
extern char PORTSERVEURENVOI[10];
extern char CONTENUMAIL[200];
extern char OBJETPERSO[100];
extern char ACTIVERMOTPASSEMAIL;
extern char AuthMail;
extern char ACTIVEROBJETPERSO;

constexpr int limit2mail = 600;
extern uint32_t timeralarme[4];   // time of the last mail per alarm (soft thread)
constexpr const char* M_ConfMail = "/root/vkr7395/zudazi/ConfMAIL.bin";
constexpr int cTailleConfMail = 813;

// One mail's own lines: seven texts and the table of pointers the upload reads in order.
struct tMessageMail {
    char lignes[7][232];
    const char* table[8];
    int suivante;
};

int ENVOI_MAIL(typemail kind, int number);
// Composes the lines of a mail of that kind into m.
void CALCUL_MAIL(tMessageMail* m, typemail kind, int number);
size_t payload_source(char* buffer, size_t size, size_t count, void* state);
void ECRCONFMAIL();
bool VALIDITE_ADR_MAIL(const char* text);
// Blocks (waits) for every mail thread started so far to end; tests and shutdown.
void ATTENDRE_FIN_MAILS();

void T_FENETRE_CONFMAIL_RECUP();
void T_FENETRE_CONMAIL_RETURN();
void T_BUTTON_ENVOIMAIL();
// The text the test-mail result box shows (M_MAILENVOYER or M_MAILNONENVOYER), null before.
struct tMessage;
extern const tMessage* ResultatMailTest;
