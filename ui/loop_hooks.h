// Input-dispatch, page and sound entries called by the main loop, the housekeeping, the 5 ms
// tick and the extra thread. The dispatch is in ui/touche.cpp and ui/souris.cpp, the beeps in
// ui/sound.cpp; the keyboard lock in ui/fenetre_options.cpp.
#pragma once

#include <cstdint>

// One dispatch step per main-loop pass: acts on the pending key code (Info_Touche).
void GERE_TOUCHE();
// Dispatches one program key code.
void ACTION_TOUCHE(uint16_t code);
// Keys every context knows (quit, capture, mechanical page, ...).
void TOUCHE_KEYBORAD(uint16_t code);
// The first key action of a run writes the key-use marker "/root/OnAPeutEtreUnBug".
void ONAEU_UNE_TOUCHE();
// Pointer button released.
void TOUCHE_RELEASE();
// Page reset before a page opens (control tables emptied, status line redrawn); the same
// without emptying the tables; the memory-view state and the recording-name table freed.
void RAZ_PAGE();
void REMISE_A_ZERO_PAGE();
void RAZ_MALLOC();
// Configuration menu page; main page.
void T_MENU_NEW();
void PAGE_PRINCIPALE();
// Keyboard-lock banner; its 5 ms countdown and its housekeeping step.
void APPEL_ATTENTE_BLOCAGE_CLAVIER();
void APPEl_AUXIL_BLOCAGE_CLAVIER();
