// The DMA reader's shared record and the reader stand-in. On the recorder the record is the
// System V segment of key 12345 that the outside reader "/root/lecdma" creates; under any other
// root it is the file var/run/lecdma-12345 under the root, created and served by an in-process
// reader thread, so no host-wide IPC object is ever made by a test.
#pragma once

#include <cstddef>

class SimFpga;
struct structure_partagee;

// ---- Program side ----

// Attaches the existing record read-write without creating it; nullptr when there is none.
// `id` receives the segment id (the descriptor's number under a sandbox root).
structure_partagee* AttachDmaRecord(int* id);
void DetachDmaRecord(structure_partagee* record);
// Gives an in-process reader its turn to look at the record (the program calls it at each of
// its polls); nothing happens with an outside reader or none.
void DmaReaderTurn();

// ---- Reader stand-in (sandbox roots only) ----

enum class SimDmaMode {
    Normal,   // answers at its first look at a request
    Slow,     // answers at its j-th look
    Never,    // never answers
    Absent,   // no reader: no record
};
// Creates the record file (zeroed) and starts the reader thread copying from `device`'s DDR.
// Absent only removes the record file. Replaces a running reader.
void StartSimDmaReader(SimFpga* device, SimDmaMode mode, int slowLooks = 0);
void StopSimDmaReader();
bool SimDmaReaderRunning();
// Requests answered and looks taken since the reader started.
long SimDmaAnswered();
long SimDmaLooks();
