// Entries of other parts that the paper texts call: cursor marks on paper and the BMP image of
// a trace.
#pragma once

// Cursor marks of the graph page on the dot line being built (head tick).
void CURSEUR_PAPIER();
// Hands the finished text layer to the BMP image of the trace when one is being written.
void AJOUT_LIGNE_BMP();
// Restarts the line counter of the trace's BMP image.
void INIT_FIC_BMP();
// Scale labels printed at the end of a trace: prepared, then sent to the head.
void INIT_BORNES();
void LANCER_BORNES();
// BMP image of the trace opened at its start.
void OUVERTURE_FICHIER_BMP_TR();
// Slow-acquisition files opened with a trace.
void OUVRIR_FICHIER_LENT();
// Text (logger) mode started at arming.
void LANCEMENT_TEXTE(char mode);
// Stop-or-partial choice offered when the trace key is pressed during an acquisition.
void AFF_FT_OU_PARTIEL();
