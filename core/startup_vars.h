// Start-up globals set from the command-line letters and the machine checks at start.
#pragma once

// Debug mode (letter D or the option file).
extern char Debug_VKR7395;
// Screen type 0..4 (letters V, S, A/X, W, U); 3 by default.
extern char TypeEcr;
// 1 = paper output emulated on screen (the window is 200 pixels wider).
extern char EmulPapier;
// Processor family 0..4 found at start.
extern char TypeMicro;
// 1 = the kernel's version string holds "Ubun".
extern char NoyauVirtuel;
