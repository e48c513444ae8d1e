// Binary blocks of the remote interface: the state of an upload that follows its header command
// in the receive ring (set-up or picture), and of the numbered acquisition-memory blocks sent
// one per query. Main loop only (the TCP/IP thread sends TabRecupTCP with the reply that queued
// it, once that reply is whole).
#pragma once

#include <cstdint>

// Standard block: u32 total length (header included), u16 sum of the payload bytes, payload.
constexpr int cEnteteBloc = 6;
// The set-up image and its scripts (payload of READSETup and SENDSETup).
constexpr int cLongBlocSetup = 17000 + 57600 + cEnteteBloc;   // 74606
// Largest picture payload.
constexpr int cMaxPayloadImage = 27000;
// Upload time-out in 5 ms ticks.
constexpr unsigned cAttenteEnvoiBin = 1000;
// Largest decompressed picture.
constexpr long cMaxImageDecompressee = 16L * 1024 * 1024;
// Headers of the memory blocks: block 0 carries the transfer's total length too.
constexpr int cEnteteBlocMem0 = 16;
constexpr int cEnteteBlocMem = 12;

// ---- Upload in progress ----

// 0 none, 1 set-up, 2 picture.
extern char TypeRecevoir;
// Ring position where the block (or the blanks before it) starts.
extern int PositionDepartBin;
// Blanks that may still precede the block (0 after a terminator).
extern int BlancsAvantBloc;
// Checksum computed over the payload and the one received.
extern uint16_t CheckSum, CheckSumRecu;
// Block length read from its header (0 while not read yet).
extern uint32_t NombreOctet;
// 0: a prepared block goes out in one piece.
extern char TabEnvoiePlusieursCoups;

// ---- Acquisition-memory transfer ----

// Block asked for next and the block length in bytes (0: 1000).
extern int NumeroDeBloc;
extern int LongueurBlocAEnvoyer;
// Number of the last block sent (-1 none).
extern int AncienBloc;
// Byte of the transfer (recording header then samples) the next block starts at, and where the
// last block started.
extern int64_t PointeurRECTCPIP, AncienPointeurRECTCPIP;
// Header bytes of the transfer (sent before the samples) and the transfer's total length.
extern int32_t CeQuonAEnvoyerAvant;
extern int64_t LongueurTotaleTCPIP;

// Prepares a standard block of n data bytes in TabRecupTCP and marks it to be sent (no text
// terminator follows it). data may be TabRecupTCP + 6.
void ENVOIE_BINAIRE_TCPIP(const char* data, int n);
// Writes value little-endian into dest[0..3].
void StockLong4Byte(uint32_t value, char* dest);
// Builds the acquisition-memory block NumeroDeBloc in TabRecupTCP.
void ENVOIE_BLOC_TCPIP();
// Finishers of the uploads (called by TRAIT_MESSAGE_INTERF_BIN).
void FIN_RECEP_SENDSETup();
void FIN_RECEP_PRINT_PICT();
