// Services of remote control and networking used by the rest of the recorder: the remote
// transport and status registers, network start-up steps, time zone and time synchronisation,
// the network share, e-mail and the supplementary settings.
#pragma once

#include <atomic>
#include <cstdint>

#include "remote/confensup.h"

// ---- Remote transport and control (TCP/IP thread and main loop) ----

// 1 while the recorder is under remote control; set by the TCP/IP thread, read everywhere.
extern std::atomic<char> ModeRemote;
// 1 while the remote debug window is drawn.
extern char Fene_Debug_Existe;
// The error window is the top layer of the screen: every presentation of a rectangle it meets puts
// it over the composed image (over the chart, the spectrum window and the forms), and takes it off
// the image again once put, so that nothing drawn under it is lost. Main loop.
bool POSER_FENETRE_DEBUG(int x, int y, int l, int h);
void RETIRER_FENETRE_DEBUG();
// Closes the error window (Fene_Debug_Existe = 0) and presents the page under it again.
void FERMER_FENETRE_DEBUG();

// Starts the TCP/IP remote thread and the USB thread (once, from main).
void DEMARRE_TCPIP();
// Body of the TCP/IP remote thread; returns only when its start-up failed.
void BOUCLE_TCPIP();
// Shuts the listening socket in both directions and closes the client connection.
void FIN_TCPIP();
// Opens the socket of the configured mode (server, or client of the GPIB-Ethernet adapter).
void Demarrage_socket();
// Executes the pending remote commands; once per main-loop pass.
void TRAIT_MESSAGE_INTERF();
// A received command waits to be parsed now (none while a failed password attempt's wait runs).
bool MESSAGE_REMOTE_DU();
// Housekeeping step: enters remote mode on a new client, runs a requested calibration page.
void APPEL_PROC_REMOTE();
// Returns the unit to local control (the *LOC command and the LOCAL key).
void RECEP_LOC();
// Local mode (*LOC, the LOCAL key, a timed-out upload), a pending entry into remote mode of a
// new connection dropped with it.
void PASSER_EN_LOCAL();
// Puts the LOCAL key on the soft-key line unless remote has locked the keys.
void AFF_TCH_LOCAL();
// Extra-thread step: switches to emulation when no acquisition hardware ticks.
void TST_EMUL();

// ---- Status registers ----

// ORs bits into the standard event status register (128 power on, 4 query, 32 command error).
void SET_SRQ_STD(uint8_t bits);
// ORs bits into the recorder alarm register (1, 2, 4 paper; 8, 16 paper errors; 32 launch;
// 64 end of memory acquisition; 128 re-displayed; 256 calibration).
void SET_SRQ_ALARM(int bits);

// ---- Supplementary settings and running-time counters ----

// The supplementary settings in force; all zero until the file is read at start-up.
extern tConfEnSup ConfEnSup;

// Reads the supplementary settings file into ConfEnSup (start-up).
void OUVRIR_CONF_SUP();
// Writes ConfEnSup back to its file; called after any change of it.
void SAUVE_CONF_SUP();
// Reads the running-time counters at start-up.
void LEC_SNIFFEUR();
// Soft-thread step: rewrites the running-time counters at most once a minute.
void AJOUT_SNIFFEUR();

// ---- Wired Ethernet, Wi-Fi and access point ----

// 1 while the operating system's network tool is open over the recorder's screen.
extern char OnVienDelancerconfigWifi;

// Start-up: reads the Ethernet settings, stops the firewall, starts VNC, reads the Wi-Fi address.
void LEC_ETHER();
// Start-up and soft thread: detects a newly plugged Wi-Fi adapter.
void TEST_NOUVELLECLEWIFI();
// Start-up: starts the Wi-Fi access point (when ConfEnSup.Hotspot is 1).
void ACTIVER_HOTSPOT();
// Slow-thread step: supervises the access point.
void REBOOT_WIFI_HOTSPOT();
// 5 ms tick step: access-point test countdown.
void TEST_WIFI_HOTSPOT();
// Draws the network panel (wired and Wi-Fi addresses, DHCP state) on the configuration page.
void FENETRE_RESEAU();
// On the next touch after the network tool was opened: closes it and returns to the menu.
void REVENIR_CHANGE_RESEAU_WIFI();
// Opens the remote-access security window (FTP and VNC) unless an acquisition runs.
void APPEL_VNC();

// ---- Time zone and time synchronisation ----

// PTP client state read by the date window: PTP configuration option, client seen locked,
// lock check pending.
extern char ptpconf;
extern char PtpLancer;
extern std::atomic<char> OnVaVerifierPtp;
// Time zone in hours (/root/HEURE holds its negation) and summer time (/root/DAIL).
extern signed char TimeZoneTR;
extern char DayLight;
// 5 ms ticks until the system clock is next set from the hardware clock (manual source), and
// the flag raised when that countdown ends.
extern std::atomic<int> CompteurTempsNTP;
extern std::atomic<char> RemiseALheure;

// Reads the time zone and daylight flag (start-up).
void LIRE_TIMEZONE();
// Writes the time-zone files and environment.
void CHANGER_TIMEZONE();
// Rewrites a time zone written by name in the numeric form (start-up).
void CHANGE_HEURE_V17();
// Start-up of the time services: daemons and the NTP threads.
void INIT_NTP();
// Regenerates the NTP daemon configuration and restarts or stops the daemon.
void MODIF_CONF_NTP();
// Starts the PTP master.
void PTP_MAITRE();
// Starts the PTP client.
void PTP_CLIENT();
// One reading of the NTP state thread (ntpstat's first line); false when the thread must end.
bool ETAPE_NTP();
// Thread bodies started by INIT_NTP: the NTP state every 30 s, and the NTP traffic capture.
void* THREAD_NTP(void*);
void* THREAD_LOG_NTP(void*);
// Slow-thread step: sets the system clock from the hardware clock when due.
void REMISE_A_L_HEURE();
// 5 ms tick step: the clock-setting countdown.
void TEST_NTP_OU_HEURE();
// Housekeeping step: checks whether the PTP client has locked.
void VERIFIE_VALIDITE_PTP();

// ---- Network share ----

// True while the share is mounted, as far as the last mount or unmount knows.
extern std::atomic<bool> sambaState;

// Opens the network-disk window unless an acquisition runs.
void APPEL_SERVEUR_SAMBA();
// Copies the network share address into text (at least 65 bytes); empty when unknown.
void LIRE_ADRESSE_SAMBA(char* text);
// Mounts the share (soft-thread start and the share window).
void MOUNT_SAMBA();
// Soft-thread step of the share.
void SEND_SAMBA();
// Housekeeping step: pending remount test of the share.
void TEST_SAMBA_AUXIL();
// 1 when the share is mounted (copies the state into MontageReseauOK).
uint8_t TESTER_SI_SAMBA();
// 0 when the share is off; otherwise 1 when it answers a silent remount.
uint32_t testSamba();

// Copy of the recording to the network share in progress; the end-of-acquisition sequence
// waits while it is not 0.
extern std::atomic<char> DemandeSauveFileServeurAuxil;
// Makes and runs the copy of the recording to the share; clears DemandeSauveFileServeurAuxil.
void DEMARRE_SAUVE_SERVEUR();

// ---- E-mail ----

// Mail requests: 1 end-of-acquisition mail wanted, 2 alarm mails pending (set by the 5 ms tick
// and the main thread, consumed by the soft thread).
extern std::atomic<char> EnvoieMail;
// Non-zero when alarm 1, 2 or 3 wants a mail.
extern std::atomic<int> mailalarme[3];

// Reads the mail settings file (background loop start).
void LECTURECONFMAIL();
// Soft-thread step: sends the pending mail.
void SEND_MAIL();
// Opens the e-mail settings window.
void T_FENETRE_CONFMAIL();

// Clock source state: 0 manual clock, 1 source chosen but not synchronised, 2 synchronised
// (written by the time-synchronisation threads, read everywhere).
extern std::atomic<char> HeureOK;
