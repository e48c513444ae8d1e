// Start-up globals set from the command-line letters and the machine checks at start.
#include "core/startup_vars.h"

char Debug_VKR7395 = 0;
char TypeEcr = 3;
char EmulPapier = 0;
char TypeMicro = 0;
char NoyauVirtuel = 0;
