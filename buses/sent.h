// SENT/PWM sensor inputs of the measurement FPGA: the receiver set-up, the event ring read by the
// fast thread, PWM frequency and duty, SENT frame decoding with its CRC, the result rings the
// file writer and the settings page read, the channel text files and the settings page.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/type_7381_1.h"

// ---- Records ----

// One SENT frame: widths in clock ticks as received, nibbles once decoded.
struct tTabSENT {
    uint16_t Tick;          // sync width in ticks of 2 MHz
    uint8_t Stat;
    uint8_t Nibble1, Nibble2, Nibble3, Nibble4, Nibble5, Nibble6;
    uint8_t CRC;
    uint8_t ValiditeCRC;    // 1: CRC correct
    uint8_t reserve;
};
static_assert(sizeof(tTabSENT) == 12, "tTabSENT size");

// Unrounded nibble values of the frame being decoded.
struct tTabSENT_FL {
    float Tick, Stat, Nibble1, Nibble2, Nibble3, Nibble4, Nibble5, Nibble6, CRC;
};

constexpr int cTailleRingSENT = 20000;   // results per channel
constexpr int cTailleDDRSENT = 120000;   // words of the FPGA's event ring
constexpr uint32_t DepartAddrSENT = 66898864;
constexpr int VraiVersionSENT = 11;      // receiver version this program expects

struct tTabPWM {
    float Position[20][cTailleRingSENT];
    float Frequence[20][cTailleRingSENT];
    float PWM[20][cTailleRingSENT];
};
struct ttTabSENT {
    float Position[20][cTailleRingSENT];
    tTabSENT S[20][cTailleRingSENT];
};

// Receiver set-up word: bit n = bit n mod 32 of word n / 32.
struct tTR_SENT {
    uint32_t Mot[4];
};

// Slow-mode queue of result indexes per channel.
struct tSENT_A_Ecrire {
    int Lecture;
    int Ecriture;
    float Index[100];
};
struct ttSENT_A_Ecrire {
    tSENT_A_Ecrire PWM_A_Ecrire[20];
    tSENT_A_Ecrire SENT_A_Ecrire[20];
};
static_assert(sizeof(ttSENT_A_Ecrire) == 16320, "ttSENT_A_Ecrire size");

// ---- Settings (inside Config) ----
extern tPWM_SENT* const PWM_SENT;

// ---- Acquisition state (fast thread writes, main loop reads) ----
extern tTabPWM* TabPWM;
extern ttTabSENT* TabSENT;
extern ttSENT_A_Ecrire* SENT_A_Ecrire;
extern std::atomic<int> CompteurEcrSent_PWM[20];
extern std::atomic<int> CompteurEcrSent_SENT[20];
extern int CompteurLecSent_PWM[20];
extern int CompteurLecSent_SENT[20];
extern std::atomic<uint32_t> CompteurDeTempsSENT;   // units of 900 us (code-0 words)
extern float DMM_PWM_Freq[20];
extern float DMM_PWM_PWM[20];
extern int Old_PWM_Front_Haut[20];
extern int NombreInterValleFrontMontant[20];
extern int IntervalleFrontNeg[20];
extern tTabSENT SENT_TR[20];
extern tTabSENT SENT_TR_CALCUL[20];
extern tTabSENT SentBrut;
extern tTabSENT_FL SentFloat;
extern std::atomic<uint16_t> CompteurAttenteSENT[20];
extern int TabLecSENT[cTailleDDRSENT + 1];
extern uint32_t PosLecSent;                    // offset of the next word to read
extern int VersionSENT;
extern std::atomic<char> AcquisitionSENT;       // 0 idle, 1 files open, 2 slow recording running
// Set by the opening of the files: the write indexes and the time counter go to 0 in the fast
// thread, which alone writes them; nothing is written to the files until it is done.
extern std::atomic<char> RemiseAZeroSENT;
extern tTR_SENT TR_SENT_SAVE;
extern const uint8_t CRC4Table[256];
// Diagnostic rings of the DDR reads.
extern uint32_t TabECRSENT[1000];
extern int TabECRSENT1[1000];
extern int cptS;

// ---- Receiver and decoding ----
void INIT_TRIGGER_SENT();
void setbitTR_SENT(int bit, int value);
void Transfer_TR_SENT();
void CALCUL_IT_SENT_PWM(uint32_t word);
void CALCUL_IT_SENT_SENT(uint32_t word);
double CALCUL_NIBBLE_SENT(const uint8_t* width);
uint8_t CalculCRC(const uint8_t* nibbles);
// True when the sample period is too fast for the SENT/PWM inputs.
bool ERREUR_VIT_SENT();
int LEC_COMPTEUR_COURANT_SENT_UNE_FOIS();
int LEC_COMPTEUR_SENT_COURANT();
void TEST_CPT_SENT(uint32_t position, int count);
// Fast thread, before it reads new words: makes the reset asked by the opening of the files.
void REMISE_A_ZERO_RAPIDE_SENT();
// Allocates the result rings once (also used by tests and the settings page).
void ALLOC_RINGS_SENT();

// ---- Files ----
extern int FichierPWMSENT[40];
extern char NomFichierVorizivuzore[40][30];
extern char MessageFichierSENT[30];
void INIT_DEMARRAGE_SENT();
void ECRIRE_UN_SEUL_SENT();
void ENVOIE_VALEUR_PWM(int channel, int index);
void ENVOIE_VALEUR_SENT(int channel, int index);
void RECHERCHE_NOM_FICHIER_SENT(int channel);

// ---- Settings page ----
extern char VoiePWMSENTCourant;
extern char ValidTotalOptionSENT;
extern char PagePWM_SENT;
void T_FENETRE_VORIZIVUZOR();
void T_FENETRE_VORIZIVUZOR_RECUP();
void CALCUL_FENETRE_SEND();
void CHANGE_VALID_SENT();
void CHANGE_SEUIL_SENT();
void RETOUR_CHANGE_VALID_SENT();
void RETOUR_CHANGE_SEUIL_SENT();
void CHANGE_PWM_SENT_TEXTE();
void VALIDER_PWM_SENT_TEXTE();
void NOM_VOIE_PWMSENT(char* text, int channel);
void NOM_VOIE_PWMSENT_ECRIRE(const char* text, int channel);
void CHOIX_ValiditeOptionSENT();
void CHOIX_VitesseOptionSENT();
void UPDATE_XILINX_SENT();
void CHANGE_PWM_SENT();
