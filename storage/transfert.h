// Copies from the internal disk to the USB key or the network share: a step machine driven by
// the housekeeping pass (one chunk or one listing line per step) with a progress window that
// can stop the copy. Main thread.
#pragma once

#include <cstdint>

// 0 idle, 1 open the next file pair, 2 copy a chunk, 3 next line of the folder listing,
// 4 finish (or next marked entry).
extern char CommandeTransfertDisque;
// Target drive: 1 USB key, 2 network share.
extern char TransferSurUsb;
// 1 when the marked entries are copied.
extern char MultiMarque;
// Position among the marked entries (-1 before the first), running count, table index.
extern int NumeroFichierATransferer, NumeroM, VraiNumero;
// Size of the file in progress, bytes still to copy, bytes written.
extern int64_t LongTotDep, LongTot, LongFichierEcr;
// Worst status of the files handled and the count of files that failed.
extern char StatusTransfert;
extern int EchecsTransfert;
// Chunk size of one step.
constexpr int64_t cTailleBlocTransfert = 2000000;

void APPEL_COPIER_SUR_USB();
void APPEL_COPIER_SUR_RESEAU();
void COPIER_FICHIER_MARQUER();
void COPIE_SUR_USB();
void COPIE_SUR_RESEAU();
void COPIE_FICHIER_MARQUER();
// Starts a transfer of the selection (or the marked entries) to TransferSurUsb.
void TRANSFERT_DRIVE();
// The progress window's button: the file in progress ends at the next step.
void RETOUR_COPY();
void AFF_CENTRE_TRANSFERT();
// Percentage done of the file in progress (100 for an empty file).
int POURCENT_TRANSFERT();
