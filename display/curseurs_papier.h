// The graph page's cursors printed on paper.
#pragma once

// Cursor marks of the graph page on the dot line being built (head tick).
void CURSEUR_PAPIER();
