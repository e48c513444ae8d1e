// Screen captures to numbered PNG files ("PNG" + number + ".png") on the USB key or the
// internal disk, and graticule pictures of the chart area. Main loop thread.
#pragma once

#include <dirent.h>

#include "ui/rectangle.h"

// Highest capture number found by the last folder scan (-1 when none).
extern int NbBMP;
// Scan filter: keeps nothing; raises NbBMP for each regular file "PNG" + 4 or more digits + ".png".
int TEST_SORT_FIC_PNG(const struct dirent* entry);
// Number of the capture file of a name, or -1 when the name is not a capture name.
int NUMERO_FICHIER_PNG(const char* name);
// Captures the whole screen into the next numbered file and shows where it went.
void CREE_FICHIER_BMP();
// Files the last printer picture under the next number (graticule = 1: as the chart picture).
void CREE_FICHIER_BMP_Rect(const tRectangle& rect, int graticule);
// Captures the chart area as the graticule picture and reloads it.
void CREE_FICHIER_FONDECRAN();
// Returns of the capture box without a form open under it: the box's form flag ended, then the
// live or memory chart, or the script page, drawn again.
void RETOUR_CAPTURE_GRAPHE();
void RETOUR_CAPTURE_SCRIPT();
