// File-write timing log (engineers' diagnostics, switched on by an option).
#pragma once

#include <cstdio>

// The timing log, nullptr while closed.
extern FILE* Fic_Temps_Fichier;

// Appends "D=<duration>" and the current file name to the timing log when it is open.
void AJOUT_NOM_FICHIER(float duration);
