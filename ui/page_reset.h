// Page resets (RESET_IHM, RAZ_MEM, RAZ_PAGE, REMISE_A_ZERO_PAGE and RAZ_MALLOC): the page state they clear, the grey page of the channel
// selection and the page title in the status band. Main thread.
#pragma once

#include "ui/message_types.h"

// Memory-view state cleared by RAZ_MEM: template view, recent-file copy, annotation call from
// the memory view.
extern char TypeVisuGabarit;
extern char CopierFichier;
extern char Appel_Annot_Mem;
// The next file page must use the USB key (cleared by RAZ_PAGE).
extern char USB1_Obligatoire;

// REMISE_A_ZERO_PAGE, then the whole screen in mid grey.
void RAZ_PAGE_ONOFF();
// Width of the base bar's buttons left of the soft-key column.
int LongToolBar();
// Page title in the status band, centred between the screen's left quarter and the tool bar.
void AFF_TEXT_MENU(const tMessage* message);
// Its x for a text of the given width.
int X_TEXT_MENU(int largeur);

// Page resets.
void RESET_IHM();
void RAZ_MEM();
// Page reset before a page opens (control tables emptied, status line redrawn); the same
// without emptying the tables; the memory-view state and the recording-name table freed.
void RAZ_PAGE();
void REMISE_A_ZERO_PAGE();
void RAZ_MALLOC();
