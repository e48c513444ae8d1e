// Sign and width of the decoded bus signal an instrument channel of the CAN/LIN board carries,
// for the channel's scaling (a signed field is centred on 2^(bits-1)) and the per-sample value.
// Read by the fast thread and the main thread; the decoded-channel table changes only from the
// main thread's windows.
#include "acquisition/board_tables.h"
#include "buses/services.h"

bool SIGNAL_BUS_SIGNE(char ch, int* bits) {
    int premiere = 0;
    int s = 0;
    for (; s < 8; ++s) {
        if (PresenceCarte[s] == cCarteCANLIN) break;
        premiere += PresenceCarte[s] == cCarteLente ? 12 : 6;
    }
    const int i = static_cast<uint8_t>(ch) - premiere;
    if (s == 8 || i < 0 || i >= 18) {
        if (bits) *bits = 16;
        return false;
    }
    const voieavisualiser& v = ConfigCANLIN.VisuVoieCan;
    int n = v.Datalength[i];
    if (n < 1 || n > 16) n = 16;
    if (bits) *bits = n;
    return v.typedonnee1[i] == Signed;
}
