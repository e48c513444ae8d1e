// CAN/LIN acquisition: the settings record and its coherence, the CAN/LIN FPGA packets and frame
// handshake, the bit timing, the mode and the frame reading, the frame display lists, the frame
// CSV recording and the FPGA flash update. The entries the rest of the recorder calls are also
// declared in buses/services.h.
#pragma once

#include <atomic>
#include <cstdint>

#include "buses/confcanlin.h"
#include "buses/services.h"
#include "buses/trame.h"

// ---- Settings record (confcanlin.cpp; UI thread writes, 5 ms tick and CSV drain read) ----

void coherCANLINdemar();
void saveconfCANlin();
void lecconfCANlin();
void coherCANbool(char* field, ordrebool rule);
void coherCANTDCO(int32_t* v);
void coherCANTDCV(int32_t* v);
void coherCANvoiesortietrameCANout(int32_t* v);
void coherCANtypetrametrameCANout(int32_t* v);
void coherCANmodetrameCANout(int32_t* v);
void coherCANactivationtrameCANout(int32_t* v);
void coherCANperiodetrameCANout(int32_t* v);
void coherCANvoieentree(int32_t* v);
void coherCANstartoffset(uint16_t* v);
void coherCANdatalength(int16_t* v);
void coherCANtypedonnee(int32_t* v);
void coherCANtypeendianness(int32_t* v);
void coherCANdatalenghttrameCANout(int32_t* v);
void coherCANIDCAN(uint32_t* v);
void coherCANfreqCAN(int32_t* v);
void coherCANfreqCANFD(int32_t* rate, int32_t nominal);
void coherCANtensionalim(int32_t* v);
void coherCANfreqLIN(int32_t* v);
void coherCANdatalenghtLIN(int32_t* v);   // 64 entries
void coherCANtypeCRCLIN(int32_t* v);      // 64 entries
void coherCANnamevoievisu();

// ---- Bit timing (bittiming.cpp; pure) ----

struct TimingParams {
    int TSEG1;
    int TSEG2;
    int SJW;
    int BRP;                     // prescaler minus 1
    double ApproxSamplingPoint;
    int32_t ApproxBitRate;
    bool IsNominal;
};
// Prescaler and segments of a 40 MHz controller for a rate and sampling point; writes back the
// rate reached and the sampling point chosen.
TimingParams CalculateTimingParameters(int32_t* SELECTEDBITRATE, double* SELECTEDSAMPLINGPT, bool IsNominal);

// ---- CAN/LIN FPGA interface (canfpga.cpp) ----

constexpr uint32_t cDepartAddrCAN = 66898864;   // DDR frame area (0x03FCCBB0)
constexpr uint32_t cMarqueurFinCAN = 0xFF2233AA;
constexpr int cMotsDataout = 32769;

// The request word written to CANLIN_NombreElementsARecuperer.
struct CANLINDataRequest {
    int requestData;
    int nbreDataCANFD;
    int nbreDataCAN;
};

extern uint32_t ConfigData[64];                    // the packet being built
extern std::atomic<bool> configProcessIsBusy;      // a packet sent, not yet taken by the FPGA
extern std::atomic<int> flag;                      // a frame request is outstanding
extern CANLINDataRequest request;                  // last request written
extern int numberOfCANLINFrames;
extern int numberOfCANFDFrames;
extern std::atomic<int64_t> lastTransactionTimestamp;   // ms of the last completed fetch
extern int DepartAddrCAN;
extern int CANLIN_FPGAVersion;

void initCAN();
bool isCANUpdateAvailable();
void updateCANConfigFinished();
void __CANLIN_FPGA_SendConfigurationPackets(const uint32_t* packet);
void updateCANLINConfigAnd10Waveforms();
void updateCANSendFramesAndFiltersCAN1();
void updateCANSendFramesAndFiltersCAN2();
void resetCANLINWaveforms();
void ENVOI_CONF_FPGA();
CANLINDataRequest getCANData(int32_t* dataout);
// ISO 11898-1 data length code of a byte count (0..64; others give the next code up).
int CodeDLC(int longueur);

// ---- Mode and frame reading (canlin_mode.cpp; CANLIN_INIT on the main thread, the read on
// the 5 ms tick) ----

extern std::atomic<char> CANINIT;        // the mode is running
extern int numtrame;
extern int miseenordretrame;             // 1: merge the two streams by timestamp
extern std::atomic<bool> ALIM_LIN1;
extern std::atomic<bool> ALIM_LIN2;
constexpr int cVersionXilinxOKArtixCANLIN = 6;

// Simulated frames: per identifier a countdown, a period, the channel processing's phase, a
// pending count and this side's phase. Counted by the channel processing (fast thread).
struct tSimuCan {
    int compte;
    int periode;
    int phasevoie;
    std::atomic<int> attente;
    int phasetrame;
};
extern tSimuCan tabcomptsimucan[18];
extern const uint16_t Tabsinsimucan[10];

void CANLIN_KILL();
void trieordretrame(TRAMECAN* out, const TRAMECAN* classic, const TRAMECAN* fd, int c, int f);
void calvoieentree(TRAMECAN* frame, uint32_t word);
int callongtrame(const TRAMECAN* frame, uint32_t word);
// Decodes c classic/LIN records then f FD records of dataout.
void DECODE_TRAMES_CANLIN(const int32_t* dataout, int c, int f, TRAMECAN* classic, TRAMECAN* fd);
// One sample of the simulation countdowns (channel processing).
void COMPTE_SIMU_CAN();

// ---- Frame display lists (listes.cpp) ----

constexpr int Maxelement = 1000;

void T_FENETRE_CANTABTRAMEAJOUTTRAMESDEB(const TRAMECAN* frames, int count);
void T_FENETRE_CANTABTRAMEAJOUT1TRAMEDEBFILTRE(const TRAMECAN* frames, int count);
void T_FENETRE_CANTABTRAMEFILTRE(cantypefiltretabaff type, uint32_t id, Voieentree bus);
void T_FENETRE_CANTABTRAMEPARAMFILTRE(cantypefiltretabaff* type, uint32_t* id, Voieentree* bus);
void T_FENETRE_CANTABTRAMEPAUSE(int on);
void T_FENETRE_CANTABTRAMELECT(int start, int count, TRAMECAN* out);
int T_FENETRE_CANTABTRAMENOUVEAUELEMENT();
int T_FENETRE_CANTABTRAMENELEMENT();
void T_FENETRE_CANTABTRAMESUP();
void T_FENETRE_CANTABTRAMESUPFILTRE();
void T_FENETRE_CANTABTRAMESUPPAUSE();
void T_FENETRE_CANTABTRAMESUPPAUSEFILTRE();
void T_FENETRE_CANTABTRAMEINIT();
// The data column: text of at least 45 bytes (full = 1: 2 characters a byte plus one).
void T_FENETRE_CANAFFTRAMECAN(char* text, const TRAMECAN* frame, int full);
uint32_t tabchartoint(const char* text);

// ---- Frame CSV recording (csv.cpp; fill on the 5 ms tick, drain on the main loop) ----

constexpr int cCapaciteSaveTrame = 1000000;
extern int compteursavecanlin;
extern char chemincansave[1000];

void SAVE_TRAMECANLIN_INIT();
void SAVE_TRAMECANLIN_KILL();
void CAN_BUF_SAVETRAME_REMP(const TRAMECAN* frames, int k);
void SAVE_TRAMECANLIN_SAVE(const TRAMECAN* frames, int k);
// Empties the save ring (count and position 0).
void CAN_BUF_SAVETRAME_RAZ();
// Frames waiting in the save ring.
int CAN_BUF_SAVETRAME_N();
void tabhextotabchar(const uint8_t* bytes, char* text, int k);
void strcat2(char* buffer, const char* text, int* length, int k);

// ---- FPGA flash update (flash.cpp; main thread) ----

void T_FENETRE_BARREPROGRESSION_RELEASECAN(int eraseDone, int eraseTotal, int eraseStep, int blockDone,
                                           int blockTotal, int blockStep);
void T_FENETRE_BARREPROGRESSION_RELEASECAN_FINI();
// Warning window of a refused CSV start: an analogue acquisition is past its trigger.
void T_FENETRE_CANLIN_WARNINGACQUIANALOG();
