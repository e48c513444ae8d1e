// Networking services: pending bodies of the time zone and time synchronisation. Each records
// its call and gives the neutral result until the time code replaces it. (The remote transport,
// parser and status registers are in remote/tcpip.cpp, remote/parser.cpp and remote/statut.cpp;
// the other network services in their own files of remote/.)
#include "remote/services.h"

#include "platform/calllog.h"

char ptpconf = 0;
char PtpLancer = 0;
std::atomic<char> OnVaVerifierPtp{0};

void LIRE_TIMEZONE() { NoteCall("LIRE_TIMEZONE"); }
void CHANGER_TIMEZONE() { NoteCall("CHANGER_TIMEZONE"); }
void CHANGE_HEURE_V17() { NoteCall("CHANGE_HEURE_V17"); }
void INIT_NTP() { NoteCall("INIT_NTP"); }
void MODIF_CONF_NTP() { NoteCall("MODIF_CONF_NTP"); }
void PTP_MAITRE() { NoteCall("PTP_MAITRE"); }
void REMISE_A_L_HEURE() { NoteCall("REMISE_A_L_HEURE"); }
void TEST_NTP_OU_HEURE() { NoteCall("TEST_NTP_OU_HEURE"); }
void VERIFIE_VALIDITE_PTP() { NoteCall("VERIFIE_VALIDITE_PTP"); }
