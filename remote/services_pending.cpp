// Networking services: globals and pending bodies. Each pending body records its call and gives
// the neutral result until the network code replaces it. (The remote transport, parser and
// status registers are in remote/tcpip.cpp, remote/parser.cpp and remote/statut.cpp.)
#include "remote/services.h"

#include "platform/calllog.h"

tConfEnSup ConfEnSup;

char OnVienDelancerconfigWifi = 0;
char ptpconf = 0;
char PtpLancer = 0;
std::atomic<char> OnVaVerifierPtp{0};
std::atomic<bool> sambaState{false};
std::atomic<char> DemandeSauveFileServeurAuxil{0};
std::atomic<char> EnvoieMail{0};
std::atomic<int> mailalarme[3] = {};


void OUVRIR_CONF_SUP() { NoteCall("OUVRIR_CONF_SUP"); }
void SAUVE_CONF_SUP() { NoteCall("SAUVE_CONF_SUP"); }
void LEC_SNIFFEUR() { NoteCall("LEC_SNIFFEUR"); }
void AJOUT_SNIFFEUR() { NoteCall("AJOUT_SNIFFEUR"); }

void LEC_ETHER() { NoteCall("LEC_ETHER"); }
void TEST_NOUVELLECLEWIFI() { NoteCall("TEST_NOUVELLECLEWIFI"); }
void ACTIVER_HOTSPOT() { NoteCall("ACTIVER_HOTSPOT"); }
void REBOOT_WIFI_HOTSPOT() { NoteCall("REBOOT_WIFI_HOTSPOT"); }
void TEST_WIFI_HOTSPOT() { NoteCall("TEST_WIFI_HOTSPOT"); }
void FENETRE_RESEAU() { NoteCall("FENETRE_RESEAU"); }
void REVENIR_CHANGE_RESEAU_WIFI() { NoteCall("REVENIR_CHANGE_RESEAU_WIFI"); }
void APPEL_VNC() { NoteCall("APPEL_VNC"); }

void LIRE_TIMEZONE() { NoteCall("LIRE_TIMEZONE"); }
void CHANGER_TIMEZONE() { NoteCall("CHANGER_TIMEZONE"); }
void CHANGE_HEURE_V17() { NoteCall("CHANGE_HEURE_V17"); }
void INIT_NTP() { NoteCall("INIT_NTP"); }
void MODIF_CONF_NTP() { NoteCall("MODIF_CONF_NTP"); }
void PTP_MAITRE() { NoteCall("PTP_MAITRE"); }
void REMISE_A_L_HEURE() { NoteCall("REMISE_A_L_HEURE"); }
void TEST_NTP_OU_HEURE() { NoteCall("TEST_NTP_OU_HEURE"); }
void VERIFIE_VALIDITE_PTP() { NoteCall("VERIFIE_VALIDITE_PTP"); }

void APPEL_SERVEUR_SAMBA() { NoteCall("APPEL_SERVEUR_SAMBA"); }
void LIRE_ADRESSE_SAMBA(char* text) { NoteCall("LIRE_ADRESSE_SAMBA"); if (text) text[0] = '\0'; }
void MOUNT_SAMBA() { NoteCall("MOUNT_SAMBA"); }
void SEND_SAMBA() { NoteCall("SEND_SAMBA"); }
void TEST_SAMBA_AUXIL() { NoteCall("TEST_SAMBA_AUXIL"); }
uint8_t TESTER_SI_SAMBA() { NoteCall("TESTER_SI_SAMBA"); return 0; }
uint32_t testSamba() { NoteCall("testSamba"); return 0; }
// Nothing is copied yet; the flag is cleared so the end of an acquisition never waits on it.
void DEMARRE_SAUVE_SERVEUR() { NoteCall("DEMARRE_SAUVE_SERVEUR"); DemandeSauveFileServeurAuxil = 0; }

void LECTURECONFMAIL() { NoteCall("LECTURECONFMAIL"); }
void SEND_MAIL() { NoteCall("SEND_MAIL"); }
void T_FENETRE_CONFMAIL() { NoteCall("T_FENETRE_CONFMAIL"); }
