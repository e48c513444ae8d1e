// Program entry: the recorder's start-up, run and orderly end.
#include "core/demarrage.h"

int main(int argc, char** argv) { return PROGRAMME_PRINCIPAL(argc, argv); }
