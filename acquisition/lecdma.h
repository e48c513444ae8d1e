// DDR RAM reads of the measurement FPGA: the general register window (word by word), the
// outside DMA reader and its shared record, the choice between them, and the lock that keeps two
// fetches from overlapping. Every use of the shared record and of the general window holds
// mutexdma: the public entries below lock it (the real-time stream has a window of its own).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "acquisition/structure_partagee.h"

extern structure_partagee* Struct_part;   // the attached record (null when none)
extern int mem_ID;                        // its segment id
extern char PresenceDMA;                  // reader usable
extern std::atomic<char> LecDMA;          // 1 while a request to the reader is outstanding
extern std::mutex mutexdma;   // guards the DDR window and the reader's record: one fetch at a time
extern uint32_t NbTrans;                  // sink of the discarded window reads
extern int NbAT;                          // count of the last window read
extern long Err;                          // test-pattern errors (debug mode)
extern long ErreurLectureDMA;             // reader requests that timed out

constexpr int cMaxMotsFenetre = 2000;     // words per window transfer
constexpr int cSeuilLecteurDMA = 99;      // more words than this go to the reader
constexpr int cAttentesDMA = 1000;        // polls of 100 us before a request times out

// Attaches the reader's record (1) or not (0); zeroes the reader's error counters.
char init_recupdma();
// One window transfer of n <= 2000 words from DDR word `start` into dst.
void RECUP_MEMOIRE_XILINX_Z1(int start, int n, int* dst);
// Any count through the window, in transfers of 2000 words.
void RECUP_RAM_XIL_Z1(int start, int n, int* dst);
// Through the reader (requests above 1,047,552 words are split): the words delivered, or -1
// when the reader did not answer (dst then untouched, ErreurLectureDMA counted).
int RECUP_RAM_XIL_DMA(int start, int n, int* dst);
// Through the reader, or through the window when the reader is absent or did not answer: dst
// always receives the n words (the memory acquisition's copies).
void LIRE_DDRAM_SUR(int start, int n, int* dst);
// The window for up to 99 words, the reader above (the window in pieces when there is no
// reader); the words delivered or -1.
int RECUP_RAM_DMA_OU_RAM(int start, int n, int* dst);
// Transfer mode of the reader: 2 on a design with the newer engine (Release_Version < 0), else
// 1 for mode 0 and 0 for any other mode. Nothing without a reader.
void GESTION_DMA_RAPIDE(char mode);
