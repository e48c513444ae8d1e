// Annotations on the chart and its scroll bar, and the pointer on a link annotation. The
// entries the chart calls (AJOUT_ANNOT_IMAGE, AFF_ANNOT_SUR_SCROLLBAR,
// RECUPERATION_ANNOT_CLIQUER) are declared in storage/services.h. Main thread.
#pragma once

#include "storage/annot_rec.h"

// Place of a record along the shown window, 0..1; false when it is a title or outside it.
bool FRACTION_ANNOT(const tTabAnnotMem& record, double* f);
// Index of the link record (kind 3) under the pointer, -1 when none.
int RECHERCHE_POSITION_ANNOT_IMAGE();
// Result of the link's choice list: the second line opens the linked recording.
void FIN_FORM_APPEL_ANNOT();
