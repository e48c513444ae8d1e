// Entries of other parts that the paper texts call: cursor marks on paper and the BMP image of
// a trace.
#pragma once

// Cursor marks of the graph page on the dot line being built (head tick).
void CURSEUR_PAPIER();
// Stop-or-partial choice offered when the trace key is pressed during an acquisition.
void AFF_FT_OU_PARTIEL();
