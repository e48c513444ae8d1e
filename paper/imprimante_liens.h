// Entries of the paper settings and print pages that the memory trace calls: the printing
// window, the external-printer page of a memory trace, and the power-analysis paper
// restrictions.
#pragma once

// Shows the "printing in progress" window (TexteTauxMem holds its progress line).
void FEN_IMPRESSION_EN_COURS();
// True while that window is up (its cancel key is the current control table's).
bool FENETRE_IMPRESSION_AFFICHEE();
// Redraws the window with the progress line of TexteTauxMem; nothing when the window is not up.
void AFF_TAUX_FENETRE_IMPRESSION();
// Builds the print file of the memory page and sends it to the external printer.
void CREATION_FICHIER_PRINTER();
void ImpressionFtVKR();
// Power-analysis restrictions of a paper trace.
void CO_EPA();
