// Entries of the paper settings and print pages that the memory trace calls: the printing
// window, the external-printer page of a memory trace, and the power-analysis paper
// restrictions.
#pragma once

// Shows the "printing in progress" window (TexteTauxMem holds its progress line).
void FEN_IMPRESSION_EN_COURS();
// Builds the print file of the memory page and sends it to the external printer.
void CREATION_FICHIER_PRINTER();
void ImpressionFtVKR();
// Power-analysis restrictions of a paper trace.
void CO_EPA();
