// Paper-error report: the print-head status word, the simulated errors, the message box, the
// remote alarm bits and the page reopened afterwards. Main thread (housekeeping).
#pragma once

#include <cstdint>

extern uint32_t LecTete;       // last print-head status word
extern uint16_t ErreurPapier;  // paper error bits 0 and 1
extern int TesterreurPap;      // reads for which a paper error is simulated
extern char PerteSynchro;      // head synchronisation lost
extern int TempTete;           // head temperature

void LIRE_TETE();
void STATUS_INTERFACE();
// Shows the paper-error box and raises the remote alarm bits; false when there is no error.
bool TEST_ERREUR_PAPIER();
bool TEST_ETAT_ERREUR_PAPIER();
// Reopens the page that was showing.
void RETOUR_ERREUR_PAPIER();
