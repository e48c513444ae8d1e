// Remote control: the shared state of the transport (TCP/IP thread), the command parser and
// reply formatter (main loop), the status registers and the command handlers' working globals.
// Hand-over between the two threads: the TCP/IP thread owns the receive ring's write position
// and the message count's increments; the main loop owns the read position and the decrements;
// the reply buffer is handed over under verrouEmission.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/type_7381_1.h"
#include "remote/services.h"

// ---- Sizes ----

constexpr int TAILLE_BUF_RECEP = 200001;     // receive ring, positions 0..200000
constexpr int TAILLE_READ_TCPIP = 200000;    // bytes taken by one read at most
constexpr int TAILLE_BUF_EMIS = 200001;      // reply text buffer
constexpr int TAILLE_TAB_RECUP = 1000000;    // binary block buffer
constexpr int LIBRE_MIN_RECEP = 9;           // fewer free bytes: the ring counts as full
constexpr int LONG_MAX_MOT = 99;             // a word or string of this length is error 7
constexpr int PORT_PROLOGIX = 1234;          // TCP port of the GPIB-Ethernet adapter

// ---- Transport (TCP/IP thread unless noted) ----

// Listening socket, connected socket, last accept() result (-1 when none).
extern int listenfd, connfd, Lecfd;
// ErrorTCPIP (core/startup_vars.h): 0 none, 1 socket(), 2 bind() or a bad adapter address,
// 3 listen() or connect().
// Active remote channel: 0 none yet, 2 TCP.
extern std::atomic<char> Choixinterface;
// Set when a client is accepted; the main loop enters remote mode on it (APPEL_PROC_REMOTE).
extern std::atomic<char> AppelRem;
// Buffer of one read.
extern char BuffReadTCPIP[TAILLE_READ_TCPIP + 1];
// Receive ring and its positions (write: TCP/IP thread, read: main loop).
extern char BufRecepInterf[TAILLE_BUF_RECEP];
extern std::atomic<int> pEcrBufRecep;
extern std::atomic<int> pLecBufRecep;
// Complete messages waiting in the ring: +1 per terminator by the TCP/IP thread, -1 per parsed
// command by the main loop.
extern std::atomic<int64_t> NbMessageInterf;
// Set when a terminator has been received.
extern std::atomic<bool> TraiterMessageInterf;
// 1 while a binary upload owns the ring (no ASCII message is taken).
extern std::atomic<char> TraitMessage;
// Fewer than LIBRE_MIN_RECEP bytes stay free in the ring.
extern std::atomic<bool> BufRecepPlein;
// Set by the TCP/IP thread at a new connection; the main loop empties the ring and the reply
// buffer, then clears it. Nothing is read from the new client meanwhile.
extern std::atomic<char> DemandeRazReception;
// Failed *PASSW attempts in a row (main loop; a right password clears it, a new connection does
// not, so that connecting again skips no wait) and the monotonic time (us) before which, after
// the last failure, the remote input is neither read nor parsed.
extern std::atomic<int> EchecsPassw;
extern std::atomic<int64_t> FinAttentePassw;
// Wait after the n-th failed attempt in a row: 0.5 s, doubled at each failure, at most 16 s.
int64_t DELAI_ECHEC_PASSW(int n);
// The wait after a failed attempt still runs (any thread).
bool ATTENTE_PASSW();

// Reply text written by the parser, sent and emptied by the TCP/IP thread (under verrouEmission).
extern char BufEmisInterf[TAILLE_BUF_EMIS];
extern int pEcrBufEmis;
extern bool BufEmisPlein;
extern std::atomic<char> UnMessageEstLa;
// Protects BufEmisInterf, pEcrBufEmis, BufEmisPlein and the hand-over of a queued reply.
extern std::mutex verrouEmission;   // guards BufEmisInterf, pEcrBufEmis, BufEmisPlein

// Binary block to send (and the staging area of uploads).
extern char TabRecupTCP[TAILLE_TAB_RECUP];
extern int PointTabRecup;
extern std::atomic<char> TabRecupBin;
extern char TabRecupValid;
extern int MaxTabRecup;
// 5 while a pass of the transport loop works after its poll, 0 otherwise.
extern std::atomic<char> Cpt_tcpip;
// Bytes of the last read; running total received.
extern int NombreReadTCPIP, NombreTotalRecu;
// Reply emission blocked by *LOC until the next reply is queued.
extern char Emission_Bloquee;
// Kind of the pending emission (0 text).
extern char TypeBufEmis_Itf;

// ---- Parser (main loop) ----

extern char CarLu_Itf;
extern char Valid_Term;
extern bool TerminLu;
extern bool Init_Arbre_Itf;
extern uint8_t Noeud_Itf;
extern uint8_t Sauve_Noeud_Itf[3];
extern char MotLu[LONG_MAX_MOT + 1];
extern char BufferNom[256];
extern char SeparMotCle;
extern char SeparVirg;
extern uint8_t NumMess_Itf;
extern uint8_t NumArg_Itf;
extern int Argument_Itf[18];
extern float ArgumentReel_Itf[4];
extern char Erreur_Itf;
extern char Erreur_Itf_Preced;
extern char MessageVide;
extern char DerMessRecu[40];
extern int PtEcrDerMess;
extern bool Traitement_Itf_En_Cours;
extern char NbMessReponse, CptMessReponse;
extern char NumMessReponse[16];
extern char LongChaineArg;
extern char MessRenvoyer[1024];

// Error window history: 18 lines of 64 characters, write index.
constexpr int NB_LIGNE_DEBUG = 18;
extern char MessageDebug[NB_LIGNE_DEBUG][64];
extern int LigneDebug;

// ---- Status registers (any thread; read-modify-writes under verrouStatut) ----

extern std::atomic<uint8_t> RegEtatSTB;     // 1 alarm summary, 16 MAV, 32 ESB, 64 RQS
extern std::atomic<uint8_t> RegValidSRQ;    // SRE (bit 64 never stored)
extern std::atomic<uint8_t> RegEtatStd;     // ESR: 4 query error, 32 command error, 128 power on
extern std::atomic<uint8_t> RegValidStd;    // ESE
extern std::atomic<int> RegEtatAlarm;       // recorder alarm events
extern std::atomic<int> RegValidAlarm;      // their enable mask, 0..511
extern unsigned RegValidPpoll;              // parallel-poll enable (stored and reported)
extern uint8_t Etat_ist;                    // reported by *IST?
extern std::mutex verrouStatut;   // guards the status registers' read-modify-writes

void SET_SRQ_STB(uint8_t bits);
void CLR_SRQ_STB(uint8_t bits);
void CLR_SRQ_STD();
void CLR_SRQ_ALARM();
// Mask writes of *SRE, *ESE and SRQ_ENABLE with their summary bits re-evaluated.
void ECRIRE_SRE(uint8_t masque);
void ECRIRE_ESE(uint8_t masque);
void ECRIRE_VALID_ALARME(int masque);
// Read-and-clear of *ESR? and SRQ_TYPE ? in one step.
uint8_t LIRE_ET_EFFACER_ESR();
int LIRE_ET_EFFACER_ALARME();

// Keyboard locked by remote; calibration requested; pending error text for ERSTAtus; last
// software-update check (0 none, 1 error, 2 ok).
extern char BlocClavRS232;
extern std::atomic<char> AppelEtal;
extern char StatusErreurTCPIP;
// The box's lines in the current language, each followed by "\n" (defined with the remote
// status replies, which send it).
extern char MessageStat[256];
extern char UpgradeOK;

// ---- Command handlers' working state ----

// The trigger condition the TRIG commands edit.
extern tTrigger_7381_1* TriggerREMOTE;
// 72 when the last channel keyword was given in board-letter form, 0 as a plain number.
extern char DecalNombreVoie;
// Alarm chosen by ALArm (1..3).
extern char AlarmeParser;

// ---- Entries ----

// Transport
// Runs BOUCLE_TCPIP on a thread of its own without the start-up (test programs), and stops it.
void LANCER_TACHE_TCPIP_SEULE();
void ARRET_TACHE_TCPIP_SEULE();
void BOUCLE_TCPIP_PASSE();            // one pass of the transport loop after its sleep
void DemarragePrologix();
int ENVOIE_TCPIP(const char* data, int length, char binary);
// Free bytes of the receive ring (one byte always stays empty).
int PLACE_LIBRE_RECEP();
// Copies at most the free bytes of data into the ring and counts the messages they complete;
// returns the number of bytes taken.
int COPIE_RECEPTION_TCPIP(const char* data, int length);
// Main-loop side of a new connection: empties the ring and the reply buffer.
void RAZ_RECEPTION_ITF();
// Main loop (the end of an upload, a new connection): drops every byte received so far with the
// messages counted in them, as one step against COPIE_RECEPTION_TCPIP, so that a message copied
// meanwhile keeps both its bytes and its count.
void ABANDONNER_RECEPTION();
// Takes the queued reply under verrouEmission into out (LF appended when missing); returns its
// length, 0 when none. With `bloc`, also takes the binary block the reply carries (TabRecupBin,
// cleared): it is sent after the text.
int PREND_EMISSION_TCPIP(char* out, int size, bool* bloc = nullptr);
// After everything queued was sent: clears MAV unless a new reply is waiting.
void FIN_EMISSION_TCPIP();

// Parser
void TRAIT_MESSAGE_INTERF_BIN();
void TRAIT_MESSAGE_INTERF_ASCII();
char MOT_CLE();
char COMPAR_MOT(const char* keyword, const char* word, int& position, char separator);
char COMPAR_MOTLU(const char* keyword);
void LIRE_CAR_INTERF();
void INC_PT_LEC_RECEP();
void LIRE_BLANC();
char LIRE_MOT(char stop1, char stop2);
void LIRE_ARGUMENT();
void GESTION_RECEPTION_ITF();
void GESTION_EMISSION_ITF();
// Builds and queues the reply of a record (GESTION_EMISSION_ITF passes the matched one).
struct tMessage_Interf;
void EMISSION_REPONSE(const tMessage_Interf* rec);
void EMISSION_ARGUMENT(uint8_t record);
void ECRIRE_MOT(const char* text, char upper);
void ECRIRE_CAR_INTERF(char c);
void RESET_ARGUMENT();
void FENETRE_DEBUG(const char* text);

// Status and common commands
bool TEST_ERREUR_OPC();
void RESET_TabRecup();
