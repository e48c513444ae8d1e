// Storage entries called by the threads and the sample generator.
#pragma once

// Replay mode of a recording (2 = the replay fills the ring entries instead of the generator).
extern char Rejoue;
// Body of the USB thread: serves manual USB-key mount requests every 20 ms until the end.
void BOUCLE_USB();
